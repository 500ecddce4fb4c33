#include "core/kit/ui/pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/kit/ui/runtime.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace face = core_ui::face;
using namespace std::chrono_literals;

std::uint32_t buckets(std::uint32_t wanted) {
  for (const std::uint32_t size : {32u, 64u, 128u, 256u})
    if (wanted <= size)
      return size;
  return 512;
}

std::string png_of(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 200);
  auto png = ui::Image::from_rgba(width, height, rgba)->encode_png();
  return {png->begin(), png->end()};
}

// An application with the kit's network runtime and a cache whose fetches the
// test answers: each fetch waits until the test releases it.
struct Pictures : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  Pictures() {
    core_ui::runtime::Runtime::make(app, "pictures");
    face::FaceCache::install(app, buckets, [this](std::string_view key, std::uint32_t size) {
      std::unique_lock hold(lock);
      asked.push_back(std::string(key) + "@" + std::to_string(size));
      opened.wait(hold, [this] { return open; });
      return answer;
    });
  }
  ~Pictures() override { release(); }
  void release() {
    std::lock_guard hold(lock);
    open = true;
    opened.notify_all();
  }
  // Runs the UI loop until the entry leaves Pending (the fetch ran on a worker).
  const face::FaceCache::Entry* settle(std::string_view key, std::uint32_t size_class) {
    for (int i = 0; i < 5000; ++i) {
      dispatcher->run_until_parked();
      const auto* entry = face::FaceCache::entry(app, key, size_class);
      if (!entry || !std::holds_alternative<face::FaceCache::Pending>(*entry))
        return entry;
      std::this_thread::sleep_for(1ms);
    }
    return face::FaceCache::entry(app, key, size_class);
  }
  std::vector<std::string> fetched() {
    std::lock_guard hold(lock);
    return asked;
  }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  std::mutex lock;
  std::vector<std::string> asked;
  std::optional<std::string> answer;
  std::condition_variable opened;
  bool open = false;
};

TEST_F(Pictures, SizesShareAClassAtTwiceTheirLogicalPixels) {
  const auto& cache = app.global<face::FaceCache>();
  EXPECT_EQ(cache.size_class_of(20), 64u);
  EXPECT_EQ(cache.size_class_of(30), 64u);
  EXPECT_EQ(cache.size_class_of(40), 128u);
  EXPECT_EQ(cache.size_class_of(16), 32u);
  EXPECT_EQ(cache.size_class_of(-5), 32u);
  EXPECT_EQ(cache.size_class_of(1e12f), 512u);
}

TEST_F(Pictures, APictureIsFetchedOncePerClassAndThenServed) {
  answer = png_of(64, 64);
  EXPECT_EQ(face::FaceCache::get_or_fetch("u-1", 20, app), nullptr);
  EXPECT_EQ(face::FaceCache::get_or_fetch("u-1", 30, app), nullptr);  // same class, still on its way
  release();
  const auto* entry = settle("u-1", 64);
  ASSERT_TRUE(entry && std::holds_alternative<face::FaceCache::Ready>(*entry));
  auto picture = face::FaceCache::get_or_fetch("u-1", 30, app);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 64);
  EXPECT_EQ(fetched(), std::vector<std::string>{"u-1@64"});
}

TEST_F(Pictures, AFailedPictureIsAskedForAgainOnlyAfterItIsForgotten) {
  for (auto bytes : {std::optional<std::string>(), std::optional<std::string>("not a picture")}) {
    SCOPED_TRACE(bytes.value_or("nothing"));
    {
      std::lock_guard hold(lock);
      answer = bytes;
      open = false;
      asked.clear();
    }
    face::FaceCache::get_or_fetch("u-2", 16, app);
    release();
    const auto* entry = settle("u-2", 32);
    ASSERT_TRUE(entry && std::holds_alternative<face::FaceCache::Failed>(*entry));
    EXPECT_EQ(face::FaceCache::get_or_fetch("u-2", 16, app), nullptr);
    EXPECT_EQ(fetched().size(), 1u);
    face::FaceCache::forget("u-2", app);
    EXPECT_EQ(face::FaceCache::entry(app, "u-2", 32), nullptr);
  }
}

