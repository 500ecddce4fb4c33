#include <gtest/gtest.h>

#include "scrivlane/proof/check.h"
#include "scrivlane/proof/en/variants.h"
#include "scrivlane/proof/en/word_list.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  for (auto r : split_words(text))
    out.emplace_back(text.substr(r.start, r.end - r.start));
  return out;
}

TEST(SplitWords, CutsWordsAsProofingSeesThem) {
  struct Case {
    std::string_view text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"'quoted'", {"quoted"}},
      {"a - b -- ' c", {"a", "b", "c"}},
      {"e-mail rock'n'roll", {"e-mail", "rock'n'roll"}},
      {"in 2024.", {"in", "2024"}},
      {"cafe\xCC\x81 ok", {"cafe\xCC\x81", "ok"}},
      {"one,two!three\xE2\x80\x98"
       "four",
       {"one", "two", "three", "four"}},
      {"don\xE2\x80\x99t", {"don\xE2\x80\x99t"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(words_of(c.text), c.words);
  }
  auto ranges = split_words("\xC3\xA9t\xC3\xA9 ok");
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[1].start, 6u);
}

// The spelling findings of a paragraph as (start, end, language), in order.
struct Finding {
  std::size_t start;
  std::size_t end;
  ProofLanguage language;
  bool operator==(const Finding&) const = default;
};
std::vector<Finding> spelling_findings(std::string_view text,
                                       const std::vector<LanguageSpan>& spans,
                                       const ProofOptions& options) {
  std::vector<Finding> out;
  for (const auto& issue : check_paragraph(text, spans, options, {.grammar = false})) {
    EXPECT_EQ(issue.kind, IssueKind::Spelling);
    out.push_back(
        {static_cast<std::size_t>(issue.start), static_cast<std::size_t>(issue.end), issue.language});
  }
  return out;
}

TEST(ParagraphSpelling, LeavesAddressesAloneWhenAsked) {
  // A word is in an address when the stretch between white space around it is a web or mail address,
  // wherever in that stretch the word stands.
  constexpr auto us = ProofLanguage::EnglishUs;
  struct Case {
    std::string_view text;
    std::vector<Finding> flagged;           // without the internet exemption
    std::vector<Finding> flagged_ignoring;  // with it
  };
  const Case cases[] = {
      {"see www.exmple.com now", {{8, 14, us}}, {}},
      {"mail jan@exmple.cz", {{9, 15, us}}, {}},
      {"go https://exmple.org", {{11, 17, us}}, {}},
      {"write to qqzx.zzqx@exmple.cz today", {{9, 13, us}, {14, 18, us}, {19, 25, us}}, {}},
      {"ab cd-ef@gh", {{3, 8, us}, {9, 11, us}}, {}},
      {"see thewww.exmple", {{4, 10, us}, {11, 17, us}}, {{4, 10, us}, {11, 17, us}}},
      // The words after an address are checked again.
      {"see https://zzqx.example/qqzx and zzqx", {{12, 16, us}, {25, 29, us}, {34, 38, us}}, {{34, 38, us}}},
      {"", {}, {}},
  };
  const ProofOptions ignore_internet{false, false, true};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(spelling_findings(c.text, {}, {}), c.flagged);
    EXPECT_EQ(spelling_findings(c.text, {}, ignore_internet), c.flagged_ignoring);
  }
}

