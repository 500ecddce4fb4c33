// A ".docx" save killed at random points leaves the previous file whole: the package is written
// to a temporary file and renamed over the target only once complete.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "scrivlane/engine/document_io.h"
#include "temp_dir.h"

namespace scrivlane_engine {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

scrivlane_doc::Document long_document(std::string_view word) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += word;
    text += i % 10 == 9 ? "\n" : " ";
  }
  return scrivlane_doc::Document::from_text(text);
}

TEST(DocxSave, KilledMidwayLeavesThePreviousFileWhole) {
  testing_support::TempDir dir;
  const std::string path = dir.at("report.docx");
  const auto before = long_document("before");
  const auto after = long_document("after");
  ASSERT_TRUE(cmd::save_document_as(path, before, std::nullopt, {}));
  const std::string old_bytes = slurp(path);
  // The bytes a finished save of the new version gives (saves are deterministic).
  const std::string probe = dir.at("probe.docx");
  ASSERT_TRUE(cmd::save_document_as(probe, after, std::nullopt, {}));
  const std::string new_bytes = slurp(probe);
  ASSERT_NE(old_bytes, new_bytes);

  std::mt19937 rng(7);
  int replaced = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Save again and again until killed; the first save may already finish.
      for (;;)
        (void)cmd::save_document_as(path, round % 2 == 0 ? after : before, std::nullopt, {});
    }
    ::usleep(std::uniform_int_distribution<int>(0, 40000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string now = slurp(path);
    ASSERT_TRUE(now == old_bytes || now == new_bytes) << "a torn file of " << now.size() << " bytes";
    replaced += now == new_bytes;
    auto opened = cmd::load_document_file(path, std::nullopt);
    ASSERT_TRUE(opened) << opened.error().text;
  }
  // Some kills came after a whole save, some before: both sides of the rename were seen.
  EXPECT_GT(replaced, 0);
}

}  // namespace
}  // namespace scrivlane_engine
