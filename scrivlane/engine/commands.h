#pragma once
// The session's own commands: selection, typing, deleting, splitting, undo and redo. Other
// command modules add their tables to the registry the same way.

#include <memory>
#include <vector>

#include "scrivlane/engine/registry.h"

namespace scrivlane_engine {

std::vector<CommandDescriptor> core_commands();
// A registry holding the core commands.
std::shared_ptr<CommandRegistry> core_registry();

}  // namespace scrivlane_engine
