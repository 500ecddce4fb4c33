#pragma once
// List definitions: abstract definitions of up to nine levels and the list instances that
// paragraphs name.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scrivlane/doc/edit_error.h"
#include "scrivlane/doc/numfmt.h"
#include "scrivlane/doc/props.h"

namespace scrivlane_doc {

enum class LevelSuffix : std::uint8_t { Tab, Space, Nothing };

struct Level {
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
  bool operator==(const Level&) const = default;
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
  const Num* num(std::uint32_t id) const;
  const AbstractNum* abstract(std::uint32_t id) const;
  bool operator==(const Numbering&) const = default;
};

}  // namespace scrivlane_doc
