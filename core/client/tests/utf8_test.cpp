#include "core/client/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Names and codes typed into the sign-in page: Unicode white space around and between words, and
// bytes that are not UTF-8 (a surrogate, an overlong "/", a lead byte past U+10FFFF).
TEST(ClientText, TrimsSplitsAndRepairsByTheStrictDecoder) {
  EXPECT_EQ(core_client::trim_white("\u3000\t ema\u00A0nov\u00E1 \u2028"), "ema\u00A0nov\u00E1");
  EXPECT_EQ(core_client::trim_white("\xC0\xAF"), "\xC0\xAF");  // ill-formed is not white space
  EXPECT_EQ(core_client::split_white(" a\u2003b\u200Bc  d\xED\xA0\x80 "),
            (std::vector<std::string_view>{"a", "b\u200Bc", "d\xED\xA0\x80"}));
  EXPECT_TRUE(core_client::split_white("\u3000 ").empty());
  EXPECT_EQ(core_client::lossy_utf8("a\xED\xA0\x80z"), "a\uFFFD\uFFFD\uFFFDz");
  EXPECT_EQ(core_client::lossy_utf8("\xC0\xAF"), "\uFFFD\uFFFD");
  EXPECT_EQ(core_client::lossy_utf8("\xF5\x80"), "\uFFFD\uFFFD");
  EXPECT_EQ(core_client::lossy_utf8("\xE2\x82"), "\uFFFD");  // a cut sequence is one replacement
  EXPECT_TRUE(core_client::valid_utf8("\u00E1\U0001F600"));
  EXPECT_FALSE(core_client::valid_utf8("\xF4\x90\x80\x80"));
}

}  // namespace
