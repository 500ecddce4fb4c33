#include "zel/model/net/sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include <openssl/sha.h>

namespace zel_model::net::sync {
namespace {

// The gear table of the rolling hash: fixed pseudo-random words, so that the
// same content is cut the same way by every client.
constexpr std::array<std::uint64_t, 256> make_gear() {
  std::array<std::uint64_t, 256> table{};
  std::uint64_t state = 0x5a656c2d43444321ULL;
  for (auto& word : table) {
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    word = z ^ (z >> 31);
  }
  return table;
}
constexpr auto kGear = make_gear();

// Normalised chunking: a stricter mask before the average size, a looser one
// after it. The masks take the hash's high bits, which depend on the last 64
// bytes rather than the last few.
constexpr std::uint64_t high_bits(int n) {
  return ~std::uint64_t{0} << (64 - n);
}
constexpr std::uint64_t kMaskStrict = high_bits(21);
constexpr std::uint64_t kMaskLoose = high_bits(19);

constexpr std::size_t kBufferSize = 4 * kMaxBlock;

std::string system_error(int error) {
  return std::strerror(error);
}

}  // namespace

std::size_t cut(std::span<const std::uint8_t> data) {
  std::size_t n = data.size();
  if (n <= kMinBlock)
    return n;
  if (n > kMaxBlock)
    n = kMaxBlock;
  std::size_t normal = std::min(n, kAverageBlock);
  std::uint64_t hash = 0;
  std::size_t i = kMinBlock;
  const std::uint8_t* p = data.data();
  for (; i < normal; ++i) {
    hash = (hash << 1) + kGear[p[i]];
    if ((hash & kMaskStrict) == 0)
      return i + 1;
  }
  for (; i < n; ++i) {
    hash = (hash << 1) + kGear[p[i]];
    if ((hash & kMaskLoose) == 0)
      return i + 1;
  }
  return n;
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(bytes.data(), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(2 * SHA256_DIGEST_LENGTH, '0');
  for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return out;
}

BlockReader::BlockReader(const std::filesystem::path& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0)
    open_error_ = system_error(errno);
}

BlockReader::~BlockReader() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::expected<std::span<const std::uint8_t>, std::string> BlockReader::next() {
  if (fd_ < 0)
    return std::unexpected(open_error_);
  // Keep at least one largest block ahead of the cut, unless the file ends first.
  if (!eof_ && end_ - begin_ < kMaxBlock) {
    if (!buffer_)
      buffer_.reset(new std::uint8_t[kBufferSize]);
    if (begin_ > 0) {
      std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
      end_ -= begin_;
      begin_ = 0;
    }
    while (!eof_ && end_ < kBufferSize) {
      ssize_t got = ::read(fd_, buffer_.get() + end_, kBufferSize - end_);
      if (got < 0) {
        if (errno == EINTR)
          continue;
        return std::unexpected(system_error(errno));
      }
      if (got == 0)
        eof_ = true;
      end_ += static_cast<std::size_t>(got);
    }
  }
  std::span<const std::uint8_t> rest(buffer_.get() + begin_, end_ - begin_);
  std::size_t length = cut(rest);
  begin_ += length;
  return rest.first(length);
}

std::expected<std::int64_t, Failure> upload_document(BlockSink& sink,
                                                     std::string_view document,
                                                     const std::filesystem::path& path,
                                                     const Progress& progress) {
  std::vector<Block> blocks;
  std::uint64_t size = 0;
  {
    BlockReader reader(path);
    for (;;) {
      auto block = reader.next();
      if (!block)
        return std::unexpected(Failure{FailureKind::Other, block.error()});
      if (block->empty())
        break;
      blocks.push_back({sha256_hex(*block), block->size()});
      size += block->size();
    }
  }

  auto begun = sink.begin(document, blocks);
  if (!begun)
    return std::unexpected(Failure{FailureKind::Transport, begun.error()});
  std::unordered_set<std::string> missing(begun->missing.begin(), begun->missing.end());
  std::uint64_t sent = size;
  for (const auto& block : blocks) {
    if (missing.contains(block.hash))
      sent -= block.size;
  }
  if (progress)
    progress(sent, size);

  BlockReader reader(path);
  std::size_t index = 0;
  for (;; ++index) {
    auto bytes = reader.next();
    if (!bytes)
      return std::unexpected(Failure{FailureKind::Other, bytes.error()});
    if (bytes->empty())
      break;
    if (index >= blocks.size() || blocks[index].size != bytes->size() ||
        blocks[index].hash != sha256_hex(*bytes)) {
      return std::unexpected(Failure{FailureKind::Changed, "the file changed while it was sent"});
    }
    // Each distinct hash travels once, however often it occurs in the file.
    if (missing.erase(blocks[index].hash) == 0)
      continue;
    auto done = sink.send(begun->upload,
                          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!done)
      return std::unexpected(Failure{FailureKind::Transport, done.error()});
    sent += bytes->size();
    if (progress)
      progress(sent, size);
  }
  if (index != blocks.size()) {
    return std::unexpected(Failure{FailureKind::Changed, "the file changed while it was sent"});
  }
  auto seq = sink.commit(begun->upload);
  if (!seq)
    return std::unexpected(Failure{FailureKind::Transport, seq.error()});
  return *seq;
}

}  // namespace zel_model::net::sync