TEST(ParagraphSpelling, LeavesVietnameseAlone) {
  constexpr auto us = ProofLanguage::EnglishUs;
  struct Case {
    std::string_view text;
    std::vector<Finding> flagged;
  };
  const Case cases[] = {
      // A Vietnamese-looking word in English text is not checked; another accented word is.
      {"the word Vi\xE1\xBB\x87t zzqx", {{16, 20, us}}},
      {"the word zzcaf\xC3\xA9", {{9, 16, us}}},
      // Text that looks Vietnamese as a whole is not checked as English at all...
      {"xin ch\xC3\xA0o Vi\xE1\xBB\x87t", {}},
      // ...unless too few of its words look so.
      {"xin ch\xC3\xA0o Vi\xE1\xBB\x87t zzqx", {{0, 3, us}, {4, 9, us}, {17, 21, us}}},
      {"one two three four five six seven eight nine Vi\xE1\xBB\x87t zzqx", {{52, 56, us}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(spelling_findings(c.text, {}, {}), c.flagged);
  }
}

TEST(ParagraphSpelling, FindingNamesTheWordAndTheLanguage) {
  auto issues = check_paragraph("zzqx", {}, {}, {.grammar = false});
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].kind, IssueKind::Spelling);
  EXPECT_EQ(issues[0].message, "Possible spelling mistake");
  EXPECT_TRUE(issues[0].suggestions.empty());
  EXPECT_EQ(issues[0].start, 0u);
  EXPECT_EQ(issues[0].end, 4u);
  EXPECT_EQ(issues[0].language, ProofLanguage::EnglishUs);

  auto polish = check_paragraph("zzqx", {{0, 4, ProofLanguage::Polish, false}}, {}, {.grammar = false});
  ASSERT_EQ(polish.size(), 1u);
  EXPECT_EQ(polish[0].message,
            "Mo\xC5\xBCliwy b\xC5\x82\xC4\x85"
            "d pisowni");
  EXPECT_EQ(polish[0].language, ProofLanguage::Polish);
}

TEST(ParagraphSpelling, EachWordIsCheckedInTheLanguageWhereItStarts) {
  constexpr auto us = ProofLanguage::EnglishUs;
  constexpr auto pl = ProofLanguage::Polish;
  constexpr auto cs = ProofLanguage::Czech;
  const std::string_view five = "zzqx zzqx zzqx zzqx zzqx";  // words at 0, 5, 10, 15 and 20
  struct Case {
    std::string_view name;
    std::string_view text;
    std::vector<LanguageSpan> spans;
    std::vector<Finding> flagged;
  };
  const Case cases[] = {
      // An empty span counts for nothing; past the last span the paragraph is American English.
      {"touching spans",
       five,
       {{0, 10, pl, false}, {10, 20, cs, false}, {5, 5, ProofLanguage::Italian, false}},
       {{0, 4, pl}, {5, 9, pl}, {10, 14, cs}, {15, 19, cs}, {20, 24, us}}},
      // Spans in any order; a gap between them is American English too.
      {"a gap",
       five,
       {{15, 20, cs, false}, {0, 10, pl, false}},
       {{0, 4, pl}, {5, 9, pl}, {10, 14, us}, {15, 19, cs}, {20, 24, us}}},
      {"an empty span first", "ok zzqx", {{3, 3, cs, false}, {0, 2, pl, false}}, {{3, 7, us}}},
      // A span ending inside a character still gives the word starting there its language.
      {"a span inside a character", "\xC3\xA9t\xC3\xA9 zzqx", {{0, 1, cs, false}}, {{0, 5, cs}, {6, 10, us}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(spelling_findings(c.text, c.spans, {}), c.flagged);
  }
}

TEST(ParagraphGrammar, KeepsEachLanguagesFindingsInItsOwnStretches) {
  // Two touching spans of one language are one stretch: its grammar sees the whole repeated word.
  auto czech = check_paragraph(
      "zzqx zzqx", {{0, 5, ProofLanguage::Czech, false}, {5, 9, ProofLanguage::Czech, false}}, {});
  std::vector<IssueKind> kinds;
  for (const auto& issue : czech)
    kinds.push_back(issue.kind);
  EXPECT_EQ(kinds, (std::vector<IssueKind>{IssueKind::Spelling, IssueKind::Grammar, IssueKind::Spelling}));
  EXPECT_EQ(czech[1].start, 0u);
  EXPECT_EQ(czech[1].end, 9u);
  EXPECT_EQ(czech[1].language, ProofLanguage::Czech);

  // The English rule's finding inside the Polish stretch is dropped; the one after it is kept.
  auto mixed = check_paragraph("a apple and a apple", {{0, 8, ProofLanguage::Polish, false}}, {},
                               {.first_word_exempt = true});
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].kind, IssueKind::Grammar);
  EXPECT_EQ(mixed[0].start, 12u);
  EXPECT_EQ(mixed[0].language, ProofLanguage::EnglishUs);

  // The English module's findings take the variant of their stretch.
  auto canadian =
      check_paragraph("a apple", {{0, 7, ProofLanguage::EnglishCa, false}}, {}, {.first_word_exempt = true});
  ASSERT_EQ(canadian.size(), 1u);
  EXPECT_EQ(canadian[0].language, ProofLanguage::EnglishCa);
}

