#pragma once

// Operations on a window of the app rather than on the root state. Each runs
// later in an update of its window; a window that is gone by then is skipped
// without a word.

#include <string>

#include "lib/json/value.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::tasks {

// A command that the server's answer to a slash command names, run in the
// main window; a refusal is only logged ("slash command: {}").
void run_slash_command(const ui::state::Zel& zel,
                       std::string id,
                       json::Value params,
                       ::ui::Context<ui::state::Zel>& cx);

}  // namespace zel_app::tasks
