// The light markup of messages: blocks and inline spans of any text.

#include "core/markup/markup.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(markup) {
  (void)core_markup::parse(input);
  for (const auto& span : core_markup::parse_inline(input))
    ZEL_FUZZ_REQUIRE(span.text.size() <= input.size() * 4 + 16, "a span grew far beyond the text");
  (void)core_markup::looks_like_url(input);
}
