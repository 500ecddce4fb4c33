#pragma once

// The network engine: three named threads behind three channels. The UI queues
// commands ("zel-http" runs them one at a time, file sends on threads of their
// own) and client frames for the live socket ("zel-ws"); every engine thread,
// the files-event socket ("zel-files-ws") included, hands events back. The
// engine lives as long as its handle: dropping the last copy (or stop())
// closes the sockets, cuts every wait short and joins all of its threads.
//
//   auto net = zel_model::net::socket::start(base, who, access);
//   zel_model::net::send_command(net, command::LoadInbox{});
//   while (auto event = net.events->recv()) ...

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/client/access.h"
#include "lib/base/channel.h"
#include "zel/model/net/cmd.h"
#include "zel/model/net/command.h"
#include "zel/model/net/event.h"
#include "zel/model/net/stop.h"
#include "zel/model/net/transfer.h"

namespace zel_model::net {

using EventSender = base::Channel<NetEvent>::Sender;
using EventReceiver = base::Channel<NetEvent>::Receiver;
using FrameSender = base::Channel<std::string>::Sender;
using FrameReceiver = base::Channel<std::string>::Receiver;
using CommandSender = base::Channel<NetCommand>::Sender;
using CommandReceiver = base::Channel<NetCommand>::Receiver;

// The engine's threads; the last handle that lets go of them stops and joins them.
class Engine;

// What the root state keeps of the engine. Copies share the channels and the engine.
struct NetHandle {
  FrameSender frames;
  CommandSender commands;
  std::shared_ptr<EventReceiver> events;
  // Declared last, so it goes first: the threads end while the channels still stand.
  std::shared_ptr<Engine> engine;
};

// Queues a command without waiting; dropped silently once the worker has ended.
void send_command(const NetHandle& handle, NetCommand command);

}  // namespace zel_model::net

namespace zel_model::net::socket {

// Starts "zel-http", "zel-files-ws" and "zel-ws" (in that order).
NetHandle start(std::string base, std::string who, std::optional<core_client::access::Access> access);
// The same with a context made by the caller (its base and access are used; a
// test points its downloads folder somewhere of its own).
NetHandle start(NetContext context, std::string who);

// Stops the engine now, whoever else still holds a copy of the handle: the
// sockets close, waits end, and every engine thread (file sends included) is
// joined before it returns. The handle's channels then lead nowhere.
void stop(const NetHandle& handle);

// {"t":"active"} or {"t":"idle"} on the live socket; nothing once it has ended.
void send_activity(const NetHandle& handle, bool active);

void run_http_thread(NetContext context, std::string who, CommandReceiver commands, EventSender events);
void run_command_thread(NetContext context, std::string who, NetCommand command, EventSender events);

// What a socket loop hands on.
struct Text {
  std::string text;
};
struct Connected {
  bool up = false;
};
struct SessionEnded {};
using SocketNote = std::variant<Text, Connected, SessionEnded>;

// False when the UI's receiver is gone.
bool forward_live_note(SocketNote note, const EventSender& events);
bool forward_files_note(SocketNote note, const EventSender& events);

void run_live_socket(std::string base,
                     std::string who,
                     std::optional<core_client::access::Access> access,
                     FrameReceiver frames,
                     EventSender events);
void run_files_socket(std::string base,
                      std::optional<core_client::access::Access> access,
                      EventSender events);

// The live socket's address: "{base with ws scheme}/ws?who={who}".
std::string live_socket_url(std::string_view base, std::string_view who);

// The wait before the next connection attempt, from a base delay that starts
// at 0.4 s and doubles after every wait up to 5 s.
struct ReconnectSchedule {
  std::chrono::nanoseconds base = std::chrono::milliseconds(400);
  bool retried = false;
  // The time to sleep now; doubles the base for the next time.
  std::chrono::nanoseconds next();
  void reset() { base = std::chrono::milliseconds(400); }
};

}  // namespace zel_model::net::socket

namespace zel_model::net::transfer {

// A new HTTP agent; copies of the pointer share its connections.
std::shared_ptr<core_client::http::Client> make_agent();

// The warning of a background look that failed; the user is not told.
void note_background_failure(std::string_view text);

// Runs one command through the executor and tells the UI what came of it;
// false when the UI's receiver is gone.
bool run_net_command(const NetContext& context,
                     std::string_view who,
                     NetCommand command,
                     const EventSender& events,
                     WorkerState& state);

}  // namespace zel_model::net::transfer
