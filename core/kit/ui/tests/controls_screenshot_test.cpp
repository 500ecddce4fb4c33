#include <gtest/gtest.h>

#include "core/kit/ui/tests/sheet.h"
#include "lib/widgets/button.h"
#include "lib/widgets/checkbox.h"
#include "lib/widgets/icon.h"
#include "lib/widgets/switch.h"
#include "lib/widgets/theme.h"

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
