#pragma once
// Commands are data: a descriptor names the command, says which JSON arguments it takes and how
// to run it. One generic dispatcher (`EditSession::run`) checks the arguments against the schema,
// runs the command and records its undo step; no command repeats that work.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

class EditSession;

enum class ArgKind : std::uint8_t { String, Integer, Number, Bool, Object, Array, Position, Any };

struct ArgSpec {
  std::string key;
  ArgKind kind = ArgKind::Any;
  bool required = false;
};

// How a command takes part in undo.
enum class UndoMode : std::uint8_t {
  Record,  // a change of the document becomes one undo step
  None,    // never recorded (the undo and redo commands, queries, view changes)
};

using CommandFn = std::function<CmdOutput(EditSession&, const json::Value& args)>;

struct CommandDescriptor {
  std::string name;      // the command id, unique
  std::string label;     // what menus and the undo list show
  std::string shortcut;  // built-in chords, "Mod+V / Shift+Insert"; empty when none
  std::string ribbon;    // location such as "Home › Font"
  std::vector<ArgSpec> args;
  UndoMode undo = UndoMode::Record;
  CommandFn run;
};

// The word a failure text gives for an argument kind ("`text` (string) is required").
std::string_view arg_kind_word(ArgKind kind);
// Whether a JSON value is of the kind (a position is an object with "path" and "off").
bool arg_matches(const json::Value& value, ArgKind kind);
// The first required argument that is missing or of the wrong type, as the command's failure.
CmdResult<> check_args(const CommandDescriptor& command, const json::Value& args);

class CommandRegistry {
 public:
  CommandRegistry() = default;
  CommandRegistry(std::initializer_list<CommandDescriptor> commands);

  // Fails with "command `{}` is registered twice" for a name already present.
  CmdResult<> add(CommandDescriptor command);
  void add_all(std::vector<CommandDescriptor> commands);

  // Exact, case-sensitive match of the whole id.
  const CommandDescriptor* find(std::string_view name) const;
  bool contains(std::string_view name) const { return find(name) != nullptr; }
  // In registry order.
  const std::vector<CommandDescriptor>& descriptors() const { return commands_; }

 private:
  std::vector<CommandDescriptor> commands_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace scrivlane_engine
