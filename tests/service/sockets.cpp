#include "tests/service/sockets.h"

#include <condition_variable>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include "tests/service/sockets_serve.h"

namespace test_service {

namespace asio = boost::asio;
using error_code = boost::system::error_code;

// Every socket's operations run on one pump thread, which runs the I/O
// context the connections belong to; the connection threads only wait. A
// test's push, close or drop is posted to the pump, so a stream is never used
// from two threads.
struct Sockets::Impl {
  struct Open {
    SocketSession* session = nullptr;
    std::string path;
    std::deque<std::string> outbox;
    bool writing = false;
    bool reading = false;
    bool closing = false;
    bool ending = false;  // no new operations; waits for the pending ones
    bool ended = false;
  };
  struct PathState {
    std::vector<std::string> frames;
    std::vector<std::string> queries;
    int accepted = 0;
    int open = 0;
  };

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, PathState, std::less<>> paths;
  std::list<Open> opens;

  asio::io_context* io = nullptr;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread pump;

  void start_pump(asio::io_context& context) {
    std::lock_guard lock(mutex);
    if (io)
      return;
    io = &context;
    work.emplace(context.get_executor());
    pump = std::thread([this] {
      for (;;) {
        io->run();
        std::lock_guard lock(mutex);
        if (!work)
          break;
        io->restart();
      }
    });
  }

  // On the pump thread only.
  void step(Open& open) {
    if (open.ended)
      return;
    if (open.ending) {
      if (!open.reading && !open.writing)
        finish(open);
      return;
    }
    if (!open.reading) {
      open.reading = true;
      open.session->read([this, &open](error_code ec, std::string text, bool is_text) {
        open.reading = false;
        if (ec) {
          open.ending = true;
        } else if (is_text) {
          std::lock_guard lock(mutex);
          paths[open.path].frames.push_back(std::move(text));
          changed.notify_all();
        }
        step(open);
      });
    }
    if (!open.writing && !open.outbox.empty()) {
      open.writing = true;
      auto text = std::move(open.outbox.front());
      open.outbox.pop_front();
      open.session->write(std::move(text), [this, &open](error_code ec) {
        open.writing = false;
        if (ec)
          open.ending = true;
        step(open);
      });
    } else if (!open.writing && open.closing) {
      open.writing = true;
      open.closing = false;
      open.session->close([this, &open](error_code) {
        open.writing = false;
        step(open);
      });
    }
  }

  void finish(Open& open) {
    std::lock_guard lock(mutex);
    open.ended = true;
    --paths[open.path].open;
    changed.notify_all();
  }

  template <class Action>
  int each(std::string_view path, Action action) {
    int count = 0;
    std::lock_guard lock(mutex);
    for (auto& open : opens) {
      if (open.path != path || open.ended)
        continue;
      ++count;
      asio::post(*io, [this, &open, action] {
        if (open.ended || open.ending)
          return;
        action(open);
        step(open);
      });
    }
    return count;
  }

  template <class Done>
  bool wait(std::chrono::milliseconds limit, Done done) const {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, limit, [&] { return done(); });
  }

  const PathState* find(std::string_view path) const {
    auto it = paths.find(path);
    return it == paths.end() ? nullptr : &it->second;
  }
};

Sockets::Sockets() : impl_(std::make_unique<Impl>()) {}

Sockets::~Sockets() {
  auto& d = *impl_;
  {
    std::lock_guard lock(d.mutex);
    if (!d.io)
      return;
    d.work.reset();
  }
  d.io->stop();
  if (d.pump.joinable())
    d.pump.join();
}

void run_socket(Sockets& sockets, SocketSession& session, const Request& request) {
  auto& d = sockets.impl();
  d.start_pump(static_cast<asio::io_context&>(session.executor().context()));
  Sockets::Impl::Open* open = nullptr;
  {
    std::lock_guard lock(d.mutex);
    open = &d.opens.emplace_back();
    open->session = &session;
    open->path = request.path;
    auto& state = d.paths[request.path];
    state.queries.push_back(request.query);
    ++state.accepted;
    ++state.open;
    d.changed.notify_all();
  }
  asio::post(*d.io, [&d, open] { d.step(*open); });
  {
    std::unique_lock lock(d.mutex);
    d.changed.wait(lock, [&] { return open->ended; });
    d.opens.remove_if([&](const Sockets::Impl::Open& o) { return &o == open; });
  }
}

int Sockets::push(std::string_view path, std::string text) {
  return impl_->each(path, [text = std::move(text)](Impl::Open& open) { open.outbox.push_back(text); });
}

int Sockets::close(std::string_view path) {
  return impl_->each(path, [](Impl::Open& open) { open.closing = true; });
}

int Sockets::drop(std::string_view path) {
  return impl_->each(path, [](Impl::Open& open) {
    open.ending = true;
    open.session->cut();
  });
}

std::vector<std::string> Sockets::frames(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  auto* state = impl_->find(path);
  return state ? state->frames : std::vector<std::string>{};
}

std::vector<std::string> Sockets::queries(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  auto* state = impl_->find(path);
  return state ? state->queries : std::vector<std::string>{};
}

int Sockets::accepted(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  auto* state = impl_->find(path);
  return state ? state->accepted : 0;
}

int Sockets::open(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  auto* state = impl_->find(path);
  return state ? state->open : 0;
}

bool Sockets::wait_open(std::string_view path, int n, std::chrono::milliseconds limit) {
  return impl_->wait(limit, [&] {
    auto* state = impl_->find(path);
    return (state ? state->open : 0) == n;
  });
}

bool Sockets::wait_accepted(std::string_view path, int n, std::chrono::milliseconds limit) {
  return impl_->wait(limit, [&] {
    auto* state = impl_->find(path);
    return (state ? state->accepted : 0) >= n;
  });
}

bool Sockets::wait_frames(std::string_view path, std::size_t n, std::chrono::milliseconds limit) {
  return impl_->wait(limit, [&] {
    auto* state = impl_->find(path);
    return (state ? state->frames.size() : 0) >= n;
  });
}

void register_socket_routes(Service& service) {
  // The handshake passes the route's token check, then becomes a socket.
  auto upgrade = [](Call&) { return Response{101, "", {}}; };
  service.route("GET", "/ws", Auth::Token, upgrade);
  service.route("GET", "/files/events", Auth::Token, upgrade);
}

}  // namespace test_service
