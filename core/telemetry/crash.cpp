#include "core/telemetry/crash.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "core/telemetry/clock.h"
#include "core/telemetry/redact.h"
#include "core/telemetry/text.h"
#include "lib/base/file.h"
#include "lib/json/json.h"
#include "lib/logging/logging.h"

namespace core_telemetry {
namespace {

constexpr std::size_t kBacktraceLimit = 30720;

// Filled once, when this process's marker is made and locked.
struct Slot {
  std::filesystem::path folder;
  std::filesystem::path marker;
  int fd = -1;
};

std::mutex& slot_mutex() {
  static std::mutex mutex;
  return mutex;
}
Slot*& slot() {
  static Slot* filled = nullptr;
  return filled;
}

std::mutex& screen_mutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& screen() {
  static std::string text;
  return text;
}

// An exclusive lock over the whole file through its open file description, so
// that it is held exactly as long as this descriptor is open.
bool lock_whole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::filesystem::path crash_path(const std::filesystem::path& folder, std::uint64_t pid) {
  return folder / ("crash-" + std::to_string(pid) + ".json");
}

void write_record(const std::filesystem::path& path, const json::Value& record) {
  (void)base::write_file_atomic(path, json::write(record), 0600);
}

// The latest "time" before `now_text` among the newest two journal files.
std::optional<std::int64_t> last_journal_time(const std::filesystem::path& folder,
                                              std::string_view name,
                                              const std::string& now_text) {
  auto files = list_journal_files(folder, name);
  if (files.size() > 2)
    files.erase(files.begin(), files.end() - 2);
  std::string best;
  constexpr std::string_view kKey = "\"time\":\"";
  for (const auto& file : files) {
    auto text = base::read_file(file.path);
    if (!text || !valid_utf8(*text))
      continue;
    for (const auto line : split_lines(*text)) {
      const auto at = line.find(kKey);
      if (at == std::string_view::npos)
        continue;
      const auto time = line.substr(at + kKey.size(), 19);
      if (time < now_text && time > best)
        best = std::string(time);
    }
  }
  if (best.empty())
    return std::nullopt;
  return parse_seconds_text(best);
}

std::string thread_name() {
  if (::syscall(SYS_gettid) == ::getpid())
    return "main";
  char name[32] = {};
  if (pthread_getname_np(pthread_self(), name, sizeof name) != 0 || name[0] == 0)
    return "unnamed";
  return name;
}

std::string capture_backtrace() {
  std::array<void*, 128> frames{};
  const int count = ::backtrace(frames.data(), static_cast<int>(frames.size()));
  char** symbols = ::backtrace_symbols(frames.data(), count);
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string symbol = symbols ? symbols[i] : "?";
    // "binary(mangled+0x12) [0x...]": the mangled name read as C++.
    const auto open = symbol.find('(');
    const auto plus = symbol.find('+', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      const std::string mangled = symbol.substr(open + 1, plus - open - 1);
      int status = 0;
      if (char* readable = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status)) {
        if (status == 0)
          symbol = symbol.substr(0, open + 1) + readable + symbol.substr(plus);
        std::free(readable);
      }
    }
    text += std::to_string(i) + ": " + symbol + "\n";
  }
  std::free(symbols);
  return text;
}

struct Hook {
  JournalWriter writer;
  std::terminate_handler previous_terminate = nullptr;
  std::array<struct sigaction, 32> previous{};
};
Hook& hook() {
  static Hook instance;
  return instance;
}
std::atomic<bool> panicking{false};

constexpr std::array<int, 5> kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void run_hook(std::string_view message, std::string_view location) {
  const std::string thread = thread_name();
  const std::string backtrace = capture_backtrace();
  logging::event(logging::Level::Error, "core_telemetry::client", "the program panicked",
                 {{"panic", message}, {"location", location}, {"thread", thread}, {"backtrace", backtrace}});
  record_panic(message, location, backtrace);
  // The journal thread cannot wait for its own answer.
  if (thread != "core-journal")
    hook().writer.flush();
}

std::string exception_message() {
  const auto current = std::current_exception();
  if (!current)
    return "a panic without a message";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    return e.what();
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return text;
  } catch (...) {
  }
  return "a panic without a message";
}

void on_terminate() {
  if (!panicking.exchange(true))
    run_hook(exception_message(), "unknown:0:0");
  if (auto previous = hook().previous_terminate)
    previous();
  std::abort();
}

void on_signal(int signal) {
  if (!panicking.exchange(true)) {
    const char* name = sigabbrev_np(signal);
    run_hook(std::string("the process received the signal SIG") + (name ? name : "?"), "unknown:0:0");
  }
  // The earlier handler (by default: end the process as the signal does).
  ::sigaction(signal, &hook().previous[static_cast<std::size_t>(signal)], nullptr);
  ::raise(signal);
}

}  // namespace

