#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace core_client::log {

enum class Level { Error, Warn, Info };

using Field = std::pair<std::string_view, std::string>;

// One event of a log target: "{target}: {message} key=value ...". Fields never
// carry tokens, refresh values or keys. Field values may hold what a server sent:
// each is cut to kFieldLimit bytes (on a character boundary) and its control
// characters are escaped, so no server text can forge or flood log lines.
inline constexpr std::size_t kFieldLimit = 256;
std::string printable(std::string_view text);

void event(Level level,
           std::string_view target,
           std::string_view message,
           std::initializer_list<Field> fields = {});

}  // namespace core_client::log
