#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scrivlane/proof/en/word_list.h"
#include "scrivlane/proof/hyphen/hyphen.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

Chars chars(std::string_view s) {
  return uni::decode(s);
}

TEST(HyphenPatterns, ParsesTexNotation) {
  auto set = HyphenPatterns::parse(
      "% comment\n\\message{nine tokens that are skipped here}\n\\patterns{ % inline comment\n"
      "a1b 1- 123 abcdefghijklmnopqrstu\n}\n\\hyphenation{hy-phen-ation -ab ab- "
      "a--b\nSoft-ware}\n\\endinput\n");
  EXPECT_EQ(set.pattern_count(), 1u);
  auto values = set.letter_values(chars("ab"));
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, (std::vector<std::uint8_t>{0, 1, 0}));
  const auto& ex = set.exceptions();
  EXPECT_EQ(ex.at("hyphenation"), (Positions{2, 6}));
  EXPECT_EQ(ex.at("ab"), (Positions{1}));  // a--b replaced the earlier entries of ab
  EXPECT_EQ(ex.at("software"), (Positions{4}));
  EXPECT_EQ(ex.at("1"), Positions{});
  EXPECT_FALSE(set.hyphenate(chars("a\xC5\x82")));  // a letter the set never uses
  EXPECT_EQ(set.hyphenate_word(chars("software")), (Positions{4}));
}

TEST(HyphenPatterns, TakesTheHighestValueOfEveryMatchingPattern) {
  // Patterns inside one another, sharing beginnings and at the word's edges; ab, abc and bc come
  // twice, and the later digits hold.
  auto set = HyphenPatterns::parse("\\patterns{.a1 a2b ab3c b1c 4c. 1abc 2bc5 a5b}\n");
  EXPECT_EQ(set.pattern_count(), 5u);
  struct Case {
    std::string_view word;
    std::optional<std::vector<std::uint8_t>> values;
    Positions points;
  };
  const Case cases[] = {
      {"abc", std::vector<std::uint8_t>{1, 5, 4, 5}, {1}},
      {"bc", std::vector<std::uint8_t>{2, 4, 5}, {}},
      {"cab", std::vector<std::uint8_t>{0, 0, 5, 0}, {2}},
      {"", std::vector<std::uint8_t>{0}, {}},
      {"abd", std::nullopt, {}},
  };
  Positions reused{7, 7, 7};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(set.letter_values(chars(c.word)), c.values);
    EXPECT_EQ(set.hyphenate_into(chars(c.word), reused), c.values.has_value());
    EXPECT_EQ(reused, c.points);
  }
}

TEST(HyphenPatterns, BuiltInSets) {
  EXPECT_TRUE(pattern_set(PatternSet::German).available());
  EXPECT_EQ(pattern_set(PatternSet::Italian).hyphenate_word(chars("ragazzo")), (Positions{2, 5}));
  EXPECT_EQ(pattern_set(PatternSet::Portuguese).hyphenate_word(chars("computador")), (Positions{3, 5, 7}));
  auto german = pattern_set(PatternSet::German).hyphenate(chars("silbentrennung"));
  ASSERT_TRUE(german);
  EXPECT_EQ(*german, (Positions{3, 6, 10}));
  EXPECT_FALSE(pattern_set(PatternSet::German).hyphenate(chars("wo\xC5\x82")));
}

