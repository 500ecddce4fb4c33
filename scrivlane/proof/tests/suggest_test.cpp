#include <gtest/gtest.h>

#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/suggest/suggest.h"

namespace scrivlane_proof {
namespace {

HunspellDict parsed(std::string_view aff, std::string_view dic) {
  auto dict = HunspellDict::parse(aff, dic);
  EXPECT_TRUE(dict) << dict.error();
  return dict ? std::move(*dict) : HunspellDict{};
}

std::vector<std::tuple<std::string, std::uint32_t, std::uint64_t>> sorted_entries(
    const SuggestionCollector& c) {
  std::vector<std::tuple<std::string, std::uint32_t, std::uint64_t>> out;
  for (const auto& e : c.entries())
    out.emplace_back(e.text, e.cost, e.sequence);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SuggestionCollector, ChecksOnceAndKeepsTheLowestCost) {
  auto dict = parsed("NOSUGGEST !\n", "cat\ndog\nParis\nrude/!\n");
  SuggestionCollector a("cta", dict, true);
  a.try_candidate("", 1);
  a.try_candidate("cta", 1);
  a.try_candidate("cat", 12);
  a.try_candidate("cat", 5);  // looked at once: the cheaper second offer changes nothing
  a.accept("dog", 12);
  a.accept("dog", 10);
  a.accept("dog", 15);
  a.try_candidate("cat paris", 18);
  a.try_candidate("rude", 3);
  EXPECT_EQ(sorted_entries(a), (std::vector<std::tuple<std::string, std::uint32_t, std::uint64_t>>{
                                   {"cat", 12, 1}, {"cat Paris", 19, 5}, {"dog", 10, 3}}));
  SuggestionCollector b("rdue", dict, false);
  b.try_candidate("rude", 3);
  EXPECT_EQ(sorted_entries(b).size(), 1u);
}

TEST(SuggestionEngine, GuardsAndCaseForms) {
  auto dict = parsed("TRY abcdefghijklmnopqrstuvwxyz\n", "cat\ncats\nParis\n");
  EXPECT_TRUE(cs::suggest("cta", dict, 0).empty());
  EXPECT_TRUE(cs::suggest("", dict, 5).empty());
  EXPECT_TRUE(cs::suggest("c t", dict, 5).empty());
  EXPECT_TRUE(cs::suggest(std::string(41, 'a'), dict, 5).empty());
  EXPECT_TRUE(cs::suggest("cta", HunspellDict{}, 5).empty());
  EXPECT_EQ(cs::suggest("  cta  ", dict, 5).front(), "cat");
  EXPECT_EQ(cs::suggest("Cta", dict, 5).front(), "Cat");
  EXPECT_EQ(cs::suggest("CTA", dict, 5).front(), "CAT");
  EXPECT_EQ(cs::suggest("paris", dict, 5).front(), "Paris");
  auto capitals = cs::suggest("PARIS", dict, 5);
  EXPECT_TRUE(std::find(capitals.begin(), capitals.end(), "PARIS") == capitals.end());
}

TEST(SuggestionEngine, CzechKeyboardSplitsAndAlphabet) {
  auto dict = parsed("KEY ab|cd\nTRY zbaB\n", "bc\nad\npro\ntoze\nprot\noze\n");
  auto keys = cs::suggest("ac", dict, 10);
  EXPECT_NE(std::find(keys.begin(), keys.end(), "bc"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "ad"), keys.end());
  auto splits = cs::suggest("protoze", dict, 10);
  ASSERT_GE(splits.size(), 2u);
  EXPECT_EQ(splits[0], "pro toze");
  EXPECT_EQ(splits[1], "prot oze");
}

TEST(SuggestionEngine, PolishFinalConsonantAndSplitWords) {
  auto dict = parsed("TRY aeiou\n", "bog\nbok\nnad\nmorzem\n");
  auto final_g = pl::suggest("bok", parsed("", "bog\n"), 5);
  ASSERT_FALSE(final_g.empty());
  EXPECT_EQ(final_g[0], "bog");
  auto split = pl::suggest("nadmorzem", dict, 5);
  ASSERT_FALSE(split.empty());
  EXPECT_EQ(split[0], "nad morzem");
}

TEST(SuggestionEngine, CroatianFallbackGroups) {
  auto dict = parsed("", "čaša\n");
  auto out = hr::suggest("casa", dict, 5);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "čaša");
}

TEST(SuggestionEngine, SimilarWordsFromTheDictionary) {
  auto dict = parsed("MAP 1\nMAP aá\nSFX S Y 1\nSFX S 0 s .\n", "Málaga\nbanana/S\n");
  auto proper = cs::suggest("malagx", dict, 5);
  ASSERT_FALSE(proper.empty());
  EXPECT_EQ(proper[0], "Málaga");
  EXPECT_EQ(fold_letter(U'Á', dict.map_groups), U'a');
}

TEST(SuggestionEntry, RealDictionariesAndEnglish) {
  auto czech = suggest("protoze", 5, ProofLanguage::Czech);
  if (cs::dictionary()->word_count() > 0) {
    ASSERT_FALSE(czech.empty());
    EXPECT_EQ(czech[0], "protože");
  }
  EXPECT_TRUE(suggest("anything", 5, ProofLanguage::German).empty());
  EXPECT_TRUE(suggest("anything", 5, ProofLanguage::Bulgarian).empty());
  EXPECT_TRUE(suggest("anything", 5, ProofLanguage::Other).empty());
  EXPECT_TRUE(suggest("helo", 0, ProofLanguage::EnglishUs).empty());
  auto upper = suggest("HELO", 3, ProofLanguage::EnglishUs);
  ASSERT_EQ(upper.size(), 3u);
  for (const auto& s : upper)
    EXPECT_EQ(s, [&] {
      std::string u = s;
      for (char& c : u)
        c = static_cast<char>(std::toupper(c));
      return u;
    }());
  auto title = suggest("Speling", 3, ProofLanguage::EnglishUs);
  EXPECT_NE(std::find(title.begin(), title.end(), "Spelling"), title.end());
  for (const auto& s : title)
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(s[0]))) << s;
  EXPECT_EQ(suggest("colour", 3, ProofLanguage::EnglishUs)[0], "color");
  EXPECT_EQ(suggest("colour\xE2\x80\x99s", 3, ProofLanguage::EnglishUs)[0], "color's");
  EXPECT_EQ(suggest("well-colored", 3, ProofLanguage::EnglishGb)[0], "well-coloured");
  auto once = suggest("color", 10, ProofLanguage::EnglishGb);
  EXPECT_EQ(std::count(once.begin(), once.end(), "colour"), 1);
}

}  // namespace
}  // namespace scrivlane_proof
