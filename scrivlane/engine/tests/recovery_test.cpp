#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "lib/base/file.h"
#include "scrivlane/engine/recovery.h"
#include "scrivlane/engine/session.h"
#include "scrivlane/engine/tests/temp_dir.h"

namespace scrivlane_engine {
namespace {

namespace fs = std::filesystem;
using scrivlane_doc::Document;
using scrivlane_doc::StoryRef;
using scrivlane_doc::TextMode;

using testing_support::TempDir;

std::expected<std::string, std::string> story_text(const Document& d) {
  return d.story_text(StoryRef::body(), TextMode::Plain);
}

TEST(Recovery, SessionWritesACopyOnlyWhenTheDocumentChanged) {
  TempDir dir;
  EditSession session(Document::from_text("first"), nullptr);
  auto [tx, rx] = base::channel<SessionEvent>();
  session.set_event_sink(std::move(tx));
  const std::string path = (dir.path / "doc.recovery").string();
  session.enable_recovery(path, story_text);

  EXPECT_TRUE(session.request_recovery_copy());
  session.flush_recovery();
  EXPECT_EQ(base::read_file(path).value(), "first");
  EXPECT_FALSE(session.request_recovery_copy());

  ASSERT_TRUE(session.doc.insert_text(scrivlane_doc::Pos::in_body(0, 5), " second", {}));
  EXPECT_TRUE(session.request_recovery_copy());
  session.flush_recovery();
  EXPECT_EQ(base::read_file(path).value(), "first second");
  auto saved = rx.try_recv();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (SessionEvent{SessionEvent::Kind::RecoverySaved, {}, path}));
}

TEST(Recovery, FailedEncodingKeepsThePreviousCopyAndReportsIt) {
  TempDir dir;
  const std::string path = (dir.path / "doc.recovery").string();
  std::vector<std::expected<std::string, std::string>> reports;
  std::mutex lock;
  RecoveryWriter writer(
      path,
      [](const Document& d) -> std::expected<std::string, std::string> {
        std::string text = d.story_text(StoryRef::body(), TextMode::Plain);
        if (text == "bad")
          return std::unexpected("cannot encode");
        return text;
      },
      [&](std::expected<std::string, std::string> r) {
        std::lock_guard g(lock);
        reports.push_back(std::move(r));
      });
  writer.submit(Document::from_text("good"));
  writer.flush();
  writer.submit(Document::from_text("bad"));
  writer.flush();
  EXPECT_EQ(base::read_file(path).value(), "good");
  std::lock_guard g(lock);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0]);
  EXPECT_EQ(reports[1], std::unexpected(std::string("cannot encode")));
}

// A copy of version n: a header naming n, a body of one letter chosen by n, and an end mark, so a
// torn file shows itself.
constexpr std::size_t kBody = 24 << 20;
std::string copy_of(std::size_t n) {
  std::string out = "v" + std::to_string(n) + ":";
  out.append(kBody, static_cast<char>('a' + n % 26));
  out += ":end";
  return out;
}
bool is_whole_copy(const std::string& bytes) {
  const std::size_t colon = bytes.find(':');
  if (colon == std::string::npos || bytes.size() < 2)
    return false;
  const std::size_t n = std::stoul(bytes.substr(1, colon - 1));
  return bytes == copy_of(n);
}

TEST(Recovery, KillingTheWriterMidWriteLeavesThePreviousCopyWhole) {
  TempDir dir;
  const fs::path path = dir.path / "doc.recovery";
  // The writer's temporary of the moment, if one is under way.
  auto temporary = [&]() -> std::optional<fs::path> {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.path, ec))
      if (entry.path().filename().string().starts_with(".doc.recovery.tmp-"))
        return entry.path();
    return std::nullopt;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child writes new versions until it is killed.
    std::size_t n = 0;
    RecoveryWriter writer(
        path.string(),
        [&n](const Document&) -> std::expected<std::string, std::string> { return copy_of(++n); }, nullptr);
    for (;;) {
      writer.submit(Document());
      writer.flush();
    }
  }
  // Wait for one whole copy, then for the next one to be under way, and kill the writer there.
  bool killed_mid_write = false;
  for (int i = 0; i < 60000 && !killed_mid_write; ++i) {
    std::error_code ec;
    const auto temp = temporary();
    if (fs::exists(path, ec) && temp && fs::file_size(*temp, ec) > 0 && !ec) {
      ::kill(child, SIGKILL);
      killed_mid_write = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (!killed_mid_write)
    ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(killed_mid_write);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto copy = base::read_file(path);
  ASSERT_TRUE(copy) << copy.error();
  EXPECT_TRUE(is_whole_copy(*copy)) << "size " << copy->size();
}

}  // namespace
}  // namespace scrivlane_engine
