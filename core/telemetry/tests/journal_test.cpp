#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "core/telemetry/journal.h"
#include "core/telemetry/journal_layer.h"
#include "lib/base/file.h"

namespace {

using namespace std::chrono;
using core_telemetry::TimePoint;

TimePoint at(std::int64_t unix_ms) {
  return TimePoint(milliseconds(unix_ms));
}
// 2026-12-16T09:05:03.123Z
constexpr std::int64_t kMorning = 1797411903123;

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("telemetry-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  static int& counter() {
    static int n = 0;
    return n;
  }
};

void touch(const std::filesystem::path& path, std::string_view text = "") {
  std::ofstream(path) << text;
}

std::string line_of(const core_telemetry::JournalLayer& layer,
                    logging::Level level,
                    std::string_view target,
                    std::vector<logging::Field> fields,
                    std::vector<logging::SpanId> scope = {}) {
  return layer.line({level, target, fields}, scope);
}

}  // namespace

TEST(JournalLine, KeepsTheFixedKeysInOrder) {
  core_telemetry::JournalLayer layer("zel", "PC-01", {}, [] { return at(kMorning); });
  EXPECT_EQ(
      line_of(layer, logging::Level::Info, "core_telemetry::client",
              {{"message", "journal retention"}, {"gone", 2}, {"keep_days", 14}}),
      R"({"time":"2026-12-16T09:05:03.123Z","level":"info","product":"zel","instance":"PC-01",)"
      R"("message":"journal retention","target":"core_telemetry::client","fields":{"gone":2,"keep_days":14}})");
  EXPECT_EQ(
      line_of(layer, logging::Level::Warn, "t", {{"message", "m"}}),
      R"({"time":"2026-12-16T09:05:03.123Z","level":"warn","product":"zel","instance":"PC-01","message":"m","target":"t"})");
}

TEST(JournalLine, RedactsByNameAndWritesOddNumbersAsNull) {
  core_telemetry::JournalLayer layer("zel", "", {}, [] { return at(kMorning); });
  const auto line = line_of(layer, logging::Level::Error, "t",
                            {{"message", "Bearer abc"},
                             {"Token", 5},
                             {"db.password", "x"},
                             {"tokens", 7},
                             {"ratio", std::numeric_limits<double>::infinity()},
                             {"error", logging::Shown{"refused: password=p"}}});
  EXPECT_NE(line.find(R"("message":"Bearer [redacted]")"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("fields":{"Token":"[redacted]","db.password":"[redacted]","tokens":7,"ratio":null,)"
                      R"("error":"refused: password=[redacted]"})"),
            std::string::npos)
      << line;
}

TEST(JournalLine, CarriesContextOfEnclosingSpansInnerWins) {
  core_telemetry::JournalLayer layer("zel", "", {}, [] { return at(kMorning); });
  const std::vector<logging::Field> outer{{"tenant", "t-outer"}, {"user", "ema"}, {"request_id", "r1"}};
  const std::vector<logging::Field> inner{{"tenant", "t-inner"}};
  layer.on_new_span(1, outer);
  layer.on_new_span(2, inner);
  const auto line = line_of(layer, logging::Level::Info, "t", {{"message", "m"}}, {1, 2});
  EXPECT_EQ(line.find("ema"), std::string::npos) << line;
  EXPECT_NE(line.find(R"("instance":"","tenant":"t-inner","request_id":"r1","message":"m")"),
            std::string::npos)
      << line;
  const auto own =
      line_of(layer, logging::Level::Info, "t", {{"message", "m"}, {"request_id", "r2"}}, {1, 2});
  EXPECT_NE(own.find(R"("request_id":"r2","message":"m")"), std::string::npos) << own;
  const std::vector<logging::Field> later{{"account", "a1"}, {"password", "p"}};
  layer.on_record(1, later);
  EXPECT_NE(line_of(layer, logging::Level::Info, "t", {}, {1}).find(R"("account":"a1")"), std::string::npos);
  layer.on_close(1);
  EXPECT_EQ(line_of(layer, logging::Level::Info, "t", {}, {1}).find("tenant"), std::string::npos);
}

TEST(JournalWriter, RollsOverAtUtcMidnightAndFlushesToDisk) {
  TempDir dir;
  // 2026-12-16T23:59:59.999Z, then a millisecond and a bit later.
  std::int64_t now = 1797465599999;
  auto writer = core_telemetry::start_journal(dir.path, "zel", false, [&] { return at(now); });
  ASSERT_TRUE(writer);
  writer->write("one");
  writer->flush();
  now += 2;
  writer->write("two");
  writer->flush();
  EXPECT_EQ(base::read_file(dir.path / "zel-2026-12-16.log").value_or(""), "one\n");
  EXPECT_EQ(base::read_file(dir.path / "zel-2026-12-17.log").value_or(""), "two\n");
  core_telemetry::JournalWriter absent;
  absent.flush();
  absent.write("ignored");
}

// The journal's new folders are the user's alone from their creation; a folder that other
// users may write is refused rather than written into.
TEST(JournalWriter, MakesItsFolderPrivateAndRefusesAShared) {
  TempDir dir;
  const auto folder = dir.path / "state" / "logs";
  ASSERT_TRUE(core_telemetry::start_journal(folder, "zel", false));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir.path, std::filesystem::perms::all);
  auto shared = core_telemetry::start_journal(dir.path, "zel", false);
  ASSERT_FALSE(shared);
  EXPECT_EQ(shared.error(), std::make_error_code(std::errc::permission_denied));
}

