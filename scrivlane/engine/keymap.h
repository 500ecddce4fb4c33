#pragma once
// Key chords in canonical form and the user's keyboard customisation of a session.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

class CommandRegistry;
struct CommandDescriptor;

// The canonical text of a chord ("Mod+Ctrl+Alt+Shift+K"), or none when the text is no chord.
std::optional<std::string> parse_chord(std::string_view text);
// The first descriptor, in registry order, whose shortcut text holds the chord.
const CommandDescriptor* default_command_for_chord(const CommandRegistry& registry, std::string_view chord);

struct KeyMap {
  std::map<std::string, std::string> assigned;  // chord -> command id
  std::set<std::string> removed;                // built-in chords switched off

  bool operator==(const KeyMap&) const = default;
};

const CommandDescriptor* command_for_chord(const KeyMap& map,
                                           const CommandRegistry& registry,
                                           std::string_view chord);
std::vector<std::string> keys_for_command(const KeyMap& map,
                                          const CommandRegistry& registry,
                                          std::string_view id);
// The id of the command the chord ran before, when that was another one.
CmdResult<std::optional<std::string>> bind_key(KeyMap& map,
                                               const CommandRegistry& registry,
                                               std::string_view id,
                                               std::string_view chord);
// True when the chord ran the command and no longer does.
CmdResult<bool> unbind_key(KeyMap& map,
                           const CommandRegistry& registry,
                           std::string_view id,
                           std::string_view chord);

}  // namespace scrivlane_engine
