#include "lib/platform/desktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <string>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Starts `program` with one argument and reaps it on a thread of its own; a
// program that cannot be started is ignored, as the Windows calls' results are.
void start_detached(const char* program, const std::string& argument) {
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
    return;
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
}

// This desktop has no input-idle or high-contrast query: the user counts as
// present and the look as ordinary. Files go to the desktop's opener.
class StandIn final : public Desktop {
 public:
  std::optional<std::uint32_t> idle_seconds() override { return std::nullopt; }
  bool high_contrast() override { return false; }
  void reveal_file(const std::filesystem::path& file) override {
    start_detached("xdg-open", file.parent_path().string());
  }
  void open_file(const std::filesystem::path& file) override { start_detached("xdg-open", file.string()); }
};

std::mutex& guard() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<Desktop>& current() {
  static std::unique_ptr<Desktop> desktop = std::make_unique<StandIn>();
  return desktop;
}

}  // namespace

Desktop& desktop() {
  std::lock_guard lock(guard());
  return *current();
}

std::unique_ptr<Desktop> set_desktop(std::unique_ptr<Desktop> desktop) {
  std::lock_guard lock(guard());
  if (!desktop)
    desktop = std::make_unique<StandIn>();
  std::swap(current(), desktop);
  return desktop;
}

std::uint32_t idle_seconds_between(std::uint32_t now_tick, std::uint32_t last_input_tick) {
  return static_cast<std::uint32_t>(now_tick - last_input_tick) / 1000u;
}

}  // namespace platform
