#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "zel/model/net/sync.h"
#include "zel/model/net/tests/test_bytes.h"

namespace {

using namespace zel_model::net::sync;

using net_tests::random_bytes;

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zel-sync-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A block store that keeps what it is sent and can be told to change the file
// or fail a call.
class MemorySink : public BlockSink {
 public:
  std::expected<Begun, std::string> begin(std::string_view document, std::span<const Block> blocks) override {
    ++begins;
    document_ = std::string(document);
    listed.assign(blocks.begin(), blocks.end());
    if (on_begin)
      on_begin();
    Begun begun{"up-" + std::to_string(begins), {}};
    for (const auto& b : blocks) {
      if (!store.contains(b.hash))
        begun.missing.push_back(b.hash);
    }
    return begun;
  }
  std::expected<void, std::string> send(std::string_view upload, std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    if (fail_send_after >= 0 && sends >= fail_send_after)
      return std::unexpected(std::string("send refused"));
    ++sends;
    EXPECT_EQ(upload, "up-" + std::to_string(begins));
    std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    store[sha256_hex(data)] = std::string(bytes);
    return {};
  }
  std::expected<std::int64_t, std::string> commit(std::string_view) override {
    std::string whole;
    for (const auto& b : listed)
      whole += store.at(b.hash);
    documents[document_] = whole;
    return ++seq;
  }

  int parallel_sends() const override { return parallel; }

  std::map<std::string, std::string> store;
  std::map<std::string, std::string> documents;
  std::vector<Block> listed;
  std::function<void()> on_begin;
  int begins = 0;
  int sends = 0;
  int fail_send_after = -1;
  std::int64_t seq = 0;
  int parallel = 1;

 private:
  std::mutex mutex_;
  std::string document_;
};

std::vector<std::size_t> cuts_of(const std::string& bytes) {
  std::vector<std::size_t> sizes;
  std::span<const std::uint8_t> rest(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  while (!rest.empty()) {
    auto n = cut(rest);
    sizes.push_back(n);
    rest = rest.subspan(n);
  }
  return sizes;
}

TEST(Cut, BlocksStayWithinTheirBoundsAndFollowTheContent) {
  auto bytes = random_bytes(24 << 20, 1);
  auto sizes = cuts_of(bytes);
  std::size_t total = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    total += sizes[i];
    if (i + 1 < sizes.size()) {
      EXPECT_GE(sizes[i], kMinBlock);
    }
    EXPECT_LE(sizes[i], kMaxBlock);
  }
  EXPECT_EQ(total, bytes.size());
  EXPECT_GT(sizes.size(), 8u);
  EXPECT_LT(sizes.size(), 48u);

  // Bytes put in front move the cuts near the start only: later blocks come out the same.
  auto shifted = cuts_of(random_bytes(1000, 2) + bytes);
  ASSERT_GT(shifted.size(), 4u);
  EXPECT_TRUE(std::equal(sizes.end() - 3, sizes.end(), shifted.end() - 3));
}

TEST(Cut, ZeroBytesMakeLargestBlocks) {
  auto sizes = cuts_of(std::string(9 << 20, '\0'));
  EXPECT_EQ(sizes, (std::vector<std::size_t>{kMaxBlock, kMaxBlock, (9u << 20) - 2 * kMaxBlock}));
}

TEST(UploadDocument, SendsOnlyWhatTheServerLacks) {
  TempDir dir;
  auto content = random_bytes(9 << 20, 3);
  auto file = dir.write("a.bin", content);
  MemorySink sink;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  auto progress = [&](std::uint64_t sent, std::uint64_t size) { reports.emplace_back(sent, size); };

  auto seq = upload_document(sink, "doc-1", file, progress);
  ASSERT_TRUE(seq) << seq.error().text;
  EXPECT_EQ(*seq, 1);
  EXPECT_EQ(sink.documents.at("doc-1"), content);
  EXPECT_EQ(sink.sends, static_cast<int>(sink.listed.size()));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), std::make_pair(std::uint64_t{0}, std::uint64_t{content.size()}));
  EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{content.size()}, std::uint64_t{content.size()}));

  // The same file again: nothing travels, progress starts full.
  reports.clear();
  int sends = sink.sends;
  ASSERT_TRUE(upload_document(sink, "doc-2", file, progress));
  EXPECT_EQ(sink.sends, sends);
  EXPECT_EQ(reports,
            (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{content.size(), content.size()}}));
  EXPECT_EQ(sink.documents.at("doc-2"), content);
}

