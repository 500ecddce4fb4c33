#include "core/telemetry/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("diag-" + std::to_string(::getpid()));
  Folder() {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path / "logs");
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

// What the standard unzip tool prints for the command.
std::string unzip(const std::string& args) {
  std::string out;
  FILE* pipe = ::popen(("unzip " + args + " 2>&1").c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

}  // namespace

TEST(Diagnostics, ABundleThatUnzipReadsWithEveryTextRedacted) {
  Folder folder;
  for (auto day : {"09", "10", "16"})
    std::ofstream(folder.path / "logs" / (std::string("zel-2026-12-") + day + ".log"))
        << "{\"message\":\"Bearer abc\"}\r\nplain line\n";
  std::ofstream(folder.path / "settings.json") << R"({"token":"t","theme":"dark","nested":{"api_key":1}})";
  std::ofstream(folder.path / "prefs.ini") << "user=ema\npassword=hunter2\n\xff\n";
  core_telemetry::DiagnosticsRequest request{"zel",
                                             folder.path / "logs",
                                             {"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"},
                                             {{"settings.json", folder.path / "settings.json"},
                                              {"a/b.txt", folder.path / "prefs.ini"},
                                              {"missing", folder.path / "missing"}},
                                             folder.path / "out",
                                             7};
  // 2026-12-16T09:05:03Z
  const auto now = core_telemetry::TimePoint(std::chrono::seconds(1797411903));
  auto bundle = core_telemetry::collect_diagnostics(request, now);
  ASSERT_TRUE(bundle) << bundle.error();
  EXPECT_EQ(bundle->filename(), "zel-diagnostics-20261216-090503.zip");

  const auto listing = unzip("-Z " + bundle->string());
  EXPECT_NE(listing.find("-rw-r--r--"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" 80-Jan-01 00:00 build.json"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("stor "), std::string::npos) << listing;  // every entry deflated
  const auto names = unzip("-Z1 " + bundle->string());
  EXPECT_EQ(names,
            "build.json\nlogs/zel-2026-12-10.log\nlogs/zel-2026-12-16.log\nsettings/settings.json\nsettings/"
            "a_b.txt\n");
  EXPECT_EQ(
      unzip("-p " + bundle->string() + " build.json"),
      "{\n  \"product\": \"zel\",\n  \"version\": \"0.1.139\",\n  \"commit\": \"c935208\",\n"
      "  \"build\": \"2026-11-27T12:28:04Z\",\n  \"os\": \"windows 10.0.26100\",\n  \"arch\": \"x86_64\",\n"
      "  \"collected_at\": \"2026-12-16T09:05:03Z\"\n}");
  EXPECT_EQ(unzip("-p " + bundle->string() + " logs/zel-2026-12-16.log"),
            "{\"message\":\"Bearer [redacted]\"}\nplain line\n");
  EXPECT_EQ(unzip("-p " + bundle->string() + " settings/a_b.txt"),
            "user=ema\npassword=[redacted]\n\xEF\xBF\xBD\n");
  const auto settings = unzip("-p " + bundle->string() + " settings/settings.json");
  EXPECT_NE(settings.find("\"token\": \"[redacted]\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("\"api_key\": \"[redacted]\""), std::string::npos) << settings;
  EXPECT_NE(unzip("-t " + bundle->string()).find("No errors detected"), std::string::npos);

  request.days = 0;
  request.settings.clear();
  auto today = core_telemetry::collect_diagnostics(request, now);
  ASSERT_TRUE(today);
  EXPECT_EQ(unzip("-Z1 " + today->string()), "build.json\nlogs/zel-2026-12-16.log\n");
}
