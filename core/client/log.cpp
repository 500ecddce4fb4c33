#include "core/client/log.h"

#include <vector>

#include "lib/base/utf8.h"
#include "lib/logging/logging.h"

namespace core_client::log {

std::string printable(std::string_view text) {
  const std::string whole = base::utf8::repair(text);
  const std::string_view kept = base::utf8::cut(whole, kFieldLimit);
  std::string out;
  out.reserve(kept.size() + 8);
  for (char c : kept) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  if (kept.size() < whole.size())
    out += "...";
  return out;
}

void event(Level level,
           std::string_view target,
           std::string_view message,
           std::initializer_list<Field> fields) {
  std::vector<logging::Field> all;
  all.reserve(fields.size());
  for (const auto& [key, value] : fields)
    all.emplace_back(key, printable(value));
  const auto to = level == Level::Error  ? logging::Level::Error
                  : level == Level::Warn ? logging::Level::Warn
                                         : logging::Level::Info;
  logging::event(to, target, message, std::move(all));
}

}  // namespace core_client::log
