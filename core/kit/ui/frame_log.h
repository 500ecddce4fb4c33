#pragma once

// The frame-timing log: with SUITE_FRAMES set, the windows record frame samples
// and a thread named "frames" condenses them every 2 seconds into one line of
// "frames-{program}.log" in the "suite" configuration folder.

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lib/ui/app.h"

namespace core_ui::frames {

using Instant = std::chrono::steady_clock::time_point;
using Nanos = std::chrono::nanoseconds;
using WindowKey = std::pair<std::uint32_t, std::uint32_t>;

struct FrameSample {
  WindowKey window;
  std::optional<Nanos> refresh_interval;
  std::optional<Instant> first_start;
  Instant second_start;
  Instant draw_begin, draw_end;
  Nanos layout{}, prepaint{}, paint{};
};

struct PresentSample {
  WindowKey window;
  Instant begin, end;
};

using Sample = std::variant<FrameSample, PresentSample>;

// Samples on their way from the UI thread to the "frames" thread. Bounded:
// when the writer falls behind, the oldest samples give way; and the UI
// thread never waits for it: a push that finds the queue held comes back
// unpushed, to be tried again with the next samples.
class SampleQueue {
 public:
  explicit SampleQueue(std::size_t capacity) : capacity_(capacity) {}
  // Moves `samples` in and empties it; false (nothing moved) when the queue is held.
  bool try_push(std::vector<Sample>& samples);
  std::vector<Sample> take();
  // Samples dropped so far because the queue was full.
  std::size_t dropped();

 private:
  std::mutex lock_;
  std::deque<Sample> samples_;
  std::size_t capacity_;
  std::size_t dropped_ = 0;
};
// About a minute of frames of a few windows.
inline constexpr std::size_t kQueueCapacity = 16384;
// The queue between the windows and the "frames" thread.
SampleQueue& sample_queue();

// One report line (without the time), nothing when the batch has no frame sample.
std::optional<std::string> frame_report(const std::vector<Sample>& batch);
// "median/p95/max" in milliseconds with one decimal, "-" when empty; sorts `durations`.
std::string timing_summary(std::vector<Nanos>& durations);

// "frames-{program}.log" in `folder`.
std::string log_file_name(std::string_view program_path);

}  // namespace core_ui::frames

namespace core_ui::looks {
// Starts the log once per process (the profiler of every window and the "frames" thread).
void start_frame_log(ui::App& app);
}  // namespace core_ui::looks
