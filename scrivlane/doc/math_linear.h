#pragma once
// The linear format: the plain-text form of an equation that users type and commands pass.

#include <cstddef>
#include <string>
#include <string_view>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {

// Never fails: at most the first 20000 characters are read, and past 400000 parse steps or 64
// levels of nesting the rest of the text becomes one plain run.
MList parse_linear_math(std::string_view text);

void write_linear_math(const MList& nodes, std::string& out, std::size_t depth);
std::string math_to_linear(const MList& nodes);
// Whether the list itself (not nested) holds a math run with the equation-number mark "#".
bool math_has_number_mark(const MList& nodes);

// A list written as one operand: in parentheses unless it already reads back as one.
void write_linear_operand(const MList& nodes, std::string& out, std::size_t depth);
// The argument of a script or limit.
void write_linear_script_arg(const MList& nodes, std::string& out, std::size_t depth);

// Letters and digits as the linear format counts them.
bool is_linear_alnum(char32_t c);

inline constexpr std::size_t kMathTextLimit = 20000;
// The characters the equation text readers take: at most the first 20000.
std::u32string decode_math_text(std::string_view text);
// The list as the one row of an equation array, as a "#" equation-number mark asks.
MList as_numbered_equation(MList nodes);

}  // namespace scrivlane_doc
