#pragma once

// What the call handlers share: finding the teams, spaces and messages that
// parameters name among the user's own, and the libraries of the files page.

#include <expected>
#include <string>
#include <variant>

#include "zel/app/commands/registry.h"
#include "zel/model/net/command.h"

namespace zel_app::commands::support {

// The team among mine, the first in domain order and then team order.
const zel_model::Team* find_team(const Zel& zel, std::int64_t id);
// "team": a team among mine, or "no team {} among mine".
std::expected<zel_model::Team, std::string> team_param(const Zel& zel, const json::Value& params);
// The same, for owners only: "only an owner of the team".
std::expected<zel_model::Team, std::string> owned_team_param(const Zel& zel, const json::Value& params);
// "space": a space among mine, or "no space {} among mine".
std::expected<std::int64_t, std::string> space_param(const Zel& zel, const json::Value& params);
// The domain whose teams hold the team, or whose spaces hold the space; 0 when none does.
std::int64_t domain_of_team(const Zel& zel, std::int64_t team);
std::int64_t domain_of_space(const Zel& zel, std::int64_t space);

// A drive library of the files page: mine, a channel's (its space id) or a team's.
struct LibraryRef {
  enum class Kind : std::uint8_t { Mine, Channel, Team } kind = Kind::Mine;
  std::int64_t id = 0;
  bool operator==(const LibraryRef&) const = default;
  zel_model::net::DriveScope scope() const;
};
// "me", "team-N" or a channel id N; otherwise nothing.
std::optional<LibraryRef> parse_library(std::string_view text);
// "lib" and "item": the library and the item id.
std::expected<std::pair<LibraryRef, std::string>, std::string> param_library(const json::Value& params);

// The answer of a row whose view is not part of this build yet.
Answer not_built(std::string_view what);

// The text is on the clipboard; the views show `said`.
void copy_text(Zel& zel, std::string_view text, std::optional<std::string> said);

}  // namespace zel_app::commands::support
