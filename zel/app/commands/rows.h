#pragma once

// The rows of the app command table, declared as data by the part of the app
// they serve; registry.cpp puts them together in table order.

#include <vector>

#include "zel/app/commands/registry.h"

namespace zel_app::commands {

// The action rows: a key binding or a menu makes the action, the root view carries it out.
std::vector<Command> action_rows();
// The call rows after `message.post`: messages, files, people, calls, meetings, teams and spaces.
std::vector<Command> call_rows();

}  // namespace zel_app::commands
