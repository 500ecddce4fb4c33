#include <gtest/gtest.h>

#include "core/kit/ui/face.h"
#include "core/kit/ui/kit_button.h"
#include "core/kit/ui/presence.h"
#include "core/kit/ui/tests/sheet.h"
#include "lib/widgets/icon.h"

namespace {

using namespace core_ui_test;
using namespace core_ui;

Case kit_button(std::string name, std::uint8_t variant, std::function<void(button::Button&)> tune = {}) {
  return {name, [variant, tune](ui::Window& w, ui::App& a) {
            button::Button b("b", "Share", ui::AnyElement(widgets::icon(widgets::IconName::ExternalLink)));
            b.variant = variant;
            b.on_click = [](const ui::ClickEvent&, ui::Window&, ui::App&) {};
            if (tune)
              tune(b);
            return b.render(w, a);
          }};
}

TEST(KitScreenshot, ButtonsDotsAvatarsAndTreeRows) {
  Sheet sheet{"kit", {170, 48}, {}, {normal(), hover(), pressed()}};
  for (std::uint8_t v = 0; v <= 4; ++v)
    sheet.cases.push_back(kit_button("variant " + std::to_string(v), v));
  sheet.cases.push_back(kit_button("disabled", 3, [](button::Button& b) { b.disabled = true; }));
  sheet.cases.push_back(kit_button("colour set", 4, [](button::Button& b) {
    b.colours = button::ColourSet{1, 0x2F6FDB, 1, 0xFFFFFF, true};
  }));
  sheet.cases.push_back({"presence", [](ui::Window&, ui::App&) {
                           auto row = ui::div().flex_row().items_center().gap(8);
                           for (int p = 0; p <= 5; ++p)
                             row.child(presence::kit_presence_dot(static_cast<presence::KitPresence>(p), 12));
                           return ui::AnyElement(std::move(row));
                         }});
  sheet.cases.push_back({"avatars", [](ui::Window&, ui::App&) {
                           return ui::AnyElement(ui::div()
                                                     .flex_row()
                                                     .gap(6)
                                                     .child(face::initials_avatar("Jana Nováková", 28))
                                                     .child(face::initials_avatar("Petr", 28))
                                                     .child(face::initials_avatar("", 28)));
                         }});
  sheet.cases.push_back({"tree row", [](ui::Window&, ui::App&) {
                           tree::TreeRow row;
                           row.depth = 1;
                           row.key = "team";
                           row.disclosure = tree::Disclosure::Expanded;
                           row.flags = 1;
                           row.hover = ui::Hsla{0, 0, 0.5f, 0.2f};
                           row.on_toggle = std::make_shared<std::function<void(bool, ui::Window&, ui::App&)>>(
                               [](bool, ui::Window&, ui::App&) {});
                           row.content = ui::AnyElement(ui::text("Design team"));
                           return tree::tree_row(std::move(row));
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

// The kit button's tooltip after the pointer rests on it: the name with its keys,
// and the label of a button that hides it.
TEST(KitScreenshot, ButtonTooltips) {
  Sheet sheet{"tooltip", {190, 76}, {}, {normal(), tooltip_shown()}};
  sheet.cases.push_back(kit_button("keys", 0, [](button::Button& b) { b.keys = "Ctrl+K"; }));
  sheet.cases.push_back(kit_button("hidden label", 2, [](button::Button& b) { b.hide_label = true; }));
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace
