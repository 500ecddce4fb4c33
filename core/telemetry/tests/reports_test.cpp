#include "core/telemetry/reports.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lib/json/json.h"

namespace {

const core_telemetry::BuildInfo kBuild{"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"};

struct Folder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("reports-" + std::to_string(::getpid()) + "-" + std::to_string(n()++));
  Folder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  static int& n() {
    static int i = 0;
    return i;
  }
  void write(std::string_view name, std::string_view text) const { std::ofstream(path / name) << text; }
};

std::string line_at(std::string_view time, std::string_view level = "info", std::string_view target = "t") {
  return "{\"time\":\"" + std::string(time) + "\",\"level\":\"" + std::string(level) + "\",\"target\":\"" +
         std::string(target) + "\"}";
}

}  // namespace

TEST(CrashReport, TakesTheOldestRecordWithTheJournalBeforeIt) {
  Folder folder;
  // 2026-12-16T10:00:00Z = 1797415200
  folder.write("crash-7.json",
               R"({"kind":"panic","at":1797415200,"message":"x password=p","backtrace":"Bearer q"})");
  folder.write("crash-8.json", R"({"kind":5,"at":1797415300})");
  folder.write("crash-9.json", "not json");
  folder.write("zel-2026-12-16.log",
               line_at("2026-12-16T09:49:59.999Z") + "\n" + line_at("2026-12-16T09:50:00.000Z") + "\n" +
                   line_at("2026-12-16T10:00:00.500Z") + "\n" + line_at("2026-12-16T10:00:01.000Z") + "\n");
  auto first = core_telemetry::take_crash_report_from(folder.path, kBuild);
  ASSERT_TRUE(first);
  std::string log = line_at("2026-12-16T09:50:00.000Z") + "\n" + line_at("2026-12-16T10:00:00.500Z");
  EXPECT_EQ(json::write(first->body),
            R"({"kind":"panic","version":"0.1.139","commit":"c935208","os":"windows 10.0.26100","screen":"",)"
            R"("message":"x password=[redacted]","location":"","backtrace":"Bearer [redacted]","log":)" +
                json::write(json::Value(log)) + "}");
  first->remove();
  auto second = core_telemetry::take_crash_report_from(folder.path, kBuild);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second->body.find("kind")->as_string(), "");
  EXPECT_EQ(second->path.filename(), "crash-8.json");
}

TEST(TailJoin, TakesTheNewestLinesThatFit) {
  const std::vector<std::string> lines{"aaaa", "bb", "cc"};
  EXPECT_EQ(core_telemetry::tail_join(lines, 6), "bb\ncc");
  EXPECT_EQ(core_telemetry::tail_join(lines, 100), "aaaa\nbb\ncc");
  EXPECT_EQ(core_telemetry::tail_join(lines, 2), "");
  EXPECT_EQ(core_telemetry::tail_join({std::string(130000, 'x')}, 122880), "");
}

TEST(ProblemReport, CarriesTheNewestProblemsAndCallLines) {
  Folder folder;
  std::string journal;
  for (int i = 0; i < 25; ++i)
    journal += line_at("2026-12-16T09:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".000Z",
                       i % 2 ? "WARN" : "error") +
               "\n";
  journal += line_at("2026-12-16T09:30:00.000Z", "info", "zel_app::call::ring") + "\n";
  journal += line_at("2026-12-16T09:30:01.000Z", "info", "x::callback") + "\n";
  journal += line_at("2026-12-16T09:30:02.000Z", "info", "core_calls::peer") + "\n";
  folder.write("zel-2026-12-16.log", journal);
  const auto now = core_telemetry::TimePoint(std::chrono::seconds(1797415200));
  auto context = core_telemetry::problem_context(kBuild, {"beta", "connected", true}, "https://s/?token=abc",
                                                 "chats", folder.path, now);
  EXPECT_EQ(std::count(context.errors.begin(), context.errors.end(), '\n'), 9);
  EXPECT_NE(context.errors.find("09:00:24"), std::string::npos);
  EXPECT_EQ(context.errors.find("09:00:14"), std::string::npos);
  EXPECT_EQ(std::count(context.call_log.begin(), context.call_log.end(), '\n'), 1);
  EXPECT_EQ(
      json::write(context.diagnostics),
      R"({"app":"zel","version":"0.1.139","commit":"c935208","core":"0.1.0","platform":"windows",)"
      R"("os":"windows 10.0.26100","ring":"beta","server":"https://s/?token=[redacted]","connection":"connected",)"
      R"("signed_in":true,"screen":"chats"})");
  const auto body = core_telemetry::report_body(kBuild, false, "  it broke password=p \n", "s", "chats",
                                                context, std::nullopt);
  EXPECT_EQ(*body.find("text")->as_string(), "it broke password=[redacted]");
  EXPECT_EQ(*body.find("kind")->as_string(), "problem");
  EXPECT_TRUE(body.find("screenshot")->is_null());
  const auto feedback =
      core_telemetry::report_body(kBuild, true, "ok", "s", "", context, std::string("\x89PNG"));
  EXPECT_EQ(*feedback.find("screenshot")->as_string(), "iVBORw==");
}
