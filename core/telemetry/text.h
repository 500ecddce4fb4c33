#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core_telemetry {

bool valid_utf8(std::string_view text);
// Invalid UTF-8 sequences replaced by U+FFFD.
std::string repair_utf8(std::string_view bytes);
// Split at line feeds, one trailing carriage return dropped from each line, no
// empty line after a final line feed.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace core_telemetry
