#include "zel/app/commands/support.h"

#include <charconv>

#include "lib/ui/system.h"

namespace zel_app::commands::support {

namespace {

std::optional<std::int64_t> whole_number(std::string_view text) {
  // One optional sign: from_chars takes a leading minus itself, so "+-1" must be refused here.
  const bool plus = text.starts_with('+');
  if (plus)
    text.remove_prefix(1);
  if (plus && text.starts_with('-'))
    return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

const zel_model::Team* find_team(const Zel& zel, std::int64_t id) {
  if (!zel.account)
    return nullptr;
  for (const auto& domain : zel.account->domains) {
    for (const auto& team : domain.teams) {
      if (team.id == id)
        return &team;
    }
  }
  return nullptr;
}

std::expected<zel_model::Team, std::string> team_param(const Zel& zel, const json::Value& params) {
  auto id = param_number(params, "team");
  if (!id)
    return std::unexpected(id.error());
  const zel_model::Team* team = find_team(zel, *id);
  if (!team)
    return std::unexpected("no team " + std::to_string(*id) + " among mine");
  return *team;
}

std::expected<zel_model::Team, std::string> owned_team_param(const Zel& zel, const json::Value& params) {
  auto team = team_param(zel, params);
  if (team && team->role != "owner")
    return std::unexpected(std::string("only an owner of the team"));
  return team;
}

std::expected<std::int64_t, std::string> space_param(const Zel& zel, const json::Value& params) {
  auto id = param_number(params, "space");
  if (!id)
    return std::unexpected(id.error());
  if (!zel.find_space(*id))
    return std::unexpected("no space " + std::to_string(*id) + " among mine");
  return *id;
}

std::int64_t domain_of_team(const Zel& zel, std::int64_t team) {
  if (!zel.account)
    return 0;
  for (const auto& domain : zel.account->domains) {
    for (const auto& t : domain.teams) {
      if (t.id == team)
        return domain.id;
    }
  }
  return 0;
}

std::int64_t domain_of_space(const Zel& zel, std::int64_t space) {
  if (!zel.account)
    return 0;
  for (const auto& domain : zel.account->domains) {
    for (const auto& s : domain.spaces) {
      if (s.id == space)
        return domain.id;
    }
  }
  return 0;
}

zel_model::net::DriveScope LibraryRef::scope() const {
  return {static_cast<std::int64_t>(kind), id};
}

std::optional<LibraryRef> parse_library(std::string_view text) {
  if (text == "me")
    return LibraryRef{LibraryRef::Kind::Mine, 0};
  if (text.starts_with("team-")) {
    if (auto id = whole_number(text.substr(5)))
      return LibraryRef{LibraryRef::Kind::Team, *id};
    return std::nullopt;
  }
  if (auto id = whole_number(text))
    return LibraryRef{LibraryRef::Kind::Channel, *id};
  return std::nullopt;
}

std::expected<std::pair<LibraryRef, std::string>, std::string> param_library(const json::Value& params) {
  auto lib = param_words(params, "lib");
  if (!lib)
    return std::unexpected(lib.error());
  auto library = parse_library(*lib);
  if (!library)
    return std::unexpected("no library " + *lib);
  auto item = param_words(params, "item");
  if (!item)
    return std::unexpected(item.error());
  return std::pair{*library, *item};
}

Answer not_built(std::string_view what) {
  return std::unexpected(std::string(what) + " is not part of this version of the app");
}

void copy_text(Zel& zel, std::string_view text, std::optional<std::string> said) {
  ::ui::write_clipboard_text(text);
  if (said)
    zel.notice = std::move(said);
}

}  // namespace zel_app::commands::support
