#include "core/kit/shell/headings.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyText, CapitalisesEachKeyAndJoinsThemWithPlus) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  for (const Case& c :
       {Case{"ctrl-shift-m", "Ctrl+Shift+M"}, Case{"ctrl+ alt", "Ctrl+Alt"}, Case{"-ctrl--k-", "Ctrl+K"},
        Case{"- + ", ""}, Case{"", ""}, Case{"cmd-pageDown", "Cmd+PageDown"}, Case{"ß-é", "SS+É"}}) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(core_shell::key_text(c.keys), c.shown);
  }
}

}  // namespace
