#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "lib/json/json.h"

namespace fixture {

struct Case {
  std::string_view json;
  std::string_view error;  // the full failure text; empty when the reading succeeds
};

template <class T>
void expect_text_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto got = json::read<T>(c.json);
    if (c.error.empty()) {
      EXPECT_TRUE(got) << got.error().text();
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.error);
    }
  }
}

// Reads each case's text as a value first (merged, or buffered when `buffered`), then as T.
template <class T>
void expect_value_cases(const std::vector<Case>& cases, bool buffered = false) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto tree = buffered ? json::parse_buffered(c.json) : json::parse(c.json);
    ASSERT_TRUE(tree) << tree.error().text();
    auto got = buffered ? json::from_buffered<T>(*tree) : json::from_value<T>(*tree);
    if (c.error.empty()) {
      EXPECT_TRUE(got) << got.error().text();
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.error);
    }
  }
}

}  // namespace fixture
