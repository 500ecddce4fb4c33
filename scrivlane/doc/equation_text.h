#pragma once
// The LaTeX form of equations and the tables the equation readers and writers share.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {

struct MathKeyword {
  std::string_view word;
  char32_t ch;
};

// The control words with the characters they stand for, in their fixed order.
std::span<const MathKeyword> math_keywords();
// The upright function names.
std::span<const std::string_view> math_function_names();
bool is_math_function_name(std::string_view text);
// The first control word for a character, if any.
std::optional<std::string_view> math_keyword_for(char32_t c);

std::string math_to_latex(const MList& nodes);
void write_latex_node(const MNode& node, std::string& out, std::size_t depth);
void write_latex_group(const MList& nodes, std::string& out, std::size_t depth);
std::string latex_delimiter(char32_t c);

}  // namespace scrivlane_doc