std::string deflate_raw(std::string_view body) {
  std::string out(compressBound(static_cast<uLong>(body.size())) + 32, '\0');
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  z.avail_in = static_cast<uInt>(body.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

TEST(EnglishWordList, DecodesTheStoredForm) {
  struct Case {
    std::string body;
    std::string error;
  };
  const Case cases[] = {
      {"VLHYPH1\n", ""},
      {"VLHYPH2\n", "hyphenation dictionary: bad header"},
      {std::string("VLHYPH1\n\x01"
                   "ab\n",
                   12),
       "hyphenation dictionary: bad prefix"},
      {std::string("VLHYPH1\n\x00", 9), "hyphenation dictionary: truncated"},
      {std::string("VLHYPH1\n\x00"
                   "ab",
                   11),
       "hyphenation dictionary: truncated"},
      {std::string("VLHYPH1\n\x00"
                   "a\xFF\n",
                   12),
       "hyphenation dictionary: bad utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto list = EnglishWordList::from_deflated(deflate_raw(c.body));
    ASSERT_EQ(bool(list), c.error.empty());
    if (!list) {
      EXPECT_EQ(list.error(), c.error);
    }
  }
  EXPECT_TRUE(EnglishWordList::from_deflated("\xFF\xFF")
                  .error()
                  .starts_with("hyphenation dictionary: inflate failed: "));
  auto list =
      EnglishWordList::from_deflated(deflate_raw(std::string("VLHYPH1\n\x00hy-phen-ation\n\x02"
                                                             "po\n",
                                                             27)));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(word_at(*list, 0), "hyphenation");
  EXPECT_EQ(list->masks[0], (1u << 2) | (1u << 6));
  EXPECT_EQ(word_at(*list, 1), "hypo");
  EXPECT_FALSE(list->contains("Hyphenation"));
  EXPECT_FALSE(list->contains("hyph"));
  EXPECT_TRUE(mask_points(0b110, 1, 1).empty());
  EXPECT_EQ(strip_hyphen_marks(std::string(64, 'a') + "-b").second, 0u);
  EXPECT_GT(english_word_list().size(), 150'000u);
}

TEST(EnglishWordList, FindsEveryWordAndNothingElse) {
  // Enough words that buckets fill and entries move on, some too long to keep beside their
  // entry, and an empty one.
  std::vector<std::string> words{""};
  for (int i = 0; i < 4000; ++i) {
    std::string w = "w" + std::to_string(i);
    if (i % 97 == 0)
      w += std::string(50 + i % 7, 'x');
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  std::string body = "VLHYPH1\n";
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string marked = words[i];
    if (marked.size() > 2 && i % 3 == 0)
      marked.insert(2, "-");
    body += '\0' + marked + '\n';
  }
  auto list = EnglishWordList::from_deflated(deflate_raw(body));
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i]);
    EXPECT_EQ(list->find(words[i]), i);
    EXPECT_EQ(list->mask_of(words[i]), words[i].size() > 2 && i % 3 == 0 ? std::uint64_t{1} << 2 : 0u);
    if (words[i].empty())
      continue;
    EXPECT_FALSE(list->contains(words[i] + "y"));
    EXPECT_FALSE(list->contains(words[i].substr(0, words[i].size() - 1) + "q"));
  }
  const EnglishWordList& built_in = english_word_list();
  for (std::size_t i = 0; i < built_in.size(); ++i) {
    auto found = built_in.find(word_at(built_in, i));
    ASSERT_TRUE(found) << word_at(built_in, i);
    EXPECT_EQ(word_at(built_in, *found), word_at(built_in, i));
  }
}

TEST(RuleHyphenators, SyllableRules) {
  EXPECT_EQ(ru::hyphenate(chars("молоко")), (Positions{2, 4}));
  EXPECT_EQ(ru::hyphenate(chars("сестра")), (Positions{3}));
  EXPECT_EQ(ru::hyphenate(chars("большой")), (Positions{4}));
  EXPECT_EQ(ru::hyphenate(chars("подъезд")), (Positions{4}));
  EXPECT_EQ(ru::hyphenate(chars("война")), (Positions{3}));
  EXPECT_TRUE(ru::hyphenate(chars("дом")).empty());
  EXPECT_TRUE(ru::hyphenate(chars("мoлоко")).empty());  // Latin o
  auto aorta = ru::hyphenate(chars("аорта"));
  EXPECT_EQ(std::count(aorta.begin(), aorta.end(), 1u), 0);
  EXPECT_EQ(tr::hyphenate(chars("kitaplık")), (Positions{2, 5}));
  EXPECT_EQ(tr::hyphenate(chars("saat")), (Positions{2}));
  EXPECT_EQ(tr::hyphenate(chars("elektrik")), (Positions{1, 5}));
  EXPECT_TRUE(tr::hyphenate(chars("kral")).empty());
  EXPECT_TRUE(tr::hyphenate(chars("a1b")).empty());
  EXPECT_EQ(bg::hyphenate(chars("шофьор")), (Positions{2}));
  EXPECT_EQ(en::hyphenate_by_rules(chars("computer")), (Positions{3, 5}));
  EXPECT_EQ(en::hyphenate_by_rules(chars("butter")), (Positions{3}));
  EXPECT_TRUE(en::hyphenate_by_rules(chars("table")).empty());
  EXPECT_TRUE(en::hyphenate_by_rules(chars("cat")).empty());
  auto nie = pl::nucleus_flags(chars("nie"));
  EXPECT_EQ(nie, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(pl::nucleus_flags(chars("pił")), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(is_hyphenation_vowel(U'ą'));
  EXPECT_TRUE(is_hyphenation_vowel(U'Ö'));
  EXPECT_FALSE(is_hyphenation_vowel(U'ł'));
}

TEST(HyphenationPoints, SelectsByTheOptions) {
  HyphenationOptions standard;  // 5, 2, 2, capitalised allowed
  struct Case {
    std::string_view text;
    ProofLanguage language;
    HyphenationOptions options;
    Positions expected;
  };
  HyphenationOptions no_capitals = standard;
  no_capitals.allow_capitalized = false;
  HyphenationOptions loose{0, 0, 0, true};
  const Case cases[] = {
      {"", ProofLanguage::EnglishUs, standard, {}},
      {"a b c", ProofLanguage::EnglishUs, standard, {}},
      {"hyphenation", ProofLanguage::EnglishUs, standard, {2, 6}},
      {"Hyphenation", ProofLanguage::EnglishUs, standard, {2, 6}},
      {"Hyphenation", ProofLanguage::EnglishUs, no_capitals, {}},
      {"HYPHENATION", ProofLanguage::EnglishUs, standard, {}},
      {"\xC3\xA9t\xC3\xA9 hyphenation", ProofLanguage::EnglishUs, standard, {6, 10}},
      {"hyphenations", ProofLanguage::EnglishUs, standard, {2, 6}},
      {"silbentrennung", ProofLanguage::German, standard, {3, 6, 10}},
      {"\xC3\x84rgernisse", ProofLanguage::German, no_capitals, {}},
      {"молоко", ProofLanguage::Russian, standard, {2, 4}},
  };
  Positions reused{1, 2, 3};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hyphenation_points(c.text, c.options, c.language), c.expected);
    hyphenation_points(c.text, c.options, c.language, reused);
    EXPECT_EQ(reused, c.expected);
  }
  for (auto p : hyphenation_points("don't l'amore", loose, ProofLanguage::Italian)) {
    EXPECT_NE(p, 3u);
    EXPECT_NE(p, 4u);
    EXPECT_NE(p, 7u);
    EXPECT_NE(p, 8u);
  }
  for (auto p : hyphenation_points("words", standard, ProofLanguage::EnglishUs))
    ADD_FAILURE() << p;
}

}  // namespace
}  // namespace scrivlane_proof
