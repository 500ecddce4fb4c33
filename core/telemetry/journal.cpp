#include "core/telemetry/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <variant>

#include "core/telemetry/redact.h"
#include "core/telemetry/text.h"
#include "lib/base/file.h"
#include "lib/base/thread.h"
#include "lib/json/json.h"

namespace core_telemetry {
namespace {

using FlushReply = std::shared_ptr<std::promise<void>>;
using Message = std::variant<std::string, FlushReply>;

// The bounded queue between every writer and the journal thread.
struct Queue {
  std::mutex mutex;
  std::condition_variable not_empty;
  std::condition_variable not_full;
  std::deque<Message> items;
  bool senders_gone = false;
  bool receiver_gone = false;
};

void to_stderr(std::string_view line) {
  std::string text(line);
  text += '\n';
  (void)!::write(STDERR_FILENO, text.data(), text.size());
}

// The open day file with its 8 KiB write buffer.
class DayFile {
 public:
  ~DayFile() { close(); }
  bool open(const std::filesystem::path& path) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      const std::string error = std::strerror(errno);
      std::string message = "the journal cannot open its file: " + error + "\n";
      (void)!::write(STDERR_FILENO, message.data(), message.size());
      return false;
    }
    return true;
  }
  bool is_open() const { return fd_ >= 0; }
  bool write_line(std::string_view line) {
    if (buffer_.size() + line.size() + 1 > kBuffer && !drain())
      return false;
    if (line.size() + 1 > kBuffer)
      return put(line) && put("\n");
    buffer_.append(line);
    buffer_ += '\n';
    return true;
  }
  bool drain() {
    const bool ok = put(buffer_);
    buffer_.clear();
    return ok;
  }
  void sync() {
    if (fd_ >= 0)
      ::fdatasync(fd_);
  }
  void close() {
    if (fd_ < 0)
      return;
    drain();
    ::close(fd_);
    fd_ = -1;
  }

