#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/photo.h"

namespace zel_app_test {
namespace {

namespace st = zel_app::ui::state;
namespace photo = zel_app::ui::photo;

// A picture whose pixels `colour(x, y)` gives, as a working record.
st::PhotoEdit picture(std::uint32_t w,
                      std::uint32_t h,
                      std::function<std::array<std::uint8_t, 3>(int, int)> colour) {
  st::PhotoEdit edit;
  edit.width = w;
  edit.height = h;
  edit.pixels.resize(static_cast<std::size_t>(w) * h * 4);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const auto c = colour(static_cast<int>(x), static_cast<int>(y));
      auto* p = &edit.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
    }
  edit.centre_x = static_cast<float>(w) / 2;
  edit.centre_y = static_cast<float>(h) / 2;
  return edit;
}

std::vector<std::uint8_t> decoded_rgba(const std::string& bytes, int& w, int& h) {
  auto image =
      ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_TRUE(image);
  w = (*image)->width();
  h = (*image)->height();
  return (*image)->to_rgba();
}

TEST(Photo, ThePreparedPhotoIsTheFramedSquareAs512Jpeg) {
  gui_app();
  struct Case {
    st::PhotoEdit edit;
    float zoom;
    const char* what;
  };
  // Inside the square that should be cut the picture is green; everywhere else red.
  const auto square = [](int x0, int y0, int side) {
    return [=](int x, int y) -> std::array<std::uint8_t, 3> {
      const bool in = x >= x0 && x < x0 + side && y >= y0 && y < y0 + side;
      return in ? std::array<std::uint8_t, 3>{0, 200, 0} : std::array<std::uint8_t, 3>{200, 0, 0};
    };
  };
  const Case cases[] = {
      {picture(1000, 600, square(200, 0, 600)), 1, "the middle 600 of 1000 x 600"},
      {picture(300, 300, square(112, 112, 75)), 4, "75 x 75 at (112, 112) of 300 x 300, scaled up"},
      {picture(512, 700, square(0, 94, 512)), 1, "exactly 512: copied"},
  };
  for (auto c : cases) {
    c.edit.zoom = c.zoom;
    auto jpeg = photo::prepare_photo(c.edit);
    ASSERT_TRUE(jpeg) << c.what;
    ASSERT_GT(jpeg->size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[0]), 0xFF) << "JPEG";
    EXPECT_EQ(static_cast<unsigned char>((*jpeg)[1]), 0xD8);
    int w = 0, h = 0;
    const auto rgba = decoded_rgba(*jpeg, w, h);
    EXPECT_EQ(w, 512) << c.what;
    EXPECT_EQ(h, 512) << c.what;
    for (const auto [x, y] : {std::pair{8, 8}, {503, 8}, {8, 503}, {503, 503}, {256, 256}}) {
      const auto* p = &rgba[(static_cast<std::size_t>(y) * 512 + x) * 4];
      EXPECT_GT(p[1], 150) << c.what << " at " << x << "," << y;
      EXPECT_LT(p[0], 60) << c.what << " at " << x << "," << y;
    }
  }
}

TEST(Photo, TheCentreStaysWhereTheSquareFits) {
  auto edit = picture(800, 400, [](int, int) { return std::array<std::uint8_t, 3>{}; });
  edit.zoom = 2;  // a square of 200: its centre within [100, 700] x [100, 300]
  struct Case {
    float x, y, want_x, want_y;
  };
  const Case cases[] = {{0, 0, 100, 100}, {800, 400, 700, 300}, {400, 200, 400, 200}, {650, 50, 650, 100}};
  for (const auto& c : cases) {
    edit.centre_x = c.x;
    edit.centre_y = c.y;
    edit.clamp_centre();
    EXPECT_FLOAT_EQ(edit.centre_x, c.want_x);
    EXPECT_FLOAT_EQ(edit.centre_y, c.want_y);
  }
}

