#pragma once
// Timing and memory figures shared by the conversion benchmarks.

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace bench {

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Peak resident memory of this process, in MiB.
inline double peak_rss_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Runs a shell command; its wall time in milliseconds, or a negative number when it failed.
inline double time_command(const std::string& command) {
  Stopwatch w;
  const int rc = std::system(command.c_str());
  return rc == 0 ? w.ms() : -1.0;
}

}  // namespace bench