TEST(EnglishWordCheck, AcceptsAndFlags) {
  UserDictionary::clear();
  struct Case {
    std::string_view word;
    ProofLanguage language;
    ProofOptions options;
    bool accepted;
  };
  const ProofOptions none{};
  const Case cases[] = {
      {"x", ProofLanguage::EnglishUs, none, true},
      {"2024", ProofLanguage::EnglishUs, none, true},
      {"--", ProofLanguage::EnglishUs, none, true},
      {"zq3x", ProofLanguage::EnglishUs, none, false},
      {"zq3x", ProofLanguage::EnglishUs, {false, true, false}, true},
      {"ZQXW", ProofLanguage::EnglishUs, {true, false, false}, true},
      {"ZQXw", ProofLanguage::EnglishUs, {true, false, false}, false},
      {"color", ProofLanguage::EnglishUs, none, true},
      {"colour", ProofLanguage::EnglishUs, none, false},
      {"colour", ProofLanguage::EnglishGb, none, true},
      {"color", ProofLanguage::EnglishGb, none, false},
      {"colour's", ProofLanguage::EnglishUs, none, false},
      {"colours", ProofLanguage::EnglishCa, none, true},
      {"well-known", ProofLanguage::EnglishUs, none, true},
      {"well-knwon", ProofLanguage::EnglishUs, none, false},
      {"\xD0\xBC\xD0\xB8\xD1\x80", ProofLanguage::EnglishUs, none, true},
      {"don\xE2\x80\x99t", ProofLanguage::EnglishUs, none, true},
      {"dogs", ProofLanguage::EnglishUs, none, true},
      {"qwrtzp", ProofLanguage::German, none, true},
      {"qwrtzp", ProofLanguage::Bulgarian, none, true},
      {"qwrtzp", ProofLanguage::Other, none, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + std::to_string(int(c.language)));
    EXPECT_EQ(check_word(c.word, c.language, c.options), c.accepted);
  }
  UserDictionary::add("qwrtzp");
  EXPECT_TRUE(check_word("Qwrtzp", ProofLanguage::EnglishUs, none));
  EXPECT_TRUE(check_word("QWRTZP", ProofLanguage::Czech, none));
  UserDictionary::clear();
}

TEST(EnglishWordCheck, RecognisesInflectionsAndPrefixes) {
  const std::pair<std::string_view, bool> cases[] = {
      {"the", true},    {"vs", true},      {"yeah", true},    {"dogs", true},      {"dog's", true},
      {"cities", true}, {"carried", true}, {"happily", true}, {"basically", true}, {"humbly", true},
      {"making", true}, {"stopped", true}, {"running", true}, {"bigger", true},    {"biggest", true},
      {"added", true},  {"unhappy", true}, {"misread", true}, {"blogs", true},     {"emojis", true},
      {"Dog", false},   {"", false},       {"qz", false},
  };
  for (const auto& [word, known] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(en::recognizes_word(word), known);
  }
  EXPECT_TRUE(en::is_known_word("honour"));
  EXPECT_TRUE(en::is_known_word("aaron's"));
  EXPECT_FALSE(en::is_known_word("Dog"));
}

