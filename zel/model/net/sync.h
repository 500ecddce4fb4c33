#pragma once

// Moves a file's content into a files library as content-defined blocks, so
// that only the blocks the server lacks travel and a retried or repeated
// upload sends nothing twice.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zel_model::net::sync {

// Cut sizes of the content-defined chunking, in bytes.
inline constexpr std::size_t kMinBlock = 262'144;
inline constexpr std::size_t kAverageBlock = 1'048'576;
inline constexpr std::size_t kMaxBlock = 4'194'304;

struct Block {
  std::string hash;  // SHA-256 of the bytes, 64 lower-case hexadecimal characters
  std::uint64_t size = 0;
  bool operator==(const Block&) const = default;
};

struct Begun {
  std::string upload;
  std::vector<std::string> missing;  // hashes the server lacks
};

// The three calls of an upload; each fails with the user's text.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  virtual std::expected<Begun, std::string> begin(std::string_view document,
                                                  std::span<const Block> blocks) = 0;
  virtual std::expected<void, std::string> send(std::string_view upload, std::string_view bytes) = 0;
  virtual std::expected<std::int64_t, std::string> commit(std::string_view upload) = 0;
  // How many `send` calls may run at once, from different threads; a sink that says more
  // than one must be safe to call so.
  virtual int parallel_sends() const { return 1; }
};

enum class FailureKind {
  Transport,  // a sink call failed; the text is the sink's
  Changed,    // the file changed between the two readings
  Other,      // the file could not be read
};

struct Failure {
  FailureKind kind = FailureKind::Other;
  std::string text;
};

// Called with the bytes the server holds so far and the file's size.
using Progress = std::function<void(std::uint64_t sent, std::uint64_t size)>;

// Reads the file once to list its blocks, begins the upload, then reads it
// again block by block, checking that every block is what the first reading
// found and sending each missing hash once, then commits. Gives the commit's
// sequence number. Hashing runs on a few threads while the file is cut, and the
// second reading runs ahead of the sends, so the network waits on neither;
// `progress` is called on the caller's thread.
std::expected<std::int64_t, Failure> upload_document(BlockSink& sink,
                                                     std::string_view document,
                                                     const std::filesystem::path& path,
                                                     const Progress& progress);

// The length of the first block of `data`, which holds at least one largest
// block or else the rest of the file.
std::size_t cut(std::span<const std::uint8_t> data);

// Reads a file block by block.
class BlockReader {
 public:
  explicit BlockReader(const std::filesystem::path& path);
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  // The next block's bytes (valid until the next call), an empty span at the
  // end, or the system's description of a read failure.
  std::expected<std::span<const std::uint8_t>, std::string> next();

 private:
  int fd_ = -1;
  std::string open_error_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
};

std::string sha256_hex(std::span<const std::uint8_t> bytes);

// Where the last upload on this thread spent its time, in seconds: cutting the
// file into blocks and hashing them (both readings, hashing summed over its
// threads), in `send` calls (summed over the senders), and waiting on begin
// and commit. For the upload benchmark.
struct Split {
  double cutting = 0;
  double hashing = 0;
  double sending = 0;
  double waiting = 0;
};
Split last_split();

}  // namespace zel_model::net::sync
