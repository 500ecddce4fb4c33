#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace core_client::log {

enum class Level { Error, Warn, Info };

using Field = std::pair<std::string_view, std::string>;

// One event of a log target: "{target}: {message} key=value ...". Fields never
// carry tokens, refresh values or keys.
void event(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields = {});

}  // namespace core_client::log
