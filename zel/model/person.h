#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/json/record.h"

namespace zel_model {

// A person of a domain's directory. `status` "offline" is a person who is not present.
struct Person {
  std::int64_t id = 0;
  std::string name;
  std::string status;
  std::string label;
  std::string note;
  bool is_bot = false;
  std::string job;
  std::string place;
  std::optional<std::string> ooo;  // present while out of office, even when empty
  bool guest = false;
  std::string email;
  std::optional<std::string> account;

  friend bool operator==(const Person&, const Person&) = default;
};

// The further details of a person's card.
struct Card {
  std::int64_t id = 0;
  std::optional<std::string> email;
  std::optional<std::int64_t> tz_offset;  // minutes east of UTC

  friend bool operator==(const Card&, const Card&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Person>& json::describe<zel_model::Person>();
template <>
const json::Record<zel_model::Card>& json::describe<zel_model::Card>();
