#include "core/client/log.h"

#include <gtest/gtest.h>

namespace {

// What a server sends can neither forge a log line nor flood the log.
TEST(LogFields, ServerTextIsCutAndItsControlCharactersEscaped) {
  using core_client::log::printable;
  EXPECT_EQ(printable("plain text"), "plain text");
  EXPECT_EQ(printable("one\nfake: line\r\x1b[31m"), "one\\x0afake: line\\x0d\\x1b[31m");
  EXPECT_EQ(printable("back\\slash"), "back\\\\slash");
  EXPECT_EQ(printable("bad \xC0\xAF"), "bad \xEF\xBF\xBD\xEF\xBF\xBD");
  const std::string long_text(1000, 'a');
  EXPECT_EQ(printable(long_text), std::string(core_client::log::kFieldLimit, 'a') + "...");
  std::string letters;
  for (int i = 0; i < 200; ++i)
    letters += "\xC4\x8D";
  const std::string cut = printable(letters);
  EXPECT_EQ(cut, letters.substr(0, core_client::log::kFieldLimit) + "...");
}

}  // namespace
