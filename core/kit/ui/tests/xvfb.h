#pragma once

// An X server of the test's own (Xvfb) for tests that drive a real window.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "lib/ui/window.h"

extern char** environ;

namespace core_ui_test {

// Xvfb picks a free display and writes its number to a pipe (so test binaries can run side by side).
struct Server {
  pid_t pid = 0;
  std::string display;
  bool start() {
    const char* binary = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(binary))
      return false;
    int fds[2];
    if (pipe(fds) != 0)
      return false;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{binary, "-displayfd",  fd,          "-screen",
                                  "0",    "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    const bool ok = posix_spawn(&pid, binary, nullptr, nullptr, argv.data(), environ) == 0;
    close(fds[1]);
    char c = 0;
    while (ok && read(fds[0], &c, 1) == 1 && c != '\n')
      display += c;
    close(fds[0]);
    if (display.empty())
      return stop(), false;
    display = ":" + display;
    return true;
  }
  ~Server() { stop(); }
  void stop() {
    if (pid > 0)
      kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
    pid = 0;
  }
};

// Runs Qt's events until `done` holds (about three seconds at most).
template <class F>
bool wait_for(F done) {
  for (int i = 0; i < 600; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

// Lets Qt deliver what is queued (about 75 ms), then draws `draws` frames.
inline void settle(ui::Window& window, int draws) {
  for (int i = 0; i < 15; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  for (int i = 0; i < draws; ++i)
    window.draw(true);
}

// Whether the last frame drew exactly this text.
inline bool shows(const ui::Window& window, std::string_view text) {
  for (const auto& c : window.display_list().cmds)
    if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text->text() == text)
      return true;
  return false;
}

// Qt on the server's display (the xcb platform), for the length of one test.
class QtOnServer {
 public:
  QtOnServer(const Server& server, std::string name) : name_(std::move(name)) {
    setenv("DISPLAY", server.display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    argv_[0] = name_.data();
    app_.emplace(argc_, argv_);
  }

 private:
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::optional<QGuiApplication> app_;
};

}  // namespace core_ui_test
