#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "core/i18n/i18n.h"

namespace {

// The system language is taken from the environment when the store is made,
// which happens after static initialisation.
const bool system_language_set = [] { return setenv("LANGUAGE", "XS_xs:cs", 1) == 0; }();

using core_i18n::parse_catalog;

TEST(NormalizeLanguage, KeepsTheLanguagePartLowered) {
  struct Case {
    std::string_view code, normal;
  };
  const Case cases[] = {
      {"cs-CZ", "cs"},  {"en_US.UTF-8", "en"},
      {"  DE  ", "de"}, {"\u00a0De\u3000", "de"},
      {"-en", ""},      {"_", ""},
      {"", ""},         {"ČE", "Če"},
      {"pt.BR", "pt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(core_i18n::normalize_language(c.code), c.normal);
  }
}

TEST(InternLanguage, EqualCodesShareOneCopy) {
  std::string a = "xq";
  std::string b = "xq";
  auto first = core_i18n::intern_language(a);
  auto second = core_i18n::intern_language(b);
  EXPECT_EQ(first.data(), second.data());
  EXPECT_NE(first.data(), a.data());
  EXPECT_NE(core_i18n::intern_language("xr").data(), first.data());
}

TEST(ParseCatalog, CrLfCatalogueGetsTheDefaultHeaderAndSkipsBothHeaders) {
  const std::string text =
      "msgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: en\\n\"\r\n\r\n"
      "msgid \"Zpět\"\r\nmsgstr \"Back\"\r\n";
  auto catalog = parse_catalog(text);
  ASSERT_TRUE(catalog) << catalog.error();
  ASSERT_EQ(catalog->messages.size(), 1u);
  EXPECT_EQ(catalog->messages.at("Zpět"), "Back");
}

TEST(ParseCatalog, TakesOnlyUsableEntries) {
  const std::string text =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgid \"empty\"\nmsgstr \"\"\n\n"
      "#, fuzzy\nmsgid \"fuzzy\"\nmsgstr \"F\"\n\n"
      "#, c-format, fuzzy\nmsgid \"fuzzy too\"\nmsgstr \"F\"\n\n"
      "#, fuzzyish\nmsgid \"not fuzzy\"\nmsgstr \"N\"\n\n"
      "msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"1\"\nmsgstr[1] \"n\"\n\n"
      "msgctxt \"menu\"\nmsgid \"with context\"\nmsgstr \"C\"\n\n"
      "# a comment\nmsgid \"\"\n\"continued \"\n\"id\"\nmsgstr \"tab\\there \\\"q\\\" \\\\\"\n"
      "msgid \"twice\"\nmsgstr \"first\"\n"
      "msgid \"twice\"\nmsgstr \"second\"\n";
  auto catalog = parse_catalog(text);
  ASSERT_TRUE(catalog) << catalog.error();
  const auto& m = catalog->messages;
  EXPECT_FALSE(m.contains("empty"));
  EXPECT_FALSE(m.contains("fuzzy"));
  EXPECT_FALSE(m.contains("fuzzy too"));
  EXPECT_FALSE(m.contains("one"));
  EXPECT_EQ(m.at("not fuzzy"), "N");
  EXPECT_EQ(m.at("with context"), "C");
  EXPECT_EQ(m.at("continued id"), "tab\there \"q\" \\");
  EXPECT_EQ(m.at("twice"), "second");
  EXPECT_EQ(m.size(), 4u);
}

TEST(ParseCatalog, RefusesBrokenText) {
  const std::string_view cases[] = {
      // The header line alone is read as it is: an entry without msgstr.
      "msgid \"\"\n",
      "msgid \"\"\nmsgstr \"h\"\nmsgid \"a\"\nmsgstr \"unterminated\n",
      "msgid \"\"\nmsgstr \"h\"\nmsgstr \"no id\"\n",
      "msgid \"\"\nmsgstr \"h\"\nmsgid \"a\"\nmsgstr \"bad \\q escape\"\n",
      "msgid \"\"\nmsgstr \"h\"\nmsgfoo \"x\"\n",
      "msgid \"\"\nmsgstr \"h\"\n\n\"stray\"\n",
      "msgid \"\"\nmsgstr \"h\"\nmsgid \"a\"\n",
      // A first entry that is not a header.
      "msgid \"\"\nmsgstr \"\"\n",
      "msgid \"a\"\nmsgstr \"b\"\nmsgid \"\"\nmsgstr \"h\"\n",
  };
  for (auto text : cases) {
    SCOPED_TRACE(text);
    auto catalog = parse_catalog(text);
    ASSERT_FALSE(catalog);
    EXPECT_TRUE(catalog.error().starts_with("PO parse error: ")) << catalog.error();
  }
}

TEST(ParseCatalog, CarriedCataloguesRead) {
  auto kit = core_i18n::kit_catalogs();
  ASSERT_EQ(kit.size(), 1u);
  EXPECT_EQ(kit[0].first, "en");
  auto catalog = parse_catalog(kit[0].second);
  ASSERT_TRUE(catalog) << catalog.error();
  EXPECT_EQ(catalog->messages.size(), 160u);
  EXPECT_EQ(catalog->messages.at("Pás › Osoba"), "Band › Person");
  EXPECT_EQ(catalog->messages.at("Editor neodpověděl."), "The editor did not respond.");

  auto app = parse_catalog(core_i18n::app_catalogs().at(0).second);
  ASSERT_TRUE(app) << app.error();
  EXPECT_EQ(app->messages.size(), 14u);
  EXPECT_EQ(app->messages.at("{who} left"), "{who} left");
}

// The store is process-wide: these tests use language codes of their own and
// set the choice and the fallback they need.
TEST(LoadCatalog, MergesByNormalisedLanguageLaterWins) {
  ASSERT_TRUE(core_i18n::load_catalog("XA-us", "msgid \"a\"\nmsgstr \"A1\"\nmsgid \"b\"\nmsgstr \"B1\"\n"));
  ASSERT_TRUE(core_i18n::load_catalog("xa", "msgid \"b\"\nmsgstr \"B2\"\nmsgid \"c\"\nmsgstr \"C2\"\n"));
  core_i18n::set_language("xa_XA");
  core_i18n::set_fallback_language("");
  EXPECT_EQ(core_i18n::language(), "xa");
  EXPECT_EQ(core_i18n::translate("a"), "A1");
  EXPECT_EQ(core_i18n::translate("b"), "B2");
  EXPECT_EQ(core_i18n::translate("c"), "C2");
}

// A translation handed out stays whole when a later load replaces it; a catalogue only parsed
// owns its texts and gives them back when dropped (the sanitizer run finds no leak).
TEST(LoadCatalog, ATranslationHandedOutOutlivesItsReplacement) {
  ASSERT_TRUE(core_i18n::load_catalog("xc", "msgid \"a\"\nmsgstr \"first translation, long enough\"\n"));
  core_i18n::set_language("xc");
  const std::string_view first = core_i18n::translate("a").value_or("");
  ASSERT_TRUE(core_i18n::load_catalog("xc", "msgid \"a\"\nmsgstr \"second\"\n"));
  EXPECT_EQ(core_i18n::translate("a"), "second");
  EXPECT_EQ(first, "first translation, long enough");
  auto parsed = parse_catalog("msgid \"x\"\nmsgstr \"y\"\n");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->messages.at("x"), "y");
  ASSERT_EQ(parsed->texts.size(), 1u);
}

TEST(LoadCatalog, ResolvesChosenThenFallback) {
  ASSERT_TRUE(core_i18n::load_catalog("xb", "msgid \"a\"\nmsgstr \"B\"\n"));
  core_i18n::set_language("de");
  core_i18n::set_fallback_language("xb");
  EXPECT_EQ(core_i18n::language(), "xb");
  EXPECT_EQ(core_i18n::fallback_language(), "xb");
  core_i18n::set_fallback_language("-");
  EXPECT_FALSE(core_i18n::fallback_language());
  EXPECT_FALSE(core_i18n::language());

  // A lone underscore clears the choice, so the system language applies again.
  ASSERT_EQ(core_i18n::system_language(), "xs");
  ASSERT_TRUE(core_i18n::load_catalog("xs", "msgid \"a\"\nmsgstr \"S\"\n"));
  core_i18n::set_language("xb");
  EXPECT_EQ(core_i18n::language(), "xb");
  core_i18n::set_language("_");
  EXPECT_EQ(core_i18n::language(), "xs");
  EXPECT_EQ(core_i18n::translate("a"), "S");
  core_i18n::set_language("xb");
  core_i18n::set_language(std::nullopt);
  EXPECT_EQ(core_i18n::language(), "xs");
}

TEST(LoadCatalogs, ABrokenCatalogueIsLoggedOnceAndChangesNothing) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("test", std::make_shared<spdlog::sinks::ostream_sink_st>(log)));
  const core_i18n::CatalogSource sources[] = {
      {"XC", "msgid \"a\"\nmsgstr \"first\"\n"},
      {"xc", "msgid \"a\"\nmsgstr \"second\"\nmsgid \"b\"\nmsgstr \"broken\n"},
  };
  core_i18n::load_catalogs(sources);
  spdlog::set_default_logger(previous);

  core_i18n::set_language("xc");
  EXPECT_EQ(core_i18n::translate("a"), "first");
  EXPECT_FALSE(core_i18n::translate("b"));
  auto text = log.str();
  EXPECT_NE(text.find("[core_i18n] [warning] the xc catalog was left out: PO parse error: "),
            std::string::npos)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

}  // namespace