TEST(UploadDocument, ARepeatedBlockTravelsOnce) {
  TempDir dir;
  // Runs of zeros cut into largest blocks with one hash.
  auto content = std::string(3 * kMaxBlock, '\0') + random_bytes(100, 4);
  auto file = dir.write("zeros.bin", content);
  MemorySink sink;
  ASSERT_TRUE(upload_document(sink, "doc", file, {}));
  EXPECT_EQ(sink.listed.size(), 4u);
  EXPECT_EQ(sink.sends, 2);
  EXPECT_EQ(sink.documents.at("doc"), content);
}

TEST(UploadDocument, ReportsEachKindOfFailure) {
  TempDir dir;
  auto content = random_bytes(3 << 20, 5);
  auto file = dir.write("c.bin", content);

  MemorySink changing;
  changing.on_begin = [&] { dir.write("c.bin", random_bytes(3 << 20, 6)); };
  auto changed = upload_document(changing, "doc", file, {});
  ASSERT_FALSE(changed);
  EXPECT_EQ(changed.error().kind, FailureKind::Changed);

  MemorySink growing;
  growing.on_begin = [&] { dir.write("c.bin", content + random_bytes(5 << 20, 7)); };
  dir.write("c.bin", content);
  auto grown = upload_document(growing, "doc", file, {});
  ASSERT_FALSE(grown);
  EXPECT_EQ(grown.error().kind, FailureKind::Changed);

  MemorySink refusing;
  refusing.fail_send_after = 1;
  dir.write("c.bin", content);
  auto refused = upload_document(refusing, "doc", file, {});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, FailureKind::Transport);
  EXPECT_EQ(refused.error().text, "send refused");

  MemorySink sink;
  auto missing = upload_document(sink, "doc", dir.path() / "nothing-here", {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, FailureKind::Other);
  EXPECT_EQ(missing.error().text, "No such file or directory");
  EXPECT_EQ(sink.begins, 0);
}

TEST(UploadDocument, AnEmptyFileCommitsNoBlocks) {
  TempDir dir;
  MemorySink sink;
  auto seq = upload_document(sink, "doc", dir.write("empty", ""), {});
  ASSERT_TRUE(seq);
  EXPECT_TRUE(sink.listed.empty());
  EXPECT_EQ(sink.documents.at("doc"), "");
}

}  // namespace

namespace {

// A sink that takes blocks on several threads gets each missing block once, and progress still
// comes on the caller's thread, rising to the whole size.
TEST(UploadDocument, ParallelSendsDeliverEveryBlockOnceAndReportOnTheCallersThread) {
  TempDir dir;
  auto part = random_bytes(6 << 20, 7);
  auto content = part + random_bytes(9 << 20, 8) + part;  // the repeated part travels once
  auto file = dir.write("a.bin", content);
  MemorySink sink;
  sink.parallel = 3;
  const auto caller = std::this_thread::get_id();
  std::vector<std::uint64_t> reports;
  bool elsewhere = false;
  auto progress = [&](std::uint64_t sent, std::uint64_t size) {
    elsewhere |= std::this_thread::get_id() != caller;
    EXPECT_EQ(size, content.size());
    reports.push_back(sent);
  };
  auto seq = upload_document(sink, "doc", file, progress);
  ASSERT_TRUE(seq) << seq.error().text;
  EXPECT_EQ(sink.documents.at("doc"), content);
  std::set<std::string> distinct;
  for (const auto& b : sink.listed)
    distinct.insert(b.hash);
  EXPECT_EQ(sink.sends, static_cast<int>(distinct.size()));
  EXPECT_LT(distinct.size(), sink.listed.size());
  EXPECT_FALSE(elsewhere);
  ASSERT_FALSE(reports.empty());
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  EXPECT_EQ(reports.back(), content.size());

  // A refused send ends the upload with the sink's text, whichever sender met it.
  MemorySink failing;
  failing.parallel = 3;
  failing.fail_send_after = 2;
  auto refused = upload_document(failing, "doc", file, progress);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, FailureKind::Transport);
  EXPECT_EQ(refused.error().text, "send refused");
  EXPECT_TRUE(failing.documents.empty());

  const Split split = last_split();
  EXPECT_GT(split.cutting, 0);
  EXPECT_GT(split.hashing, 0);
}

}  // namespace
