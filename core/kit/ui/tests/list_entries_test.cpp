#include "core/kit/ui/list_entries.h"

#include <gtest/gtest.h>

#include <map>

namespace {

namespace lists = core_ui::lists;

TEST(ListEntries, PeopleKeepTheirOrderAndMentionTheirNameWithoutAtSigns) {
  const lists::PersonRef people[] = {{"@@ana", 7}, {"ana", 8}, {"Bořek", 9}};
  const std::map<std::int64_t, std::string> details = {{7, "Design"}};
  const auto entries = lists::people_entries(
      people,
      [&](std::int64_t id) -> std::optional<std::string> {
        auto it = details.find(id);
        return it == details.end() ? std::nullopt : std::optional(it->second);
      },
      [](std::int64_t id) { return static_cast<std::uint8_t>(id % 2); });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0], (lists::ShortlistEntry{"@@ana ", "@@ana", "", "Design", std::pair{"7", "ana"}, 1}));
  EXPECT_EQ(entries[1].mention, (std::pair<std::string, std::string>{"8", "ana"}));
  EXPECT_FALSE(entries[1].detail);  // in no member list
  EXPECT_EQ(entries[1].kind, 0);
  EXPECT_EQ(entries[2].insert, "Bořek ");
}

TEST(ListEntries, ACommandsDetailNamesTheAliasTheQueryMatched) {
  const std::string_view resolve[] = {"resolve"};
  const std::string_view rename[] = {"rename", "nick"};
  const lists::CommandRef commands[] = {{"vyřešeno", resolve, "", "označí vlákno"},
                                        {"přejmenovat", rename, "název", "přejmenuje vlákno"}};
  struct Case {
    std::string_view query;
    std::string first, second;
  };
  const Case cases[] = {
      {"", "označí vlákno", "přejmenuje vlákno"},
      {"re", "resolve: označí vlákno", "rename: přejmenuje vlákno"},
      {"vy", "označí vlákno", "přejmenuje vlákno"},
      {"vyř", "označí vlákno", "přejmenuje vlákno"},
      {"ni", "označí vlákno", "nick: přejmenuje vlákno"},
      {"př", "označí vlákno", "přejmenuje vlákno"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const auto entries = lists::command_entries(commands, c.query);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].detail, c.first);
    EXPECT_EQ(entries[1].detail, c.second);
    EXPECT_EQ(entries[1].insert, "přejmenovat ");
    EXPECT_EQ(entries[1].hint, "název");
    EXPECT_EQ(entries[1].kind, 2);
    EXPECT_FALSE(entries[1].mention);
  }
  // The name is compared in lower case.
  const lists::CommandRef upper = {"Vyřešeno", resolve, "", "x"};
  EXPECT_FALSE(lists::matched_alias(upper, "vy"));
}

TEST(ListEntries, FilesBecomePicturesWithTheirAddress) {
  const std::pair<std::string, std::uint64_t> files[] = {{"a.png", 5}, {"b.png", 18446744073709551615ull}};
  EXPECT_EQ(lists::picture_entries(files, "https://zel.test"),
            (std::vector<lists::PictureEntry>{
                {"a.png", 5, "https://zel.test/api/files/5"},
                {"b.png", 18446744073709551615ull, "https://zel.test/api/files/18446744073709551615"}}));
}

TEST(ListEntries, DaysGetTheirAcceptedItemsEarliestFirst) {
  struct Item {
    int id, day, start;
  };
  const int days[] = {1, 2, 3};
  const Item items[] = {{1, 1, 900}, {2, 2, 800}, {3, 1, 600}, {4, 1, 600}, {5, 1, 700}, {6, 2, 100}};
  const auto out = lists::day_items<int, Item>(
      days, items, [](const Item& i, int day) { return i.day == day; }, [](const Item& i) { return i.start; },
      [](const Item& i) { return i.id != 5; });
  std::vector<std::vector<int>> ids;
  for (const auto& day : out) {
    ids.emplace_back();
    for (const auto& i : day)
      ids.back().push_back(i.id);
  }
  EXPECT_EQ(ids, (std::vector<std::vector<int>>{{3, 4, 1}, {6, 2}, {}}));
}

}  // namespace
