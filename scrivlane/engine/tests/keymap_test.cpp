#include <gtest/gtest.h>

#include "scrivlane/engine/keymap.h"
#include "scrivlane/engine/registry.h"

namespace scrivlane_engine {
namespace {

CommandRegistry chord_registry() {
  auto none = [](EditSession&, const json::Value&) -> CmdOutput { return json::Value(); };
  return CommandRegistry{
      {.name = "edit.copy", .shortcut = "Mod+C / Mod+Insert", .run = none},
      {.name = "edit.paste", .shortcut = "Mod+V / Shift+Insert", .run = none},
      {.name = "format.bold", .shortcut = "Mod+B / Ctrl+Shift+B / not a chord", .run = none},
      {.name = "tools.words", .run = none},
  };
}

TEST(ParseChord, GivesCanonicalTextOrNone) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> chord;
  };
  const Case cases[] = {
      {"ctrl+shift+k", "Ctrl+Shift+K"},
      {"Shift+Mod+a", "Mod+Shift+A"},
      {"  alt+f7 ", "Alt+F7"},
      {"Ctrl++", "Ctrl++"},
      {"+", std::nullopt},  // split at its only "+": no key
      {"ctrl+ß", "Ctrl+SS"},
      {"pagedown", "PageDown"},
      {"shift+SPACE", "Shift+Space"},
      {"F024", "F24"},
      {"f1", "F1"},
      {"ctrl+ctrl+x", "Ctrl+X"},
      {"Ctrl+Win+K", std::nullopt},
      {"F25", std::nullopt},
      {"F0", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"", std::nullopt},
      {"Ctrl+\t", std::nullopt},
      {"Ctrl+ shift+K", std::nullopt},
      {"Ctrl+Enterr", std::nullopt},
      {"Ctrl+Shift+Alt+Mod+Ctrl+Shift+Alt+Mod+Ctrl+Shift+K", std::nullopt},          // 50 bytes
      {"Ctrl+Shift+Alt+Mod+Ctrl+Shift+Alt+Mod+Ctrl+Alt+K", "Mod+Ctrl+Alt+Shift+K"},  // 48 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = parse_chord(c.text);
    EXPECT_EQ(got.has_value(), c.chord.has_value());
    if (got && c.chord) {
      EXPECT_EQ(*got, *c.chord);
    }
  }
}

TEST(KeyMap, BuiltInChordsAndTheirOwners) {
  const CommandRegistry registry = chord_registry();
  KeyMap map;
  EXPECT_EQ(keys_for_command(map, registry, "edit.copy"), (std::vector<std::string>{"Mod+C", "Mod+Insert"}));
  EXPECT_EQ(keys_for_command(map, registry, "format.bold"),
            (std::vector<std::string>{"Mod+B", "Ctrl+Shift+B"}));
  EXPECT_EQ(command_for_chord(map, registry, "shift+insert")->name, "edit.paste");
  EXPECT_EQ(command_for_chord(map, registry, "Ctrl+Q"), nullptr);
  EXPECT_EQ(command_for_chord(map, registry, "Ctrl+Win+Q"), nullptr);
}

TEST(KeyMap, BindingAndUnbinding) {
  const CommandRegistry registry = chord_registry();
  KeyMap map;
  // A command's own built-in chord assigned again changes nothing.
  EXPECT_EQ(bind_key(map, registry, "edit.copy", "mod+c").value(), std::nullopt);
  EXPECT_EQ(map, KeyMap{});

  // Another command's chord: its owner is reported and loses it.
  EXPECT_EQ(bind_key(map, registry, "tools.words", "Mod+V").value(),
            std::optional<std::string>("edit.paste"));
  EXPECT_EQ(map.assigned.at("Mod+V"), "tools.words");
  EXPECT_TRUE(map.removed.contains("Mod+V"));
  EXPECT_EQ(keys_for_command(map, registry, "edit.paste"), (std::vector<std::string>{"Shift+Insert"}));
  EXPECT_EQ(keys_for_command(map, registry, "tools.words"), (std::vector<std::string>{"Mod+V"}));

  // Removing it afterwards leaves the chord running nothing.
  EXPECT_TRUE(unbind_key(map, registry, "tools.words", "mod+v").value());
  EXPECT_EQ(command_for_chord(map, registry, "Mod+V"), nullptr);
  EXPECT_FALSE(unbind_key(map, registry, "tools.words", "Mod+V").value());

  // Binding it back to its owner clears both records.
  EXPECT_EQ(bind_key(map, registry, "edit.paste", "Mod+V").value(), std::nullopt);
  EXPECT_EQ(map, KeyMap{});

  // A free chord is simply assigned.
  EXPECT_EQ(bind_key(map, registry, "tools.words", "Alt+W").value(), std::nullopt);
  EXPECT_TRUE(map.removed.empty());

  // An assignment to an unknown id gives way to the built-in owner.
  map.assigned["Mod+C"] = "gone.command";
  EXPECT_EQ(command_for_chord(map, registry, "Mod+C")->name, "edit.copy");
}

TEST(KeyMap, FailuresLeaveTheMapUnchanged) {
  const CommandRegistry registry = chord_registry();
  KeyMap map;
  struct Case {
    std::string_view id, chord, error;
    bool unbind;
  };
  const Case cases[] = {
      {"no.such", "Alt+1", "unknown command `no.such`", false},
      {"edit.copy", "Ctrl+Win+K", "`Ctrl+Win+K` isn't a key (e.g. Mod+Shift+K, Alt+F7, F2)", false},
      {"edit.copy", "Ctrl+Win+K", "`Ctrl+Win+K` isn't a key", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string error = c.unbind ? unbind_key(map, registry, c.id, c.chord).error().text
                                 : bind_key(map, registry, c.id, c.chord).error().text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(map, KeyMap{});
  }
}

}  // namespace
}  // namespace scrivlane_engine
