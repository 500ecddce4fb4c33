#pragma once

// The one way the benchmark programs time their work: the best of several runs, so that a busy
// machine disturbs a comparison less; what the timed work returns is destroyed outside the timing.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <utility>

namespace bench {

// The fastest of `runs` runs of `work`, in seconds.
template <class F>
double best_seconds(int runs, F&& work) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      work();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    } else {
      auto result = work();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      (void)result;
    }
  }
  return best;
}

// Throughput of `bytes` handled in `seconds`, in MB/s (10^6 bytes).
inline double mb_per_s(std::size_t bytes, double seconds) {
  return static_cast<double>(bytes) / 1e6 / seconds;
}

// The fastest of `runs` runs of `work` over `bytes` bytes, in MB/s.
template <class F>
double best_mb_per_s(std::size_t bytes, int runs, F&& work) {
  return mb_per_s(bytes, best_seconds(runs, std::forward<F>(work)));
}

// Time since it was made, for one run that is not repeated (a whole conversion, a start-up).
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
