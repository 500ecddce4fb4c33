#pragma once
// Symbol-font text mapping (characters of Symbol, Wingdings and the like to Unicode) and the
// byte decoders of single-byte code pages.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_doc {

// Entry i is the character of code 0x20 + i; 0 where the font has none.
using SymbolTable = std::array<std::uint32_t, 224>;

const SymbolTable* symbol_font_table(std::string_view font);
// The Unicode character of a code in the font, or 0xFFFFFFFF for none.
std::uint32_t symbol_font_char(std::string_view font, std::uint32_t code);
std::string map_symbol_font_text(std::string_view font, std::string_view text);
char16_t decode_ansi_byte(std::uint16_t codepage, std::uint8_t byte);
char16_t decode_codepage_byte(std::uint16_t codepage, std::uint8_t byte);
bool is_supported_codepage(std::uint16_t codepage);

}  // namespace scrivlane_doc
