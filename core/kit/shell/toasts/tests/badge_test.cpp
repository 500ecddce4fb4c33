#include "core/kit/shell/toasts/badge.h"

#include <gtest/gtest.h>

namespace {

using shell_toasts::badge_pixels;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFC42B1Cu;

std::uint32_t at(const shell_toasts::BadgePixels& p, int x, int y) {
  return p[static_cast<std::size_t>(y * 16 + x)];
}

TEST(BadgePixels, ADiscWithASoftRimAndNothingForZero) {
  EXPECT_FALSE(badge_pixels(0));
  const auto p = *badge_pixels(1);
  EXPECT_EQ(at(p, 0, 0), 0u);
  EXPECT_EQ(at(p, 15, 15), 0u);
  EXPECT_EQ(at(p, 2, 8), kRed);  // no digit there
  // On the rim: partly covered, its colour premultiplied.
  const std::uint32_t rim = at(p, 0, 8);
  const std::uint32_t alpha = rim >> 24;
  EXPECT_GT(alpha, 0u);
  EXPECT_LT(alpha, 255u);
  EXPECT_EQ((rim >> 16) & 0xFF, 196 * alpha / 255);
}

TEST(BadgePixels, DigitsAreTwoPixelCellsAndTenOrMoreReadsNinePlus) {
  const auto seven = *badge_pixels(7);
  // 7: 111, 001, 010, 010, 010 from x = 5, y = 3.
  for (int x = 5; x <= 10; ++x) {
    EXPECT_EQ(at(seven, x, 3), kWhite) << x;
    EXPECT_EQ(at(seven, x, 4), kWhite) << x;
  }
  EXPECT_EQ(at(seven, 9, 5), kWhite);
  EXPECT_EQ(at(seven, 5, 5), kRed);
  EXPECT_EQ(at(seven, 7, 12), kWhite);
  EXPECT_EQ(at(seven, 5, 12), kRed);
  EXPECT_EQ(at(seven, 7, 13), kRed);  // below the glyph

  const auto ten = *badge_pixels(10);
  EXPECT_EQ(ten, *badge_pixels(1000));
  // The nine starts at column 1, over the soft rim; the plus's bar is row 7.
  EXPECT_EQ(at(ten, 1, 7), kWhite);
  for (int x = 8; x <= 13; ++x)
    EXPECT_EQ(at(ten, x, 7), kWhite) << x;
  EXPECT_EQ(at(ten, 8, 3), kRed);
  EXPECT_EQ(at(ten, 10, 5), kWhite);
}

TEST(BadgeDescription, CountsInTheCatalogueText) {
  EXPECT_EQ(shell_toasts::badge_description(0), "");
  EXPECT_EQ(shell_toasts::badge_description(12), "12 nepřečtených");
}

}  // namespace
