#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/lists.h"

namespace scrivlane_doc {
namespace {

TEST(NumberFormats, Table) {
  using F = NumFmt;
  struct Case {
    F fmt;
    std::uint32_t n;
    std::string_view text;
  };
  const Case cases[] = {
      {F::lowerRoman, 0, ""},
      {F::lowerLetter, 0, ""},
      {F::chicago, 0, ""},
      {F::russianLower, 0, ""},
      {F::arabicAlpha, 0, ""},
      {F::decimal, 0, "0"},
      {F::decimalZero, 0, "00"},
      {F::aiueo, 0, "0"},
      {F::ideographTraditional, 0, "0"},
      {F::decimalEnclosedCircle, 0, "0"},
      {F::japaneseCounting, 0, "〇"},
      {F::chineseCountingThousand, 0, "零"},
      {F::lowerRoman, 4, "iv"},
      {F::upperRoman, 1994, "MCMXCIV"},
      {F::lowerLetter, 27, "aa"},
      {F::lowerLetter, 52, "zz"},
      {F::lowerLetter, 53, "aaa"},
      {F::chicago, 5, "**"},
      {F::chicago, 37, "**********"},
      {F::ordinal, 11, "11th"},
      {F::ordinal, 111, "111th"},
      {F::ordinal, 22, "22nd"},
      {F::ordinal, 101, "101st"},
      {F::ordinal, 0, "0th"},
      {F::cardinalText, 1000000, "Nine Hundred Ninety-Nine Thousand Nine Hundred Ninety-Nine"},
      {F::cardinalText, 123, "One Hundred Twenty-Three"},
      {F::ordinalText, 40, "Fortieth"},
      {F::ordinalText, 101, "One Hundred First"},
      {F::ordinalText, 10005, "Ten Thousand Fifth"},
      {F::ordinalText, 0, "Zeroth"},
      {F::ordinalText, 21, "Twenty-First"},
      {F::ordinalText, 1000, "One Thousandth"},
      {F::decimalEnclosedCircle, 21, "21"},
      {F::decimalEnclosedCircle, 20, "⑳"},
      {F::aiueo, 46, "ﾝ"},
      {F::aiueo, 47, "47"},
      {F::koreanLegal, 99, "아흔아홉"},
      {F::koreanLegal, 100, "100"},
      {F::hex, 255, "255"},
      {F::japaneseCounting, 10, "十"},
      {F::japaneseCounting, 21, "二十一"},
      {F::japaneseCounting, 101, "百一"},
      {F::japaneseCounting, 2024, "二千二十四"},
      {F::japaneseCounting, 100000000, "一億"},
      {F::chineseCountingThousand, 10, "十"},
      {F::chineseCountingThousand, 110, "一百一十"},
      {F::chineseCountingThousand, 101, "一百零一"},
      {F::chineseCountingThousand, 10001, "一万零一"},
      {F::japaneseLegal, 10, "壱拾"},
      {F::japaneseDigitalTenThousand, 0, "〇"},
      {F::japaneseDigitalTenThousand, 12345, "一万二三四五"},
      {F::japaneseDigitalTenThousand, 10005, "一万〇〇〇五"},
      {F::japaneseDigitalTenThousand, 100000000, "一億〇〇〇〇万〇〇〇〇"},
      {F::russianUpper, 2, "Б"},
      {F::numberInDash, 3, "- 3 -"},
      {F::decimalFullWidth, 12, "１２"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(num_fmt_name(c.fmt)) + " " + std::to_string(c.n));
    EXPECT_EQ(format_number(c.fmt, c.n), c.text);
  }
  EXPECT_EQ(format_number(F::lowerRoman, 60000), std::string(50, 'm'));
  EXPECT_EQ(format_number(F::lowerLetter, 1000), std::string(30, 'z'));
}

TEST(NumberFormats, NamesRoundTrip) {
  EXPECT_EQ(parse_num_fmt("Decimal"), NumFmt::decimal);
  for (int i = 0; i <= static_cast<int>(NumFmt::dollarText); ++i) {
    const auto f = static_cast<NumFmt>(i);
    EXPECT_EQ(parse_num_fmt(num_fmt_name(f)), f);
  }
}

std::vector<std::string> labels(const Numbering& n,
                                ListCounters& c,
                                std::vector<std::pair<std::uint32_t, std::uint8_t>> paras) {
  std::vector<std::string> out;
  for (auto [list, level] : paras) {
    auto l = n.label_text(c, list, level);
    out.push_back(l ? l->first : "<none>");
  }
  return out;
}

Numbering two_level(bool restart_second = true) {
  Numbering n;
  Level l0 = Level::standard();
  Level l1 = Level::standard();
  l1.text = "%1.%2.";
  l1.restart = restart_second;
  EXPECT_EQ(n.add_list(std::nullopt, {l0, l1}), 1u);
  return n;
}

TEST(ListLabels, NestedLevelsAndRestart) {
  Numbering n = two_level();
  ListCounters c;
  EXPECT_EQ(labels(n, c, {{1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}}),
            (std::vector<std::string>{"1.", "1.1.", "1.2.", "2.", "2.1."}));
  Numbering keep = two_level(false);
  ListCounters c2;
  EXPECT_EQ(labels(keep, c2, {{1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, 1}}),
            (std::vector<std::string>{"1.", "1.1.", "1.2.", "2.", "2.3."}));
}

TEST(ListLabels, SharedDefinitionAndStartOverride) {
  Numbering n;
  ASSERT_TRUE(n.add_list(std::nullopt, {Level::standard()}));
  n.nums.push_back(Num{2, 0, {}, {}});
  ListCounters c;
  EXPECT_EQ(labels(n, c, {{1, 0}, {1, 0}, {2, 0}}), (std::vector<std::string>{"1.", "2.", "3."}));
  n.nums.push_back(Num{3, 0, {{0, 1}}, {}});
  EXPECT_EQ(labels(n, c, {{3, 0}, {3, 0}}), (std::vector<std::string>{"1.", "2."}));
}

TEST(ListLabels, OddTextsAndLimits) {
  Numbering n;
  Level l0 = Level::standard();
  l0.text = "%3 %0 %1";
  Level l1 = Level::standard();
  Level l2 = Level::standard();
  l2.start = 5;
  l2.format = NumFmt::lowerLetter;
  ASSERT_TRUE(n.add_list(std::nullopt, {l0, l1, l2}));
  ListCounters c;
  EXPECT_EQ(n.label_text(c, 1, 12), std::nullopt);  // level 8 missing
  EXPECT_EQ(n.label_text(c, 1, 0)->first, "e 1 1");

  Numbering odd;
  Level pct = Level::standard();
  pct.text = "100%";
  Level x = Level::standard();
  x.text = "%x";
  Level bullet = Level::bullet(2, "%1");
  Level none = Level::standard();
  none.format = NumFmt::none;
  ASSERT_TRUE(odd.add_list(std::nullopt, {pct, x, bullet, none}));
  ListCounters c2;
  EXPECT_EQ(labels(odd, c2, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}),
            (std::vector<std::string>{"100%", "%x", "%1", "<none>"}));
  Numbering long_text;
  Level l = Level::standard();
  l.text = std::string(62, 'a') + "%1" + std::string(16, 'b');
  ASSERT_TRUE(long_text.add_list(std::nullopt, {l}));
  ListCounters c3;
  EXPECT_EQ(long_text.label_text(c3, 1, 0)->first, std::string(62, 'a') + "1");
}

TEST(ListLabels, OutlineLegalAndRestartAfter) {
  Numbering n;
  auto id = n.preset(ListKind{ListKind::kOutline});
  ASSERT_TRUE(id);
  n.abstracts[0].levels[1].text = "%1.%2.";
  ListCounters c;
  EXPECT_EQ(labels(n, c, {{*id, 0}, {*id, 1}}), (std::vector<std::string>{"I.", "I.A."}));
  n.abstracts[0].levels[1].legal = true;
  ListCounters c2;
  EXPECT_EQ(labels(n, c2, {{*id, 0}, {*id, 1}}), (std::vector<std::string>{"I.", "1.1."}));

  Numbering r;
  auto rid = r.preset(ListKind{ListKind::kNumber});
  r.abstracts[0].levels[2].restartAfter = 1;
  r.abstracts[0].levels[2].text = "%3";
  r.abstracts[0].levels[2].format = NumFmt::decimal;
  ListCounters c3;
  EXPECT_EQ(labels(r, c3, {{*rid, 2}, {*rid, 1}, {*rid, 2}, {*rid, 0}, {*rid, 2}}),
            (std::vector<std::string>{"1", "a.", "2", "1.", "1"}));
}

TEST(ListPresets, BulletsCloneAndKinds) {
  auto kind = ListKind::parse("\u2022");
  ASSERT_TRUE(kind);
  Numbering n;
  auto id = n.preset(*kind);
  ASSERT_TRUE(id);
  const auto& levels = n.abstracts[0].levels;
  ASSERT_EQ(levels.size(), 9u);
  EXPECT_EQ(levels[0].text, "\u2022");
  EXPECT_EQ(levels[1].text, "\u25CB");
  EXPECT_EQ(levels[2].text, "\u25AA");
  EXPECT_EQ(levels[3].text, "\u2022");
  EXPECT_EQ(levels[0].chr.font, "Arial");
  EXPECT_EQ(ListKind::parse("numbered"), ListKind{ListKind::kNumber});
  EXPECT_FALSE(ListKind::parse("Bullet"));
  auto clone = n.clone_num(*id);
  ASSERT_TRUE(clone);
  EXPECT_EQ(n.num(*clone)->startOverrides.size(), 9u);
  EXPECT_FALSE(n.clone_num(99));
  Numbering legal;
  ASSERT_TRUE(legal.preset(ListKind{ListKind::kLegal}));
  EXPECT_EQ(legal.abstracts[0].levels[2].text, "%1.%2.%3.");
  EXPECT_EQ(legal.abstracts[0].levels[2].indent, 68.0f);
}

TEST(ListPresets, ParseTakesOneWholeCharacterAsABullet) {
  EXPECT_EQ(ListKind::parse("\u2022"), ListKind{0x2022});
  EXPECT_EQ(ListKind::parse("\U0001F600"), ListKind{0x1F600});
  EXPECT_EQ(ListKind::parse("\uFFFD"), ListKind{0xFFFD});  // the replacement character written as such
  // One ill-formed sequence is not a character: a lone byte, a cut-short start, a stray continuation.
  for (std::string_view name : {"", "\xFF", "\xE2\x80", "\x80", "\xF4\x90\x80", "ab", "\u2022 "})
    EXPECT_EQ(ListKind::parse(name), std::nullopt) << testing::PrintToString(std::string(name));
}

TEST(WordCount, LabelsAndTables) {
  Document d = Document::from_text("one two\nthree");
  auto list = d.numbering.mut().preset(ListKind{ListKind::kNumber});
  ASSERT_TRUE(list);
  d.body.block_mut(0).para()->props.numbering = NumRef{*list, 0};
  ListCounters counters;
  EXPECT_EQ(Blocks::word_count(d.body, *d.numbering, *d.styles, counters, 0), 4u);
  auto bullets = d.numbering.mut().preset(ListKind{ListKind::kBullet});
  d.body.block_mut(1).para()->props.numbering = NumRef{*bullets, 0};
  ListCounters again;
  EXPECT_EQ(Blocks::word_count(d.body, *d.numbering, *d.styles, again, 0), 4u);
}

TEST(ListPresets, EveryNamedKindHasItsValueAndFirstLevels) {
  struct Case {
    std::string_view name;
    std::uint32_t value;
    NumFmt first, second;
    std::string_view text0, text1;
  };
  // 0x110001 is unused: the nine named kinds with the bullet character make the ten presets.
  const Case cases[] = {
      {"bullet", 0x110000, NumFmt::bullet, NumFmt::bullet, "\u2022", "\u25CB"},
      {"number", 0x110002, NumFmt::decimal, NumFmt::lowerLetter, "%1.", "%2."},
      {"numbered", 0x110002, NumFmt::decimal, NumFmt::lowerLetter, "%1.", "%2."},
      {"numberedParen", 0x110003, NumFmt::decimal, NumFmt::lowerLetter, "%1)", "%2)"},
      {"outline", 0x110004, NumFmt::upperRoman, NumFmt::upperLetter, "%1.", "%2."},
      {"upperLetter", 0x110005, NumFmt::upperLetter, NumFmt::lowerLetter, "%1.", "%2."},
      {"lowerLetter", 0x110006, NumFmt::lowerLetter, NumFmt::lowerRoman, "%1)", "%2)"},
      {"lowerLetterDot", 0x110007, NumFmt::lowerLetter, NumFmt::lowerRoman, "%1.", "%2."},
      {"lowerRoman", 0x110008, NumFmt::lowerRoman, NumFmt::lowerLetter, "%1.", "%2."},
      {"legal", 0x110009, NumFmt::decimal, NumFmt::decimal, "%1.", "%1.%2."},
      {"multilevel", 0x110009, NumFmt::decimal, NumFmt::decimal, "%1.", "%1.%2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto kind = ListKind::parse(c.name);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->value, c.value);
    const std::vector<Level> levels = level_presets(*kind);
    ASSERT_EQ(levels.size(), 9u);
    EXPECT_EQ(levels[0].format, c.first);
    EXPECT_EQ(levels[1].format, c.second);
    EXPECT_EQ(levels[0].text, c.text0);
    EXPECT_EQ(levels[1].text, c.text1);
  }
}

}  // namespace
}  // namespace scrivlane_doc
