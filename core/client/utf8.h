#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core_client {

// Every invalid UTF-8 sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);
bool valid_utf8(std::string_view text);

// Leading and trailing Unicode white space removed.
std::string_view trim_white(std::string_view text);
// The words between runs of Unicode white space.
std::vector<std::string_view> split_white(std::string_view text);

}  // namespace core_client
