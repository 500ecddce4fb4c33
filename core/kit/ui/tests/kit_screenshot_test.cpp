#include <gtest/gtest.h>

#include "core/kit/ui/face.h"
#include "core/kit/ui/field.h"
#include "core/kit/ui/kit_button.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/presence.h"
#include "core/kit/ui/row.h"
#include "core/kit/ui/tests/sheet.h"
#include "lib/widgets/command_palette.h"
#include "lib/widgets/icon.h"

namespace {

using namespace core_ui_test;
using namespace core_ui;

// The pointer's washes show at once, as they stand once their fade is over.
struct NoMotion {
  NoMotion() { motion::motion_state().reduced = true; }
  ~NoMotion() { motion::motion_state().reduced = false; }
};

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
  NoMotion still;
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

namespace {

// Plain and quiet buttons show their decoration only; the others their label.
Case labelled(std::string name, button::ButtonKind kind, std::function<void(button::Button&)> tune = {}) {
  return {name, [kind, tune](ui::Window& w, ui::App& a) {
            const bool icon = kind == button::ButtonKind::Plain || kind == button::ButtonKind::Quiet;
            auto b = button::text_button(
                "b", kind,
                icon ? ui::AnyElement(widgets::icon(widgets::IconName::ExternalLink)) : ui::AnyElement(),
                "Uložit");
            b.on_click = [](const ui::ClickEvent&, ui::Window&, ui::App&) {};
            if (tune)
              tune(b);
            return b.render(w, a);
          }};
}

Case kit_row(std::string name, std::function<row::Row(row::Row)> tune) {
  return {
      name, [tune](ui::Window& w, ui::App& a) {
        auto r = tune(row::Row::make("row"));
        r.style.w(ui::px(180)).px(ui::px(8)).py(ui::px(4));
        return ui::AnyElement(ui::div().w(180).child(std::move(r).child(ui::text("Obecné")).render(w, a)));
      }};
}

TEST(KitScreenshot, LabelledButtonsWithFeelAndBadges) {
  NoMotion still;
  Sheet sheet{"kit-buttons", {150, 48}, {}, {normal(), hover({20, 24}), pressed({20, 24})}};
  sheet.cases.push_back(labelled("plain", button::ButtonKind::Plain));
  sheet.cases.push_back(labelled("quiet", button::ButtonKind::Quiet));
  sheet.cases.push_back(labelled("primary", button::ButtonKind::Primary));
  sheet.cases.push_back(labelled("secondary", button::ButtonKind::Secondary));
  sheet.cases.push_back(labelled("toolbar", button::ButtonKind::Toolbar));
  sheet.cases.push_back(
      labelled("badge", button::ButtonKind::Toolbar, [](button::Button& b) { b.badge = 7; }));
  sheet.cases.push_back(labelled("alert badge", button::ButtonKind::Toolbar, [](button::Button& b) {
    b.badge = 120;
    b.badge_alert = true;
  }));
  sheet.cases.push_back(labelled("tinted", button::ButtonKind::Toolbar,
                                 [](button::Button& b) { b.tint = button::ButtonTint::of(0xC4314B); }));
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

TEST(KitScreenshot, RowsAndFieldFrames) {
  NoMotion still;
  Sheet sheet{"kit-rows", {200, 48}, {}, {normal(), hover({40, 20}), pressed({40, 20})}};
  sheet.cases.push_back(kit_row("no feedback", [](row::Row r) { return r; }));
  sheet.cases.push_back(kit_row("main text", [](row::Row r) { return std::move(r).with_main_text(); }));
  sheet.cases.push_back(
      kit_row("current", [](row::Row r) { return std::move(r).with_main_text_mode(true); }));
  sheet.cases.push_back(kit_row("other", [](row::Row r) { return std::move(r).with_main_text_mode(false); }));
  auto field = [](std::string name, bool plain, bool area) -> Case {
    return {name, [plain, area](ui::Window& w, ui::App& a) {
              auto state = w.use_keyed_state<widgets::InputState>("field-state", [area] {
                auto s = area ? widgets::InputState::multi_line() : widgets::InputState::single_line();
                s.set_placeholder("Název");
                return s;
              });
              auto frame = area    ? field::Frame::area("area", state, false)
                           : plain ? field::Frame::plain("line", state)
                                   : field::Frame::make("line", state, false, false);
              return ui::AnyElement(ui::div().w(180).child(frame.render(w, a)));
            }};
  };
  sheet.cases.push_back(field("field", false, false));
  sheet.cases.push_back(field("plain field", true, false));
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace

namespace {

TEST(KitScreenshot, CommandPalette) {
  NoMotion still;
  Sheet sheet{"palette", {420, 230}, {}, {normal(), hover({100, 120})}};
  sheet.cases.push_back({"items", [](ui::Window& w, ui::App& a) {
                           auto state = w.use_keyed_state<widgets::CommandPaletteState>(
                               "palette-state", [&a] { return widgets::CommandPaletteState(a); });
                           std::vector<widgets::PaletteItem> items = {
                               {"Uložené", "", "icons/check.svg"},
                               {"obecné", "Firma", "icons/search.svg"},
                               {"Jana Nováková", "Firma", "icons/info.svg"},
                           };
                           return ui::AnyElement(ui::div().w(400).child(
                               widgets::command_palette(state, std::move(items))
                                   .placeholder("Přejít na vlákno, kanál nebo osobu")));
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace
