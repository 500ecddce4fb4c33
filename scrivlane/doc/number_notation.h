#pragma once
// Numbers written the way a language writes them: table cells read as numbers and formula results
// written back. The language tag (BCP 47 style, "_" accepted for "-") chooses the decimal separator;
// group separators, currency signs and codes, short unit words and a percent sign are taken in stride.

#include <optional>
#include <string>
#include <string_view>

namespace scrivlane_doc {

// ',' or '.'; '.' when the tag is absent or blank.
char decimal_separator_for(std::optional<std::string_view> tag);
// The finite value of the text in the tag's notation, or none.
std::optional<double> parse_local_number(std::string_view text, std::optional<std::string_view> tag);
// Whole numbers without decimals, anything else with two; "0" for a value that is not finite.
std::string format_local_number(double value, std::optional<std::string_view> tag);
// The text without a trailing unit or currency word (1 to 3 letters) and a leading ISO currency code.
std::string_view strip_number_affixes(std::string_view text);
// The text without white space and currency signs at either end.
std::string_view trim_number_ends(std::string_view text);

}  // namespace scrivlane_doc
