#include <gtest/gtest.h>

#include "scrivlane/proof/records.h"
#include "scrivlane/proof/text.h"

namespace scrivlane_proof {
namespace {

TEST(TextHelpers, NormalizeAndMatchCase) {
  EXPECT_EQ(nfc("plain"), "plain");
  EXPECT_EQ(nfc("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(nfc("e\xCC\x81"), "\xC3\xA9");
  EXPECT_EQ(normalize_apostrophes("don\xE2\x80\x99t"), "don't");

  struct Case {
    std::string_view flagged, candidate, expected;
  };
  const Case cases[] = {
      {"HELO", "hello", "HELLO"},
      {"Helo", "hello", "Hello"},
      {"helo", "hello", "hello"},
      {"H", "hello", "Hello"},
      {"", "hello", "hello"},
      {"STRASE",
       "stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flagged);
    EXPECT_EQ(match_case(c.flagged, c.candidate), c.expected);
  }
}

TEST(TextHelpers, TrimAndDecode) {
  EXPECT_EQ(trim_to_alphanumeric("\xE2\x80\x9Cword\xE2\x80\x9D,"), "word");
  EXPECT_EQ(trim_to_alphanumeric("-word-"), "-word-");
  EXPECT_EQ(trim_to_alphanumeric("?!,"), "");
  EXPECT_EQ(latin1_to_string("\xE9"), "\xC3\xA9");
  EXPECT_EQ(latin1_to_string(""), "");
  EXPECT_EQ(capitalize_first("\xC3\x9F"
                             "a"),
            "SSa");
  EXPECT_EQ(capitalize_first(""), "");
  EXPECT_EQ(case_pattern("iPhone"), CasePattern::Mixed);
  EXPECT_EQ(case_pattern("NATO"), CasePattern::Capitals);
  EXPECT_EQ(case_pattern("Praha"), CasePattern::Title);
  EXPECT_EQ(case_pattern("123"), CasePattern::None);
}

TEST(LanguageTags, MapToProofingLanguages) {
  struct Case {
    std::optional<std::string_view> tag;
    ProofLanguage expected;
  };
  const Case cases[] = {
      {std::nullopt, ProofLanguage::EnglishUs},
      {"", ProofLanguage::EnglishUs},
      {"   ", ProofLanguage::EnglishUs},
      {"en", ProofLanguage::EnglishUs},
      {"EN", ProofLanguage::EnglishUs},
      {"en-001", ProofLanguage::EnglishUs},
      {"en-DE", ProofLanguage::EnglishUs},
      {"en-GB", ProofLanguage::EnglishGb},
      {"en_gb", ProofLanguage::EnglishGb},
      {"eng-GB", ProofLanguage::EnglishGb},
      {"en-Latn-GB", ProofLanguage::EnglishGb},
      {"en-150", ProofLanguage::EnglishGb},
      {"en_GB.UTF-8", ProofLanguage::EnglishGb},
      {"en_IN@x", ProofLanguage::EnglishGb},
      {"EN-ca", ProofLanguage::EnglishCa},
      {"en-x-GB", ProofLanguage::EnglishUs},
      {"es", ProofLanguage::SpanishEs},
      {"es-MX", ProofLanguage::SpanishMx},
      {"es-UY", ProofLanguage::SpanishUy},
      {"es-419", ProofLanguage::SpanishLatam},
      {"spa-005", ProofLanguage::SpanishLatam},
      {"es-US", ProofLanguage::SpanishLatam},
      {"es-FR", ProofLanguage::SpanishEs},
      {"in-ID", ProofLanguage::Indonesian},
      {"ind", ProofLanguage::Indonesian},
      {"cze", ProofLanguage::Czech},
      {"ger-AT", ProofLanguage::German},
      {"pt-PT", ProofLanguage::Portuguese},
      {"fr-FR", ProofLanguage::Other},
      {"e", ProofLanguage::Other},
      {"engl", ProofLanguage::Other},
      {"de.UTF-8", ProofLanguage::Other},
      {"de_DE.UTF-8", ProofLanguage::German},
      {" pl-PL ", ProofLanguage::Polish},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag.value_or("(none)"));
    EXPECT_EQ(language_from_tag(c.tag), c.expected);
  }
}

TEST(LanguageTags, NormalizeToCanonicalSpelling) {
  struct Case {
    std::string input;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"EN", "en"},
      {" en_us ", "en-US"},
      {"sr_latn_rs", "sr-Latn-RS"},
      {"zh-hant-tw", "zh-Hant-TW"},
      {"es-419", "es-419"},
      {"de-CH-1996", "de-CH-1996"},
      {"en-US-x-Private", "en-US-x-private"},
      {"en-a-BCD", "en-a-bcd"},
      {"X-Klingon", "x-klingon"},
      {"I-Navajo", "i-navajo"},
      {"e", std::nullopt},
      {"123", std::nullopt},
      {"en--US", std::nullopt},
      {"en-", std::nullopt},
      {"-en", std::nullopt},
      {"abcdefghi", std::nullopt},
      {"en US", std::nullopt},
      {"fr.FR", std::nullopt},
      {"", std::nullopt},
      {std::string(36, 'a'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(normalize_language_tag(c.input), c.expected);
  }
}

}  // namespace
}  // namespace scrivlane_proof
