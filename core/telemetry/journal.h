#pragma once

// The journal on disk: one file per application name and UTC day, one JSON line
// per event, written by the thread "core-journal" that alone owns the file.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/telemetry/clock.h"

namespace core_telemetry {

inline constexpr std::size_t kJournalQueue = 65536;

// The handle every writer holds. Absent (default-made): telemetry is off and
// every operation does nothing. Copies share one sending end; the writer thread
// ends once the last copy is gone.
class JournalWriter {
 public:
  JournalWriter() = default;
  // Queues one line (without its line feed); waits for room when the queue is
  // full. With the writer thread gone the line goes to standard error.
  void write(std::string line) const;
  // Returns once every line sent before it is written and forced to disk, or
  // at once when the journal is absent or its thread has ended.
  void flush() const;
  bool present() const { return sender_ != nullptr; }

  struct Sender;

 private:
  friend std::expected<JournalWriter, std::error_code> start_journal(const std::filesystem::path&,
                                                                     std::string_view,
                                                                     bool,
                                                                     Clock);
  std::shared_ptr<Sender> sender_;
};

// Creates the folder (0700 when new) and starts the writer thread.
std::expected<JournalWriter, std::error_code> start_journal(const std::filesystem::path& folder,
                                                            std::string_view name,
                                                            bool echo,
                                                            Clock clock = system_now);

struct JournalFile {
  std::int64_t day = 0;  // days since 1970-01-01
  std::filesystem::path path;
};

// "{name}-{%Y-%m-%d}.log"
std::string journal_file_name(std::string_view name, TimePoint at);

// The journal files of `name`, oldest first.
std::vector<JournalFile> list_journal_files(const std::filesystem::path& folder, std::string_view name);

// The redacted lines of the newest four files whose "time" is at or after
// `start` ("%Y-%m-%dT%H:%M:%S", UTC), in file and line order.
std::vector<std::string> journal_since(const std::filesystem::path& folder,
                                       std::string_view name,
                                       std::string_view start);

// Deletes the files dated before today minus `keep_days` (at least 1); the count deleted.
std::size_t prune_journal(const std::filesystem::path& folder,
                          std::string_view name,
                          int keep_days,
                          TimePoint now);

}  // namespace core_telemetry
