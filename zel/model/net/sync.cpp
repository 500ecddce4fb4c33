#include "zel/model/net/sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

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

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

thread_local Split last;

// A bounded queue between threads. After `close`, pushes fail and pops drain
// what is left, then come back empty.
template <class T>
class Channel {
 public:
  explicit Channel(std::size_t capacity) : capacity_(capacity) {}
  bool push(T item) {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || items_.size() < capacity_; });
    if (closed_)
      return false;
    items_.push_back(std::move(item));
    ready_.notify_one();
    return true;
  }
  std::optional<T> pop() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || !items_.empty(); });
    if (items_.empty())
      return std::nullopt;
    T item = std::move(items_.front());
    items_.pop_front();
    room_.notify_one();
    return item;
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    ready_.notify_all();
    room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_, room_;
  std::deque<T> items_;
  std::size_t capacity_;
  bool closed_ = false;
};

// Hashing keeps up with cutting on a few cores; more only take memory for queued blocks.
int hashing_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u));
}

// The first reading: the file cut into blocks, each hashed on one of a few threads.
std::expected<std::vector<Block>, std::string> list_blocks(const std::filesystem::path& path, Split& split) {
  struct Job {
    Block* block;
    std::vector<std::uint8_t> bytes;
  };
  std::deque<Block> listed;  // stays put while it grows, so the hashing threads can fill it in
  const int threads = hashing_threads();
  Channel<Job> jobs(static_cast<std::size_t>(2 * threads));
  std::mutex totals;
  std::vector<std::jthread> pool;
  for (int i = 0; i < threads; ++i) {
    pool.emplace_back([&] {
      double took = 0;
      while (auto job = jobs.pop()) {
        const auto start = Clock::now();
        job->block->hash = sha256_hex(job->bytes);
        took += seconds_since(start);
      }
      std::lock_guard lock(totals);
      split.hashing += took;
    });
  }
  const auto start = Clock::now();
  std::string failure;
  BlockReader reader(path);
  for (;;) {
    auto block = reader.next();
    if (!block) {
      failure = block.error();
      break;
    }
    if (block->empty())
      break;
    listed.push_back({std::string(), block->size()});
    jobs.push(Job{&listed.back(), std::vector<std::uint8_t>(block->begin(), block->end())});
  }
  split.cutting += seconds_since(start);
  jobs.close();
  pool.clear();  // joins: every block is hashed
  if (!failure.empty())
    return std::unexpected(failure);
  return std::vector<Block>(std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
}

}  // namespace

Split last_split() {
  return last;
}

std::expected<std::int64_t, Failure> upload_document(BlockSink& sink,
                                                     std::string_view document,
                                                     const std::filesystem::path& path,
                                                     const Progress& progress) {
  Split split;
  struct Publish {
    Split& split;
    ~Publish() { last = split; }
  } publish{split};

  auto listed = list_blocks(path, split);
  if (!listed)
    return std::unexpected(Failure{FailureKind::Other, listed.error()});
  const std::vector<Block>& blocks = *listed;
  std::uint64_t size = 0;
  for (const auto& block : blocks)
    size += block.size;

  auto waited = Clock::now();
  auto begun = sink.begin(document, blocks);
  split.waiting += seconds_since(waited);
  if (!begun)
    return std::unexpected(Failure{FailureKind::Transport, begun.error()});
  // A missing block that occurs more than once travels once and then counts for every place.
  std::unordered_map<std::string, std::uint64_t> missing;
  for (const auto& hash : begun->missing)
    missing.emplace(hash, 0);
  std::uint64_t sent = size;
  for (const auto& block : blocks) {
    if (auto it = missing.find(block.hash); it != missing.end()) {
      sent -= block.size;
      it->second += block.size;
    }
  }
  if (progress)
    progress(sent, size);

  // The second reading runs on its own thread ahead of the senders; the caller's
  // thread reports progress until both are done.
  const int senders = std::max(1, sink.parallel_sends());
  struct Sending {
    std::string bytes;
    std::uint64_t counts_for = 0;
  };
  Channel<Sending> to_send(static_cast<std::size_t>(senders) + 2);
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Failure> failure;
  std::atomic<bool> stop{false};
  int running = senders + 1;
  double reading_cut = 0, reading_hash = 0, sending = 0;
  auto fail = [&](Failure f) {
    {
      std::lock_guard lock(mutex);
      if (!failure)
        failure = std::move(f);
    }
    stop = true;
    to_send.close();
  };
  auto finished = [&] {
    std::lock_guard lock(mutex);
    --running;
    changed.notify_all();
  };
  std::vector<std::jthread> threads;
  threads.emplace_back([&] {
    const auto start = Clock::now();
    double hashing = 0;
    BlockReader reader(path);
    std::size_t index = 0;
    for (;; ++index) {
      if (stop)
        break;
      auto bytes = reader.next();
      if (!bytes) {
        fail(Failure{FailureKind::Other, bytes.error()});
        break;
      }
      if (bytes->empty()) {
        if (index != blocks.size())
          fail(Failure{FailureKind::Changed, "the file changed while it was sent"});
        break;
      }
      const auto hashed = Clock::now();
      const bool same = index < blocks.size() && blocks[index].size == bytes->size() &&
                        blocks[index].hash == sha256_hex(*bytes);
      hashing += seconds_since(hashed);
      if (!same) {
        fail(Failure{FailureKind::Changed, "the file changed while it was sent"});
        break;
      }
      // Each distinct hash travels once, however often it occurs in the file.
      const auto it = missing.find(blocks[index].hash);
      if (it == missing.end())
        continue;
      Sending next{std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), it->second};
      missing.erase(it);
      if (!to_send.push(std::move(next)))
        break;
    }
    to_send.close();
    {
      std::lock_guard lock(mutex);
      reading_cut += seconds_since(start) - hashing;
      reading_hash += hashing;
    }
    finished();
  });
  for (int i = 0; i < senders; ++i) {
    threads.emplace_back([&] {
      double took = 0;
      while (!stop) {
        auto block = to_send.pop();
        if (!block || stop)
          break;
        const auto start = Clock::now();
        auto done = sink.send(begun->upload, block->bytes);
        took += seconds_since(start);
        if (!done) {
          fail(Failure{FailureKind::Transport, done.error()});
          break;
        }
        std::lock_guard lock(mutex);
        sent += block->counts_for;
        changed.notify_all();
      }
      {
        std::lock_guard lock(mutex);
        sending += took;
      }
      finished();
    });
  }
  {
    std::unique_lock lock(mutex);
    std::uint64_t reported = sent;
    for (;;) {
      changed.wait(lock, [&] { return sent != reported || running == 0; });
      if (sent != reported) {
        reported = sent;
        if (progress && !failure) {
          lock.unlock();
          progress(reported, size);
          lock.lock();
        }
        continue;
      }
      if (running == 0)
        break;
    }
  }
  threads.clear();
  split.cutting += reading_cut;
  split.hashing += reading_hash;
  split.sending += sending;
  if (failure)
    return std::unexpected(std::move(*failure));

  waited = Clock::now();
  auto seq = sink.commit(begun->upload);
  split.waiting += seconds_since(waited);
  if (!seq)
    return std::unexpected(Failure{FailureKind::Transport, seq.error()});
  return *seq;
}

}  // namespace zel_model::net::sync
