// The JSON reader: whole values, buffered values with repeated keys, and the text written back.

#include "lib/json/json.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(json) {
  if (auto value = json::parse(input)) {
    const std::string text = json::write(*value);
    auto again = json::parse(text);
    ZEL_FUZZ_REQUIRE(again, "a parsed value writes a text that does not parse");
    ZEL_FUZZ_REQUIRE(json::write(*again) == text, "a written value parses as another");
  }
  if (auto buffered = json::parse_buffered(input))
    (void)json::write(*buffered);
}
