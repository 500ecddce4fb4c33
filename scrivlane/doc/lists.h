#pragma once
// List definitions: abstract definitions of up to nine levels and the list instances that
// paragraphs name.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/edit_error.h"
#include "scrivlane/doc/numfmt.h"
#include "scrivlane/doc/props.h"

namespace scrivlane_doc {

enum class LevelSuffix : std::uint8_t { Tab, Space, Nothing };

struct Level {
  // Members default to `Level::standard()` except the text, indents and restart flag.
  std::uint32_t start = 1;
  NumFmt format = NumFmt::decimal;
  std::string text;
  Align align = Align::Left;
  float indent = 0, hanging = 0;
  LevelSuffix suffix = LevelSuffix::Tab;
  CharProps chr;
  bool restart = true;
  std::optional<std::uint8_t> restartAfter;
  std::optional<float> tab;
  bool legal = false;
  std::optional<std::string> style;

  // "%1.", start 1, decimal, indent 36, hanging 18, restarting, tab suffix, left aligned.
  static Level standard();
  // A bullet level with the character `c` (one UTF-8 character) at level index i.
  static Level bullet(std::size_t i, std::string_view c);
  bool operator==(const Level&) const = default;
};

// The preset of a new list: a bullet character below U+110000, or one of the kinds below.
struct ListKind {
  static constexpr std::uint32_t kBullet = 0x110000, kNumber = 0x110002, kNumberedParen = 0x110003,
                                 kOutline = 0x110004, kUpperLetter = 0x110005, kLowerLetter = 0x110006,
                                 kLowerLetterDot = 0x110007, kLowerRoman = 0x110008, kLegal = 0x110009;
  std::uint32_t value = kBullet;
  static std::optional<ListKind> parse(std::string_view name);
  bool operator==(const ListKind&) const = default;
};

// The nine levels (index 0 to 8) of the preset list of that kind.
std::vector<Level> level_presets(ListKind kind);

// The state of one labelling pass over a document, in document order.
struct ListCounters {
  struct LevelState {
    bool pending_start = false;
    std::uint32_t pending_value = 0;
    bool started = false;
  };
  std::map<std::uint32_t, std::array<std::uint32_t, 9>> counters;
  std::map<std::uint32_t, std::array<LevelState, 9>> states;
  std::set<std::pair<std::uint32_t, std::uint8_t>> seen;
};

struct AbstractNum {
  std::uint32_t id = 0;
  std::optional<std::string> name;
  std::vector<Level> levels;
  std::optional<std::string> nsid, tmpl, multi_level_type;
  bool operator==(const AbstractNum&) const = default;
};

struct Num {
  std::uint32_t id = 0;
  std::uint32_t abstractId = 0;
  std::vector<std::pair<std::uint8_t, std::uint32_t>> startOverrides;
  std::vector<std::pair<std::uint8_t, Level>> levelOverrides;
  bool operator==(const Num&) const = default;
};

struct Numbering {
  std::vector<AbstractNum> abstracts;
  std::vector<Num> nums;

  // Adds an abstract definition with these levels and a list that uses it; the new list id.
  EditResult<std::uint32_t> add_list(std::optional<std::string> name, std::vector<Level> levels);
  // Adds a list of the preset kind; the new list id.
  EditResult<std::uint32_t> preset(ListKind kind);
  // As `preset`, with 0 (never a list id) when no id is free.
  std::uint32_t add_preset_list(ListKind kind);
  // The first list whose first level has the preset's number format and exactly its level text.
  std::optional<std::uint32_t> find_preset_list(ListKind kind) const;
  // The level that applies to (list, level index): the list's override, else its definition's.
  const Level* level(std::uint32_t list, std::uint8_t index) const;
  // Whether that level (index clamped to 8) shows a number; false for an unknown list.
  bool level_has_number(std::uint32_t list, std::uint8_t index) const;
  // The running counters of the list's definition (nine zeros before its first paragraph); none
  // when the list or its definition is missing. Lists sharing a definition share counters.
  std::optional<std::array<std::uint32_t, 9>> list_counters(const ListCounters& counters,
                                                            std::uint32_t list) const;
  // A new instance of the list's definition that restarts every level; its id.
  std::optional<std::uint32_t> clone_num(std::uint32_t id);
  // The label of a paragraph at (list, level), advancing the counters, and its effective level.
  std::optional<std::pair<std::string, Level>> label_text(ListCounters& counters,
                                                          std::uint32_t list,
                                                          std::uint8_t level) const;
  const Num* num(std::uint32_t id) const;
  const AbstractNum* abstract(std::uint32_t id) const;
  bool operator==(const Numbering&) const = default;
};

}  // namespace scrivlane_doc
