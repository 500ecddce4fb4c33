#pragma once

// The frame-timing log: with SUITE_FRAMES set, the windows record frame samples
// and a thread named "frames" condenses them every 2 seconds into one line of
// "frames-{program}.log" in the "suite" configuration folder.

#include <chrono>
#include <cstdint>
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
