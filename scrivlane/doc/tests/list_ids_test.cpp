#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "scrivlane/doc/lists.h"

namespace scrivlane_doc {
namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

Level numbered(std::string text, NumFmt format = NumFmt::decimal) {
  Level l = Level::standard();
  l.text = std::move(text);
  l.format = format;
  return l;
}

// A numbering whose lists have these ids, each over its own one-level definition.
Numbering with_lists(const std::vector<std::uint32_t>& list_ids, std::uint32_t first_abstract = 0) {
  Numbering n;
  std::uint32_t abstract = first_abstract;
  for (std::uint32_t id : list_ids) {
    n.abstracts.push_back(AbstractNum{abstract, std::nullopt, {numbered("%1.")}, {}, {}, {}});
    n.nums.push_back(Num{id, abstract, {}, {}});
    ++abstract;
  }
  return n;
}

TEST(ListIds, NewListsTakeTheLargestIdPlusOne) {
  struct Case {
    std::string_view name;
    std::vector<std::uint32_t> lists;
    std::uint32_t first_abstract;
    std::uint32_t list_id, abstract_id;
  };
  const Case cases[] = {
      {"empty", {}, 0, 1, 0},
      {"gaps below the largest stay free", {3, 7}, 0, 8, 2},
      {"largest at the top reuses the smallest free", {kMax, 1, 2}, 0, 3, 3},
      {"top taken, start value free", {kMax}, 0, 1, 1},
      {"abstract ids at the top", {1}, kMax, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Numbering n = with_lists(c.lists, c.first_abstract);
    auto id = n.add_list(std::string("named"), {numbered("%1)")});
    ASSERT_TRUE(id);
    EXPECT_EQ(*id, c.list_id);
    EXPECT_EQ(n.nums.back(), (Num{c.list_id, c.abstract_id, {}, {}}));
    EXPECT_EQ(n.abstracts.back().id, c.abstract_id);
    EXPECT_EQ(n.abstracts.back().name, "named");
    EXPECT_EQ(n.abstracts.back().levels, std::vector<Level>{numbered("%1)")});
  }
}

TEST(ListIds, PresetListsCountFromOne) {
  Numbering n;
  EXPECT_EQ(n.add_preset_list(ListKind{ListKind::kNumber}), 1u);
  EXPECT_EQ(n.add_preset_list(ListKind{ListKind::kBullet}), 2u);
  ASSERT_EQ(n.abstracts.size(), 2u);
  EXPECT_EQ(n.abstracts[1].id, 1u);
  EXPECT_EQ(n.abstracts[1].levels, level_presets(ListKind{ListKind::kBullet}));
  EXPECT_EQ(n.abstracts[1].name, std::nullopt);
}

TEST(ListLevels, OverridesComeBeforeTheDefinition) {
  Numbering n = with_lists({1});
  n.abstracts[0].levels = {numbered("a0"), numbered("a1"), numbered("a2"), numbered("a3")};
  n.nums[0].levelOverrides = {{2, numbered("o2")}, {2, numbered("second o2")}};
  n.nums.push_back(Num{5, 9, {}, {{0, numbered("orphan o0")}}});  // its definition is missing
  struct Case {
    std::uint32_t list;
    std::uint8_t index;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {1, 2, "o2"},         {1, 3, "a3"},        {1, 0, "a0"},         {1, 4, std::nullopt},
      {2, 0, std::nullopt}, {5, 0, "orphan o0"}, {5, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.index));
    const Level* l = n.level(c.list, c.index);
    EXPECT_EQ(l ? std::optional(l->text) : std::nullopt, c.text);
  }
}

TEST(ListLevels, WhetherALevelShowsANumber) {
  Numbering n = with_lists({1});
  n.abstracts[0].levels.assign(9, numbered("%1."));
  n.abstracts[0].levels[8].format = NumFmt::none;
  n.abstracts[0].levels[3].format = NumFmt::bullet;
  struct Case {
    std::uint32_t list;
    std::uint8_t index;
    bool number;
  };
  const Case cases[] = {{1, 0, true},   {1, 3, true},    {1, 8, false},
                        {1, 12, false}, {1, 255, false}, {7, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.list) + "/" + std::to_string(c.index));
    EXPECT_EQ(n.level_has_number(c.list, c.index), c.number);
  }
  n.abstracts[0].levels[8].format = NumFmt::lowerRoman;
  EXPECT_TRUE(n.level_has_number(1, 12));
}

TEST(ListPresets, FoundByTheirFirstLevel) {
  const ListKind number{ListKind::kNumber};
  const std::vector<Level> preset = level_presets(number);
  ASSERT_EQ(preset.size(), 9u);

  Numbering n = with_lists({4});  // "%1." decimal: the first level matches
  n.abstracts[0].levels[0].indent = 99;
  EXPECT_EQ(n.find_preset_list(number), 4u);
  EXPECT_EQ(n.find_preset_list(ListKind{ListKind::kBullet}), std::nullopt);

  struct Case {
    std::string_view name;
    Level first;
    bool found;
  };
  const Case cases[] = {
      {"same format and text", numbered(preset[0].text, preset[0].format), true},
      {"trailing space", numbered(preset[0].text + " ", preset[0].format), false},
      {"other format", numbered(preset[0].text, NumFmt::upperRoman), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Numbering m;
    m.abstracts.push_back(AbstractNum{3, std::nullopt, {c.first}, {}, {}, {}});
    m.nums.push_back(Num{6, 8, {}, {}});  // a list without its definition is passed over
    m.nums.push_back(Num{2, 3, {}, {}});
    EXPECT_EQ(m.find_preset_list(number), c.found ? std::optional<std::uint32_t>(2) : std::nullopt);
  }
  Numbering empty_definition;
  empty_definition.abstracts.push_back(AbstractNum{});
  empty_definition.nums.push_back(Num{1, 0, {}, {}});
  EXPECT_EQ(empty_definition.find_preset_list(number), std::nullopt);
}

TEST(ListCounters, BelongToTheDefinition) {
  Numbering n = with_lists({1, 2});
  n.nums.push_back(Num{3, 0, {}, {}});  // shares list 1's definition
  n.nums.push_back(Num{4, 42, {}, {}});
  ListCounters counters;
  counters.counters[0] = {5, 2, 0, 0, 0, 0, 0, 0, 0};
  const std::array<std::uint32_t, 9> zeros{};
  EXPECT_EQ(n.list_counters(counters, 1), counters.counters[0]);
  EXPECT_EQ(n.list_counters(counters, 3), counters.counters[0]);
  EXPECT_EQ(n.list_counters(counters, 2), zeros);
  EXPECT_EQ(n.list_counters(counters, 4), std::nullopt);
  EXPECT_EQ(n.list_counters(counters, 9), std::nullopt);

  ASSERT_TRUE(n.label_text(counters, 2, 0));
  EXPECT_EQ(n.list_counters(counters, 2)->at(0), 1u);
}

}  // namespace
}  // namespace scrivlane_doc