 private:
  static constexpr std::size_t kBuffer = 8192;
  bool put(std::string_view data) {
    while (!data.empty()) {
      const auto n = ::write(fd_, data.data(), data.size());
      if (n < 0) {
        if (errno == EINTR)
          continue;
        return false;
      }
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  int fd_ = -1;
  std::string buffer_;
};

void run_writer(const std::shared_ptr<Queue>& queue,
                const std::filesystem::path& folder,
                const std::string& name,
                bool echo,
                const Clock& clock) {
  DayFile file;
  std::int64_t file_day = day_number(clock());
  file.open(folder / journal_file_name(name, clock()));
  std::vector<FlushReply> waiting;
  auto handle = [&](Message message) {
    if (auto* reply = std::get_if<FlushReply>(&message)) {
      waiting.push_back(std::move(*reply));
      return;
    }
    const auto& line = std::get<std::string>(message);
    const auto now = clock();
    if (!file.is_open() || day_number(now) != file_day) {
      file.close();
      file_day = day_number(now);
      file.open(folder / journal_file_name(name, now));
    }
    if (!file.is_open() || !file.write_line(line))
      to_stderr(line);
    if (echo)
      to_stderr(line);
  };
  for (;;) {
    std::deque<Message> batch;
    {
      std::unique_lock lock(queue->mutex);
      queue->not_empty.wait(lock, [&] { return !queue->items.empty() || queue->senders_gone; });
      if (queue->items.empty())
        break;
      batch.swap(queue->items);
    }
    queue->not_full.notify_all();
    for (auto& message : batch)
      handle(std::move(message));
    {
      std::lock_guard lock(queue->mutex);
      if (!queue->items.empty())
        continue;
    }
    file.drain();
    file.sync();
    for (auto& reply : waiting)
      reply->set_value();
    waiting.clear();
  }
  file.close();
  std::lock_guard lock(queue->mutex);
  queue->receiver_gone = true;
  queue->items.clear();
}

}  // namespace

struct JournalWriter::Sender {
  std::shared_ptr<Queue> queue;
  ~Sender() {
    {
      std::lock_guard lock(queue->mutex);
      queue->senders_gone = true;
    }
    queue->not_empty.notify_all();
  }
  // False when the writer thread is gone.
  bool send(Message& message) const {
    std::unique_lock lock(queue->mutex);
    queue->not_full.wait(lock, [&] { return queue->items.size() < kJournalQueue || queue->receiver_gone; });
    if (queue->receiver_gone)
      return false;
    queue->items.push_back(std::move(message));
    lock.unlock();
    queue->not_empty.notify_one();
    return true;
  }
};

void JournalWriter::write(std::string line) const {
  if (!sender_)
    return;
  Message message(std::move(line));
  if (!sender_->send(message))
    to_stderr(std::get<std::string>(message));
}

void JournalWriter::flush() const {
  if (!sender_)
    return;
  auto reply = std::make_shared<std::promise<void>>();
  auto done = reply->get_future();
  Message message(std::move(reply));
  if (!sender_->send(message))
    return;
  // A dropped request (the thread ended) releases this wait as a broken promise.
  done.wait();
}

std::expected<JournalWriter, std::error_code> start_journal(const std::filesystem::path& folder,
                                                            std::string_view name,
                                                            bool echo,
                                                            Clock clock) {
  // Made the user's alone from its creation; one that another user owns or may write is refused.
  errno = 0;
  if (auto made = base::make_owned_folder(folder, 055); !made) {
    std::error_code exists;
    const int error = std::filesystem::is_directory(folder, exists) || errno == 0 ? EACCES : errno;
    return std::unexpected(std::error_code(error, std::generic_category()));
  }
  auto queue = std::make_shared<Queue>();
  JournalWriter writer;
  writer.sender_ = std::make_shared<JournalWriter::Sender>();
  writer.sender_->queue = queue;
  base::spawn_named("core-journal", [queue, folder, name = std::string(name), echo,
                                     clock = std::move(clock)] {
    run_writer(queue, folder, name, echo, clock);
  }).detach();
  return writer;
}

std::string journal_file_name(std::string_view name, TimePoint at) {
  return std::string(name) + "-" + date_text(at) + ".log";
}

std::vector<JournalFile> list_journal_files(const std::filesystem::path& folder, std::string_view name) {
  std::vector<JournalFile> files;
  std::error_code ec;
  const std::string prefix = std::string(name) + "-";
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const auto file_name = it->path().filename().string();
    if (!file_name.starts_with(prefix) || !file_name.ends_with(".log"))
      continue;
    const std::string_view middle =
        std::string_view(file_name).substr(prefix.size(), file_name.size() - prefix.size() - 4);
    if (auto day = parse_date(middle))
      files.push_back({*day, it->path()});
  }
  std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.day < b.day; });
  return files;
}

std::vector<std::string> journal_since(const std::filesystem::path& folder,
                                       std::string_view name,
                                       std::string_view start) {
  auto files = list_journal_files(folder, name);
  if (files.size() > 4)
    files.erase(files.begin(), files.end() - 4);
  std::vector<std::string> lines;
  for (const auto& file : files) {
    auto text = base::read_file(file.path);
    if (!text || !valid_utf8(*text))
      continue;
    for (const auto line : split_lines(*text)) {
      auto value = json::parse(line);
      if (!value || !value->is_object())
        continue;
      const auto* time = value->find("time");
      const auto* time_text = time ? time->as_string() : nullptr;
      if (!time_text || time_text->size() < start.size())
        continue;
      if (std::string_view(*time_text).substr(0, start.size()) < start)
        continue;
      lines.push_back(json::write(redact_value(*value)));
    }
  }
  return lines;
}

std::size_t prune_journal(const std::filesystem::path& folder,
                          std::string_view name,
                          int keep_days,
                          TimePoint now) {
  const int days = keep_days < 2 ? 1 : keep_days;
  const std::int64_t cutoff = day_number(now) - days;
  std::size_t gone = 0;
  for (const auto& file : list_journal_files(folder, name)) {
    if (file.day >= cutoff)
      break;
    std::error_code ec;
    if (std::filesystem::remove(file.path, ec) && !ec)
      ++gone;
  }
  return gone;
}

}  // namespace core_telemetry
