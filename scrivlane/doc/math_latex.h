#pragma once
// Equations typed or imported in a LaTeX-like syntax (\frac{a}{b}, x^{2}, \text{if }x): text in,
// equation nodes out. Nothing fails: missing arguments give empty lists and unknown commands
// stay visible as text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {

struct LatexToken {
  enum class Kind : std::uint8_t { GroupOpen, GroupClose, Sup, Sub, Ampersand, RowBreak, Char, Command };
  Kind kind = Kind::Char;
  char32_t ch = 0;   // a Char
  std::string name;  // a Command, without the backslash
  bool operator==(const LatexToken&) const = default;
};

// The tokens of at most the first 20000 characters of the text.
std::vector<LatexToken> tokenize_latex(std::string_view text);
MList parse_latex_math(std::string_view text);
// Whether the text holds a letter (ASCII, or alphabetic from U+00AA on).
bool math_text_has_letter(std::string_view text);

}  // namespace scrivlane_doc
