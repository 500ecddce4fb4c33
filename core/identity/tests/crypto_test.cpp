#include "core/identity/crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64url, EncodesWithoutPaddingAndDecodesBack) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"", ""},        {"f", "Zg"},         {"fo", "Zm8"},
      {"foo", "Zm9v"}, {"\xfb\xff", "-_8"}, {std::string("\0\0\0", 3), "AAAA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(core_identity::base64url(c.bytes), c.text);
    EXPECT_EQ(core_identity::base64url_decode(c.text), c.bytes);
  }
  EXPECT_EQ(core_identity::base64url(std::string(32, '\x01')).size(), 43u);
  for (const char* bad : {"Zg=", "Z", "Zh", "a+b/", "Zm9v!"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(core_identity::base64url_decode(bad));
  }
}

TEST(Sha256, KnownDigest) {
  EXPECT_EQ(core_identity::base64url(core_identity::sha256("abc")),
            "ungWv48Bz-pBQUDeXa4iI7ADYaOWF3qctBD_YfIAFa0");
}

TEST(RandomBytes, AreFreshEachTime) {
  EXPECT_EQ(core_identity::random_bytes(16).size(), 16u);
  EXPECT_NE(core_identity::random_bytes(16), core_identity::random_bytes(16));
}

}  // namespace
