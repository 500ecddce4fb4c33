#pragma once

// Changes that live events make to records the UI already holds.

#include <string_view>
#include <vector>

#include "zel/model/attachment.h"
#include "zel/model/who.h"

namespace zel_model::net::wire {

// Folds one reaction added or taken back into a message's reaction list, in
// place: the entry of `emoji` (matched byte for byte) counts up or down, lists
// or drops the reactor (by id), follows `is_me` for `mine`, and goes away when
// its count reaches 0. A removal for an emoji without an entry changes nothing.
void apply_reaction(std::vector<zel_model::Reaction>& reactions,
                    std::string_view emoji,
                    bool added,
                    bool is_me,
                    const zel_model::Who& reactor);

}  // namespace zel_model::net::wire
