// The zel program: the desktop client's process start.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/client/identification.h"
#include "core/i18n/i18n.h"
#include "core/kit/shell/app/instance.h"
#include "core/kit/shell/control/server.h"
#include "core/kit/shell/kit.h"
#include "core/kit/shell/toasts/app_identity.h"
#include "core/telemetry/crash.h"
#include "core/telemetry/setup.h"
#include "lib/ui/application.h"
#include "zel/app/main/launch.h"
#include "zel/app/main/main_window.h"
#include "zel/model/net/transfer.h"

int main(int argc, char** argv) {
  namespace m = zel_app::main;
  namespace instance = core_shell::app::instance;
  std::vector<std::string> args(argv, argv + argc);

  auto port = core_shell::control::server::control_port(args);
  if (!port) {
    std::fprintf(stderr, "%s\n", port.error().c_str());
    return 2;
  }
  core_shell::start_kit("en", m::kProduct, core_i18n::app_catalogs());

  // Every later exit flushes the journal as this guard goes, and a normal end takes the running marker.
  const auto telemetry = core_telemetry::setup_telemetry(m::kProduct);
  struct Ending {
    ~Ending() { core_telemetry::remove_running_marker(); }
  } ending;

  m::LaunchValues launch;
  launch.join_link = m::join_link(args);
  launch.server_base = m::server_base(args);
  launch.control_port = *port;

  // One client per user: a later start hands its command line over and ends,
  // unless it runs beside the first on purpose (a control port, ZEL_TOKEN).
  auto [handovers, received] = ui::channel<std::vector<std::string>>();
  std::optional<instance::Claim> claim;
  if (!*port && !std::getenv("ZEL_TOKEN")) {
    claim = instance::claim_single_instance(
        m::kProduct, args, [handovers](std::vector<std::string> line) { handovers.send(std::move(line)); });
    if (std::holds_alternative<instance::HandedOver>(*claim))
      return 0;
  }
  launch.handovers = std::make_shared<ui::Channel<std::vector<std::string>>::Receiver>(std::move(received));

  spdlog::info("z\xC3\xA9l starts, version {}, server {}",
               core_client::version_label(zel_model::net::transfer::build_info()), launch.server_base);
  shell_toasts::set_app_identity({std::string(m::kAppIdentity), std::string(m::kDisplayName)});
  launch.stored_session = m::stored_session(launch.server_base);
  launch.arguments = args;

  return ui::run_application(
      argc, argv, [launch = std::move(launch)](ui::App& app) mutable { m::init_ui(std::move(launch), app); });
}
