#include <thread>

#include "core/client/access.h"
#include "lib/json/json.h"
#include "zel/model/live.h"
#include "zel/model/net/engine.h"
#include "zel/model/net/websocket.h"

namespace zel_model::net::socket {
namespace {

using Clock = std::chrono::steady_clock;
using transfer::WebSocket;

constexpr auto kReadTimeout = std::chrono::milliseconds(120);
constexpr auto kRenewEvery = std::chrono::seconds(30);
constexpr auto kLongConnection = std::chrono::seconds(30);

// What differs between the live socket and the files-event socket.
struct Flavour {
  std::string url;       // the socket address
  std::string auth_url;  // what the access layer signs: the http(s) form
  std::string audience;  // "zel" or "files"
  std::optional<std::string> (core_client::access::Access::*token)() const;
  std::optional<std::string> (core_client::access::Access::*renew)(std::optional<std::string>&) const;
  bool (*forward)(SocketNote, const EventSender&);
  bool report_unbuildable;  // the live socket tells the UI why it gave up
};

transfer::SocketHeaders handshake_headers(const std::optional<core_client::access::Access>& access,
                                          const std::optional<std::string>& token,
                                          const std::string& auth_url) {
  transfer::SocketHeaders headers;
  const auto& identity = transfer::client_identification();
  // A header the connection cannot carry is left out rather than failing it.
  if (core_client::http::valid_header_value(identity))
    headers.emplace_back("x-core-client", identity);
  if (access && token) {
    if (auto credentials = core_client::access::authorize(*access, "GET", auth_url)) {
      headers.emplace_back("authorization", std::move(credentials->first));
      headers.emplace_back("dpop", std::move(credentials->second));
    }
  }
  return headers;
}

void end_session(const std::optional<core_client::access::Access>& access) {
  if (access)
    access->ended_flag()->store(true);
}

// Reads until the connection is lost; false when the thread must end (the UI is gone).
bool read_until_lost(WebSocket& socket,
                     const Flavour& flavour,
                     const std::optional<core_client::access::Access>& access,
                     std::optional<std::string> last_token,
                     FrameReceiver* frames,
                     const EventSender& events) {
  auto last_check = Clock::now();
  for (;;) {
    if (stopping()) {
      socket.close();
      return false;
    }
    bool lost = false;
    auto got = socket.read();
    if (auto* text = std::get_if<transfer::socket_read::Text>(&got)) {
      if (!flavour.forward(Text{std::move(text->text)}, events)) {
        socket.close();
        return false;
      }
    } else if (std::holds_alternative<transfer::socket_read::Closed>(got) ||
               std::holds_alternative<transfer::socket_read::Broken>(got)) {
      return true;
    }

    if (access && Clock::now() - last_check >= kRenewEvery) {
      last_check = Clock::now();
      if (auto frame = ((*access).*flavour.renew)(last_token))
        lost = !socket.send(*frame);
    }
    if (frames) {
      while (auto frame = frames->try_recv()) {
        if (!socket.send(*frame))
          return true;
      }
    }
    if (lost)
      return true;
  }
}

void run_socket(Flavour flavour,
                std::optional<core_client::access::Access> access,
                FrameReceiver* frames,
                EventSender events) {
  ReconnectSchedule schedule;
  // False when the engine stopped during the wait.
  auto wait = [&] {
    schedule.retried = false;
    return !pause_for(schedule.next());
  };
  for (;;) {
    if (stopping())
      return;
    if (access && access->ended()) {
      flavour.forward(SessionEnded{}, events);
      return;
    }
    std::optional<std::string> token;
    if (access)
      token = ((*access).*flavour.token)();
    auto connected =
        WebSocket::connect(flavour.url, handshake_headers(access, token, flavour.auth_url), kReadTimeout);

    if (connected) {
      const auto since = Clock::now();
      if (!flavour.forward(Connected{true}, events))
        return;
      if (!read_until_lost(*connected, flavour, access, token, frames, events))
        return;
      if (!flavour.forward(Connected{false}, events))
        return;
      if (Clock::now() - since >= kLongConnection)
        schedule.reset();
      if (!wait())
        return;
      continue;
    }

    if (auto* unbuildable = std::get_if<transfer::SocketUnbuildable>(&connected.error())) {
      if (flavour.report_unbuildable)
        events.send(event::Failed{unbuildable->text});
      return;
    }
    if (!flavour.forward(Connected{false}, events))
      return;
    if (std::holds_alternative<transfer::SocketFailed>(connected.error())) {
      if (!wait())
        return;
      continue;
    }
    // Refused: a fresh token gets one immediate retry; a second refusal ends the session.
    if (schedule.retried) {
      end_session(access);
      flavour.forward(SessionEnded{}, events);
      return;
    }
    if (!access || !token) {
      if (!wait())
        return;
      continue;
    }
    auto fresh =
        core_client::access::fresh_token(*access->ended_flag(), access->device(), flavour.audience, *token);
    if (auto* renewed = std::get_if<core_client::access::Token>(&fresh);
        renewed && renewed->value != *token) {
      schedule.retried = true;
      continue;
    }
    if (std::holds_alternative<core_client::access::Nothing>(fresh)) {
      if (!wait())
        return;
      continue;
    }
    end_session(access);
    flavour.forward(SessionEnded{}, events);
    return;
  }
}

}  // namespace

std::chrono::nanoseconds ReconnectSchedule::next() {
  // r from the wall clock's sub-second nanoseconds: cheap jitter without a generator.
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() % 1'000'000'000;
  const double r = static_cast<double>(nanos % 1000) / 999.0;
  auto delay = core_client::reconnect_delay(base, r);
  base = std::min<std::chrono::nanoseconds>(base * 2, std::chrono::seconds(5));
  return delay;
}

std::string live_socket_url(std::string_view base, std::string_view who) {
  return transfer::socket_scheme(base) + "/ws?who=" + percent_encode(who);
}

bool forward_live_note(SocketNote note, const EventSender& events) {
  if (auto* connected = std::get_if<Connected>(&note))
    return events.send(event::Connection{connected->up});
  if (std::holds_alternative<SessionEnded>(note))
    return events.send(event::SessionEnded{});
  auto live = zel_model::Live::deserialize(std::get<Text>(note).text);
  // A frame that does not read is dropped without a trace.
  if (!live)
    return true;
  return events.send(event::Live{std::move(*live)});
}

bool forward_files_note(SocketNote note, const EventSender& events) {
  if (std::holds_alternative<Connected>(note))
    return true;
  if (std::holds_alternative<SessionEnded>(note))
    return events.send(event::SessionEnded{});
  auto value = json::parse(std::get<Text>(note).text);
  if (!value)
    return true;
  const auto* kind = value->find("t");
  if (!kind || !kind->as_string() || *kind->as_string() != "changed")
    return true;
  return events.send(event::Live{zel_model::Live{zel_model::live::FilesChanged{}}});
}

void run_live_socket(std::string base,
                     std::string who,
                     std::optional<core_client::access::Access> access,
                     FrameReceiver frames,
                     EventSender events) {
  Flavour flavour{live_socket_url(base, who),
                  base + "/ws",
                  "zel",
                  &core_client::access::Access::token,
                  &core_client::access::Access::renew_frame,
                  &forward_live_note,
                  true};
  run_socket(std::move(flavour), std::move(access), &frames, std::move(events));
}

void run_files_socket(std::string base,
                      std::optional<core_client::access::Access> access,
                      EventSender events) {
  Flavour flavour{transfer::socket_scheme(base + "/files/events"),
                  base + "/files/events",
                  "files",
                  &core_client::access::Access::files_token,
                  &core_client::access::Access::files_renew_frame,
                  &forward_files_note,
                  false};
  run_socket(std::move(flavour), std::move(access), nullptr, std::move(events));
}

}  // namespace zel_model::net::socket
