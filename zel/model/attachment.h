#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/who.h"

namespace zel_model {

struct Reaction {
  std::string emoji;
  std::uint64_t count = 0;
  bool mine = false;
  std::vector<Who> who;

  friend bool operator==(const Reaction&, const Reaction&) = default;
};

// A file attached to a message; the "Message" live event carries a list of them too.
struct File {
  std::int64_t id = 0;
  std::string name;
  std::int64_t bytes = 0;

  friend bool operator==(const File&, const File&) = default;
};

// The preview of a link in a message.
struct Link {
  std::string url;
  std::string title;
  std::string blurb;
  std::string site;

  friend bool operator==(const Link&, const Link&) = default;
};

// The message that a message answers, as far as the reply shows it.
struct Quote {
  Who author;
  std::string excerpt;

  friend bool operator==(const Quote&, const Quote&) = default;
};

// The call held in a conversation (a message's own call is a CallTile).
struct Call {
  std::int64_t id = 0;
  std::string kind;
  std::string url;

  friend bool operator==(const Call&, const Call&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Reaction>& json::describe<zel_model::Reaction>();
template <>
const json::Record<zel_model::File>& json::describe<zel_model::File>();
template <>
const json::Record<zel_model::Link>& json::describe<zel_model::Link>();
template <>
const json::Record<zel_model::Quote>& json::describe<zel_model::Quote>();
template <>
const json::Record<zel_model::Call>& json::describe<zel_model::Call>();
