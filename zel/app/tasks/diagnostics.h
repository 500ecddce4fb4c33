#pragma once

// "Collect diagnostics" on the settings page: the logs of the last week and the
// window and call-device settings packed into one zip on this computer, shown
// in the file manager; nothing is sent anywhere.

#include "core/telemetry/diagnostics.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::tasks {

// What goes into the bundle and where it is written.
core_telemetry::DiagnosticsRequest diagnostics_request(const ui::state::Zel& zel);

// Writes the bundle (the window waits for it), opens the file manager on it and
// records the outcome for the settings page; a failure is only recorded.
void collect_diagnostics_clicked(ui::state::Zel& zel,
                                 ::ui::Context<ui::state::Zel>& cx,
                                 core_telemetry::TimePoint now = core_telemetry::system_now());

}  // namespace zel_app::tasks
