#include "zel/model/net/wire.h"

#include <algorithm>

namespace zel_model::net::wire {

void apply_reaction(std::vector<zel_model::Reaction>& reactions,
                    std::string_view emoji,
                    bool added,
                    bool is_me,
                    const zel_model::Who& reactor) {
  auto entry = std::ranges::find(reactions, emoji, &zel_model::Reaction::emoji);
  if (entry == reactions.end()) {
    if (added)
      reactions.push_back({std::string(emoji), 1, is_me, {reactor}});
    return;
  }
  auto same_person = [&](const zel_model::Who& who) { return who.id == reactor.id; };
  if (added) {
    ++entry->count;
    if (std::ranges::none_of(entry->who, same_person))
      entry->who.push_back(reactor);
  } else {
    if (entry->count > 0)
      --entry->count;
    std::erase_if(entry->who, same_person);
  }
  if (is_me)
    entry->mine = added;
  if (entry->count == 0)
    reactions.erase(entry);
}

}  // namespace zel_model::net::wire
