#pragma once

// What a composer offers after a trigger character: people, responders, teams
// and the special words after "@", tags after "!", commands after "/", and the
// domain's own emoji after any other trigger.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

using ShortlistEntry = compose::ShortlistEntry;

// `space_composer`: the composer writes into the current space (else into the open conversation).
std::vector<ShortlistEntry> shortlist(const state::Zel& zel,
                                      bool space_composer,
                                      std::string_view trigger,
                                      std::string_view query);
std::vector<ShortlistEntry> mention_candidates(const state::Zel& zel,
                                               bool space_composer,
                                               std::string_view query);

}  // namespace zel_app::ui
