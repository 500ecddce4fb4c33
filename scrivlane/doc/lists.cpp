#include "scrivlane/doc/lists.h"

#include <algorithm>
#include <limits>
#include <set>

namespace scrivlane_doc {
namespace {

// The largest id + 1 (at least `floor`); when the largest is the maximum, the smallest free id
// from `floor` upward.
template <class Range, class Id>
std::optional<std::uint32_t> next_free(const Range& items, Id id_of, std::uint32_t floor) {
  if (items.empty()) return floor;
  std::uint32_t largest = 0;
  for (const auto& item : items) largest = std::max(largest, id_of(item));
  if (largest != std::numeric_limits<std::uint32_t>::max()) return std::max(floor, largest + 1);
  std::set<std::uint32_t> taken;
  for (const auto& item : items) taken.insert(id_of(item));
  for (std::uint32_t c = floor; c < std::numeric_limits<std::uint32_t>::max(); ++c)
    if (!taken.contains(c)) return c;
  return std::nullopt;
}

}  // namespace

EditResult<std::uint32_t> Numbering::add_list(std::optional<std::string> name, std::vector<Level> levels) {
  auto abstract_id = next_free(abstracts, [](const AbstractNum& a) { return a.id; }, 0);
  auto list_id = next_free(nums, [](const Num& n) { return n.id; }, 1);
  if (!abstract_id || !list_id) return std::unexpected(EditError::message("no free list id"));
  abstracts.push_back(AbstractNum{*abstract_id, std::move(name), std::move(levels), {}, {}, {}});
  nums.push_back(Num{*list_id, *abstract_id, {}, {}});
  return *list_id;
}

const Num* Numbering::num(std::uint32_t id) const {
  for (const Num& n : nums)
    if (n.id == id) return &n;
  return nullptr;
}

const AbstractNum* Numbering::abstract(std::uint32_t id) const {
  for (const AbstractNum& a : abstracts)
    if (a.id == id) return &a;
  return nullptr;
}

}  // namespace scrivlane_doc
