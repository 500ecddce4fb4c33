#pragma once

// "Report a problem" and "Give feedback": a moment after the action, the
// shell's report page opens over the window it was taken in, with a picture of
// that window as it is then, and the root state keeps the page until it closes.

#include "core/kit/shell/report/report.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::tasks {

// What the page is told of the client: the server, what the window shows, the logs and the build.
core_shell::report::ReportContext report_context(const ui::state::Zel& zel);

// Kind 0 a problem report, 1 feedback. Nothing happens when the window or the app
// is gone by the time the page would open.
void start_report(ui::state::Zel& zel,
                  core_shell::report::Kind kind,
                  ::ui::WindowHandle window,
                  ::ui::Context<ui::state::Zel>& cx);

// The service's answer to the report that the page sent.
void report_outcome(ui::state::Zel& zel, const std::optional<std::string>& failure, ::ui::App& app);

}  // namespace zel_app::tasks
