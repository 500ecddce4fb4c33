#include "core/kit/ui/frame_log.h"

#include <gtest/gtest.h>

namespace {

using namespace core_ui::frames;
using std::chrono::microseconds;
using std::chrono::milliseconds;

std::vector<Sample> one_frame(Nanos latency) {
  const Instant t0{};
  FrameSample f;
  f.window = {0, 1};
  f.refresh_interval = Nanos(16'700'000);
  f.second_start = f.draw_begin = t0;
  f.draw_end = t0 + milliseconds(2);
  return {f, PresentSample{{0, 1}, t0 + latency, t0 + latency + milliseconds(1)}};
}

TEST(FrameLog, LateAndMissedFrames) {
  struct Case {
    Nanos latency;
    std::string_view counts;
  };
  const Case cases[] = {{milliseconds(20), "late 1 missed 1"},
                        {milliseconds(40), "late 1 missed 2"},
                        {milliseconds(10), "late 0 missed 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counts);
    const auto report = frame_report(one_frame(c.latency));
    ASSERT_TRUE(report);
    EXPECT_NE(report->find(c.counts), std::string::npos) << *report;
    EXPECT_TRUE(report->starts_with("frames 1 budget 16.7 ")) << *report;
  }
}

TEST(FrameLog, PresentationsAloneGiveNoLine) {
  EXPECT_FALSE(frame_report({PresentSample{{0, 1}, Instant{}, Instant{} + milliseconds(1)}}));
  EXPECT_FALSE(frame_report({}));
}

TEST(FrameLog, WholeLine) {
  const auto report = frame_report(one_frame(milliseconds(10)));
  EXPECT_EQ(
      *report,
      "frames 1 budget 16.7 late 0 missed 0 | draw 2.0/2.0/2.0 | layout 0.0/0.0/0.0 | prepaint 0.0/0.0/0.0 | "
      "paint 0.0/0.0/0.0 | present 1.0/1.0/1.0");
}

TEST(FrameLog, Summaries) {
  std::vector<Nanos> one{microseconds(3040)};
  EXPECT_EQ(timing_summary(one), "3.0/3.0/3.0");
  std::vector<Nanos> none;
  EXPECT_EQ(timing_summary(none), "-");
  std::vector<Nanos> ten;
  for (int i = 10; i >= 1; --i)
    ten.push_back(milliseconds(i));
  // Median index round(4.5) = 5 (the 6th smallest), 95th round(8.55) = 9.
  EXPECT_EQ(timing_summary(ten), "6.0/10.0/10.0");
}

TEST(FrameLog, FileNameFromTheProgram) {
  EXPECT_EQ(log_file_name("/usr/bin/zel"), "frames-zel.log");
  EXPECT_EQ(log_file_name("C:/x/zel.exe"), "frames-zel.log");
  EXPECT_EQ(log_file_name(""), "frames-app.log");
}

}  // namespace

namespace {

TEST(FrameLogQueue, KeepsTheNewestWhenFullAndNeverWaits) {
  using namespace core_ui::frames;
  SampleQueue queue(3);
  std::vector<Sample> batch;
  for (std::uint32_t i = 0; i < 5; ++i)
    batch.emplace_back(PresentSample{{0, i}, {}, {}});
  ASSERT_TRUE(queue.try_push(batch));
  EXPECT_TRUE(batch.empty());
  EXPECT_EQ(queue.dropped(), 2u);
  const auto taken = queue.take();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(std::get<PresentSample>(taken.front()).window.second, 2u);
  EXPECT_TRUE(queue.take().empty());
}

}  // namespace
