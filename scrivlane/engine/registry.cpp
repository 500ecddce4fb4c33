#include "scrivlane/engine/registry.h"

#include <fmt/format.h>

namespace scrivlane_engine {

std::string_view arg_kind_word(ArgKind kind) {
  switch (kind) {
    case ArgKind::String:
      return "string";
    case ArgKind::Integer:
      return "integer";
    case ArgKind::Number:
      return "number";
    case ArgKind::Bool:
      return "boolean";
    case ArgKind::Object:
      return "object";
    case ArgKind::Array:
      return "array";
    case ArgKind::Position:
      return "position";
    case ArgKind::Any:
      break;
  }
  return "value";
}

bool arg_matches(const json::Value& v, ArgKind kind) {
  switch (kind) {
    case ArgKind::String:
      return v.is_string();
    case ArgKind::Integer:
      return v.is_integer();
    case ArgKind::Number:
      return v.is_number();
    case ArgKind::Bool:
      return v.is_bool();
    case ArgKind::Object:
      return v.is_object();
    case ArgKind::Array:
      return v.is_array();
    case ArgKind::Position:
      return v.is_object() && v.find("path") && v.find("off");
    case ArgKind::Any:
      return !v.is_null();
  }
  return false;
}

CmdResult<> check_args(const CommandDescriptor& command, const json::Value& args) {
  for (const ArgSpec& spec : command.args) {
    if (!spec.required)
      continue;
    const json::Value* v = args.find(spec.key);
    if (!v || !arg_matches(*v, spec.kind))
      return std::unexpected(
          CmdError::bad_arguments(fmt::format("`{}` ({}) is required", spec.key, arg_kind_word(spec.kind))));
  }
  return {};
}

CommandRegistry::CommandRegistry(std::initializer_list<CommandDescriptor> commands) {
  for (const CommandDescriptor& c : commands)
    (void)add(c);
}

CmdResult<> CommandRegistry::add(CommandDescriptor command) {
  if (index_.contains(command.name))
    return std::unexpected(CmdError::message(fmt::format("command `{}` is registered twice", command.name)));
  index_.emplace(command.name, commands_.size());
  commands_.push_back(std::move(command));
  return {};
}

void CommandRegistry::add_all(std::vector<CommandDescriptor> commands) {
  for (CommandDescriptor& c : commands)
    (void)add(std::move(c));
}

const CommandDescriptor* CommandRegistry::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &commands_[it->second];
}

}  // namespace scrivlane_engine
