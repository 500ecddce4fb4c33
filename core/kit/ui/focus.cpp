#include "core/kit/ui/focus.h"

#include <string>

#include "core/kit/ui/looks.h"

namespace core_ui::roving {
namespace {

// A far step runs to the end of any group there could be.
constexpr int kFarSteps = 10000;

enum class Axis { Row, Column };

KeyHandler keys(Axis axis, ui::FocusHandle first, ui::FocusHandle end) {
  return [axis, first = std::move(first), end = std::move(end)](const ui::KeyDownEvent& e, ui::Window& window,
                                                                ui::App& app) {
    if (e.keystroke.modifiers.any())
      return;
    const std::string& key = e.keystroke.key;
    const std::string_view back = axis == Axis::Row ? "left" : "up";
    const std::string_view on = axis == Axis::Row ? "right" : "down";
    bool forward = false;
    bool far = false;
    if (key == back) {
    } else if (key == on) {
      forward = true;
    } else if (key == "home") {
      far = true;
    } else if (key == "end") {
      forward = far = true;
    } else {
      return;
    }
    window.stop_propagation();
    Stops::step_focus(first, end, forward, far, window, app);
  };
}

}  // namespace

Stops::Stops() {
  end.tab_stop();
}

std::pair<ui::FocusHandle, ui::FocusHandle> Stops::stop(std::string_view name,
                                                        ui::Window& window,
                                                        ui::App& app) {
  auto group = window.use_keyed_state<Stops>(std::string(name) + "-focus", [] { return Stops(); });
  return group.update(app, [&](Stops& s, ui::Context<Stops>&) {
    if (s.end.is_focused(window)) {
      const bool leaving = s.inside;
      app.defer_in(window.handle(), [leaving](ui::Window& w, ui::App&) {
        if (leaving)
          w.focus_next();
        else
          w.focus_prev();
      });
    } else {
      s.inside = s.first.contains_focused(window);
    }
    return std::pair(s.first, s.end);
  });
}

ui::AnyElement Stops::end_marker(std::string_view name, const ui::FocusHandle& end) {
  const float one = looks::zoomed(1);
  return ui::div()
      .id(std::string(name) + "-end")
      .track_focus(end)
      .absolute()
      .right(ui::px(0))
      .bottom(ui::px(0))
      .w(ui::px(one))
      .h(ui::px(one));
}

void Stops::step_focus(const ui::FocusHandle& first,
                       const ui::FocusHandle& end,
                       bool forward,
                       bool far,
                       ui::Window& window,
                       ui::App&) {
  auto step = [&](bool ahead) {
    if (ahead)
      window.focus_next();
    else
      window.focus_prev();
  };
  for (int allowance = far ? kFarSteps : 1; allowance > 0; --allowance) {
    step(forward);
    if (!first.contains_focused(window) || first.is_focused(window) || end.is_focused(window)) {
      step(!forward);
      return;
    }
  }
}

KeyHandler roving_keys_row(ui::FocusHandle first, ui::FocusHandle end) {
  return keys(Axis::Row, std::move(first), std::move(end));
}

KeyHandler roving_keys_column(ui::FocusHandle first, ui::FocusHandle end) {
  return keys(Axis::Column, std::move(first), std::move(end));
}

}  // namespace core_ui::roving
