#include "zel/model/net/engine.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/client/log.h"
#include "lib/base/check.h"
#include "lib/base/thread.h"

namespace zel_model::net {
namespace {

constexpr std::string_view kLog = "zel_model::net::transfer";

constexpr std::size_t kShareFiles = kind_of<command::ShareFiles>();
constexpr std::size_t kAttachFile = kind_of<command::AttachFile>();
static_assert(kShareFiles == 20 && kAttachFile == 23);

// Starts a thread; a thread that cannot be started stops the program.
std::thread launch(std::string name, std::string_view failure, std::function<void()> body) {
  try {
    if (name.empty())
      return std::thread(std::move(body));
    return base::spawn_named(std::move(name), std::move(body));
  } catch (const std::system_error&) {
    BASE_FATAL(failure);
  }
}

// Joins a thread unless it is the calling one (an engine dropped by its own
// thread): that one finishes by itself.
void finish(std::thread& thread) {
  if (!thread.joinable())
    return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
  } else {
    thread.join();
  }
}

}  // namespace

class Engine {
 public:
  explicit Engine(std::shared_ptr<StopSignal> signal) : signal_(std::move(signal)) {}
  ~Engine() { halt(); }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void add(std::thread thread) { threads_.push_back(std::move(thread)); }

  void halt() {
    std::lock_guard lock(mutex_);
    signal_->stop();
    for (auto& thread : threads_)
      finish(thread);
    threads_.clear();
  }

 private:
  std::shared_ptr<StopSignal> signal_;
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

CommandClass command_class(const NetCommand& command) {
  return std::visit([](const auto& k) { return std::decay_t<decltype(k)>::command_class; }, command);
}

void send_command(const NetHandle& handle, NetCommand command) {
  handle.commands.send(std::move(command));
}

}  // namespace zel_model::net

namespace zel_model::net::transfer {
namespace {

std::optional<std::int64_t> owner_of(const NetCommand& command) {
  if (const auto* files = std::get_if<command::LoadSpaceFiles>(&command))
    return files->space;
  if (const auto* folder = std::get_if<command::DriveOpenFolder>(&command)) {
    if (folder->scope.kind == 1)
      return folder->scope.id;
  }
  return std::nullopt;
}

}  // namespace

bool run_net_command(const NetContext& context,
                     std::string_view who,
                     NetCommand command,
                     const EventSender& events,
                     WorkerState& state) {
  if (context.access && context.access->ended())
    return events.send(event::SessionEnded{});
  clear_refused_token();

  const std::size_t kind = command.index();
  const CommandClass klass = command_class(command);
  const auto owner = owner_of(command);
  constexpr std::size_t kJump = kind_of<command::LoadThreadAround>();
  std::shared_ptr<const NetCommand> kept;
  if (klass == CommandClass::List || klass == CommandClass::View || klass == CommandClass::Post ||
      kind == kJump) {
    kept = std::make_shared<const NetCommand>(command);
  }
  const bool load = klass == CommandClass::List || klass == CommandClass::View;
  const int class_number = static_cast<int>(klass);

  Outcome outcome = cmd::execute(context, context.base, who, std::move(command), state);

  if (std::holds_alternative<std::monostate>(outcome)) {
    return load ? events.send(event::LoadDone{class_number}) : true;
  }
  if (auto* event = std::get_if<NetEvent>(&outcome)) {
    if (load && !std::holds_alternative<event::SessionEnded>(*event)) {
      if (!events.send(event::LoadDone{class_number}))
        return false;
    }
    return events.send(std::move(*event));
  }

  auto text = std::move(std::get<Failure>(outcome).text);
  if (refused_token()) {
    clear_refused_token();
    if (context.access && context.access->refresh())
      return events.send(event::SessionEnded{});
  }
  if (owner)
    return events.send(event::OwnerLoadFailed{std::move(text), *owner});
  if (!kept) {
    if (klass == CommandClass::Background) {
      note_background_failure(text);
      return true;
    }
    return events.send(event::Failed{std::move(text)});
  }
  if (load)
    return events.send(event::LoadFailed{std::move(text), kept, class_number});
  if (const auto* jump = std::get_if<command::LoadThreadAround>(kept.get())) {
    return events.send(event::JumpFailed{jump->thread, jump->around});
  }
  if (const auto* post = std::get_if<command::CreatePost>(kept.get())) {
    return events.send(
        event::PostFailed{post->title, post->body, std::move(text), post->space, post->announcement});
  }
  if (const auto* share = std::get_if<command::ShareFiles>(kept.get())) {
    return events.send(event::PostFailed{"", share->text, std::move(text), share->space, false});
  }
  return events.send(event::Failed{std::move(text)});
}

void note_background_failure(std::string_view text) {
  core_client::log::event(core_client::log::Level::Warn, kLog, "a background look failed",
                          {{"error", std::string(text)}});
}

std::shared_ptr<core_client::http::Client> make_agent() {
  return core_client::http::Client::make();
}

}  // namespace zel_model::net::transfer