TEST(EnglishVariants, FlagAndAcceptByColumn) {
  EXPECT_EQ(en::inflect("carry", "ed"), "carried");
  EXPECT_EQ(en::inflect("play", "ed"), "played");
  EXPECT_EQ(en::inflect("carry", "ing"), "carrying");
  EXPECT_EQ(en::inflect("make", "ing"), "making");
  EXPECT_EQ(en::inflect("box", "s"), "boxes");
  EXPECT_EQ(en::inflect("church", "s"), "churches");
  EXPECT_EQ(en::inflect("city", "s"), "cities");
  EXPECT_EQ(en::inflect("day", "s"), "days");
  EXPECT_EQ(en::inflect("happy", "ness"), "happiness");

  std::vector<en::VariantEntry> entries = {
      *en::parse_variant_line("ubb color colour"),      *en::parse_variant_line("ubb center centre"),
      *en::parse_variant_line("uu* organize organise"), *en::parse_variant_line("u*b analyze analyse"),
      *en::parse_variant_line("uuu cozy cosy"),         *en::parse_variant_line("*bb traveled travelled")};
  auto us = en::build_variant_tables(0, entries);
  for (auto form : {"colour", "colours", "coloured", "colouring", "colourful", "colourless", "centres",
                    "centred", "cosier", "cosily", "cosiness", "cosies", "analysed"})
    EXPECT_TRUE(us.flagged.contains(form)) << form;
  EXPECT_EQ(us.flagged.at("colourful"), "colorful");
  EXPECT_FALSE(us.flagged.contains("analyses"));
  EXPECT_FALSE(us.flagged.contains("travelled"));
  EXPECT_TRUE(us.accepted.contains("travelled"));
  auto gb = en::build_variant_tables(2, entries);
  EXPECT_TRUE(gb.flagged.contains("color"));
  EXPECT_TRUE(gb.accepted.contains("organization"));
  EXPECT_TRUE(gb.accepted.contains("organisational"));

  for (auto bad : {"ub color colour", "ubbb color colour", "uxb color colour", "ubb Color colour",
                   "ubb co-lor colour", "ubb color color", "ubb color", "ubb a b c"})
    EXPECT_FALSE(en::parse_variant_line(bad)) << bad;
  EXPECT_TRUE(en::parse_variant_line("  ubb color colour  "));
  EXPECT_EQ(en::variant_spelling("colour's", ProofLanguage::EnglishUs), "color's");
  EXPECT_EQ(en::variant_spelling("color", ProofLanguage::EnglishGb), "colour");
  EXPECT_FALSE(en::variant_spelling("colour", ProofLanguage::EnglishCa));
  EXPECT_FALSE(en::variant_spelling("colour", ProofLanguage::Polish));
  EXPECT_FALSE(is_ascii_lowercase_word("na\xC3\xAFve"));
}

