#include "core/telemetry/crash.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "core/telemetry/tests/child.h"
#include "lib/base/file.h"
#include "lib/json/json.h"

namespace {

struct Local {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("crash-" + std::to_string(::getpid()) + "-" + std::to_string(next()++));
  std::filesystem::path logs = path / "zel" / "logs";
  Local() { std::filesystem::remove_all(path); }
  ~Local() { std::filesystem::remove_all(path); }
  static int& next() {
    static int n = 0;
    return n;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(logs, ec))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  std::string everything() const {
    std::string all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(logs, ec))
      all += base::read_file(entry.path()).value_or("");
    return all;
  }
};

json::Value record_of(const std::filesystem::path& path) {
  auto text = base::read_file(path);
  EXPECT_TRUE(text) << path;
  auto value = json::parse(text.value_or("{}"));
  return value.value_or(json::Value());
}

void expect_no_secret(const std::string& text) {
  for (auto secret : {"rt_secret_value", "hunter2", "eyJsecret"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace

TEST(CrashRecords, APanicIsRecordedOnceAndTheNextStartReportsIt) {
  struct Case {
    std::string mode;
    std::string message_starts;
  };
  const Case cases[] = {
      {"panic", "boom with Bearer [redacted]"},
      {"throw", "nothing caught this"},
      {"segv", "the process received the signal SIGSEGV"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Local local;
    const auto crashed = telemetry_test::run_child(local.path, c.mode);
    ASSERT_TRUE(WIFSIGNALED(crashed.status)) << crashed.err;
    const auto names = local.names();
    ASSERT_EQ(names.size(), 3u) << crashed.err;  // the marker, the record, the journal
    EXPECT_TRUE(names[0].starts_with("crash-")) << names[0];
    const auto record = record_of(local.logs / names[0]);
    EXPECT_EQ(*record.find("kind")->as_string(), "panic");
    EXPECT_EQ(*record.find("screen")->as_string(), "chats team 2");
    EXPECT_NE(record.find("backtrace")->as_string()->find("0: "), std::string::npos);
    expect_no_secret(local.everything());
    // The journal has the panic line, redacted, before the process ended.
    EXPECT_NE(local.everything().find("\"message\":\"the program panicked\""), std::string::npos);

    const auto next = telemetry_test::run_child(local.path, "report");
    ASSERT_TRUE(WIFEXITED(next.status)) << next.err;
    auto report = json::parse(next.out);
    ASSERT_TRUE(report && report->is_object()) << next.out;
    EXPECT_EQ(*report->find("kind")->as_string(), "panic");
    EXPECT_TRUE(report->find("message")->as_string()->starts_with(c.message_starts)) << next.out;
    EXPECT_NE(report->find("log")->as_string()->find("started"), std::string::npos);
    expect_no_secret(next.out);
    // Reported and removed; the panicked process left no unclean-exit record behind.
    EXPECT_EQ(local.names().size(), 1u) << ::testing::PrintToString(local.names());
  }
}

TEST(CrashRecords, AKilledProcessIsFoundByItsMarkerAndALiveOneIsLeftAlone) {
  Local local;
  auto held = telemetry_test::start_child(local.path, "hold");
  ASSERT_EQ(telemetry_test::read_line(held.out), "ready");
  // A second start while the first lives: its marker stays, no record.
  auto second = telemetry_test::run_child(local.path, "report");
  EXPECT_EQ(second.out, "none\n");
  EXPECT_TRUE(std::filesystem::exists(local.logs / ("running-" + std::to_string(held.pid))));

  ::kill(held.pid, SIGKILL);
  telemetry_test::wait_child(held);
  const auto next = telemetry_test::run_child(local.path, "report");
  auto report = json::parse(next.out);
  ASSERT_TRUE(report && report->is_object()) << next.out << next.err;
  EXPECT_EQ(*report->find("kind")->as_string(), "unclean-exit");
  EXPECT_EQ(*report->find("message")->as_string(), "");
  EXPECT_FALSE(std::filesystem::exists(local.logs / ("running-" + std::to_string(held.pid))));
  expect_no_secret(local.everything());
}

TEST(CrashRecords, AnUncleanExitIsDatedByItsLastJournalLine) {
  Local local;
  std::filesystem::create_directories(local.logs);
  // A marker nobody holds, and journal lines before and after the detection time.
  std::ofstream(local.logs / "running-4000000000");
  std::ofstream(local.logs / "zel-2026-12-16.log") << "{\"time\":\"2026-12-16T09:05:03.123Z\"}\n"
                                                   << "{\"time\":\"2999-01-01T00:00:00.000Z\"}\n";
  telemetry_test::run_child(local.path, "normal");
  const auto record = record_of(local.logs / "crash-4000000000.json");
  EXPECT_EQ(json::write(record), R"({"kind":"unclean-exit","at":1797411903})");
  EXPECT_FALSE(std::filesystem::exists(local.logs / "running-4000000000"));
}

TEST(NumberedFiles, TakesOnlyThirtyTwoBitDecimalNames) {
  Local local;
  std::filesystem::create_directories(local.logs);
  for (auto name : {"running-12", "running-+7", "running-abc", "running-", "running-+", "running--3",
                    "running-4294967296", "running-4294967295"})
    std::ofstream(local.logs / name);
  auto found = core_telemetry::list_numbered_files(local.logs, "running-", "");
  std::vector<std::uint32_t> numbers;
  for (const auto& [n, path] : found)
    numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<std::uint32_t>{7, 12, 4294967295u}));
}

TEST(SetScreen, KeepsShortLowerCaseWords) {
  core_telemetry::set_screen("Chats/Team 2");
  EXPECT_EQ(core_telemetry::current_screen(), "chats team 2");
  core_telemetry::set_screen(std::string(200, 'x'));
  EXPECT_EQ(core_telemetry::current_screen().size(), 160u);
  core_telemetry::set_screen("Čas,a-b");
  EXPECT_EQ(core_telemetry::current_screen(), " as,a-b");
}

TEST(ShortenBacktrace, KeepsTheLastWholeLinesWithinTheLimit) {
  std::string trace;
  for (int i = 0; trace.size() < 40000; ++i)
    trace += "frame " + std::to_string(i) + " something\n";
  const auto cut = core_telemetry::shorten_backtrace(trace);
  EXPECT_LE(cut.size(), 30720u);
  EXPECT_TRUE(cut.starts_with("frame ")) << cut.substr(0, 20);
  EXPECT_TRUE(trace.ends_with(cut));
  EXPECT_EQ(core_telemetry::shorten_backtrace("short"), "short");
}

TEST(TelemetrySetup, ABadFilterLeavesNoLogAndSaysWhy) {
  Local local;
  const auto ended = telemetry_test::run_child(local.path, "normal", {"CORE_LOG=debug,=="});
  EXPECT_NE(ended.err.find("zel: no log in " + local.logs.string() + ": debug,== is not a log level: "),
            std::string::npos)
      << ended.err;
  EXPECT_EQ(local.everything(), "");
}

TEST(TelemetrySetup, EchoesTheJournalToStandardErrorWithoutAConsole) {
  Local local;
  const auto ended = telemetry_test::run_child(local.path, "normal");
  EXPECT_NE(ended.err.find("\"message\":\"started\""), std::string::npos) << ended.err;
  expect_no_secret(ended.err);
  EXPECT_EQ(local.names().size(), 1u)
      << ::testing::PrintToString(local.names());  // the journal: the marker went
  const auto debug = telemetry_test::run_child(local.path, "normal", {"CORE_LOG=warn"});
  EXPECT_EQ(debug.err.find("\"message\":\"started\""), std::string::npos) << debug.err;
}
