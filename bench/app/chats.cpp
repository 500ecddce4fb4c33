// The chat views measured in the client's own main window (offscreen): switching
// between two conversations of 1,000 messages each, from the click's update to
// the frame in pixels (goal under 16 ms), and scrolling one of them, per frame
// to pixels (goal under 4 ms). The peer is the same window drawing a frame with
// nothing changed, measured in the same run.
//
// Usage: zel_chats_bench [frames]

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lib/base/channel.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"
#include "zel/app/ui/pane.h"

namespace {

using Clock = std::chrono::steady_clock;
using zel_app::ui::state::Zel;
namespace ev = zel_model::net::event;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

zel_model::Conversation conversation(std::int64_t id,
                                     std::int64_t space,
                                     const std::vector<zel_model::Who>& people) {
  static const char* lines[] = {
      "Morning! Did the build go through?",
      "Yes, 142 passed: 1,204 tests, no failures.",
      "Could you look at the onboarding screens before lunch? The second one still says the old name.",
      "On it.",
      "The customer from Brno asked about single sign-on again; I said next quarter.",
      "👍",
  };
  zel_model::Conversation c;
  c.id = id;
  c.space = space;
  c.domain = 1;
  c.title = "Conversation " + std::to_string(id);
  c.more = true;
  c.people = people;
  c.read_by = {people[0], people[1]};
  c.unread_by = {people[2]};
  const std::int64_t start = 1765900000 - 1000 * 170;
  for (int i = 0; i < 1000; ++i) {
    zel_model::Msg m;
    m.id = id * 10000 + i;
    m.author = people[static_cast<std::size_t>(i * 7 % 5 % 3)];
    m.at = start + i * 170;
    m.body = lines[i % 6];
    if (i % 9 == 0)
      m.reactions = {zel_model::Reaction{"🎉", static_cast<std::uint64_t>(1 + i % 4), i % 2 == 0, {}}};
    c.messages.push_back(std::move(m));
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication qt(qt_argc, argv);

  ui::App app(std::make_shared<ui::ManualDispatcher>());
  auto [commands, command_receiver] = base::channel<zel_model::net::NetCommand>();
  auto [frames_out, frame_receiver] = base::channel<std::string>();
  zel_model::net::NetHandle net;
  net.commands = std::move(commands);
  net.frames = std::move(frames_out);
  auto root = app.new_entity<Zel>([&](ui::Context<Zel>& cx) {
    return Zel::make(
        Zel::Inputs{
            net, "https://zel.bench", "Ema Nová", {}, 100, zel_app::ui::state::WallClock::system(), false},
        cx);
  });
  const std::vector<zel_model::Who> people = {{1, "Ema Nová"}, {2, "Jakub Dvořák"}, {3, "Lucie Horáková"}};
  auto me = std::make_shared<zel_model::Me>();
  me->id = 1;
  zel_model::Domain domain;
  domain.id = 1;
  domain.name = "Marvask";
  domain.people = people;
  for (std::int64_t id : {300, 301}) {
    zel_model::Space space;
    space.id = id;
    space.name = id == 300 ? "Launch crew" : "Design review";
    space.kind = "room";
    domain.spaces.push_back(space);
  }
  me->domains = {domain};
  const auto a = std::make_shared<const zel_model::Conversation>(conversation(3000, 300, people));
  const auto b = std::make_shared<const zel_model::Conversation>(conversation(3001, 301, people));
  root.update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    zel.apply_net_event(ev::MeLoaded{me}, cx);
    zel.apply_net_event(ev::ThreadLoaded{a}, cx);
  });

  widgets::init(app);
  ui::WindowOptions options;
  options.headless = true;
  options.size = {1340, 880};
  auto* w = app.window(ui::open_window(
      app, options, [&](ui::Window& window, ui::App& a) { return zel_app::ui::main_pane(root, window, a); }));
  QImage pixels(1340, 880, QImage::Format_ARGB32_Premultiplied);
  const auto to_pixels = [&] { ui::detail::raster(pixels, w->display_list(), 1, w->damage(), 0xffffffffu); };
  w->draw(true);
  to_pixels();

  // Switching: the click's update installs the other conversation; then the frame and its pixels.
  std::vector<double> switching, still;
  for (int i = 0; i < frames + 5; ++i) {
    const auto t0 = Clock::now();
    root.update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.apply_net_event(ev::ThreadLoaded{i % 2 ? a : b}, cx);
    });
    w->draw();
    to_pixels();
    const auto t1 = Clock::now();
    w->draw(true);
    to_pixels();
    const auto t2 = Clock::now();
    while (command_receiver.try_recv()) {
    }
    if (i >= 5)
      switching.push_back(ms(t1 - t0)), still.push_back(ms(t2 - t1));
  }

  // Scrolling: the wheel over the message log, 40 px a step, up and back down.
  std::vector<double> scrolling;
  for (int i = 0; i < frames * 2 + 5; ++i) {
    const float step = (i / 20) % 2 ? 40.0f : -40.0f;
    const auto t0 = Clock::now();
    w->dispatch_scroll_wheel(ui::ScrollWheelEvent{{900, 400}, {0, step}});
    w->draw();
    to_pixels();
    const auto t1 = Clock::now();
    while (command_receiver.try_recv()) {
    }
    if (i >= 5)
      scrolling.push_back(ms(t1 - t0));
  }

  const double s = median(switching), f = median(scrolling), base = median(still);
  std::printf(
      "chat switch, 1,000 messages, click to pixels   %6.2f ms (goal 16)   frame with nothing changed %6.2f "
      "ms, ratio %.2f\n",
      s, base, s / base);
  std::printf(
      "scrolling 1,000 messages, per frame to pixels  %6.2f ms (goal 4)    ratio to the unchanged frame "
      "%.2f\n",
      f, f / base);
  return 0;
}
