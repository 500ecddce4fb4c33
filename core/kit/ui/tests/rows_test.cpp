#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/kit/ui/brand_row.h"
#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/state_view.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/tests/view_window.h"
#include "core/kit/ui/title_band.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using namespace std::chrono_literals;

struct Views : core_ui_test::ViewWindow {
  void open(ui::Size size = {400, 300}) { open_window(size); }
};

TEST_F(Views, EmptyStateWithPictureAtTheTop) {
  build = [](ui::Window& w, ui::App& a) {
    state_view::EmptyState s{state_view::Top{50},
                             "Zatím žádné konverzace",
                             "Napište první zprávu",
                             ui::div().w(64).h(64).bg(ui::rgb(0x5F7434)),
                             {}};
    return ui::div().size_full().child(s.render(w, a));
  };
  open();
  const auto title = text_at("Zatím žádné konverzace");
  const auto message = text_at("Napište první zprávu");
  ASSERT_TRUE(title && message);
  EXPECT_NEAR(title->top(), 50 + 64 + 20, 1);
  EXPECT_NEAR(message->top() - title->bottom(), 6, 1);
}

TEST_F(Views, ChosenRowsFadeTheirBackgroundInAndOut) {
  bool chosen = false;
  build = [&](ui::Window& w, ui::App& a) {
    return ui::div().w(300).child(
        brand::Row("dm-1-2", "Jana Nováková").detail("Ahoj").chosen(chosen).render(w, a));
  };
  open();
  const ui::Bounds row = node("Jana Nováková")->bounds;
  EXPECT_FALSE(quad_at(row) && quad_at(row)->background.a > 0);
  chosen = true;
  window->draw(true);
  dispatcher->advance_clock(90ms);
  window->draw(true);
  const float midway = quad_at(row)->background.a;
  dispatcher->advance_clock(200ms);
  window->draw(true);
  const float full = quad_at(row)->background.a;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, full);
  chosen = false;
  window->draw(true);
  dispatcher->advance_clock(90ms);
  window->draw(true);
  ASSERT_TRUE(quad_at(row));
  EXPECT_GT(quad_at(row)->background.a, 0);  // still fading out
}

TEST_F(Views, FadedRowsIgnoreClicksAndTrailingWinsOverText) {
  int clicks = 0;
  bool faded = true;
  build = [&](ui::Window& w, ui::App& a) {
    return ui::div().w(300).child(
        brand::Row("row", "Kanál")
            .trailing_text("12:30")
            .trailing(ui::text("3"))
            .faded(faded)
            .on_click([&](const ui::ClickEvent&, ui::Window&, ui::App&) { ++clicks; })
            .render(w, a));
  };
  open();
  EXPECT_FALSE(text_at("12:30"));
  EXPECT_TRUE(text_at("3"));
  const auto at = node("Kanál")->bounds.center();
  auto click = [&] {
    window->dispatch_mouse_move({at, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, at, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, at, {}, 1});
    window->draw(true);
  };
  click();
  EXPECT_EQ(clicks, 0);
  faded = false;
  window->draw(true);
  click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Views, KeyedTextUsesTheMessageWhenUntranslated) {
  build = [](ui::Window&, ui::App&) { return text::keyed_text_tr("upraveno"); };
  open();
  EXPECT_TRUE(text_at("upraveno"));
}

TEST_F(Views, LinkMenusStartWithCopy) {
  build = [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div()); };
  open();
  auto menu = popup::menu::build_popup_menu(text::link_menu_builder, *window, app);
  const auto& entries = menu.read(app).entries;
  ASSERT_FALSE(entries.empty());
  const auto* copy = std::get_if<popup::menu::Item>(&entries.front());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->label, "Kopírovat");
}

TEST_F(Views, PersonButtonKeepingItsOwnMenuNeverTellsTheView) {
  int told = 0;
  build = [&](ui::Window& w, ui::App& a) {
    return brand::Band::make("", 0x5F7434)
        .person_button(
            2, [&](std::uint8_t, ui::Window&, ui::App&) { ++told; },
            brand::Person{"Jana Nováková", {}, nullptr},
            [](popup::menu::PopupMenu m, ui::Window&, ui::Context<popup::menu::PopupMenu>&) {
              return std::move(m).item("Odhlásit se", nullptr);
            })
        .render(w, a);
  };
  open({900, 100});
  const auto* me = node("Jana Nováková");
  ASSERT_TRUE(me);
  const auto at = me->bounds.center();
  window->dispatch_mouse_move({at, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Left, at, {}, 1});
  window->dispatch_mouse_up({ui::MouseButton::Left, at, {}, 1});
  window->draw(true);
  window->draw(true);
  EXPECT_TRUE(node("Odhlásit se"));
  EXPECT_EQ(told, 0);
}

TEST(RowsScreenshot, BrandRowsInEachLook) {
  using namespace core_ui_test;
  motion::motion_state().system = 0;
  Sheet sheet{"rows", {300, 64}, {}, {normal(), hover({150, 24})}};
  sheet.cases.push_back({"two lines", [](ui::Window& w, ui::App& a) {
                           return brand::Row("a", "Jana Nováková")
                               .detail("Posílám podklady k poradě")
                               .leading(ui::div().size(32).rounded(999).bg(ui::rgb(0x2F6FDB)))
                               .trailing_text("12:30")
                               .alert()
                               .render(w, a);
                         }});
  sheet.cases.push_back({"chosen", [](ui::Window& w, ui::App& a) {
                           return brand::Row("b", "Obecné").chosen().trailing_text("3").render(w, a);
                         }});
  sheet.cases.push_back(
      {"quiet", [](ui::Window& w, ui::App& a) { return brand::Row("c", "Archiv").quiet().render(w, a); }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
  motion::motion_state().system = -1;
}

}  // namespace
