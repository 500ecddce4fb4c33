#include <gtest/gtest.h>

#include "scrivlane/proof/tr.h"

namespace scrivlane_proof {
namespace {

TEST(TurkishDictionary, ReadsNumericFlagsAndOneSuffix) {
  auto d = TurkishDict::parse("SFX 5 Y 1\nSFX 5 0 lar .\nSFX 7 p bı .\nSFX 9 0 lar/12 .\nPFX 3 0 ön .\n",
                              "12345\nkitap/5,7\nAnkara\nev/9\nsöz/1,x,2\n");
  EXPECT_EQ(d.word_count(), 4u);
  EXPECT_TRUE(d.contains("kitaplar"));
  EXPECT_FALSE(d.contains("Kitaplar"));
  EXPECT_TRUE(d.contains("kitabı"));
  EXPECT_FALSE(d.contains("evler"));
  EXPECT_FALSE(d.contains("önkitap"));
  EXPECT_FALSE(d.contains(""));
  EXPECT_FALSE(TurkishDict::empty().contains("kitap"));
  auto later = TurkishDict::parse("SFX 1 0 ler .\n", "ev/2\nev/1\n");
  EXPECT_TRUE(later.contains("evler"));
}

TEST(TurkishWordCheck, CasingNamesAndHyphens) {
  auto d = TurkishDict::parse("SFX 5 0 lar .\n", "kitap/5\nAnkara\nİstanbul\ndefter\n");
  const std::pair<std::string_view, bool> cases[] = {
      {"kitaplar", true},      {"Kitaplar", true},
      {"KİTAPLAR", true},      {"KITAPLAR", false},
      {"Ankara'da", true},     {"Ankara’nın", true},
      {"'kitap'", true},       {"Ankara-İstanbul", true},
      {"kitap--defter", true}, {"a", true},
      {"5'te", true},          {"3G", true},
      {"kitapx", false},       {"kitap-defterx", false},
  };
  for (const auto& [word, accepted] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(tr::check_word(d, word), accepted);
  }
  EXPECT_TRUE(tr::check_word(TurkishDict::empty(), "qwrtzp"));
}

TEST(TurkishSuggestions, StagesInOrder) {
  EXPECT_EQ(tr::suggest(TurkishDict::empty(), "yalnış", 5).front(), "yanlış");
  EXPECT_EQ(tr::suggest(TurkishDict::empty(), "YALNIŞ", 5).front(), "yanlış");
  EXPECT_EQ(tr::suggest(TurkishDict::empty(), "herşey", 5).front(), "her şey");
  EXPECT_EQ(tr::suggest(TurkishDict::empty(), "evde", 5), (std::vector<std::string>{"ev de", "Evde"}));
  EXPECT_TRUE(tr::suggest(TurkishDict::empty(), "", 5).empty());
  EXPECT_TRUE(tr::suggest(TurkishDict::empty(), "evde", 0).empty());
  auto d = TurkishDict::parse("", "İstanbul\nışık\nkitap\n");
  EXPECT_EQ(tr::suggest(d, "istanbul", 5).front(), "İstanbul");
  EXPECT_EQ(tr::suggest(d, "isik", 5).front(), "ışık");
  EXPECT_EQ(tr::suggest(d, "Isik", 5).front(), "Işık");
  EXPECT_EQ(tr::suggest(d, "kitpa", 5).front(), "kitap");
  EXPECT_EQ(tr::suggest(d, "kitpa", 1).size(), 1u);
}

TEST(TurkishWordCheck, DebianDictionary) {
  auto d = tr::dictionary();
  if (d->word_count() == 0)
    GTEST_SKIP() << "no Turkish dictionary";
  for (auto w : {"kitaplar", "Ankara'da", "gözlük", "evler"})
    EXPECT_TRUE(tr::check_word(*d, w)) << w;
  EXPECT_FALSE(tr::check_word(*d, "kitapx"));
}

}  // namespace
}  // namespace scrivlane_proof
