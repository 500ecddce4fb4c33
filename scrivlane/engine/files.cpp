#include "scrivlane/engine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "scrivlane/engine/file_access.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace fs = std::filesystem;
namespace {

std::string os_error(int e = errno) {
  return std::strerror(e);
}
std::string named(std::string_view path, std::string_view text) {
  return fmt::format("{}: {}", path, text);
}

std::atomic<std::uint64_t> save_counter{0};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

OpenFile::~OpenFile() {
  if (fd_ >= 0)
    ::close(fd_);
}

std::expected<void, std::string> write_file_safely(std::string_view path_text, std::string_view bytes) {
  const fs::path path{std::string(path_text)};
  if (!path.has_filename())
    return std::unexpected("save destination needs a file name");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat target {};
  const bool target_exists = ::stat(path.c_str(), &target) == 0;
  const mode_t mode = target_exists ? (target.st_mode & 07777) : 0666;

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 128 && fd < 0; ++attempt) {
    temp = folder / fmt::format(".scrivlane-save-{}-{}.tmp", ::getpid(), save_counter.fetch_add(1));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno == EEXIST)
      continue;
    if (errno == EACCES || errno == EPERM || errno == EROFS)
      return std::unexpected(
          "This folder doesn't let ScrivLane create the temporary file a safe save needs, so the existing "
          "file was "
          "left unchanged.");
    return std::unexpected(os_error());
  }
  if (fd < 0)
    return std::unexpected("could not create a save temporary file");
  auto abandon = [&](std::string error) -> std::expected<void, std::string> {
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
      return std::unexpected(
          fmt::format("{}; removing the incomplete new file also failed ({})", error, os_error()));
    return std::unexpected(std::move(error));
  };
  // The replaced file's permissions carry over; a file that cannot take them is not put in place.
  if (target_exists && ::fchmod(fd, mode) != 0) {
    const std::string error = os_error();
    ::close(fd);
    return abandon(error);
  }
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) {
    const std::string error = os_error();
    ::close(fd);
    return abandon(error);
  }
  if (::close(fd) != 0)
    return abandon(os_error());
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return abandon(os_error());
  // The rename itself reaches the disk with the folder.
  if (int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

std::expected<OpenFile, std::string> open_regular_file(std::string_view path_text) {
  const std::string path(path_text);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return std::unexpected(named(path, os_error()));
  // Only regular files: opening a folder fails later, and a pipe or a device could block forever.
  if (!S_ISREG(st.st_mode))
    return std::unexpected(named(path, "not a file"));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0)
    return std::unexpected(named(path, os_error()));
  OpenFile file(fd, 0);
  if (::fstat(fd, &st) != 0)
    return std::unexpected(named(path, os_error()));
  // The name may have changed between the look and the open.
  if (!S_ISREG(st.st_mode))
    return std::unexpected(named(path, "not a file"));
  file.set_size(static_cast<std::uint64_t>(st.st_size));
  return file;
}

std::expected<std::string, std::string> read_to_limit(OpenFile file,
                                                      std::uint64_t size_hint,
                                                      std::uint64_t limit) {
  const bool unbounded = limit == std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t cap = unbounded ? limit : limit + 1;
  std::string out;
  out.reserve(static_cast<std::size_t>(std::min(size_hint, limit)));
  char buffer[1 << 16];
  while (out.size() < cap) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, cap - out.size()));
    const ssize_t n = ::read(file.fd(), buffer, want);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN)
        continue;
      return std::unexpected(os_error());
    }
    if (n == 0)
      break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<std::string> read_file_quietly(std::string_view path, std::uint64_t limit) {
  auto file = open_regular_file(path);
  if (!file)
    return std::nullopt;
  const std::uint64_t size = file->size();
  auto bytes = read_to_limit(std::move(*file), size, limit);
  if (!bytes)
    return std::nullopt;
  return std::move(*bytes);
}

bool is_case_only_rename(std::string_view old_text, std::string_view new_text) {
  const fs::path old_path{std::string(old_text)}, new_path{std::string(new_text)};
  if (!old_path.has_filename() || !new_path.has_filename())
    return false;
  if (old_path.parent_path() != new_path.parent_path())
    return false;
  const std::string a = old_path.filename().string(), b = new_path.filename().string();
  if (a == b || text::lower(a) != text::lower(b))
    return false;
  const fs::path folder = old_path.has_parent_path() ? old_path.parent_path() : fs::path(".");
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename() == b)
      return false;
  return !ec;
}

