#include "core/kit/ui/look_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "core/kit/ui/tests/temp_home.h"
#include "lib/base/file.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui::looks;

void put(const std::filesystem::path& p, std::string_view text) {
  std::ofstream(p, std::ios::binary) << text;
}
std::string get(const std::filesystem::path& p) {
  return base::read_file(p).value_or("<missing>");
}

TEST(LookFile, ReadsEveryFormItHasKnown) {
  struct Case {
    std::string_view text;
    int percent;
  };
  const Case cases[] = {
      {"transparency=37.5\n", 38},
      {"transparency=abc\n", 68},
      {"transparency=150", 100},
      {"transparency=-4", 0},
      {"transparency=inf", 68},
      {"Transparency=10", 68},
      {"appearance=solid", 0},
      {"appearance=glass\nlook=x", 68},
      {"look=anything", 0},
      {"appearance=translucent\r\ntransparency = 12 \r\n", 12},
      {"no equals sign\nother=1", 68},
      {"transparency=10\ntransparency=20", 20},
      {"", 68},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_look_text(c.text), c.percent);
  }
}

TEST(LookFile, ANonCanonicalFileIsRewrittenWholeAndAnEmptyOrMissingOneIsNot) {
  core_ui_test::TempConfig home;
  const auto file = home.root / "look.txt";
  put(file, "transparency=37.5\n");
  EXPECT_EQ(read_look_file(home.root), 38);
  EXPECT_EQ(get(file), "transparency=38\n");

  put(file, "");
  EXPECT_EQ(read_look_file(home.root), 68);
  EXPECT_EQ(get(file), "");
  std::filesystem::remove(file);
  EXPECT_EQ(read_look_file(home.root), 68);
  EXPECT_FALSE(std::filesystem::exists(file));
  // Nothing but the file is left behind in the folder.
  put(file, "look=1");
  EXPECT_EQ(read_look_file(home.root), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.root), {}), 1);
}

TEST(LookFile, AForeignFileGivesTheDefaultAndIsLeftAsItIs) {
  core_ui_test::TempConfig home;
  const auto file = home.root / "look.txt";
  const std::string binary("\x89PNG\r\n\x1a\n\0\0transparency=5", 22);
  put(file, binary);
  EXPECT_EQ(read_look_file(home.root), 68);
  EXPECT_EQ(get(file), binary);
}

TEST(LookFile, AWriteThatCannotFinishLeavesTheOldFile) {
  core_ui_test::TempConfig home;
  const auto folder = home.root / "suite";
  write_look_file(folder, 40);
  EXPECT_EQ(get(folder / "look.txt"), "transparency=40\n");
  // A folder nobody may write into: the new file cannot be made, the old one stays whole.
  ::chmod(folder.c_str(), 0500);
  write_look_file(folder, 90);
  ::chmod(folder.c_str(), 0700);
  if (::geteuid() != 0) {
    EXPECT_EQ(get(folder / "look.txt"), "transparency=40\n");
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST(LookFile, SetTransparencyStoresWritesAndFramesTheWindows) {
  core_ui_test::TempConfig home;
  core_ui_test::LookScope look(false, false, 0, true);
  ui_test::gui_app();
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  ui::WindowOptions o;
  o.headless = true;
  o.size = {200, 100};
  auto framed = ui::open_window(app, o, [](ui::Window&, ui::App&) { return ui::div(); });
  auto plain = ui::open_window(app, o, [](ui::Window&, ui::App&) { return ui::div(); });
  EXPECT_EQ(window_frame_of(plain), (WindowFrame{0, 255}));
  apply_window_frame(*app.window(framed));
  EXPECT_EQ(window_frame_of(framed), (WindowFrame{0, 1}));

  set_transparency(55.5f, *app.window(framed), app);
  EXPECT_EQ(look_state().transparency, 56);
  EXPECT_EQ(get(home.root / "suite" / "look.txt"), "transparency=56\n");
  // Without a compositor that lets the backdrop through, the window falls back to blur.
  const auto f = window_frame_of(framed);
  EXPECT_TRUE(f == (WindowFrame{3, 3}) || f == (WindowFrame{2, 0}));
  EXPECT_EQ(window_frame_of(plain), (WindowFrame{0, 255}));

  look_state().high_contrast = true;
  set_transparency(std::numeric_limits<float>::quiet_NaN(), *app.window(framed), app);
  EXPECT_EQ(look_state().transparency, 68);
  EXPECT_EQ(window_frame_of(framed), (WindowFrame{0, 1}));
  EXPECT_EQ(app.window(framed)->background(), ui::WindowBackground::Opaque);
}

}  // namespace
