// The client against the demo service, measured: start-up to the first frame
// of the main window that shows the open space's messages (the service already
// running, the disk warm), and the client's resident memory once 10,000
// messages have been loaded across 50 spaces. The client runs on Qt's
// offscreen platform, so no display is needed.
//
// Usage: zel_app_bench [startup|memory]   (both without an argument)

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "lib/base/file.h"
#include "zel/app/tests/program/driver.h"

namespace {

using namespace zel_driver;

constexpr double kStartupGoalMs = 300;
constexpr double kMemoryGoalMb = 150;

struct Run {
  fs::path folder;
  std::map<std::string, std::string> env;
  Process service;
  std::string base;

  explicit Run(const std::string& name, std::vector<std::string> extra) {
    folder = fs::temp_directory_path() / ("zel-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    for (const char* sub : {"config", "data", "runtime", "service"})
      fs::create_directories(folder / sub);
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    env = {{"XDG_CONFIG_HOME", (folder / "config").string()},
           {"XDG_DATA_HOME", (folder / "data").string()},
           {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
           {"QT_QPA_PLATFORM", "offscreen"},
           {"SSL_CERT_FILE", (folder / "service" / "ca" / "ca.pem").string()}};
    std::vector<std::string> args = {ZEL_DEMO_SERVICE, "--folder", (folder / "service").string(),
                                     "--enrol",        "--every",  "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    service.start(args, env, folder / "service.log");
    wait_until([&] { return fs::exists(folder / "service" / "base"); });
    auto text = base::read_file(folder / "service" / "base");
    base = text ? *text : "";
  }
  ~Run() {
    service.stop();
    fs::remove_all(folder);
  }

  // Starts the client; the control channel once it answers.
  bool start_client(Process& zel, Control& control, int port) {
    if (!zel.start({ZEL_PROGRAM, "--server", base, "--control", std::to_string(port)}, env,
                   folder / "zel.log")) {
      return false;
    }
    const fs::path key_file = folder / "config" / "zel" / ("control-key.local-" + std::to_string(port));
    if (!wait_until([&] { return fs::exists(key_file); }, 20s))
      return false;
    auto key = base::read_file(key_file);
    return key && control.connect(port, *key);
  }
};

std::size_t shown_messages(Control& control) {
  const json::Value state = control.result("app.inspect");
  const json::Value* messages = state.find("messages");
  return messages && messages->as_array() ? messages->as_array()->size() : 0;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void startup() {
  Run run("startup", {});
  std::vector<double> window, content;
  for (int i = 0; i < 6; ++i) {
    Process zel;
    Control control;
    const auto start = std::chrono::steady_clock::now();
    if (!run.start_client(zel, control, free_port())) {
      std::printf("startup: the client did not start\n");
      return;
    }
    const auto open = std::chrono::steady_clock::now();
    wait_until([&] { return shown_messages(control) > 0; }, 20s);
    const auto shown = std::chrono::steady_clock::now();
    control.result("app.quit");
    zel.wait(10s);
    // The first run warms the disk and the caches; it is not counted.
    if (i == 0)
      continue;
    window.push_back(std::chrono::duration<double, std::milli>(open - start).count());
    content.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
  }
  std::printf(
      "startup: main window open %.0f ms, first frame with messages %.0f ms (median of %zu; goal %.0f ms, "
      "ratio %.2f)\n",
      median(window), median(content), content.size(), kStartupGoalMs, median(content) / kStartupGoalMs);
}

double resident_mb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void memory() {
  constexpr int kRooms = 50;
  constexpr int kPerRoom = 200;
  Run run("memory",
          {"--rooms", std::to_string(kRooms), std::to_string(kPerRoom), "--page", std::to_string(kPerRoom)});
  Process zel;
  Control control;
  if (!run.start_client(zel, control, free_port())) {
    std::printf("memory: the client did not start\n");
    return;
  }
  wait_until([&] { return shown_messages(control) > 0; }, 20s);
  const double at_start = resident_mb(zel.pid());
  std::size_t loaded = 0;
  for (int i = 0; i < kRooms; ++i) {
    json::Value params = json::Value::object();
    params["space"] = 1000 + i;
    control.result("place.open", params);
    std::size_t shown = 0;
    wait_until(
        [&] {
          const json::Value state = control.result("app.inspect");
          const json::Value* place = state.find("place");
          const json::Value* space = place ? place->find("space") : nullptr;
          shown = space && space->as_i64() == 1000 + i ? shown_messages(control) : 0;
          return shown >= static_cast<std::size_t>(kPerRoom);
        },
        20s);
    loaded += shown;
  }
  const double after = resident_mb(zel.pid());
  control.result("app.quit");
  zel.wait(10s);
  std::printf(
      "memory: %zu messages loaded across %d spaces: resident %.1f MB (%.1f MB at start; goal %.0f MB, "
      "ratio %.2f)\n",
      loaded, kRooms, after, at_start, kMemoryGoalMb, after / kMemoryGoalMb);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "";
  if (part.empty() || part == "startup")
    startup();
  if (part.empty() || part == "memory")
    memory();
  return 0;
}
