#pragma once
// The file work of commands in one place: every helper runs the automation check first, keeps
// to its size limit and names the file in its messages. Files are never written in place: the
// safe save writes a temporary file beside the target and then replaces the target with it.

#include <cstdint>
#include <expected>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlane_engine {

// Writes the bytes through ".scrivlane-save-{pid}-{n}.tmp" in the target's folder, then replaces
// the target; on failure the temporary file is removed and the target is left as it was.
std::expected<void, std::string> write_file_safely(std::string_view path, std::string_view bytes);

// An open regular file; closed when dropped.
class OpenFile {
 public:
  OpenFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  OpenFile(OpenFile&& o) noexcept : fd_(o.fd_), size_(o.size_) { o.fd_ = -1; }
  OpenFile& operator=(OpenFile&&) = delete;
  ~OpenFile();
  int fd() const { return fd_; }
  std::uint64_t size() const { return size_; }
  void set_size(std::uint64_t size) { size_ = size; }

 private:
  int fd_;
  std::uint64_t size_;
};

// No access check of its own; "{path}: not a file" for folders and other non-regular files.
std::expected<OpenFile, std::string> open_regular_file(std::string_view path);
// At most limit + 1 bytes (no bound for the largest limit), so a caller sees a file too large.
std::expected<std::string, std::string> read_to_limit(OpenFile file,
                                                      std::uint64_t size_hint,
                                                      std::uint64_t limit);
// Without an access check; nothing on any failure.
std::optional<std::string> read_file_quietly(std::string_view path, std::uint64_t limit);

struct FolderEntry {
  std::string name;
  bool is_folder = false;
  std::uint64_t size = 0;
  std::optional<std::int64_t> modified;  // seconds since 1970, only when after it
};
struct FolderListing {
  std::vector<FolderEntry> entries;
  bool truncated = false;
};

bool is_case_only_rename(std::string_view old_path, std::string_view new_path);

namespace cmd {

inline constexpr std::uint64_t kWholeFileLimit = 2'147'483'648ull;

std::expected<std::string, std::string> read_whole_file(std::string_view path);
std::expected<std::string, std::string> read_input_file(std::string_view path,
                                                        std::uint64_t max_bytes,
                                                        std::string_view noun);
std::expected<std::string, std::string> read_file_prefix(std::string_view path, std::uint64_t max_bytes);
bool is_empty_readable_file(std::string_view path);
// Hands the file, buffered, to a reader when it may be read and is at most `max_bytes` long;
// false when it could not be handed over.
bool open_file_reader(std::string_view path,
                      std::uint64_t max_bytes,
                      const std::function<void(std::istream&)>& reader);
std::expected<FolderListing, std::string> list_folder(std::string_view path, std::size_t max_entries);
// Never replaces another file; only a change of letter case alone is done as a real rename.
std::expected<void, std::string> rename_document_file(std::string_view old_path, std::string_view new_path);
std::expected<void, std::string> write_output_file(std::string_view path, std::string_view bytes);

}  // namespace cmd
}  // namespace scrivlane_engine
