#include "lib/logging/logging.h"

#include <gtest/gtest.h>

TEST(Filter, LongestTargetPrefixDecides) {
  auto filter = logging::Filter::parse("warn,core_calls=debug,core_calls::peer=off");
  ASSERT_TRUE(filter) << filter.error();
  struct Case {
    logging::Level level;
    std::string_view target;
    bool enabled;
  };
  const Case cases[] = {
      {logging::Level::Info, "zel_app", false},      {logging::Level::Warn, "zel_app", true},
      {logging::Level::Debug, "core_calls", true},   {logging::Level::Debug, "core_calls::media", true},
      {logging::Level::Trace, "core_calls", false},  {logging::Level::Error, "core_calls::peer", false},
      {logging::Level::Debug, "core_callsx", false}, {logging::Level::Error, "core_calls::peerage", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(filter->enabled(c.level, c.target), c.enabled);
  }
  EXPECT_EQ(filter->max_level(), logging::Level::Debug);
}

TEST(Filter, RefusesTextsThatAreNotDirectives) {
  for (auto text : {"x=loud", "=debug", "a b=info", "core=="}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(logging::Filter::parse(text));
  }
  auto bare = logging::Filter::parse("zel_app");
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->enabled(logging::Level::Trace, "zel_app::x"));
  EXPECT_FALSE(bare->enabled(logging::Level::Error, "other"));
}
