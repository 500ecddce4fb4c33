#pragma once

// The property most readers share: what a reader accepts writes a text that reads again, and
// writing that once more gives the same text (nothing the reader holds makes its form unreadable).

#include <string>
#include <string_view>

#include "lib/json/json.h"
#include "tests/fuzz/fuzz.h"

namespace fuzz {

template <class T>
void written_reads_again(const T& read) {
  const std::string text = json::write(read);
  auto again = json::read<T>(text);
  ZEL_FUZZ_REQUIRE(again, "what was read writes a text that does not read");
  ZEL_FUZZ_REQUIRE(json::write(*again) == text, "a written text reads back as something else");
}

template <class T>
void reads_and_writes(std::string_view input) {
  if (auto read = json::read<T>(input))
    written_reads_again(*read);
}

}  // namespace fuzz
