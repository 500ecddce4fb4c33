#pragma once
// Durable comment ids: the hexadecimal ids under which word processors follow a comment across
// saves.

#include <cstdint>
#include <string_view>

namespace scrivlane_docx {

// 1 to 8 bytes of hexadecimal digits in either case after an optional "+" (which counts), with a
// value from 1 to 0x7FFFFFFE.
bool is_valid_durable_id(std::string_view text);
// The value of a valid durable id; 0 for any other text.
std::uint32_t durable_id_value(std::string_view text);

}  // namespace scrivlane_docx
