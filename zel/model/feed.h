#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/msg.h"
#include "zel/model/who.h"

namespace zel_model {

// One thread of a channel's feed.
struct FeedItem {
  std::int64_t thread = 0;
  std::string title;
  std::optional<std::string> subject;
  std::vector<Msg> tail;
  std::int64_t replies = 0;
  std::vector<Who> repliers;
  std::int64_t unread = 0;
  std::string draft;
  Msg head;

  friend bool operator==(const FeedItem&, const FeedItem&) = default;
};

// One page of a space's threads as the channel view shows them.
struct Feed {
  std::int64_t space = 0;
  std::string name;
  std::string topic;
  bool more = false;
  std::vector<FeedItem> items;

  friend bool operator==(const Feed&, const Feed&) = default;
};

// A message found by the search.
struct Hit {
  std::int64_t id = 0;
  std::int64_t thread = 0;
  std::string space_name;
  Who author;
  std::string excerpt;
  std::int64_t at = 0;
  std::optional<std::string> subject;
  bool files = false;
  bool chat = false;

  friend bool operator==(const Hit&, const Hit&) = default;
};

// A team or a space found by the search; `kind` "team" is a team, anything else a space.
struct Place {
  std::string kind;
  std::int64_t id = 0;
  std::string name;
  std::string team;
  std::int64_t domain = 0;
  bool inside = false;

  friend bool operator==(const Place&, const Place&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::FeedItem>& json::describe<zel_model::FeedItem>();
template <>
const json::Record<zel_model::Feed>& json::describe<zel_model::Feed>();
template <>
const json::Record<zel_model::Hit>& json::describe<zel_model::Hit>();
template <>
const json::Record<zel_model::Place>& json::describe<zel_model::Place>();
