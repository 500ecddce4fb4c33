// PO catalogues: parsed into messages or refused with an error.

#include "core/i18n/i18n.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(po) {
  if (auto catalog = core_i18n::parse_catalog(input)) {
    for (const auto& [id, translation] : catalog->messages)
      ZEL_FUZZ_REQUIRE(!id.empty() && !translation.empty(), "a catalogue keeps an empty message");
  }
}
