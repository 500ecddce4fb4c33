#include <gtest/gtest.h>

#include "core/kit/ui/tests/sheet.h"
#include "lib/widgets/button.h"
#include "lib/widgets/checkbox.h"
#include "lib/widgets/icon.h"
#include "lib/widgets/popover.h"
#include "lib/widgets/switch.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

namespace {

using namespace core_ui_test;
constexpr Look kLooks[] = {Look::Light, Look::Dark, Look::HighContrast};

auto noop() {
  return [](const ui::ClickEvent&, ui::Window&, ui::App&) {};
}

TEST(ControlsScreenshot, Buttons) {
  Sheet sheet{"button", {130, 48}, {}, {normal(), hover(), pressed(), focused()}};
  auto add = [&](std::string name, std::function<widgets::Button()> make) {
    sheet.cases.push_back({name, [make](ui::Window&, ui::App&) { return ui::AnyElement(make()); }});
  };
  add("primary", [] { return widgets::button("b").primary().label("Send").on_click(noop()); });
  add("secondary", [] { return widgets::button("b").label("Cancel").on_click(noop()); });
  add("ghost", [] {
    return widgets::button("b").ghost().icon(widgets::IconName::Plus).label("Add").on_click(noop());
  });
  add("danger", [] { return widgets::button("b").danger().label("Delete").on_click(noop()); });
  add("selected", [] { return widgets::button("b").ghost().selected().label("Chats").on_click(noop()); });
  add("icon", [] { return widgets::button("b").ghost().icon(widgets::IconName::Close).on_click(noop()); });
  add("disabled", [] { return widgets::button("b").primary().disabled().label("Send").on_click(noop()); });
  add("small",
      [] { return widgets::button("b").size(widgets::ControlSize::Small).label("Small").on_click(noop()); });
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

TEST(ControlsScreenshot, CheckboxesAndSwitches) {
  Sheet sheet{"toggle", {130, 40}, {}, {normal(), hover(), pressed(), focused()}};
  auto change = [](bool, ui::Window&, ui::App&) {};
  for (bool on : {false, true}) {
    sheet.cases.push_back({on ? "checked" : "unchecked", [on, change](ui::Window&, ui::App&) {
                             return ui::AnyElement(
                                 widgets::checkbox("c").label("Notify").checked(on).on_click(change));
                           }});
  }
  sheet.cases.push_back({"checkbox disabled", [](ui::Window&, ui::App&) {
                           return ui::AnyElement(
                               widgets::checkbox("c").label("Notify").checked(true).disabled());
                         }});
  for (bool on : {false, true}) {
    sheet.cases.push_back({on ? "on" : "off", [on, change](ui::Window&, ui::App&) {
                             return ui::AnyElement(
                                 widgets::switch_("s").label("Dark").on(on).on_change(change));
                           }});
  }
  sheet.cases.push_back({"switch disabled", [](ui::Window&, ui::App&) {
                           return ui::AnyElement(widgets::switch_("s").label("Dark").on(true).disabled());
                         }});
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

TEST(ControlsScreenshot, Icons) {
  Sheet sheet{"icons", {36 * 11, 40}, {}, {normal()}};
  for (std::size_t first = 0; first < widgets::icon_count(); first += 11) {
    sheet.cases.push_back({"icons", [first](ui::Window&, ui::App& app) {
                             auto row = ui::div().flex_row().gap(16).text_color(
                                 widgets::theme(app).color(widgets::ThemeColor::Foreground));
                             for (std::size_t i = first; i < std::min(first + 11, widgets::icon_count()); ++i)
                               row.child(widgets::icon(*widgets::icon_by_index(static_cast<std::uint16_t>(i)),
                                                       widgets::ControlSize::Large));
                             return ui::AnyElement(std::move(row));
                           }});
  }
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

}  // namespace

namespace {

using widgets::InputState;

// An input whose state is made once per window by `init`.
Case input_case(std::string name,
                std::function<void(InputState&)> init,
                std::function<widgets::TextInput(widgets::TextInput)> dress = {}) {
  return {name, [init, dress](ui::Window& w, ui::App&) {
            auto state = w.use_keyed_state<InputState>("state", [&](ui::Context<InputState>&) {
              InputState s = InputState::single_line();
              init(s);
              return s;
            });
            auto input = widgets::text_input(state).refine(ui::Refinement().w(200));
            if (dress)
              input = dress(std::move(input));
            return ui::AnyElement(std::move(input));
          }};
}

TEST(ControlsScreenshot, TextInputs) {
  Sheet sheet{"input", {220, 52}, {}, {normal(), hover(), focused()}};
  sheet.cases.push_back(input_case(
      "placeholder", [](InputState& s) { s.set_placeholder("Search people"); },
      [](widgets::TextInput t) { return std::move(t).prefix(widgets::icon(widgets::IconName::Search)); }));
  sheet.cases.push_back(input_case("text", [](InputState& s) { s.set_value("Hello world"); }));
  sheet.cases.push_back(input_case("selection", [](InputState& s) {
    s.set_value("Hello world");
    s.select(6, 11);
  }));
  sheet.cases.push_back(input_case("masked", [](InputState& s) {
    s.set_value("secret");
    s.masked();
  }));
  sheet.cases.push_back(input_case("composing", [](InputState& s) {
    s.set_value("ab");
    s.replace_and_mark_utf16(std::nullopt, "niho", std::nullopt);
  }));
  sheet.cases.push_back(input_case(
      "disabled", [](InputState& s) { s.set_value("Read only"); },
      [](widgets::TextInput t) { return std::move(t).disabled(); }));
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

TEST(ControlsScreenshot, TextArea) {
  Sheet sheet{"area", {220, 90}, {}, {normal(), hover(), focused()}};
  sheet.cases.push_back({"area", [](ui::Window& w, ui::App&) {
                           auto state = w.use_keyed_state<InputState>("state", [](ui::Context<InputState>&) {
                             InputState s = InputState::multi_line();
                             s.set_value("First line\nsecond line that wraps at the edge");
                             s.select(0, 5);
                             return s;
                           });
                           return ui::AnyElement(
                               widgets::text_input(state).height(70).refine(ui::Refinement().w(200)));
                         }});
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

}  // namespace

namespace {

TEST(ControlsScreenshot, PopoverAndDialog) {
  State open{"open", [](ui::Window& w) {
               w.dispatch_mouse_move({{20, 20}, std::nullopt, {}});
               w.dispatch_mouse_down({ui::MouseButton::Left, {20, 20}, {}, 1});
               w.dispatch_mouse_up({ui::MouseButton::Left, {20, 20}, {}, 1});
               w.draw(true);
               w.dispatch_mouse_move({{40, 60}, std::nullopt, {}});
             }};
  Sheet sheet{"overlay", {300, 200}, {}, {normal(), open}};
  sheet.cases.push_back(
      {"popover", [](ui::Window&, ui::App&) {
         return ui::AnyElement(
             widgets::popover("p")
                 .trigger(widgets::button("t").label("Options").icon(widgets::IconName::ChevronDown))
                 .content([](ui::Window&, ui::App&) {
                   return ui::div()
                       .flex_col()
                       .w(180)
                       .child(widgets::button("a").ghost().label("Rename").refine(
                           ui::Refinement().justify_start()))
                       .child(widgets::button("b").ghost().label("Archive").refine(
                           ui::Refinement().justify_start()))
                       .child(widgets::button("c").ghost().danger().label("Delete").refine(
                           ui::Refinement().justify_start()));
                 }));
       }});
  sheet.cases.push_back(
      {"dialog", [](ui::Window&, ui::App&) {
         return ui::AnyElement(
             widgets::window_root(ui::div().size_full().child(widgets::button("t").label("Leave").on_click(
                 [](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                   widgets::open_dialog(
                       w, a,
                       {"Leave the space?",
                        240,
                        [](ui::Window&, ui::App&) { return ui::AnyElement(ui::text("You can come back.")); },
                        [](ui::Window&, ui::App&) {
                          return ui::AnyElement(widgets::button("l").danger().label("Leave"));
                        },
                        {}});
                 }))));
       }});
  for (Look look : kLooks)
    check_sheet(sheet, look);
}

}  // namespace
