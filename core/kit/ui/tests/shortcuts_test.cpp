#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/menu_helpers.h"
#include "core/kit/ui/shortcuts.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/tests/view_window.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;

TEST(ShortText, CutsAtTwentyFourCharacters) {
  struct Case {
    std::string text;
    std::optional<std::string> shortened;
  };
  const std::string czech30 = "ěščřžýáíéúůďťňóěščřžýáíéúůďťň";  // 29 two-byte letters
  const Case cases[] = {
      {"   ", std::nullopt},
      {"  Zprávy  ", "Zprávy"},
      {std::string(24, 'x'), std::string(24, 'x')},
      {std::string(25, 'x'), std::string(24, 'x') + "…"},
      {czech30, czech30.substr(0, 48) + "…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(menu::short_text(c.text), c.shortened);
  }
}

struct Drawn : core_ui_test::ViewWindow {
  Drawn() : ViewWindow(-1) {}
  void open(ui::RootBuilder root, ui::Size size = {600, 300}) { open_window(size, std::move(root)); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& c : window->display_list().cmds)
      if (auto* t = std::get_if<ui::TextCmd>(&c))
        out.push_back(t->text->text());
    return out;
  }
  std::size_t bordered_quads() const {
    std::size_t n = 0;
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c); q && q->border_widths.left == 1)
        ++n;
    return n;
  }
};

TEST_F(Drawn, KeyCapsOnePerKeyWithTheWordBetweenStrokes) {
  open([](ui::Window&, ui::App&) { return shortcuts::key_caps("Ctrl+K a Ctrl+S"); });
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ctrl", "K", "a", "Ctrl", "S"}));
  EXPECT_EQ(bordered_quads(), 4u);
}

TEST_F(Drawn, UpdateRowShowsItsProgress) {
  open([](ui::Window&, ui::App&) {
    menu::UpdateState s;
    s.label = "Zkontrolovat aktualizace";
    s.percent = 0;
    return ui::div().w(300).child(menu::update_row(s, true));
  });
  const auto t = texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "0 %"), t.end());
}

TEST(ShortcutScreenshot, OverlayInEachLook) {
  using namespace core_ui_test;
  Sheet sheet{"shortcuts", {520, 190}, {}, {normal()}};
  sheet.cases.push_back(
      {"overlay", [](ui::Window& w, ui::App& a) {
         auto spec = shortcuts::shortcut_overlay(
             {{"Zprávy", {{"Ctrl+K a Ctrl+S", "Uložit vše"}, {"Ctrl+Shift+M", "Ztlumit"}}},
              {"", {{"F1", "Nápověda"}, {"Alt+Left", "Zpět"}}}},
             false, {});
         return ui::AnyElement(
             ui::div().w(spec.width).flex_col().gap(8).child(spec.content(w, a)).child(spec.footer(w, a)));
       }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace
