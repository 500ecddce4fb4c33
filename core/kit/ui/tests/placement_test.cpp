#include "core/kit/ui/placement.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/kit/ui/tests/temp_home.h"
#include "lib/base/file.h"

namespace {

using namespace core_ui::placement;

TEST(Placement, ParsesTheRectangleOnlyWhenLargeEnough) {
  const auto p = WindowPlacement::parse("x=10\r\ny=20\nw=399\nh=500\ndark=1\nq=7");
  EXPECT_FALSE(p.has_rect);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.extras.at("dark"), "1");
  EXPECT_EQ(p.extras.at("q"), "7");
  EXPECT_FALSE(WindowPlacement::parse("w=400\nh=299").has_rect);
  const auto ok = WindowPlacement::parse("w=400\nh=300\nx=abc");
  EXPECT_TRUE(ok.has_rect);
  EXPECT_EQ(ok.x, 0);
}

TEST(Placement, WritesWholeNumbersAndExtrasInKeyOrder) {
  WindowPlacement p;
  p.has_rect = true;
  p.x = -12.6f;
  p.y = 2.5f;
  p.w = 1340;
  p.h = 880;
  p.extras["zoom"] = "110";
  p.extras["a=b"] = "line\nbreak";
  p.put_digit("dark", 1);
  EXPECT_EQ(p.to_text(), "x=-13\ny=3\nw=1340\nh=880\na=b=line break\ndark=1\nzoom=110\n");
  // The key with '=' splits at its first '=' when read back.
  const auto back = WindowPlacement::parse(p.to_text());
  EXPECT_EQ(back.extras.at("a"), "b=line break");
}

TEST(Placement, FileNamesAreCutAndMapped) {
  EXPECT_EQ(placement_file_name("main", ""), "window-main.txt");
  EXPECT_EQ(placement_file_name("main", "sidebar"), "window-main-sidebar.txt");
  EXPECT_EQ(placement_file_name("a b/c", "ž1"), "window-a_b_c-ž1.txt");
  const std::string long_name(45, 'n');
  EXPECT_EQ(placement_file_name(long_name, ""), placement_file_name(long_name.substr(0, 40), ""));
  EXPECT_EQ(fold_key("Moje týmy"), "fold.Moje_týmy");
}

TEST(Placement, SaveAndReadBackThroughTheConfigurationFolder) {
  core_ui_test::TempConfig home;
  WindowPlacement p = WindowPlacement::parse("x=5\ny=6\nw=800\nh=600\nthread=3");
  save_window_placement("zel", "main", "", p);
  EXPECT_EQ(base::read_file(home.root / "zel" / "window-main.txt").value(),
            "x=5\ny=6\nw=800\nh=600\nthread=3\n");
  EXPECT_EQ(read_window_placement("zel", "main", ""), p);
  // A file that is not text reads as an empty placement and stays as it was.
  std::ofstream(home.root / "zel" / "window-other.txt", std::ios::binary) << std::string("w=900\xff\xfe", 7);
  EXPECT_EQ(read_window_placement("zel", "other", ""), WindowPlacement{});
  EXPECT_EQ(read_window_placement("zel", "missing", ""), WindowPlacement{});
}

TEST(Placement, LanguageFromWindowTxt) {
  core_ui_test::TempConfig home;
  struct Case {
    std::string_view text;
    std::optional<std::string> language;
  };
  const Case cases[] = {
      {"language = de\n", "de"},
      {"language=DE", std::nullopt},
      {"language=fr", std::nullopt},
      {"language=cs\nlanguage=uk", "uk"},
      {"language=cs\nlanguage=xx", std::nullopt},
      {"other=1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(home.root / "window.txt", std::ios::trunc) << c.text;
    EXPECT_EQ(read_window_settings(home.root).language, c.language);
  }
  std::filesystem::remove(home.root / "window.txt");
  EXPECT_EQ(read_window_settings(home.root).language, std::nullopt);
}

TEST(Placement, WindowAtOverride) {
  struct Case {
    const char* value;
    std::optional<std::pair<float, float>> at;
  };
  const Case cases[] = {{"10,20", std::pair{10.f, 20.f}},
                        {" 1.5 , -3 ", std::pair{1.5f, -3.f}},
                        {"10", std::nullopt},
                        {"a,b", std::nullopt},
                        {"1,2,3", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    ::setenv("KIT_WINDOW_AT", c.value, 1);
    EXPECT_EQ(window_at_override(), c.at);
  }
  ::unsetenv("KIT_WINDOW_AT");
  EXPECT_EQ(window_at_override(), std::nullopt);
}

TEST(Placement, InitialBoundsKeepASavedRectangleOnlyWhileItsCornerIsOnADisplay) {
  const std::vector<Display> displays{{{{0, 0}, {1920, 1080}}, true}, {{{1920, 0}, {1280, 1024}}, false}};
  const ui::Bounds on_second{{2000, 100}, {900, 700}};
  EXPECT_EQ(initial_window_bounds(on_second, {1340, 880}, displays),
            (InitialBounds{on_second.origin, on_second.size}));
  // The second display was unplugged.
  EXPECT_EQ(initial_window_bounds(on_second, {1340, 880}, {displays[0]}),
            (InitialBounds{std::nullopt, {1340, 880}}));
  // The probe point is 40 right and 10 down; the right and bottom edges are outside.
  EXPECT_EQ(initial_window_bounds(ui::Bounds{{1880, 1070}, {500, 400}}, {1340, 880}, {displays[0]}).origin,
            std::nullopt);
  EXPECT_EQ(initial_window_bounds(std::nullopt, {1340, 880}, {{{{0, 0}, {1280, 720}}, true}}),
            (InitialBounds{std::nullopt, {1216, 648}}));
}

}  // namespace
