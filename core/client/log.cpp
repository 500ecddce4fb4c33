#include "core/client/log.h"

#include <spdlog/spdlog.h>

namespace core_client::log {

void event(Level level, std::string_view target, std::string_view message, std::initializer_list<Field> fields) {
  std::string line(target);
  line += ": ";
  line += message;
  for (const auto& [key, value] : fields) {
    line += ' ';
    line += key;
    line += '=';
    line += value;
  }
  const auto spd = level == Level::Error ? spdlog::level::err
                   : level == Level::Warn ? spdlog::level::warn
                                          : spdlog::level::info;
  spdlog::default_logger_raw()->log(spd, line);
}

}  // namespace core_client::log
