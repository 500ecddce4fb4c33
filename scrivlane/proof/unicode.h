#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 walking and the Unicode character classes proofing relies on. Properties and
// case mappings come from ICU; decoding is the tree's one strict decoder, with the ASCII step
// inline so that the hot paths allocate and call nothing.
namespace scrivlane_proof::uni {

// Decodes the character at `at`, advancing it. Each ill-formed sequence yields one U+FFFD
// over its maximal valid prefix.
char32_t next_slow(std::string_view text, std::size_t& at);
inline char32_t next(std::string_view text, std::size_t& at) {
  auto b = static_cast<unsigned char>(text[at]);
  if (b < 0x80) {
    ++at;
    return b;
  }
  return next_slow(text, at);
}
// Decodes the character that ends at `at` (exclusive), moving `at` to its start.
char32_t prev_slow(std::string_view text, std::size_t& at);
inline char32_t prev(std::string_view text, std::size_t& at) {
  auto b = static_cast<unsigned char>(text[at - 1]);
  if (b < 0x80) {
    --at;
    return b;
  }
  if (at >= 2 && (b & 0xC0) == 0x80) {
    auto lead = static_cast<unsigned char>(text[at - 2]);
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
      at -= 2;
      return (static_cast<char32_t>(lead & 0x1F) << 6) | (b & 0x3F);
    }
  }
  return prev_slow(text, at);
}
void append(std::string& out, char32_t c);
std::string encode(const std::u32string& chars);
std::string encode(const std::vector<char32_t>& chars);
std::vector<char32_t> decode(std::string_view text);
std::size_t count(std::string_view text);
bool is_boundary(std::string_view text, std::size_t at);
bool is_ascii(std::string_view text);

bool is_white_slow(char32_t c);
bool is_alphabetic_slow(char32_t c);
bool is_upper_slow(char32_t c);
bool is_lower_slow(char32_t c);
// White_Space
inline bool is_white(char32_t c) {
  if (c < 0x80)
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return is_white_slow(c);
}
// Alphabetic
inline bool is_alphabetic(char32_t c) {
  if (c < 0x80)
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return is_alphabetic_slow(c);
}
// Uppercase
inline bool is_upper(char32_t c) {
  if (c < 0x80)
    return c >= 'A' && c <= 'Z';
  return is_upper_slow(c);
}
// Lowercase
inline bool is_lower(char32_t c) {
  if (c < 0x80)
    return c >= 'a' && c <= 'z';
  return is_lower_slow(c);
}
bool is_numeric_gc(char32_t c);  // General categories Nd, Nl, No
bool is_mark(char32_t c);        // General categories Mn, Mc, Me

// "A letter": an ASCII letter, or from U+00AA up a character with the Alphabetic property.
inline bool is_letter(char32_t c) {
  if (c < 0x80)
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return c >= 0xAA && is_alphabetic(c);
}
// ASCII a-z or the Lowercase property (from U+00AA up).
inline bool is_small_letter(char32_t c) {
  if (c < 0x80)
    return c >= 'a' && c <= 'z';
  return c >= 0xAA && is_lower(c);
}
inline bool is_capital(char32_t c) {
  if (c < 0x80)
    return c >= 'A' && c <= 'Z';
  return is_upper(c);
}

// Full case mappings of a whole text (root locale; the final sigma rule applies).
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
// Turkish lower-casing: I to ı, İ to i, the rest as the full mapping.
std::string to_lower_turkish(std::string_view text);
// Full mapping of one character (one to three characters).
std::u32string lower_full(char32_t c);
std::u32string upper_full(char32_t c);
// Simple one-to-one mappings.
char32_t lower_simple(char32_t c);
char32_t upper_simple(char32_t c);

// Normalization Form C; returns false in `changed` when the text already is NFC.
std::string nfc(std::string_view text, bool* changed = nullptr);

std::string_view trim_white(std::string_view text);
// The pieces of a text between runs of White_Space (no empty pieces).
std::vector<std::string_view> split_white(std::string_view text);
// The pieces of a text between the separator bytes, empty pieces kept.
std::vector<std::string_view> split_on(std::string_view text, char separator);

}  // namespace scrivlane_proof::uni
