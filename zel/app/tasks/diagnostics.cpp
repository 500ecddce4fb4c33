#include "zel/app/tasks/diagnostics.h"

#include "core/kit/ui/placement.h"
#include "core/telemetry/setup.h"
#include "lib/logging/logging.h"
#include "zel/app/main/devices.h"
#include "zel/app/main/launch.h"
#include "zel/app/tasks/desktop.h"
#include "zel/model/net/release.h"
#include "zel/model/net/transfer.h"

namespace zel_app::tasks {

core_telemetry::DiagnosticsRequest diagnostics_request(const ui::state::Zel& zel) {
  using main::kProduct;
  core_telemetry::DiagnosticsRequest request;
  request.name = std::string(kProduct);
  request.logs = core_telemetry::logs_dir(kProduct);
  request.build = zel_model::net::transfer::build_info();
  request.settings = {
      {"okno.txt", core_ui::placement::window_placement_path(kProduct, zel.prefs_name, "")},
      {"zarizeni.txt", main::devices_file_path()},
  };
  request.output = zel_model::product_data_dir() / "diagnostics";
  request.days = 7;
  return request;
}

void collect_diagnostics_clicked(ui::state::Zel& zel,
                                 ::ui::Context<ui::state::Zel>& cx,
                                 core_telemetry::TimePoint now) {
  auto zip = core_telemetry::collect_diagnostics(diagnostics_request(zel), now);
  if (!zip) {
    zel.diagnostics_outcome = ui::state::Zel::DiagnosticsOutcome{false, zip.error()};
  } else {
    logging::event(logging::Level::Info, "zel_app::release", "diagnostics collected",
                   {{"zip", zip->string()}});
    zel_app::tasks::desktop().reveal_file(*zip);
    zel.diagnostics_outcome = ui::state::Zel::DiagnosticsOutcome{true, zip->string()};
  }
  cx.notify();
}

}  // namespace zel_app::tasks
