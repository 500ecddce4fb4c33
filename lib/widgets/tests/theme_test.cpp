#include "lib/widgets/theme.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lib/ui/executor.h"
#include "lib/ui/keymap.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/fonts.h"

namespace {

TEST(Theme, EverySchemaKeyNamesOneMember) {
  EXPECT_EQ(widgets::kThemeColorCount, 139u);
  std::set<std::string> seen;
  for (std::size_t i = 0; i < widgets::kThemeColorCount; ++i) {
    const auto c = static_cast<widgets::ThemeColor>(i);
    const std::string key(widgets::schema_key(c));
    EXPECT_TRUE(seen.insert(key).second) << key;
    EXPECT_EQ(widgets::color_by_key(key), c) << key;
  }
  EXPECT_FALSE(widgets::color_by_key("group_box.title.foreground"));
  EXPECT_EQ(widgets::schema_key(widgets::ThemeColor::TabBarSegmentedBackground),
            "tab_bar.segmented.background");
}

TEST(Theme, DefaultsKeepTextReadableOnTheirGround) {
  for (auto mode : {widgets::ThemeMode::Light, widgets::ThemeMode::Dark}) {
    const auto c = widgets::Theme::default_colors(mode);
    SCOPED_TRACE(mode == widgets::ThemeMode::Dark ? "dark" : "light");
    EXPECT_GT(std::abs(c[widgets::ThemeColor::Foreground].l - c[widgets::ThemeColor::Background].l), 0.8f);
    EXPECT_EQ(c[widgets::ThemeColor::ButtonBackground].a, 0.f);
    EXPECT_EQ(c[widgets::ThemeColor::ButtonPrimaryForeground].l, 1.f);
  }
}

TEST(Theme, InitInstallsTheThemeAndBindingsOnce) {
  ui_test::gui_app();
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  const auto bindings = app.global<ui::Keymap>().bindings().size();
  EXPECT_GT(bindings, 20u);
  widgets::theme_mut(app).font_size = 20;
  widgets::init(app);
  EXPECT_EQ(app.global<ui::Keymap>().bindings().size(), bindings);
  EXPECT_EQ(widgets::theme(app).font_size, 20);
  // The carried monospace face is registered from the program's memory.
  EXPECT_GT(widgets::builtin_mono_font().size(), 100'000u);
  EXPECT_TRUE(widgets::register_builtin_fonts());
  EXPECT_TRUE(QFontDatabase::families().contains("JetBrains Mono"));
}

}  // namespace
