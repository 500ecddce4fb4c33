#include "scrivlane/docx/comment_ids.h"

#include <charconv>

namespace scrivlane_docx {

std::uint32_t durable_id_value(std::string_view text) {
  if (text.empty() || text.size() > 8)
    return 0;
  std::string_view digits = text;
  if (digits.starts_with('+'))
    digits.remove_prefix(1);
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    return 0;
  return value >= 1 && value <= 0x7FFFFFFE ? value : 0;
}

bool is_valid_durable_id(std::string_view text) {
  return durable_id_value(text) != 0;
}

}  // namespace scrivlane_docx
