#include "core/kit/ui/frame_log.h"

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "lib/platform/paths.h"
#include "lib/ui/window.h"

namespace core_ui::frames {
namespace {

constexpr Nanos kDefaultBudget{16'666'667};

double millis(Nanos d) {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(d);
  return static_cast<double>(s.count()) * 1000 + static_cast<double>((d - s).count()) / 1e6;
}

std::size_t nearest(double at) {
  return static_cast<std::size_t>(std::round(at));
}

std::string program_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

void write_loop() {
  pthread_setname_np(pthread_self(), "frames");
  const auto path = platform::config_dir("suite") / log_file_name(program_path());
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::vector<Sample> batch = sample_queue().take();
    const auto report = frame_report(batch);
    if (!report)
      continue;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::strftime(clock, sizeof clock, "%H:%M:%S", &local);
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::app) << clock << ' ' << *report << '\n';  // a failed write loses the line
  }
}

}  // namespace

bool SampleQueue::try_push(std::vector<Sample>& samples) {
  std::unique_lock guard(lock_, std::try_to_lock);
  if (!guard.owns_lock())
    return false;
  for (auto& s : samples) {
    if (samples_.size() == capacity_) {
      samples_.pop_front();
      ++dropped_;
    }
    samples_.push_back(std::move(s));
  }
  samples.clear();
  return true;
}

std::vector<Sample> SampleQueue::take() {
  std::lock_guard guard(lock_);
  std::vector<Sample> out(std::make_move_iterator(samples_.begin()), std::make_move_iterator(samples_.end()));
  samples_.clear();
  return out;
}

std::size_t SampleQueue::dropped() {
  std::lock_guard guard(lock_);
  return dropped_;
}

SampleQueue& sample_queue() {
  static SampleQueue queue(kQueueCapacity);
  return queue;
}

std::string timing_summary(std::vector<Nanos>& d) {
  if (d.empty())
    return "-";
  std::sort(d.begin(), d.end());
  const double n1 = static_cast<double>(d.size() - 1);
  return fmt::format("{:.1f}/{:.1f}/{:.1f}", millis(d[nearest(0.5 * n1)]), millis(d[nearest(0.95 * n1)]),
                     millis(d.back()));
}

std::optional<std::string> frame_report(const std::vector<Sample>& batch) {
  std::vector<Nanos> draw, layout, prepaint, paint, present;
  std::optional<Nanos> budget;
  std::map<WindowKey, const FrameSample*> open;
  std::size_t late = 0, missed = 0;
  for (const auto& s : batch) {
    if (const auto* f = std::get_if<FrameSample>(&s)) {
      draw.push_back(f->draw_end - f->draw_begin);
      layout.push_back(f->layout);
      prepaint.push_back(f->prepaint);
      paint.push_back(f->paint);
      if (!budget)
        budget = f->refresh_interval.value_or(kDefaultBudget);
      open[f->window] = f;
      continue;
    }
    const auto& p = std::get<PresentSample>(s);
    present.push_back(p.end - p.begin);
    auto it = open.find(p.window);
    if (it == open.end())
      continue;
    const FrameSample& f = *it->second;
    open.erase(it);
    if (!budget)
      continue;
    const Instant start = f.first_start ? std::max(*f.first_start, f.second_start) : f.second_start;
    const Nanos latency = std::max(Nanos(0), p.begin - start);
    if (latency > *budget)
      ++late;
    if (f.refresh_interval && f.refresh_interval->count() > 0) {
      const auto intervals = static_cast<std::int64_t>(
          std::ceil(static_cast<double>(latency.count()) / static_cast<double>(f.refresh_interval->count())));
      missed += static_cast<std::size_t>(std::max<std::int64_t>(0, intervals - 1));
    }
  }
  if (draw.empty())
    return std::nullopt;
  const std::size_t frames = draw.size();
  return fmt::format(
      "frames {} budget {:.1f} late {} missed {} | draw {} | layout {} | prepaint {} | paint {} | present {}",
      frames, millis(*budget), late, missed, timing_summary(draw), timing_summary(layout),
      timing_summary(prepaint), timing_summary(paint), timing_summary(present));
}

std::string log_file_name(std::string_view program) {
  std::string stem = std::filesystem::path(program).stem().string();
  if (stem.empty())
    stem = "app";
  return "frames-" + stem + ".log";
}

}  // namespace core_ui::frames

namespace core_ui::looks {
namespace {

// Moves each window's new profiler samples to the "frames" thread.
struct FramePump {
  std::shared_ptr<ui::Task<void>> task;
};

ui::Task<void> pump(ui::AsyncApp cx) {
  std::vector<frames::Sample> out;  // what the queue could not take yet
  for (;;) {
    co_await cx.timer(std::chrono::milliseconds(250));
    auto* app = cx.app();
    if (!app)
      co_return;
    for (auto handle : app->windows()) {
      auto* w = app->window(handle);
      if (!w)
        continue;
      w->set_profiling(true);
      const double interval_ms = w->refresh_interval_ms();
      const frames::WindowKey key{static_cast<std::uint32_t>(handle.id >> 32),
                                  static_cast<std::uint32_t>(handle.id)};
      for (const auto& s : w->take_frame_samples()) {
        frames::FrameSample f;
        f.window = key;
        f.refresh_interval = std::chrono::nanoseconds(static_cast<std::int64_t>(interval_ms * 1e6));
        f.second_start = f.draw_begin = s.start;
        f.draw_end = s.start + s.draw;
        f.layout = s.layout;
        f.prepaint = s.prepaint;
        f.paint = s.paint;
        out.emplace_back(f);
        out.emplace_back(frames::PresentSample{key, f.draw_end, f.draw_end + s.present});
      }
    }
    if (!out.empty() && !frames::sample_queue().try_push(out) && out.size() > frames::kQueueCapacity)
      out.erase(out.begin(), out.end() - static_cast<std::ptrdiff_t>(frames::kQueueCapacity));
  }
}

}  // namespace

void start_frame_log(ui::App& app) {
  static std::once_flag once;
  std::call_once(once, [] {
    try {
      std::thread(frames::write_loop).detach();
    } catch (const std::system_error&) {
      // No thread, no log: the program runs on as if it had not been asked for.
    }
  });
  if (app.has_global<FramePump>())
    return;
  app.set_global(
      FramePump{std::make_shared<ui::Task<void>>(app.spawn([](ui::AsyncApp cx) { return pump(cx); }))});
}

}  // namespace core_ui::looks