TEST(JournalWriter, KeepsEveryLineOfManyThreadsInEachThreadsOrder) {
  TempDir dir;
  auto writer = core_telemetry::start_journal(dir.path, "zel", false);
  ASSERT_TRUE(writer);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 5000; ++i)
        writer->write(std::to_string(t) + ":" + std::to_string(i));
    });
  }
  for (auto& thread : threads)
    thread.join();
  writer->flush();
  const auto files = core_telemetry::list_journal_files(dir.path, "zel");
  std::string all;
  for (const auto& file : files)
    all += base::read_file(file.path).value_or("");
  std::vector<int> next(4, 0);
  std::size_t lines = 0;
  std::istringstream in(all);
  for (std::string line; std::getline(in, line); ++lines) {
    const int t = line[0] - '0';
    EXPECT_EQ(std::stoi(line.substr(2)), next[t]++);
  }
  EXPECT_EQ(lines, 20000u);
}

TEST(JournalFiles, ListsOnlyTheNamesOwnDatedFiles) {
  TempDir dir;
  for (auto name : {"zel-2026-12-16.log", "zel-2026-12-14.log", "zel-2026-12-16.log.bak",
                    "zelx-2026-12-16.log", "zel-yesterday.log", "zel-2026-02-30.log", "other-2026-12-16.log"})
    touch(dir.path / name);
  const auto files = core_telemetry::list_journal_files(dir.path, "zel");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].path.filename(), "zel-2026-12-14.log");
  EXPECT_EQ(files[1].path.filename(), "zel-2026-12-16.log");
  EXPECT_TRUE(core_telemetry::list_journal_files(dir.path / "missing", "zel").empty());
}

TEST(JournalSince, KeepsLinesFromTheStartOfTheNewestFourFilesRedacted) {
  TempDir dir;
  for (int day = 10; day <= 15; ++day)
    touch(dir.path / ("zel-2026-12-" + std::to_string(day) + ".log"),
          R"({"time":"2026-12-)" + std::to_string(day) + "T11:00:00.000Z\"}\n");
  touch(dir.path / "zel-2026-12-16.log",
        "{\"time\":\"2026-12-16T09:59:59.999Z\"}\n"
        "{\"time\":\"2026-12-16T10:00:00.000Z\",\"fields\":{\"token\":\"t\"}}\r\n"
        "{\"time\":\"2026-12-16T10\"}\n"
        "not json\n"
        "{\"time\":\"2026-12-16T11:00:00.000Z\"} trailing\n"
        "{\"time\":\"2026-12-16T12:00:00.000Z\",\"message\":\"Bearer abc\"}\n");
  EXPECT_EQ(
      core_telemetry::journal_since(dir.path, "zel", "2026-12-16T10:00:00"),
      (std::vector<std::string>{R"({"time":"2026-12-16T10:00:00.000Z","fields":{"token":"[redacted]"}})",
                                R"({"time":"2026-12-16T12:00:00.000Z","message":"Bearer [redacted]"})"}));
  // Six older days: only the newest four files are read.
  const auto all = core_telemetry::journal_since(dir.path, "zel", "2026-01-01T00:00:00");
  ASSERT_EQ(all.size(), 6u);
  EXPECT_NE(all[0].find("2026-12-13"), std::string::npos);
}

TEST(PruneJournal, KeepsTheGivenDaysAndAtLeastYesterday) {
  struct Case {
    int keep;
    std::size_t gone;
    std::string_view oldest_left;
  };
  const Case cases[] = {
      {14, 2, "zel-2026-12-02.log"}, {1, 4, "zel-2026-12-15.log"}, {0, 4, "zel-2026-12-15.log"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keep);
    TempDir dir;
    for (auto day : {"11-20", "12-01", "12-02", "12-14", "12-15", "12-16"})
      touch(dir.path / (std::string("zel-2026-") + day + ".log"));
    // 2026-12-16T09:05:03Z
    EXPECT_EQ(core_telemetry::prune_journal(dir.path, "zel", c.keep, at(kMorning)), c.gone);
    EXPECT_EQ(core_telemetry::list_journal_files(dir.path, "zel").front().path.filename(), c.oldest_left);
  }
}
