#include <gtest/gtest.h>

#include <vector>

#include "core/i18n/i18n.h"

namespace {

using core_i18n::Arg;
using core_i18n::fill_placeholders;

TEST(FillPlaceholders, FillsWhatItCanAndLeavesTheRest) {
  struct Case {
    std::string_view text;
    std::vector<Arg> args;
    std::string_view filled;
  };
  const Case cases[] = {
      {"Verze {version}", {{"version", "2.1"}}, "Verze 2.1"},
      {"Přihlásit se přes {}", {{"0", "Zél"}}, "Přihlásit se přes Zél"},
      {"{who} is back", {}, "{who} is back"},
      {"{{x}}", {}, "{x}"},
      {"{ f :?}", {{"f", "v"}}, "v"},
      {"{} a {}", {{"1", "B"}, {"0", "A"}}, "A a B"},
      {"{}-{who}-{}", {{"0", "a"}, {"who", "w"}, {"1", "b"}}, "a-w-b"},
      {"Podezřelé změny od {when}, {c}", {{"c", "3"}}, "Podezřelé změny od {when}, 3"},
      {"tail {", {{"0", "x"}}, "tail {"},
      {"open {name and more", {{"name", "x"}}, "open {name and more"},
      {"a } b }", {}, "a } b }"},
      {"a }} b", {}, "a } b"},
      {"{e}", {{"e", "{e} {0}"}}, "{e} {0}"},
      {"{e}", {{"e", "first"}, {"e", "second"}}, "first"},
      {"{}{}{}", {{"0", "a"}, {"2", "c"}}, "a{}c"},
      {"", {{"0", "x"}}, ""},
      {"žluťoučký {}", {{"0", "kůň"}}, "žluťoučký kůň"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(fill_placeholders(c.text, c.args), c.filled);
  }
}

TEST(Translate, LooksUpTheExactIdInTheLanguageInForce) {
  ASSERT_TRUE(core_i18n::load_catalog("xt",
                                      "msgid \"Zpět\"\nmsgstr \"Back\"\nmsgid \"Verze {version}\"\n"
                                      "msgstr \"Version {version}\"\n"));
  core_i18n::set_fallback_language("xt");
  core_i18n::set_language("de");
  EXPECT_EQ(core_i18n::translate("Zpět"), "Back");
  EXPECT_FALSE(core_i18n::translate("Zpět "));
  EXPECT_FALSE(core_i18n::translate("zpět"));
  EXPECT_EQ(core_i18n::tr("Zpět"), "Back");
  EXPECT_EQ(core_i18n::tr("Jinde"), "Jinde");
  EXPECT_EQ(core_i18n::tr("Verze {version}", {{"version", "3"}}), "Version 3");
  EXPECT_EQ(core_i18n::tr("server neodpovídá"), "server neodpovídá");

  // The reference stays valid whatever happens to the store later.
  auto back = core_i18n::translate("Zpět");
  ASSERT_TRUE(core_i18n::load_catalog("xt", "msgid \"Zpět\"\nmsgstr \"Return\"\n"));
  EXPECT_EQ(*back, "Back");
  EXPECT_EQ(core_i18n::translate("Zpět"), "Return");
}

}  // namespace