TEST(DictionaryWordCheck, ScreensThenLooksUp) {
  SharedDict cs = cs::dictionary();
  if (cs->word_count() == 0)
    GTEST_SKIP() << "no Czech dictionary";
  struct Case {
    std::string_view word;
    bool ignore_upper;
    bool accepted;
  };
  const Case cases[] = {
      {"kočka", false, true},
      {"kocka", false, false},
      {"NATO", true, true},
      {"\xC4\x8CSSD", true, true},
      {"NEZNÁMÉXY", true, false},
      {"NATOx", true, false},
      {"---", false, true},
      {"123", false, true},
      {"e-mail", false, true},
      {"a-b", false, true},
      {"Rakousko-Uhersko", false, true},
      {"Rakousko-Uhxrsko", false, false},
      {"\xD0\xBC\xD0\xB8\xD1\x80", false, true},
      {"'a'", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(cs::check_word(*cs, c.word, c.ignore_upper, false), c.accepted);
  }
}

TEST(DictionaryWordCheck, PolishItalianSpanishAndRussianRules) {
  SharedDict pl = language_dictionary(ProofLanguage::Polish);
  if (pl->word_count() > 0) {
    EXPECT_TRUE(pl::check_word(*pl,
                               "Kennedy\xE2\x80\x99"
                               "ego",
                               false, false));
    EXPECT_TRUE(pl::check_word(*pl, "Dumas'em", false, false));
    EXPECT_FALSE(pl::check_word(*pl, "kennedy'ego", false, false));
    EXPECT_FALSE(pl::check_word(*pl, "Chopin'OWI", false, false));
    EXPECT_FALSE(pl::check_word(*pl, "O'Neill'a", false, false));
  }
  SharedDict it = language_dictionary(ProofLanguage::Italian);
  if (it->word_count() > 0) {
    EXPECT_TRUE(it::check_word(*it, "po'", false, false));
    EXPECT_TRUE(it::check_word(*it, "Qual'\xC3\xA8", false, false));
    EXPECT_TRUE(it::check_word(*it, "dell'anno", false, false));
    EXPECT_TRUE(it::check_word(*it,
                               "nell\xE2\x80\x99"
                               "epoca",
                               false, false));
    EXPECT_FALSE(it::check_word(*it, "dell'xyzq", false, false));
  }
  SharedDict es = es::dictionary(ProofLanguage::SpanishUy);
  if (es->word_count() > 0) {
    EXPECT_TRUE(es::check_word(*es, "comprámelo", ProofLanguage::SpanishUy, false, false));
    EXPECT_FALSE(es::check_word(*es, "comprámelo", ProofLanguage::SpanishEs, false, false));
    EXPECT_EQ(es::voseo_suggestion("compras", *es), "comprás");
    EXPECT_FALSE(es::voseo_suggestion("tienes", *es));
    EXPECT_FALSE(es::voseo_suggestion("sol", *es));
  }
  SharedDict ru = language_dictionary(ProofLanguage::Russian);
  if (ru->word_count() > 0) {
    const std::pair<std::string_view, bool> cases[] = {
        {"(мир)", true},      {"«мир»", true},       {"-мир-", true},      {"СССР", true},
        {"ТрансНефть", true}, {"ВКонтакте", true},   {"МГУшный", true},    {"Wi-Fi-роутер", true},
        {"3-й", true},        {"ёлка", true},        {"елка", true},       {"маркетплейсами", true},
        {"Яндексе", true},    {"яндексе", false},    {"кто-нибудь", true}, {"по-русски", true},
        {"неважный", true},   {"суперзвезда", true}, {"переписать", true}, {"а--б", false},
        {"малако", false},
    };
    for (const auto& [word, accepted] : cases) {
      SCOPED_TRACE(word);
      EXPECT_EQ(ru::check_word(*ru, word), accepted);
    }
  }
}

TEST(ParagraphPass, MergesRunsAndOrdersFindings) {
  UserDictionary::clear();
  auto issues = check_paragraph("the the speling", {}, {});
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].kind, IssueKind::Grammar);  // repeated word, 0..7
  EXPECT_EQ(issues[0].start, 0u);
  EXPECT_EQ(issues[1].kind, IssueKind::Grammar);  // capital at the start
  EXPECT_EQ(issues[2].kind, IssueKind::Spelling);
  EXPECT_EQ(issues[2].start, 8u);

  auto spelling_only = check_paragraph("the the speling", {}, {}, {.grammar = false});
  ASSERT_EQ(spelling_only.size(), 1u);

  // A British run relabels English grammar findings; a Czech run keeps English rules out.
  std::string text = "Hello world , ahoj  svete";
  std::vector<LanguageSpan> spans = {{0, 14, ProofLanguage::EnglishGb, false},
                                     {14, text.size(), ProofLanguage::Czech, false}};
  auto mixed = check_paragraph(text, spans, {}, {.first_word_exempt = true});
  ASSERT_FALSE(mixed.empty());
  for (const auto& issue : mixed) {
    if (issue.kind == IssueKind::Grammar) {  // the double space lies in the Czech run
      EXPECT_EQ(issue.language, issue.start < 14 ? ProofLanguage::EnglishGb : ProofLanguage::Czech);
    }
  }

  // Vietnamese text marked English is not checked.
  EXPECT_TRUE(check_paragraph("xin ch\xC3\xA0o Vi\xE1\xBB\x87t", {}, {}).empty());
}

