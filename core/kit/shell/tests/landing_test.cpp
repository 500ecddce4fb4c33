#include "core/kit/shell/app/landing.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "core/i18n/i18n.h"
#include "core/identity/crypto.h"

namespace {

namespace s = core_shell::app::sign_in;

std::string png_of(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(0x62, 0x64, 0xA7));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The size of the picture in a landing page's data address.
QSize size_of(const std::string& address) {
  const std::string prefix = "data:image/png;base64,";
  EXPECT_TRUE(address.starts_with(prefix));
  std::string text = address.substr(prefix.size());
  for (auto& c : text) {
    if (c == '+')
      c = '-';
    if (c == '/')
      c = '_';
  }
  while (text.ends_with('='))
    text.pop_back();
  const auto bytes = core_identity::base64url_decode(text).value_or("");
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
      .size();
}

}  // namespace

TEST(LandingPicture, FitsTheLogoIntoOneHundredTwentyEightPixels) {
  struct Case {
    int width, height;
    QSize fitted;
  };
  const Case cases[] = {
      {256, 128, {128, 64}}, {128, 128, {128, 128}}, {1000, 1, {128, 1}}, {40, 20, {128, 64}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(size_of(s::landing_picture(png_of(c.width, c.height))), c.fitted);
  }
  const auto same = png_of(128, 128);
  EXPECT_EQ(s::landing_picture(same).size(), s::landing_picture(same).size());
  EXPECT_EQ(s::landing_picture(""), "data:image/png;base64,");
  EXPECT_EQ(s::landing_picture("not a picture"), "data:image/png;base64,");
}

TEST(LandingAccent, KeepsOrDeepensTheBrandColour) {
  struct Case {
    std::uint32_t accent;
    bool dark;
    std::uint32_t header, text;
  };
  const Case cases[] = {
      {0xFFFFFF, false, 0xFFFFFF, 0x0B0B0C},
      {0x000000, false, 0x000000, 0xEFE9DC},
      // Luminance exactly 150 is not above it.
      {0x969696, false, 0x969696, 0xEFE9DC},
      {0xFFFFFF, true, 0x59595A, 0xEFE9DC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accent);
    EXPECT_EQ(s::landing_accent(c.accent, c.dark), std::pair(c.header, c.text));
  }
}

TEST(LandingPage, TakesTheBrandTheLanguageAndTheFixedColours) {
  core_i18n::set_language(std::nullopt);
  const s::SignInBrand brand{"Zel", "zel", "", 0x6264A7, false};
  auto page = s::build_landing_page(brand);
  EXPECT_EQ(page.title, "Zel");
  EXPECT_EQ(page.language,
            core_i18n::fallback_language() ? std::string(*core_i18n::fallback_language()) : "en");
  EXPECT_EQ(page.success_heading, "You are signed in");
  EXPECT_EQ(page.success_text, "You can close this tab");
  EXPECT_EQ(page.failure_heading, "Sign-in did not finish");
  EXPECT_EQ(page.light_background, 0xFFFEFBu);
  EXPECT_EQ(page.dark_text, 0xEFE9DCu);
  EXPECT_EQ(page.header_background, 0x6264A7u);
  EXPECT_EQ(page.failure_text(core_client::SignInFailure::of(core_client::SignInFailure::Kind::TimedOut)),
            core_client::SignInFailure::of(core_client::SignInFailure::Kind::TimedOut).message());
}
