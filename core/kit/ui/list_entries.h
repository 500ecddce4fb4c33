#pragma once

// The entries the app's lists are filled with, one per input in input order:
// people and commands for a composer's shortlist, files as pictures with their
// download address, and the calendar items of each day. The callers filter and
// sort before; these builders neither drop nor reorder (days excepted).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core_ui::lists {

// One entry of a composer's shortlist.
struct ShortlistEntry {
  std::string insert;  // replaces the trigger and the query when taken
  std::string title;
  std::string hint;
  std::optional<std::string> detail;
  std::optional<std::pair<std::string, std::string>> mention;  // the person's id as text and name
  std::uint8_t kind = 2;                                       // people: their presence; commands 2
  bool operator==(const ShortlistEntry&) const = default;
};

struct PersonRef {
  std::string_view name;
  std::int64_t id = 0;
};
// What the root state knows of a person: a detail line (none when no member
// list holds the id) and the presence.
using DetailOf = std::function<std::optional<std::string>(std::int64_t id)>;
using PresenceOf = std::function<std::uint8_t(std::int64_t id)>;

// The name without the at signs it begins with.
std::string_view mention_name(std::string_view name);
std::vector<ShortlistEntry> people_entries(std::span<const PersonRef> people,
                                           const DetailOf& detail_of,
                                           const PresenceOf& presence_of);

struct CommandRef {
  std::string_view name;
  std::span<const std::string_view> aliases;
  std::string_view hint;
  std::string_view description;
};
// The alias the lower-case `query` picked: none for an empty query or one the
// name itself begins with, else the first alias that begins with it.
std::optional<std::string_view> matched_alias(const CommandRef& command, std::string_view query);
std::vector<ShortlistEntry> command_entries(std::span<const CommandRef> commands, std::string_view query);

struct PictureEntry {
  std::string text;
  std::uint64_t id = 0;
  std::string address;  // "{base}/api/files/{id}"
  bool operator==(const PictureEntry&) const = default;
};
std::vector<PictureEntry> picture_entries(std::span<const std::pair<std::string, std::uint64_t>> files,
                                          std::string_view base);

// For each day, the items that start on it (`starts_on`), earliest start first
// (equal starts keep their order), kept only when `accept` takes them.
template <class Day, class Item, class StartsOn, class StartOf, class Accept>
std::vector<std::vector<Item>> day_items(std::span<const Day> days,
                                         std::span<const Item> items,
                                         StartsOn starts_on,
                                         StartOf start_of,
                                         Accept accept) {
  std::vector<std::vector<Item>> out;
  out.reserve(days.size());
  for (const Day& day : days) {
    std::vector<Item> of_day;
    for (const Item& item : items)
      if (starts_on(item, day))
        of_day.push_back(item);
    std::stable_sort(of_day.begin(), of_day.end(),
                     [&](const Item& a, const Item& b) { return start_of(a) < start_of(b); });
    std::erase_if(of_day, [&](const Item& item) { return !accept(item); });
    out.push_back(std::move(of_day));
  }
  return out;
}

}  // namespace core_ui::lists
