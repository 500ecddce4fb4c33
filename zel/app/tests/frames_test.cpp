#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/state/frames.h"

namespace {

namespace st = zel_app::ui::state;

std::shared_ptr<const std::vector<std::uint8_t>> pixels(std::size_t bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(bytes, std::uint8_t{200});
}

TEST(FrameImages, ABufferIsMadeIntoAnImageOnce) {
  zel_app_test::gui_app();
  st::FrameImages images;
  const auto buffer = pixels(2 * 2 * 4);
  auto first = images.image_of({buffer, 7, 2, 2});
  ASSERT_TRUE(first);
  EXPECT_EQ(images.image_of({buffer, 7, 2, 2}), first);
  EXPECT_EQ(images.retired_count(), 0u);

  // A new buffer for the same tile: a new image, and the old one waits to be let go.
  auto second = images.image_of({pixels(16), 7, 2, 2});
  ASSERT_TRUE(second);
  EXPECT_NE(second->id(), first->id());
  EXPECT_EQ(images.take_retired().size(), 1u);

  // Too short a buffer, or sizes whose product does not fit: nothing, and the tile keeps its image.
  EXPECT_FALSE(images.image_of({pixels(15), 7, 2, 2}));
  EXPECT_FALSE(images.image_of({pixels(16), 8, 0xFFFFFFFF, 0xFFFFFFFF}));
  EXPECT_EQ(images.retired_count(), 0u);
}

TEST(FrameImages, TheSwitchBodyHasOneKey) {
  EXPECT_EQ(json::write(st::json_flag_object("mention_team", false)), R"({"mention_team":false})");
}

}  // namespace