namespace zel_model::net::socket {

namespace {

constexpr auto kCommandPoll = std::chrono::milliseconds(100);

// The file sends a worker started; finished ones are joined as it goes, the rest when it ends.
class Sends {
 public:
  void start(std::function<void()> body) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    running_.push_back({launch("", "failed to spawn thread",
                               [body = std::move(body), done, signal = current_stop()] {
                                 StopScope scope(signal);
                                 body();
                                 done->store(true);
                               }),
                        done});
  }
  void reap() {
    std::erase_if(running_, [](Running& send) {
      if (!send.done->load())
        return false;
      finish(send.thread);
      return true;
    });
  }
  ~Sends() {
    for (auto& send : running_)
      finish(send.thread);
  }

 private:
  struct Running {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Running> running_;
};

}  // namespace

void run_http_thread(NetContext context, std::string who, CommandReceiver commands, EventSender events) {
  transfer::install_recorder_transport(context.http, context.access, context.base);
  WorkerState state;
  state.emit = [events](NetEvent event) { return events.send(std::move(event)); };
  Sends sends;
  while (!stopping()) {
    auto command = commands.recv_for(kCommandPoll);
    sends.reap();
    if (!command) {
      if (commands.disconnected())
        break;
      continue;
    }
    const std::size_t kind = command->index();
    if (kind == kShareFiles || kind == kAttachFile) {
      // A file send does not hold up the queue: it gets a thread and a context of its own.
      sends.start([context, who, command = std::move(*command), events]() mutable {
        run_command_thread(std::move(context), std::move(who), std::move(command), std::move(events));
      });
      continue;
    }
    if (!transfer::run_net_command(context, who, std::move(*command), events, state))
      break;
  }
}

void run_command_thread(NetContext context, std::string who, NetCommand command, EventSender events) {
  WorkerState state;
  state.emit = [events](NetEvent event) { return events.send(std::move(event)); };
  transfer::run_net_command(context, who, std::move(command), events, state);
}

NetHandle start(std::string base, std::string who, std::optional<core_client::access::Access> access) {
  NetContext context;
  context.http = transfer::make_agent();
  context.base = std::move(base);
  context.access = std::move(access);
  return start(std::move(context), std::move(who));
}

NetHandle start(NetContext context, std::string who) {
  auto [command_sender, command_receiver] = base::channel<NetCommand>();
  auto [event_sender, event_receiver] = base::channel<NetEvent>();
  auto [frame_sender, frame_receiver] = base::channel<std::string>();

  std::string base = context.base;
  auto access = context.access;
  auto signal = std::make_shared<StopSignal>();
  auto engine = std::make_shared<Engine>(signal);
  // Threads take std::function bodies, which must be copyable: the receivers travel in shared holders.
  auto commands = std::make_shared<CommandReceiver>(std::move(command_receiver));
  auto frames = std::make_shared<FrameReceiver>(std::move(frame_receiver));
  engine->add(
      launch("zel-http", "http thread", [signal, context, who, commands, events = event_sender]() mutable {
        StopScope scope(signal);
        run_http_thread(std::move(context), std::move(who), std::move(*commands), std::move(events));
      }));
  engine->add(
      launch("zel-files-ws", "files ws thread", [signal, base, access, events = event_sender]() mutable {
        StopScope scope(signal);
        run_files_socket(std::move(base), std::move(access), std::move(events));
      }));
  engine->add(launch("zel-ws", "ws thread",
                     [signal, base, who, access, frames, events = std::move(event_sender)]() mutable {
                       StopScope scope(signal);
                       run_live_socket(std::move(base), std::move(who), std::move(access), std::move(*frames),
                                       std::move(events));
                     }));
  return NetHandle{std::move(frame_sender), std::move(command_sender),
                   std::make_shared<EventReceiver>(std::move(event_receiver)), std::move(engine)};
}

void stop(const NetHandle& handle) {
  if (handle.engine)
    handle.engine->halt();
}

void send_activity(const NetHandle& handle, bool active) {
  handle.frames.send(active ? R"({"t":"active"})" : R"({"t":"idle"})");
}

}  // namespace zel_model::net::socket