namespace cmd {

std::expected<std::string, std::string> read_whole_file(std::string_view path) {
  if (auto ok = file_access::check_read(path); !ok)
    return std::unexpected(ok.error());
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0)
    return std::unexpected(named(path, os_error()));
  if (!S_ISREG(st.st_mode))
    return std::unexpected(named(path, "not a file"));
  if (static_cast<std::uint64_t>(st.st_size) > kWholeFileLimit)
    return std::unexpected(named(path, "file is larger than 2 GB"));
  auto file = open_regular_file(path);
  if (!file)
    return std::unexpected(named(path, "could not be read as a file"));
  const std::uint64_t size = file->size();
  auto bytes = read_to_limit(std::move(*file), size, kWholeFileLimit);
  if (!bytes)
    return std::unexpected(named(path, "could not be read as a file"));
  if (bytes->size() > kWholeFileLimit)
    return std::unexpected(named(path, "file is larger than 2 GB"));
  return std::move(*bytes);
}

std::expected<std::string, std::string> read_input_file(std::string_view path,
                                                        std::uint64_t max_bytes,
                                                        std::string_view noun) {
  if (auto ok = file_access::check_read(path); !ok)
    return std::unexpected(ok.error());
  auto file = open_regular_file(path);
  if (!file)
    return std::unexpected(file.error());
  const std::string too_large =
      named(path, fmt::format("the {} is larger than {} MB", noun, max_bytes / 1'048'576));
  const std::uint64_t size = file->size();
  if (size > max_bytes)
    return std::unexpected(too_large);
  auto bytes = read_to_limit(std::move(*file), size, max_bytes);
  if (!bytes)
    return std::unexpected(named(path, bytes.error()));
  if (bytes->size() > max_bytes)
    return std::unexpected(too_large);
  return std::move(*bytes);
}

std::expected<std::string, std::string> read_file_prefix(std::string_view path, std::uint64_t max_bytes) {
  if (auto ok = file_access::check_read(path); !ok)
    return std::unexpected(ok.error());
  auto file = open_regular_file(path);
  if (!file)
    return std::unexpected(file.error());
  const std::uint64_t size = file->size();
  // read_to_limit reads one byte past its limit: asking for max - 1 reads at most max.
  if (max_bytes == 0)
    return std::string();
  auto bytes = read_to_limit(std::move(*file), size, max_bytes - 1);
  if (!bytes)
    return std::unexpected(named(path, bytes.error()));
  return std::move(*bytes);
}

bool is_empty_readable_file(std::string_view path) {
  if (!file_access::check_read(path))
    return false;
  struct stat st {};
  return ::stat(std::string(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool open_file_reader(std::string_view path,
                      std::uint64_t max_bytes,
                      const std::function<void(std::istream&)>& reader) {
  if (!file_access::check_read(path))
    return false;
  auto file = open_regular_file(path);
  if (!file || file->size() > max_bytes)
    return false;
  std::ifstream in;
  char buffer[8192];
  in.rdbuf()->pubsetbuf(buffer, sizeof buffer);
  in.open(fmt::format("/proc/self/fd/{}", file->fd()), std::ios::binary);
  if (!in)
    return false;
  reader(in);
  return true;
}

std::expected<FolderListing, std::string> list_folder(std::string_view path, std::size_t max_entries) {
  if (auto ok = file_access::check_read(path); !ok)
    return std::unexpected(ok.error());
  const std::string folder(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir)
    return std::unexpected(named(path, os_error()));
  FolderListing listing;
  std::size_t taken = 0;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..")
      continue;
    if (++taken > max_entries) {
      listing.truncated = true;
      break;
    }
    const std::string full = (fs::path(folder) / std::string(name)).string();
    if (!file_access::check_read(full))
      continue;
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0)
      continue;
    FolderEntry entry;
    entry.name = text::encode(text::decode(name));
    entry.is_folder = S_ISDIR(st.st_mode);
    entry.size = entry.is_folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    if (st.st_mtime > 0)
      entry.modified = static_cast<std::int64_t>(st.st_mtime);
    listing.entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return listing;
}

std::expected<void, std::string> rename_document_file(std::string_view old_path, std::string_view new_path) {
  if (auto ok = file_access::check_read(old_path); !ok)
    return std::unexpected(ok.error());
  if (auto ok = file_access::check_write(old_path); !ok)
    return std::unexpected(ok.error());
  if (auto ok = file_access::check_write(new_path); !ok)
    return std::unexpected(ok.error());
  const std::string from(old_path), to(new_path);
  auto failed = [](std::string_view why) {
    return std::unexpected(fmt::format("Could not rename document: {}", why));
  };
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) != 0) {
      const std::string error = os_error();
      ::unlink(to.c_str());
      return failed(error);
    }
    return {};
  }
  const int link_error = errno;
  if (link_error == EEXIST && is_case_only_rename(old_path, new_path)) {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return failed(os_error());
    return {};
  }
  return failed(os_error(link_error));
}

std::expected<void, std::string> write_output_file(std::string_view path, std::string_view bytes) {
  if (auto ok = file_access::check_write(path); !ok)
    return std::unexpected(ok.error());
  if (auto ok = write_file_safely(path, bytes); !ok)
    return std::unexpected(named(path, ok.error()));
  return {};
}

}  // namespace cmd
}  // namespace scrivlane_engine