TEST(Photo, ThePreviewDimsAroundAWhiteRing) {
  gui_app();
  // Large enough that the whole preview samples the picture.
  auto edit = picture(1000, 1000, [](int, int) { return std::array<std::uint8_t, 3>{100, 100, 100}; });
  edit.zoom = 4;
  const auto preview = edit.render_preview();
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->width(), 300);
  const auto rgba = preview->to_rgba();
  const auto at = [&](int x, int y) { return &rgba[(static_cast<std::size_t>(y) * 300 + x) * 4]; };
  EXPECT_EQ(at(150, 150)[0], 100);        // inside the circle: as sampled
  EXPECT_EQ(at(150, 150 - 120)[0], 255);  // on the ring (r = 119.5)
  EXPECT_EQ(at(150, 150 - 125)[0], 35);   // outside: dimmed to 0.35
  EXPECT_EQ(at(0, 0)[3], 255);
  // At zoom 1 the square spans the whole picture, and the margin beyond its edges is black.
  edit.zoom = 1;
  const auto whole = edit.render_preview()->to_rgba();
  EXPECT_EQ(whole[0], 0);
  EXPECT_EQ(whole[(150 * 300 + 150) * 4], 100);
}

TEST(Photo, OpeningScalesLargePicturesAndNamesWhatCannotBeUsed) {
  gui_app();
  const auto folder = std::filesystem::temp_directory_path() / ("zel-photo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
    return folder / name;
  };
  std::vector<std::uint8_t> big(3200 * 1000 * 4, 128);
  auto png = ui::Image::from_rgba(3200, 1000, big)->encode_png();
  ASSERT_TRUE(png);
  const auto wide = write("wide.png", std::string(png->begin(), png->end()));
  auto opened = photo::open_photo({2, 9}, wide);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->width, 1600u);
  EXPECT_EQ(opened->height, 500u);
  EXPECT_EQ(opened->pixels.size(), 1600u * 500 * 4);
  EXPECT_FLOAT_EQ(opened->centre_x, 800);
  EXPECT_FLOAT_EQ(opened->centre_y, 250);
  EXPECT_EQ(opened->purpose, (st::PhotoPurpose{2, 9}));
  EXPECT_TRUE(opened->preview);

  struct Case {
    std::filesystem::path path;
    std::string error;
  };
  const Case cases[] = {
      {write("photo.heic", std::string("\0\0\0\x18"
                                       "ftypheic\0\0\0\0mif1",
                                       20)),
       "HEIC photos are not supported yet, save it as JPEG"},
      {write("notes.txt", "not a picture at all"), "this file cannot be opened as a picture"},
      {folder / "missing.jpg", "the file cannot be read"},
      {folder, "the file cannot be read"},
  };
  for (const auto& c : cases) {
    auto result = photo::open_photo({}, c.path);
    ASSERT_FALSE(result) << c.path;
    EXPECT_EQ(result.error(), c.error);
  }
  std::filesystem::remove_all(folder);
}

struct PhotoTask : CommandWindow {
  void wait_for(const std::function<bool()>& done) {
    for (int turn = 0; turn < 2000 && !done(); ++turn) {
      dispatcher->run_until_parked();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

// ZEL_PICK stands for the chooser: the picture opens in the editor, or its failure is shown.
TEST_F(PhotoTask, AChosenPictureOpensTheEditorAndAnUnusableOneIsShown) {
  make();
  open_window();
  const auto folder = std::filesystem::temp_directory_path() / ("zel-pick-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::vector<std::uint8_t> pixels(64 * 48 * 4, 200);
  auto png = ui::Image::from_rgba(64, 48, pixels)->encode_png();
  std::ofstream(folder / "me.png", std::ios::binary) << std::string(png->begin(), png->end());
  std::ofstream(folder / "me.heic", std::ios::binary) << std::string(
      "\0\0\0\x18"
      "ftypheic\0\0\0\0mif1",
      20);

  ::setenv("ZEL_PICK", (folder / "me.heic").c_str(), 1);
  EXPECT_EQ(run("app.photo", "{}"), R"({"done":true})");
  wait_for([&] { return !state().problems.empty(); });
  ASSERT_EQ(state().problems.size(), 1u);
  EXPECT_EQ(state().problems[0], "HEIC photos are not supported yet, save it as JPEG");
  EXPECT_FALSE(state().photo_editor);

  ::setenv("ZEL_PICK", (folder / "me.png").c_str(), 1);
  EXPECT_EQ(run("app.photo", "{}"), R"({"done":true})");
  wait_for([&] { return state().photo_editor.has_value(); });
  ::unsetenv("ZEL_PICK");
  ASSERT_TRUE(state().photo_editor);
  EXPECT_EQ(state().photo_editor->width, 64u);
  EXPECT_EQ(state().photo_editor->purpose, (st::PhotoPurpose{0, 0}));
  ASSERT_TRUE(state().sheet);
  EXPECT_EQ(state().sheet->kind, st::SheetKind::PhotoEditor);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zel_app_test
