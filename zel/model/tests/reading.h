#pragma once

// Small helpers for the record tables: a reading's failure message, and a row type that lets one
// table mix records of several kinds.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/json/json.h"

namespace zel_model::testing {

// The failure message of reading `text` as a T (position left off), or "read" when it reads.
template <class T>
std::string failure_of(std::string_view text) {
  auto read = json::read<T>(text);
  return read ? std::string("read") : read.error().message();
}

// A row of a failure table: the reader, the reply text and the failure message it must give.
struct Refusal {
  std::string (*reader)(std::string_view);
  std::string_view text;
  std::string_view message;
};

inline void expect_refusals(const std::vector<Refusal>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.reader(c.text), c.message);
  }
}

// Reads each text and compares the record with the one expected.
template <class T>
void expect_reads(const std::vector<std::pair<std::string_view, T>>& cases) {
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    auto read = json::read<T>(text);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_TRUE(*read == expected);
  }
}

}  // namespace zel_model::testing