std::vector<std::pair<std::uint32_t, std::filesystem::path>>
list_numbered_files(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix) {
  std::vector<std::pair<std::uint32_t, std::filesystem::path>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!valid_utf8(name) || name.size() < prefix.size() + suffix.size())
      continue;
    if (!name.starts_with(prefix) || !name.ends_with(suffix))
      continue;
    std::string_view middle =
        std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (middle.starts_with('+'))
      middle.remove_prefix(1);
    if (middle.empty() || middle.size() > 10)
      continue;
    std::uint64_t number = 0;
    bool digits = true;
    for (char c : middle) {
      if (c < '0' || c > '9')
        digits = false;
      number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (!digits || number > 0xFFFFFFFFull)
      continue;
    found.emplace_back(static_cast<std::uint32_t>(number), it->path());
  }
  return found;
}

void check_running_markers(const std::filesystem::path& folder, std::string_view name) {
  const auto now = system_now();
  const std::string now_text = seconds_text(unix_seconds(now));
  for (const auto& [pid, path] : list_numbered_files(folder, "running-", "")) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
      continue;
    if (!lock_whole(fd)) {
      ::close(fd);  // its process lives
      continue;
    }
    const auto record_path = crash_path(folder, pid);
    std::error_code ec;
    if (!std::filesystem::exists(record_path, ec)) {
      const auto at = last_journal_time(folder, name, now_text).value_or(unix_seconds(now));
      json::Value record = json::Value::object();
      record["kind"] = "unclean-exit";
      record["at"] = static_cast<long long>(at);
      write_record(record_path, record);
    }
    ::close(fd);
    std::filesystem::remove(path, ec);
  }
  const auto marker = folder / ("running-" + std::to_string(::getpid()));
  const int fd = ::open(marker.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  if (!lock_whole(fd)) {
    ::close(fd);
    return;
  }
  std::lock_guard lock(slot_mutex());
  if (slot()) {
    ::close(fd);
    return;
  }
  slot() = new Slot{folder, marker, fd};  // held for the life of the process
}

void remove_running_marker() {
  std::lock_guard lock(slot_mutex());
  if (!slot())
    return;
  std::error_code ec;
  std::filesystem::remove(slot()->marker, ec);
}

std::optional<std::filesystem::path> crash_folder() {
  std::lock_guard lock(slot_mutex());
  if (!slot())
    return std::nullopt;
  return slot()->folder;
}

void set_screen(std::string_view text) {
  std::string cleaned;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && characters < 160; ++characters) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (c >= 0xC0) {
      while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
        ++length;
    }
    char kept = ' ';
    if (length == 1) {
      const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-' || lower == ',')
        kept = lower;
    }
    cleaned += kept;
    i += length;
  }
  std::unique_lock lock(screen_mutex(), std::try_to_lock);
  if (!lock.owns_lock())
    return;
  screen() = std::move(cleaned);
}

std::string current_screen() {
  std::unique_lock lock(screen_mutex(), std::try_to_lock);
  if (!lock.owns_lock())
    return {};
  return screen();
}

std::string shorten_backtrace(std::string_view backtrace) {
  if (backtrace.size() <= kBacktraceLimit)
    return std::string(backtrace);
  std::size_t start = backtrace.size() - kBacktraceLimit;
  while (start < backtrace.size() && (static_cast<unsigned char>(backtrace[start]) & 0xC0) == 0x80)
    ++start;
  auto kept = backtrace.substr(start);
  const auto newline = kept.find('\n');
  return std::string(newline == std::string_view::npos ? std::string_view() : kept.substr(newline + 1));
}

void record_panic(std::string_view message, std::string_view location, std::string_view backtrace) {
  std::filesystem::path folder;
  {
    std::unique_lock lock(slot_mutex(), std::try_to_lock);
    if (!lock.owns_lock() || !slot())
      return;
    folder = slot()->folder;
  }
  const auto path = crash_path(folder, static_cast<std::uint64_t>(::getpid()));
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    return;
  json::Value record = json::Value::object();
  record["kind"] = "panic";
  record["at"] = static_cast<long long>(unix_seconds(system_now()));
  record["screen"] = current_screen();
  // A panic message can quote a request; the record on disk is as clean as the journal.
  record["message"] = redact_text(message);
  record["location"] = std::string(location);
  record["backtrace"] = redact_text(shorten_backtrace(backtrace));
  write_record(path, record);
}

void install_panic_hook(JournalWriter writer) {
  hook().writer = std::move(writer);
  // Resolves the unwinder now: the first backtrace() may allocate, which a
  // signal handler had better not be the first to do.
  std::array<void*, 2> warm{};
  ::backtrace(warm.data(), static_cast<int>(warm.size()));
  hook().previous_terminate = std::set_terminate(on_terminate);
  for (const int signal : kFatalSignals) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    ::sigaction(signal, &action, &hook().previous[static_cast<std::size_t>(signal)]);
  }
}

void panic(std::string_view message, std::source_location where) {
  if (!panicking.exchange(true)) {
    const std::string location = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
                                 std::to_string(where.column());
    run_hook(message, location);
    const std::string line = "panicked at " + location + ":\n" + std::string(message) + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
  }
  std::abort();
}

}  // namespace core_telemetry
