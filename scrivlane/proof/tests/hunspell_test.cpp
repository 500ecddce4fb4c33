#include <gtest/gtest.h>

#include <fstream>

#include "scrivlane/proof/hunspell/dict.h"

namespace scrivlane_proof {
namespace {

HunspellDict parsed(std::string_view aff, std::string_view dic) {
  auto dict = HunspellDict::parse(aff, dic);
  EXPECT_TRUE(dict) << dict.error();
  return dict ? std::move(*dict) : HunspellDict{};
}

std::vector<std::string> stems(const HunspellDict& dict) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < dict.word_count(); ++i)
    out.emplace_back(dict.stem(i));
  return out;
}

TEST(WordStore, ReadsEntriesAsTheWordFileWritesThem) {
  struct Case {
    std::string_view dic;
    std::vector<std::string> stems;
  };
  const Case cases[] = {
      {"3\nab\ncd\nef\n", {"ab", "cd", "ef"}},
      {"+12\nab\n", {"ab"}},
      {"-12\n12a\n", {"-12", "12a"}},
      {"2\nab\n42\n", {"42", "ab"}},
      {"\n7\nab\n", {"7", "ab"}},
      {"km\\/h/X\nok\n", {"ok"}},
      {"a\\b/X\nc\\\n", {"a\\b", "c\\"}},
      {"colour/S po:noun\ngrey\tpo:adj\n", {"colour", "grey"}},
      {"# comment\n", {"#"}},
      {std::string_view("\xEF\xBB\xBF"
                        "2\nab\n"),
       {"ab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dic);
    EXPECT_EQ(stems(parsed("SFX S Y 1\nSFX S 0 s .\n", c.dic)), c.stems);
  }
}

TEST(WordStore, MergesHomonymsAndSharesFlagSets) {
  auto dict = parsed("",
                     "work/AB\nwork/C\nplay/CBA\nrun\nword/A\xEF\xB8\x8F"
                     "B\n");
  ASSERT_EQ(stems(dict), (std::vector<std::string>{"play", "run", "word", "work"}));
  EXPECT_EQ(dict.stem_flags(0), dict.stem_flags(3));  // play and work: A, B, C
  EXPECT_TRUE(dict.stem_flags(1).empty());
  EXPECT_EQ(dict.flag_table, (std::vector<char32_t>{U'A', U'B', U'C'}));
  EXPECT_EQ(dict.stem_flags(2), FlagSet::bit(0) | FlagSet::bit(1));
  EXPECT_EQ(dict.flag_sets.size(), 3u);
}

TEST(WordStore, KeepsWordsUpTo120Bytes) {
  std::string ok(120, 'a'), too_long(121, 'b');
  auto dict = parsed("", ok + "\n" + too_long + "\n");
  EXPECT_EQ(dict.word_count(), 1u);
  EXPECT_TRUE(dict.check(ok, {}));
  EXPECT_FALSE(dict.check(too_long, {}));
}

TEST(WordStore, SizesTheHashTableToAtLeastTwiceTheStems) {
  EXPECT_EQ(parsed("", "").stem_table.size(), 2u);
  EXPECT_EQ(parsed("", "a\nb\nc\n").stem_table.size(), 8u);
  EXPECT_EQ(parsed("", "a\nb\nc\nd\n").stem_table.size(), 8u);
}

TEST(AffixReader, RejectsWhatTheEngineDoesNotRead) {
  struct Case {
    std::string_view aff;
    std::string_view error;
  };
  const Case cases[] = {
      {"SET UTF-8\nKEEPCASE\n", "line 2: KEEPCASE is not supported"},
      {"KEEPCASE X\n", "line 1: KEEPCASE is not supported"},
      {"COMPOUNDRULE 1\n", "line 1: COMPOUNDRULE is not supported"},
      {"FLAG long\n", "line 1: FLAG long is not supported (one-character flags only)"},
      {"NOSUGGEST\n", "line 1: NOSUGGEST needs one flag character"},
      {"FORBIDDENWORD AB\n", "line 1: FORBIDDENWORD needs one flag character"},
      {"SFX DE 0 s .\n", "line 1: flag `DE` is not one character"},
      {"SFX D\n", "line 1: short affix rule"},
      {"SFX A Y 1\nSFX A 0 s [abc\n", "line 2: unclosed `[` in condition `[abc`"},
      {"SFX A Y 1\nSFX A 0 s a]\n", "line 2: stray `]` in condition `a]`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aff);
    auto dict = HunspellDict::parse(c.aff, "");
    ASSERT_FALSE(dict);
    EXPECT_EQ(dict.error(), c.error);
  }
}

TEST(AffixReader, SkipsCommentsUnknownAndLowerCaseDirectives) {
  auto dict = HunspellDict::parse(
      "  # KEEPCASE\nSET UTF-8\nWORDCHARS 0123\nkeepcase\nFOO bar\nFLAG UTF-8\nFLAG\n", "a\n");
  ASSERT_TRUE(dict) << dict.error();
  EXPECT_EQ(dict->word_count(), 1u);
}

TEST(AffixReader, LimitsFlagsTo128) {
  std::string aff, dic;
  for (int i = 0; i < 129; ++i)
    dic += "w" + std::to_string(i) + "/" + std::string(1, static_cast<char>(0)) + "\n";
  // 129 distinct flags: code points U+0100 up, written as words' flags.
  dic.clear();
  std::string flags128, flags129;
  for (char32_t c = 0x100; c < 0x100 + 129; ++c) {
    std::string f;
    f.push_back(static_cast<char>(0xC0 | (c >> 6)));
    f.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    if (c < 0x100 + 128)
      flags128 += f;
    flags129 += f;
  }
  EXPECT_TRUE(HunspellDict::parse("", "w/" + flags128 + "\n"));
  auto too_many = HunspellDict::parse("", "w/" + flags129 + "\n");
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error(), "129 distinct flags; at most 128 are supported");
}

TEST(AffixReader, ReadsClassHeadersAndEntries) {
  auto dict = parsed(
      "SFX A Y 2\nSFX A 0 s .\nSFX A y ies [^aeiou]y\nSFX A N 3\nSFX C 0 s/DE .\nSFX C 0 0/D .\n"
      "PFX B Y x\nPFX B Y +2\nSFX B y ies .\n",
      "w/ABCDE\n");
  ASSERT_EQ(dict.suffixes.size(), 6u);
  EXPECT_TRUE(dict.suffixes[0].cross_product);
  EXPECT_TRUE(dict.suffixes[1].cross_product);
  EXPECT_EQ(dict.suffixes[2].strip, "N");
  EXPECT_EQ(dict.suffixes[2].append, "3");
  EXPECT_EQ(dict.suffixes[3].append, "s");
  EXPECT_EQ(dict.suffixes[3].continuation, FlagSet::bit(3) | FlagSet::bit(4));
  EXPECT_EQ(dict.suffixes[4].append, "");
  EXPECT_FALSE(dict.suffixes[3].cross_product);  // class C has no header
  ASSERT_EQ(dict.prefixes.size(), 1u);
  EXPECT_EQ(dict.prefixes[0].strip, "Y");
  EXPECT_EQ(dict.prefixes[0].append, "x");
  // "ies" with strip "y": classes A and B share one group.
  ASSERT_EQ(dict.suffix_index.at("ies").size(), 1u);
  EXPECT_EQ(dict.suffix_index.at("ies")[0].rules, (std::vector<std::uint32_t>{1, 5}));
  EXPECT_EQ(dict.max_suffix_chars, 3u);
  EXPECT_EQ(dict.suffix_index.count(""), 1u);
}

TEST(Conditions, ParseAndMatch) {
  auto any = parse_condition(".");
  ASSERT_TRUE(any);
  EXPECT_TRUE(any->empty());
  auto two = parse_condition("..");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->size(), 2u);
  auto negated_empty = parse_condition("[^]");
  ASSERT_TRUE(negated_empty);
  EXPECT_TRUE((*negated_empty)[0].matches(U'x'));
  auto empty = parse_condition("[]");
  ASSERT_TRUE(empty);
  EXPECT_FALSE((*empty)[0].matches(U'x'));
  auto set = parse_condition("[^aeiou]y");
  ASSERT_TRUE(set);
  EXPECT_TRUE((*set)[0].matches(U'k'));
  EXPECT_FALSE((*set)[0].matches(U'a'));
  EXPECT_TRUE((*set)[1].matches(U'y'));
}

TEST(SuggestionTables, ReadTryKeyMapAndRep) {
  auto dict = parsed(
      "TRY aabc\nKEY qwe|asd\nMAP 3\nMAP a\xC3\xA1\xC3\xA2\nMAP 5\nMAP \xC3\x9F(ss)\nREP 2\nREP a_b c\nREP "
      "x\n",
      "a\n");
  EXPECT_EQ(dict.try_chars, "abc");
  EXPECT_EQ(dict.key_text, "qwe|asd");
  ASSERT_EQ(dict.map_groups.size(), 2u);
  EXPECT_EQ(dict.map_groups[0], (std::vector<char32_t>{U'a', U'á', U'â'}));
  EXPECT_EQ(dict.map_groups[1], (std::vector<char32_t>{U'5'}));
  ASSERT_EQ(dict.replacements.size(), 1u);
  EXPECT_EQ(dict.replacements[0], (std::pair<std::string, std::string>{"a b", "c"}));
  auto uncounted = parsed("REP x\nREP 4\nREP \xC3\xA4 ae\n", "a\n");
  ASSERT_EQ(uncounted.replacements.size(), 1u);
  EXPECT_EQ(uncounted.replacements[0].second, "ae");
}

TEST(WordLookup, StemsSuffixesPrefixesAndCrossProducts) {
  auto dict = parsed(
      "FORBIDDENWORD !\nSFX S Y 1\nSFX S 0 s .\nPFX U Y 1\nPFX U 0 un .\nSFX R Y 1\nSFX R 0 ing .\n"
      "SFX A Y 1\nSFX A 0 a/B .\nSFX B Y 1\nSFX B 0 b .\nSFX C Y 1\nSFX C 0 c .\n",
      "walk/S\ndo/UR\nx/A\nbad/S!\n");
  struct Case {
    std::string_view word;
    bool correct;
  };
  const Case cases[] = {
      {"walk", true},  {"walks", true},   {"walkss", false}, {"s", false},  {"undo", true},
      {"doing", true}, {"undoing", true}, {"xa", true},      {"xab", true}, {"xabc", false},
      {"bad", false},  {"bads", false},   {"un", false},     {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(dict.check(c.word, dict.forbidden_mask), c.correct);
  }
  EXPECT_TRUE(dict.check("bad", {}));
  auto no_cross = parsed("PFX U N 1\nPFX U 0 un .\nSFX R Y 1\nSFX R 0 ing .\n", "do/UR\n");
  EXPECT_TRUE(no_cross.check("undo", {}));
  EXPECT_FALSE(no_cross.check("undoing", {}));
}

TEST(WordLookup, CaseFormsOfTheWord) {
  auto dict = parsed("", "walk\nParis\n");
  struct Case {
    std::string_view word;
    bool correct;
  };
  const Case cases[] = {{"Walk", true},  {"WALK", true},  {"wALK", false},
                        {"Paris", true}, {"PARIS", true}, {"paris", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(dict.check_word_forms(c.word, {}), c.correct);
  }
  EXPECT_EQ(word_case("iPhone"), WordCase::Mixed);
  EXPECT_EQ(word_case("A"), WordCase::Title);
  EXPECT_EQ(word_case("AB1"), WordCase::Upper);
  EXPECT_EQ(word_case("123"), WordCase::Lower);
}

TEST(WordLookup, ListsStemsByPrefixAndFormsOfAStem) {
  auto dict = parsed("SFX S Y 1\nSFX S 0 s .\nPFX U Y 1\nPFX U 0 un .\n", "ab\nabc\nabd\nb\ndo/SU\n");
  auto collect = [&](std::string_view prefix) {
    std::vector<std::string> out;
    WordCursor cursor = dict.words_with_prefix(prefix);
    std::string_view stem;
    while (cursor.next(stem))
      out.emplace_back(stem);
    return out;
  };
  EXPECT_EQ(collect("ab"), (std::vector<std::string>{"ab", "abc", "abd"}));
  EXPECT_TRUE(collect("abz").empty());
  EXPECT_EQ(collect("").size(), 5u);
  EXPECT_EQ(dict.word_forms("do"), (std::vector<std::string>{"do", "dos", "undo", "undos"}));
  EXPECT_TRUE(dict.word_forms("missing").empty());
}

TEST(DictionaryTexts, ChoosesTheEncodingFromSet) {
  struct Case {
    std::string aff;
    std::string dic;
    std::string expected_dic;  // decoded word text, or the error
    bool ok;
  };
  const Case cases[] = {
      {"SET utf-8\n", "\xC3\xA9\n", "\xC3\xA9\n", true},
      {"SET Utf8\n", "a\n", "a\n", true},
      {"TRY a\n", "a\n", "a\n", true},
      {"SET  ISO8859-2 \n", "\xB1\x85", "\xC4\x85\xC2\x85", true},
      {"SET\tISO8859-2\n", "\xB1", ".dic: not UTF-8: invalid utf-8 sequence of 1 bytes from index 0", false},
      {"SET ISO8859-15\n", "", "unsupported encoding ISO8859-15", false},
      {"SET koi8-u\n", "", "unsupported encoding KOI8-U", false},
      {"SET   \n", "", "unsupported encoding ", false},
      {"\xEF\xBB\xBFSET KOI8-R\n", "\xE1", "\xD0\x90", true},
      {"SET CP1251\n", "\x98\xA8", "\xEF\xBF\xBD\xD0\x81", true},
      {"SET UTF-8\n", "abcdefghij\xFF", ".dic: not UTF-8: invalid utf-8 sequence of 1 bytes from index 10",
       false},
      {"SET UTF-8\n", "ab\xC3", ".dic: not UTF-8: incomplete utf-8 byte sequence from index 2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aff);
    auto texts = decode_dictionary_texts(c.aff, c.dic);
    ASSERT_EQ(bool(texts), c.ok) << (texts ? texts->second : texts.error());
    EXPECT_EQ(texts ? texts->second : texts.error(), c.expected_dic);
  }
  std::string late(8200, '#');
  late += "\nSET ISO8859-2\n";
  auto utf8 = decode_dictionary_texts(late, "\xC3\xA9");
  ASSERT_TRUE(utf8);
  EXPECT_EQ(utf8->second, "\xC3\xA9");
}

TEST(DictionaryFiles, RefusesFilesOver64MiB) {
  auto dir = std::filesystem::temp_directory_path() / ("proof_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto exact = dir / "exact.dic", over = dir / "over.dic";
  std::filesystem::resize_file((std::ofstream(exact), exact), 67'108'864);
  std::filesystem::resize_file((std::ofstream(over), over), 67'108'865);
  EXPECT_TRUE(read_dictionary_file(exact));
  auto refused = read_dictionary_file(over);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), over.string() + ": too large (67108865 bytes)");
  auto missing = read_dictionary_file(dir / "missing.dic");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().starts_with((dir / "missing.dic").string() + ": "));
  std::filesystem::remove_all(dir);
}

TEST(DebianDictionaries, LoadOrRefuseAsTheReaderAllows) {
  struct Case {
    std::string_view name;
    std::string_view error;  // empty: loads
    std::vector<std::string_view> correct;
    std::vector<std::string_view> wrong;
  };
  const Case cases[] = {
      {"cs_CZ", "", {"pravopisná", "kočky", "nejkrásnější", "Praha", "PRAHA"}, {"protoze", "xyzzy"}},
      {"pl_PL", "", {"zażółcić", "gęślą", "jaźń", "Kraków"}, {"zazolcic", "krakuw"}},
      {"ru_RU", "", {"молоко", "книгами", "Москва"}, {"малако", "кнiга"}},
      {"it_IT", "", {"ragazzo", "ragazzi", "bellissima"}, {"ragazo", "bellisima"}},
      {"es_ES", "", {"niño", "canciones", "rápidamente"}, {"ninyo", "cancions"}},
      {"pt_BR", "", {"coração", "computadores", "informação"}, {"coracao", "informaçao"}},
      {"hr_HR", "line 7: FLAG long is not supported (one-character flags only)", {}, {}},
      {"tr_TR", "line 4: FLAG num is not supported (one-character flags only)", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string base = "/usr/share/hunspell/" + std::string(c.name);
    if (!std::filesystem::exists(base + ".aff"))
      GTEST_SKIP() << "dictionary not installed";
    auto dict = HunspellDict::from_files(base + ".aff", base + ".dic");
    if (!c.error.empty()) {
      ASSERT_FALSE(dict);
      EXPECT_EQ(dict.error(), c.error);
      continue;
    }
    ASSERT_TRUE(dict) << dict.error();
    for (auto w : c.correct)
      EXPECT_TRUE(dict->check_word_forms(w, dict->forbidden_mask)) << w;
    for (auto w : c.wrong)
      EXPECT_FALSE(dict->check_word_forms(w, dict->forbidden_mask)) << w;
  }
}

}  // namespace
}  // namespace scrivlane_proof
