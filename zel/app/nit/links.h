#pragma once

// zel:// links: what another program, a later start or a text field asks the
// client to open.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zel_app::nit {

struct SpaceLink {
  std::int64_t space = 0;
  bool operator==(const SpaceLink&) const = default;
};
struct TeamLink {
  std::int64_t team = 0;
  bool operator==(const TeamLink&) const = default;
};
struct ThreadLink {
  std::int64_t thread = 0;
  bool operator==(const ThreadLink&) const = default;
};
struct MessageLink {
  std::int64_t thread = 0;
  std::int64_t message = 0;
  bool operator==(const MessageLink&) const = default;
};
struct PersonLink {
  std::int64_t person = 0;
  bool operator==(const PersonLink&) const = default;
};
using OpenLink = std::variant<SpaceLink, TeamLink, ThreadLink, MessageLink, PersonLink>;

std::optional<OpenLink> parse_open_link(std::string_view text);
// Decimal ASCII digits only, at most the largest signed 64-bit value.
std::optional<std::int64_t> parse_link_id(std::string_view text);

}  // namespace zel_app::nit
