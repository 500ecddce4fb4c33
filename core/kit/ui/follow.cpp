#include "core/kit/ui/follow.h"

#include <cmath>

#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/tip.h"
#include "core/kit/ui/washes.h"
#include "lib/widgets/icon.h"

namespace core_ui::follow {
namespace {

// Past this many px from the end the user has left it (not zoomed).
constexpr float kNearEnd = 8;

bool near_end(const Metrics& m) {
  return m.max - m.offset <= kNearEnd;
}

// The anchor as the button sees it: never above the current maximum offset.
float settled_anchor(const std::optional<float>& anchor, const Metrics& m) {
  return anchor ? std::min(*anchor, m.max) : m.max;
}

std::string element_id(std::string_view id, std::string_view step, std::uint32_t generation) {
  return std::string(id) + "-" + std::string(step) + "-" + std::to_string(generation);
}

}  // namespace

Metrics metrics(const ScrollSource& source) {
  return std::visit(
      [](const auto& s) -> Metrics {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ui::ListState>) {
          // Measured rows only: the estimated height of the rows not yet built moves
          // whenever a row is measured, and would show or hide the button at random.
          return {std::max(0.f, s.measured_height() - s.viewport_height()), std::abs(s.measured_offset())};
        } else {
          return {s.max_offset().y, std::abs(s.offset().y)};
        }
      },
      source);
}

Follow::Follow(ScrollSource source) : source_(std::make_shared<const ScrollSource>(std::move(source))) {}

bool Follow::is_near_end() const {
  return near_end(metrics(*source_));
}

ui::AnyElement Follow::render(std::string_view id, ui::Window& window, ui::App& app) {
  BASE_CHECK_ON_THREAD(ui_thread_);
  const Metrics m = metrics(*source_);
  bool show = false;
  if (near_end(m)) {
    anchor_->reset();
  } else {
    const float a = settled_anchor(*anchor_, m);
    *anchor_ = a;
    show = m.max > a + kNearEnd;
  }
  *dirty_ = false;
  if (show != *shown_) {
    *shown_ = show;
    ++generation_;
    if (show)
      changed_at_.reset();
    else
      changed_at_ = app.now();
  }
  if (show) {
    ui::Div button = newest_button(id);
    if (!motion::motion_on())
      return button;
    const float lift = looks::zoomed(6);
    return ui::with_animation<ui::Div>(
        ui::ElementId(element_id(id, "arrive", generation_)), std::move(button),
        motion::motion_animation(motion::kRise),
        [lift](ui::Div e, float t) { return std::move(e).opacity(t).mt(ui::px((1 - t) * lift)); });
  }
  const auto leaving = std::chrono::milliseconds(std::uint64_t{motion::kLeave.ms} *
                                                 motion::motion_state().speed_percent.load() / 100);
  if (changed_at_ && motion::motion_on() && app.now() - *changed_at_ < leaving) {
    // Drawn again while it fades, so the probe-only form follows once the fade is over.
    window.request_animation_frame();
    return ui::with_animation<ui::Div>(ui::ElementId(element_id(id, "leave", generation_)), newest_button(id),
                                       motion::motion_animation(motion::kLeave),
                                       [](ui::Div e, float t) { return std::move(e).opacity(1 - t); });
  }
  return probe();
}

ui::Div Follow::newest_button(std::string_view id) const {
  const auto colours = looks::chrome_colours();
  const float z = looks::zoomed(1);
  ui::Div button = ui::div()
                       .id(ui::ElementId(std::string(id)))
                       .absolute()
                       .bottom(ui::px(12 * z))
                       .right(ui::px(24 * z))
                       .w(ui::px(32 * z))
                       .h(ui::px(32 * z))
                       .flex()
                       .items_center()
                       .justify_center()
                       .rounded(ui::px(999 * z))
                       .bg(looks::to_rgba(colours.ground))
                       .border(1)
                       .border_color(looks::to_rgba(colours.line))
                       .cursor_pointer()
                       .role(ui::Role::Button)
                       .accessible_name("Jump to latest")
                       .child(widgets::icon(widgets::IconName::ArrowDown)
                                  .size(ui::px(16 * z))
                                  .text_color(looks::to_rgba(colours.text)))
                       .child(probe())
                       .on_click([source = source_](const ui::ClickEvent&, ui::Window& window, ui::App&) {
                         std::visit(
                             [](const auto& s) {
                               using S = std::decay_t<decltype(s)>;
                               if constexpr (std::is_same_v<S, ui::ListState>) {
                                 auto list = s;
                                 list.set_following_end(true);
                                 list.scroll_to_end();
                               } else {
                                 s.scroll_to_bottom();
                               }
                             },
                             *source);
                         window.refresh();
                       });
  button = looks::active_main_wash(looks::hover_main_wash(std::move(button)));
  return tip::with_tip(std::move(button), "Na nejnovější");
}

ui::AnyElement Follow::probe() const {
  auto check = [source = source_, anchor = anchor_, shown = shown_, dirty = dirty_](
                   const ui::Bounds&, ui::Window& window, ui::App&) {
    const Metrics m = metrics(*source);
    const bool show = !near_end(m) && m.max > settled_anchor(*anchor, m) + kNearEnd;
    if (show == *shown || *dirty)
      return;
    *dirty = true;
    window.refresh();
  };
  return ui::canvas(nullptr, std::move(check)).absolute().w(ui::px(0)).h(ui::px(0));
}

}  // namespace core_ui::follow
