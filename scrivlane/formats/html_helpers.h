#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Helpers of the HTML reader: cell attributes, the alignment a cell's content inherits, and the
// white space of ruby texts.
namespace scrivlane_formats {

enum class ElementKind : std::uint8_t { Other, Table, Row, Cell };

// An element the HTML reader has open, on a stack with the outermost first.
struct OpenElement {
  ElementKind kind = ElementKind::Other;
  std::uint8_t align = 255;  // the paragraph alignment it gives its content; 254 and 255 give none
};

// "top" 0, "middle" or "center" 1, "bottom" 2, anything else 255.
std::uint8_t parse_valign(std::string_view text);
// A decimal number of at most 32 bits with an optional "+", white space around it allowed.
std::optional<std::uint32_t> parse_unsigned_attr(std::string_view text);
// The alignment the content of the cell at `count` - 1 inherits from the elements around it.
std::uint8_t html_cell_alignment(std::span<const OpenElement> stack, std::size_t count);
// Runs of tab, line feed, form feed, carriage return and space made one space and trimmed,
// unless the text stands inside a preformatted element.
std::string collapse_html_whitespace(bool preserve, std::string_view text);

}  // namespace scrivlane_formats
