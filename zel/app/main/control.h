#pragma once

// What the control channel may do in this client: run the command table's
// rows and describe the root state.

#include "core/kit/shell/control/control.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::main {

core_shell::control::ControlHandler control_handler(const ::ui::Entity<ui::state::Zel>& root);

}  // namespace zel_app::main
