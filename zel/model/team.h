#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/space.h"
#include "zel/model/who.h"

namespace zel_model {

// A custom emoji of a domain; its picture lives at "/api/emoji/{file}".
struct Emoji {
  std::string name;
  std::int64_t file = 0;

  friend bool operator==(const Emoji&, const Emoji&) = default;
};

// Roles are plain text: only "owner" gives the owner's rights, every other text is a member.
struct Team {
  std::int64_t id = 0;
  std::string name;
  bool private_ = false;
  std::string role;
  std::int64_t members = 0;
  std::string description;
  std::optional<std::int64_t> picture;  // the picture's version; a new one means fetch again
  bool hidden = false;
  bool archived = false;
  bool may_create = true;
  bool may_delete = true;
  bool mention_team = true;
  bool mention_channel = true;

  friend bool operator==(const Team&, const Team&) = default;
};

struct Domain {
  std::int64_t id = 0;
  std::string name;
  bool internal = false;
  std::vector<Space> spaces;
  std::vector<Who> people;
  std::vector<Emoji> emoji;
  std::vector<Team> teams;

  friend bool operator==(const Domain&, const Domain&) = default;
};

struct Member {
  bool moderator = false;
  std::int64_t id = 0;
  std::string name;
  std::string role;

  friend bool operator==(const Member&, const Member&) = default;
};

// A team of a domain as the browsing list shows it; it has no identifier of its own.
struct TeamListing {
  std::string name;
  bool private_ = false;
  bool inside = false;
  std::int64_t members = 0;

  friend bool operator==(const TeamListing&, const TeamListing&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Emoji>& json::describe<zel_model::Emoji>();
template <>
const json::Record<zel_model::Team>& json::describe<zel_model::Team>();
template <>
const json::Record<zel_model::Domain>& json::describe<zel_model::Domain>();
template <>
const json::Record<zel_model::Member>& json::describe<zel_model::Member>();
template <>
const json::Record<zel_model::TeamListing>& json::describe<zel_model::TeamListing>();
