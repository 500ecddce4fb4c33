#pragma once
// Unicode helpers the engine's name and chord rules share.

#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_engine::text {

bool is_white_space(char32_t c);
bool is_control(char32_t c);
bool is_alphabetic(char32_t c);
bool is_numeric(char32_t c);
// Unicode white space trimmed at both ends.
std::string_view trim(std::string_view s);
// Full Unicode case mappings (ß upper-cases to SS; a final sigma lower-cases to ς).
std::string upper(std::string_view s);
std::string lower(std::string_view s);
std::string ascii_lower(std::string_view s);
bool ascii_iequals(std::string_view a, std::string_view b);
// The code points of valid UTF-8 (invalid bytes become U+FFFD).
std::u32string decode(std::string_view s);
std::string encode(std::u32string_view s);
void append_utf8(std::string& out, char32_t c);

}  // namespace scrivlane_engine::text
