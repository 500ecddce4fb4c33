// Sets telemetry up like the client, then ends the way argv[1] says.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/telemetry/crash.h"
#include "core/telemetry/reports.h"
#include "core/telemetry/setup.h"
#include "lib/json/json.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "normal";
  auto telemetry = core_telemetry::setup_telemetry("zel");
  logging::event(
      logging::Level::Info, "zel_app::start", "started",
      {{"mode", mode}, {"refresh_token", "rt_secret_value"}, {"url", "https://x/?password=hunter2"}});
  core_telemetry::set_screen("Chats/Team 2");
  if (mode == "panic")
    core_telemetry::panic("boom with Bearer eyJsecret.token.value");
  if (mode == "throw")
    throw std::runtime_error("nothing caught this");
  if (mode == "segv")
    std::raise(SIGSEGV);
  if (mode == "hold") {
    telemetry.flush();
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;)
      std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  if (mode == "report") {
    auto report = core_telemetry::take_crash_report({"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"});
    std::printf("%s\n", report ? json::write(report->body).c_str() : "none");
    if (report)
      report->remove();
  }
  telemetry.flush();
  core_telemetry::remove_running_marker();
  return 0;
}
