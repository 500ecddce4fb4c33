#pragma once

// A headless window in the light look that draws what the test's `build`
// returns, with the motion setting the test asks for, and ways to find what
// the last frame drew.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/kit/ui/motion.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace core_ui_test {

struct ViewWindow : ::testing::Test {
  using Build = std::function<ui::AnyElement(ui::Window&, ui::App&)>;

  LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  Build build;

  // `motion`: the system's animation setting (1 on, 0 off, -1 as the system says) for the test's length.
  explicit ViewWindow(int motion = 1) { core_ui::motion::motion_state().system = motion; }
  ~ViewWindow() override { core_ui::motion::motion_state().system = -1; }

  // Opens the window over `root` (by default what `build` returns) and draws one frame.
  void open_window(ui::Size size, ui::RootBuilder root = {}) {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = size;
    if (!root)
      root = [this](ui::Window& w, ui::App& a) { return build(w, a); };
    window = app.window(ui::open_window(app, o, std::move(root)));
    window->draw(true);
  }
  // Draws, lets the animations end and draws again.
  void settle() {
    using namespace std::chrono_literals;
    window->draw(true);
    dispatcher->advance_clock(200ms);
    window->draw(true);
  }
  std::optional<ui::Bounds> text_at(std::string_view t) const {
    for (const auto& c : window->display_list().cmds)
      if (auto* x = std::get_if<ui::TextCmd>(&c); x && x->text->text() == t)
        return ui::Bounds{x->origin, x->text->size()};
    return std::nullopt;
  }
  // The last quad drawn exactly over `b`.
  std::optional<ui::QuadCmd> quad_at(const ui::Bounds& b) const {
    std::optional<ui::QuadCmd> found;
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->bounds == b)
        found = *q;
    return found;
  }
  const ui::AccessibleNode* node(std::string_view name) const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.name == name)
        return &n;
    return nullptr;
  }
};

}  // namespace core_ui_test
