#include "zel/app/ui/drive_address.h"

#include <gtest/gtest.h>

namespace {

using namespace zel_app::ui;

TEST(DriveItemAddress, NamesTheDriveAndEncodesTheItemByteByByte) {
  struct Case {
    DriveRef drive;
    std::string item;
    std::string address;
  };
  const Case cases[] = {
      {drive::Mine{}, "a b/c", "https://zel.test/api/spaces/me/drive/items/a%20b%2Fc"},
      {drive::OfSpace{7}, "Šárka-1.0_~", "https://zel.test/api/spaces/7/drive/items/%C5%A0%C3%A1rka-1.0_~"},
      {drive::OfTeam{42}, "x", "https://zel.test/api/spaces/team-42/drive/items/x"},
      {drive::OfTeam{42}, "", "https://zel.test/api/spaces/team-42/drive/items/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(drive_item_address("https://zel.test", c.drive, c.item), c.address);
  }
}

}  // namespace
