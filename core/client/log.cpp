#include "core/client/log.h"

#include <vector>

#include "lib/logging/logging.h"

namespace core_client::log {

void event(Level level,
           std::string_view target,
           std::string_view message,
           std::initializer_list<Field> fields) {
  std::vector<logging::Field> all;
  all.reserve(fields.size());
  for (const auto& [key, value] : fields)
    all.emplace_back(key, value);
  const auto to = level == Level::Error  ? logging::Level::Error
                  : level == Level::Warn ? logging::Level::Warn
                                         : logging::Level::Info;
  logging::event(to, target, message, std::move(all));
}

}  // namespace core_client::log
