#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace base_testing {

// A private D-Bus session bus for one test, ended with the object. `start` is
// false when dbus-daemon is missing or does not come up: the caller skips.
class SessionBus {
 public:
  static bool available() { return std::filesystem::exists("/usr/bin/dbus-daemon"); }

  bool start(const std::string& name) {
    dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    const auto socket = dir_ / "bus";
    address_ = "unix:path=" + socket.string();
    std::vector<std::string> args = {"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=" + address_};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return false;
    for (int i = 0; i < 500; ++i) {
      if (std::filesystem::exists(socket))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  ~SessionBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    if (!dir_.empty())
      std::filesystem::remove_all(dir_, ec);
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = 0;
  std::filesystem::path dir_;
  std::string address_;
};

}  // namespace base_testing
