#include <gtest/gtest.h>

#include "core/i18n/i18n.h"

TEST(FreshStore, NothingIsTranslatedBeforeTheFirstCatalogue) {
  EXPECT_FALSE(core_i18n::translate("Nastavení"));
  core_i18n::set_language("en");
  core_i18n::set_fallback_language("en");
  EXPECT_FALSE(core_i18n::language());
  EXPECT_FALSE(core_i18n::translate("Nastavení"));
  EXPECT_EQ(core_i18n::tr("Nastavení"), "Nastavení");

  core_i18n::start(core_i18n::app_catalogs(), "en", "cs-CZ");
  EXPECT_EQ(core_i18n::language(), "en");
  EXPECT_EQ(core_i18n::tr("Nastavení"), "Settings");
  EXPECT_EQ(core_i18n::tr("Verze {version}", {{"version", "2.1"}}), "Version 2.1");
  EXPECT_EQ(core_i18n::tr("{who} is back", {{"who", "Ema"}}), "Ema is back");
  // An id without a translation is shown itself, its placeholders filled.
  EXPECT_EQ(core_i18n::tr("nečitelná odpověď: {e}", {{"e", "x"}}), "nečitelná odpověď: x");
}