TEST(EnglishGrammar, FiveRules) {
  struct Case {
    std::string_view text;
    bool first;
    std::vector<std::tuple<std::size_t, std::size_t, std::string>> expected;  // start, end, suggestion
  };
  const Case cases[] = {
      {"", true, {}},
      {"the the", false, {{0, 7, "the"}}},
      {"The the", false, {{0, 7, "The"}}},
      {"had had that that So so bye bye", false, {}},
      {"dog, dog", false, {}},
      {"the the the", false, {{0, 7, "the"}, {4, 11, "the"}}},
      {"a apple", false, {{0, 1, "an"}}},
      {"A apple", false, {{0, 1, "An"}}},
      {"a unicorn a user a European a house", false, {}},
      {"an car", false, {{0, 2, "a"}}},
      {"an hour an FBI an 8", false, {}},
      {"an \xC3\xA9lan", false, {{0, 2, "a"}}},
      {"a  apple", false, {{1, 3, " "}}},
      {"word , next", false, {{4, 6, ","}}},
      {"wait ...", false, {}},
      {"a    b", false, {{1, 3, " "}}},
      {"hello world", true, {{0, 5, "Hello"}}},
      {"Done. next", false, {{6, 10, "Next"}}},
      {"Done.next Done... next", false, {}},
      {"(see below). then", false, {{13, 17, "Then"}}},
      {"He said 'hi.' then", false, {}},
      {"e-mail", true, {}},
      {"iPhone", true, {{0, 6, "IPhone"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto issues = en::check_grammar(c.text, {.check_first_word = c.first});
    ASSERT_EQ(issues.size(), c.expected.size());
    for (std::size_t i = 0; i < issues.size(); ++i) {
      EXPECT_EQ(issues[i].start, std::get<0>(c.expected[i]));
      EXPECT_EQ(issues[i].end, std::get<1>(c.expected[i]));
      EXPECT_EQ(issues[i].suggestions, std::vector<std::string>{std::get<2>(c.expected[i])});
    }
  }
  auto repeated = en::check_grammar("the the", {.check_first_word = false});
  EXPECT_EQ(repeated[0].message, "Repeated word: \"the\"");
}

}  // namespace
}  // namespace scrivlane_proof

namespace scrivlane_proof {
namespace {

TEST(IndonesianWordCheck, HyphenatedWordsAndParticles) {
  auto dict = HunspellDict::parse("", "rumah\ndatang\napa\nbuku\nIndonesia\nDia\nanti-xyzqw\n");
  ASSERT_TRUE(dict);
  const std::pair<std::string_view, bool> cases[] = {
      {"rumah-ku", true},     {"datang-lah", true}, {"apa-kah", true},    {"buku-nya", true},
      {"se-Indonesia", true}, {"Dia-pun", true},    {"rumah-KU", true},   {"buku-buku", true},
      {"a-b", true},          {"buku--buku", true}, {"anti-xyzqw", true}, {"buku-xyzqw", false},
      {"PBB-nya", false},
  };
  for (const auto& [word, accepted] : cases) {
    SCOPED_TRACE(word);
    EXPECT_EQ(id::check_word(*dict, word, {}), accepted);
  }
  EXPECT_TRUE(id::check_word(*dict, "PBB-nya", {true, false, false}));
}

}  // namespace
}  // namespace scrivlane_proof
