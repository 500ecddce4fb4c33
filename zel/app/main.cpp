// The zel program: the desktop client's process start.

#include <spdlog/spdlog.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/i18n/i18n.h"
#include "lib/ui/application.h"
#include "zel/app/main/launch.h"
#include "zel/app/main/main_window.h"

int main(int argc, char** argv) {
  namespace m = zel_app::main;
  std::vector<std::string> args(argv, argv + argc);

  core_i18n::start(core_i18n::app_catalogs(), "en", std::nullopt);
  auto port = m::control_port(args);
  if (!port) {
    std::fprintf(stderr, "%s\n", port.error().c_str());
    return 2;
  }

  m::LaunchValues launch;
  launch.join_link = m::join_link(args);
  launch.server_base = m::server_base(args);
  launch.control_port = *port;
  spdlog::info("z\xC3\xA9l starts, version {}, server {}",
               m::describe_build(m::kVersion, m::kCommit, m::kBuildTime), launch.server_base);
  launch.stored_session = m::stored_session(launch.server_base);
  launch.arguments = args;

  return ui::run_application(
      argc, argv, [launch = std::move(launch)](ui::App& app) mutable { m::init_ui(std::move(launch), app); });
}
