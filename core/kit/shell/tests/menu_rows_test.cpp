#include "core/kit/shell/menu_rows.h"

#include <gtest/gtest.h>

#include <map>

#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace rows = core_shell::menu_rows;
namespace looks = core_ui::looks;

// Draws one element in a headless window of the given width; the texts drawn and where.
struct MenuRows : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  ~MenuRows() override { looks::look_state().zoom = 100; }

  struct Drawn {
    ui::Point origin;
    ui::Size size;
  };
  std::map<std::string, Drawn> draw(std::function<ui::AnyElement()> make, float width = 240) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = {width, 120};
    auto* w = app.window(ui::open_window(app, options, [&](ui::Window&, ui::App&) {
      return ui::AnyElement(ui::div().w(ui::px(width)).child(make()));
    }));
    w->draw(true);
    std::map<std::string, Drawn> texts;
    for (const auto& c : w->display_list().cmds)
      if (auto* run = std::get_if<ui::TextCmd>(&c))
        texts[run->text->text()] = {run->origin, run->text->size()};
    return texts;
  }

  ui::App app{std::make_shared<ui::ManualDispatcher>()};
};

TEST_F(MenuRows, TheIconBoxAndGapsFollowTheZoomAndTheHintKeepsItsWidth) {
  widgets::init(app);
  for (const auto& [zoom, label_x] : {std::pair{100u, 30.f}, {150u, 45.f}}) {
    SCOPED_TRACE(zoom);
    looks::look_state().zoom = zoom;
    auto texts = draw([] {
      return rows::menu_row_content(
          {0x202020, "icons/check.svg", std::string(80, 'x'), std::string("Ctrl+M"), true});
    });
    ASSERT_TRUE(texts.contains("Ctrl+M"));
    // The hint ends at the row's right padding; the label starts after the icon box and the gap.
    EXPECT_NEAR(texts["Ctrl+M"].origin.x + texts["Ctrl+M"].size.width, 240 - 4 * zoom / 100.f, 1);
    const auto label =
        std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.first[0] == 'x'; });
    ASSERT_NE(label, texts.end());
    EXPECT_NEAR(label->second.origin.x, label_x, 0.5);
    EXPECT_LE(label->second.origin.x + label->second.size.width, texts["Ctrl+M"].origin.x);
  }
}

TEST_F(MenuRows, APersonWithoutAPictureShowsInitialsAndTheChangePhotoLineOnlyWhenAsked) {
  widgets::init(app);
  auto plain = draw([] {
    return rows::person_menu_header({"Ema Nová", std::nullopt, "ema@example.cz", {}, 40, false});
  });
  EXPECT_TRUE(plain.contains("EN"));
  EXPECT_TRUE(plain.contains("Ema Nová"));
  EXPECT_TRUE(plain.contains("ema@example.cz"));
  EXPECT_FALSE(plain.contains("Změnit fotku"));
  auto with_photo = draw([] {
    return rows::person_menu_header({"Ema Nová", "u-1", std::nullopt, {}, 48, true});
  });
  EXPECT_TRUE(with_photo.contains("Změnit fotku"));
  // The name starts after the 48-pixel picture and the 12-pixel gap.
  EXPECT_NEAR(with_photo["Ema Nová"].origin.x, 4 + 48 + 12, 0.5);
}

}  // namespace