TEST_F(Pictures, AFetchThatEndsAfterItsKeyWasForgottenIsDropped) {
  answer = png_of(8, 8);
  face::FaceCache::get_or_fetch("u-3", 16, app);
  face::FaceCache::get_or_fetch("u-3", 100, app);
  face::FaceCache::forget("u-3", app);  // every class of the key goes
  EXPECT_EQ(face::FaceCache::entry(app, "u-3", 32), nullptr);
  EXPECT_EQ(face::FaceCache::entry(app, "u-3", 256), nullptr);
  release();
  // Both late answers come back and find nothing of theirs.
  for (int i = 0; i < 200; ++i) {
    dispatcher->run_until_parked();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(face::FaceCache::entry(app, "u-3", 32), nullptr);
  // Asking again starts a new fetch, whose answer is kept.
  EXPECT_EQ(face::FaceCache::get_or_fetch("u-3", 16, app), nullptr);
  const auto* entry = settle("u-3", 32);
  ASSERT_TRUE(entry && std::holds_alternative<face::FaceCache::Ready>(*entry));
  EXPECT_EQ(fetched().size(), 3u);
}

TEST(PicturesWithoutCache, GiveNothingAndTheInitialsShow) {
  ui_test::gui_app();
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  EXPECT_EQ(face::FaceCache::get_or_fetch("u-1", 20, app), nullptr);
  face::FaceCache::forget("u-1", app);  // only repaints
  ui::WindowOptions options;
  options.headless = true;
  options.size = {100, 100};
  auto* w = app.window(ui::open_window(app, options, [](ui::Window&, ui::App&) {
    return ui::AnyElement(ui::div().child(face::face(std::string("u-1"), "Jana Nová", 40)));
  }));
  w->draw(true);
  bool initials = false;
  for (const auto& c : w->display_list().cmds)
    if (auto* t = std::get_if<ui::TextCmd>(&c))
      initials = initials || t->text->text() == "JN";
  EXPECT_TRUE(initials);
}

TEST(DisplayPicture, BoundsTheLongerSideToNineHundredSixtyAndNeverEnlarges) {
  ui_test::gui_app();
  struct Case {
    int width, height, to_width, to_height;
  };
  for (const Case c : {Case{4000, 1000, 960, 240},
                       {500, 300, 500, 300},
                       {1000, 4000, 240, 960},
                       {961, 2, 960, 2},
                       {3000, 1, 960, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(c.width) * c.height * 4, 90);
    auto source = ui::Image::from_rgba(c.width, c.height, rgba);
    auto shown = face::display_picture(*source);
    EXPECT_EQ(shown->width(), c.to_width);
    EXPECT_EQ(shown->height(), c.to_height);
    EXPECT_NE(shown->id(), source->id());
    EXPECT_EQ(shown->scale(), 1.f);
  }
}

TEST(AppIconTile, RendersAtTheDevicePixelsOfItsScaleOncePerSize) {
  ui_test::gui_app();
  const std::string png = png_of(256, 256);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
  auto sharp = face::app_icon_image(bytes, 48, 1.5f);
  EXPECT_EQ(sharp->width(), 72);
  EXPECT_EQ(sharp->height(), 72);
  auto plain = face::app_icon_image(bytes, 48, 1);
  EXPECT_EQ(plain->width(), 48);
  EXPECT_NE(plain, sharp);
  EXPECT_EQ(face::app_icon_image(bytes, 48, 1.5f), sharp);
  EXPECT_EQ(face::app_icon_image(bytes, 0.1f, 1)->width(), 1);
}

}  // namespace
