#pragma once
// Symbol names typed after a backslash, styled mathematical letters, run style overlays and the
// small node tests the equation editor and readers share.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/math_pos.h"

namespace scrivlane_doc {

// A letter, digit or Greek letter in the given style and family; anything else unchanged.
char32_t math_styled_char(char32_t c, bool bold, bool italic, MScr variant);
// The character a name stands for ("alpha", "doubleR"), or none.
std::optional<char32_t> math_symbol_by_name(std::string_view name);
// True when the text holds anything but ASCII letters and digits.
bool has_non_alnum_char(std::string_view text);
// Whether a parsed node still holds a backslash or a bracket that was opened and not closed.
bool math_has_backslash(std::size_t depth, const MNode& node);
// The paths, in order, whose argument list is empty; paths that lead nowhere are dropped.
std::vector<MathPath> filter_empty_slots(const MList& nodes, const std::vector<MathPath>& paths);

struct MathRunStyle {
  std::optional<MSty> sty;
  MScr scr = MScr::Roman;
  bool nor = false;
};

// The overlay laid on every run of the list, however deep.
MList apply_math_run_style(MList nodes, const MathRunStyle& style);

}  // namespace scrivlane_doc
