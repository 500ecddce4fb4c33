#include "core/kit/ui/row_keys.h"

#include <algorithm>

namespace core_ui::log {

KeyChange diff_keys(std::span<const RowKey> old_keys, std::span<const RowKey> new_keys) {
  const std::size_t shorter = std::min(old_keys.size(), new_keys.size());
  std::size_t i = 0;
  while (i < shorter && old_keys[i] == new_keys[i])
    ++i;
  if (i == old_keys.size() && i == new_keys.size())
    return key_change::Unchanged{};
  std::size_t j = 0;
  while (j < shorter - i && old_keys[old_keys.size() - 1 - j] == new_keys[new_keys.size() - 1 - j])
    ++j;
  if (old_keys.size() == new_keys.size()) {
    const std::size_t end = old_keys.size() - j;
    bool same_ids = true;
    for (std::size_t k = i; k < end && same_ids; ++k)
      same_ids = old_keys[k].id == new_keys[k].id;
    if (same_ids)
      return key_change::Remeasure{i, end};
  }
  return key_change::Splice{i, old_keys.size() - i - j, new_keys.size() - i - j};
}

}  // namespace core_ui::log
