#include "scrivlane/fonts/builtin.h"

#include <array>

#define BUILTIN_SYMBOLS(n)                                             \
  extern "C" const std::uint8_t scrivlane_fonts_builtin_##n##_start[]; \
  extern "C" const std::uint8_t scrivlane_fonts_builtin_##n##_end[];
BUILTIN_SYMBOLS(0)
BUILTIN_SYMBOLS(1)
BUILTIN_SYMBOLS(2)
BUILTIN_SYMBOLS(3)
BUILTIN_SYMBOLS(4)
BUILTIN_SYMBOLS(5)
BUILTIN_SYMBOLS(6)
BUILTIN_SYMBOLS(7)
BUILTIN_SYMBOLS(8)
BUILTIN_SYMBOLS(9)
BUILTIN_SYMBOLS(10)
BUILTIN_SYMBOLS(11)
BUILTIN_SYMBOLS(12)
#undef BUILTIN_SYMBOLS

namespace scrivlane_fonts::fontdb {

#define BYTES(n) \
  std::span<const std::uint8_t>(scrivlane_fonts_builtin_##n##_start, scrivlane_fonts_builtin_##n##_end)

std::span<const BuiltinFont> builtin_fonts() {
  // Source Sans 3 and Source Serif 4 are not packaged by Debian: Open Sans and Yrsa carry their
  // roles (the default sans and serif faces) under their names.
  static const std::array<BuiltinFont, 13> fonts = {{
      {BYTES(0), "Source Sans 3", "Regular", "Source Sans 3"},
      {BYTES(1), "Source Sans 3", "Semibold", "Source Sans 3 Semibold"},
      {BYTES(2), "Source Sans 3", "Bold", "Source Sans 3"},
      {BYTES(3), "Source Sans 3", "Italic", "Source Sans 3"},
      {BYTES(4), "Source Serif 4", "Regular", "Source Serif 4"},
      {BYTES(5), "Source Serif 4", "Italic", "Source Serif 4"},
      {BYTES(6), "Source Serif 4", "Semibold", "Source Serif 4 Semibold"},
      {BYTES(7), "Source Serif 4", "Bold", "Source Serif 4"},
      {BYTES(8), "Source Serif 4", "Bold Italic", "Source Serif 4"},
      {BYTES(9), std::nullopt, {}, {}},
      {BYTES(10), std::nullopt, {}, {}},
      {BYTES(11), std::nullopt, {}, {}},
      {BYTES(12), std::nullopt, {}, {}},
  }};
  return fonts;
}

#undef BYTES

}  // namespace scrivlane_fonts::fontdb
