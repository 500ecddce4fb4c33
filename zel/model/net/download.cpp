#include "zel/model/net/download.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/i18n/i18n.h"
#include "lib/base/file.h"
#include "lib/base/utf8.h"

namespace zel_model::net::transfer {
namespace {

namespace fs = std::filesystem;

constexpr int kLastCandidate = 999;

std::string system_error(int error) {
  return std::strerror(error);
}

std::string cannot_save(std::string_view why) {
  return core_i18n::tr("nelze uložit: {e}", {{"e", std::string(why)}});
}
std::string broke_off(std::string_view why) {
  return core_i18n::tr("stahování se přerušilo: {e}", {{"e", std::string(why)}});
}

bool is_folder(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// XDG_DOWNLOAD_DIR from "user-dirs.dirs": a shell assignment whose value may start with "$HOME/".
std::optional<fs::path> user_dirs_download(const fs::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  fs::path file = (config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    constexpr std::string_view kKey = "XDG_DOWNLOAD_DIR=";
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
      rest.remove_prefix(1);
    if (!rest.starts_with(kKey))
      continue;
    rest.remove_prefix(kKey.size());
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"')
      rest = rest.substr(1, rest.size() - 2);
    if (rest.starts_with("$HOME/"))
      return home / std::string(rest.substr(6));
    if (rest == "$HOME")
      return home;
    if (rest.starts_with("/"))
      return fs::path(std::string(rest));
    return std::nullopt;
  }
  return std::nullopt;
}

bool taken(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::pair<std::string, std::string> split_extension(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return {std::string(name), ""};
  return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

// The most a download takes when the server announces no length.
constexpr std::uint64_t kDownloadCeiling = std::uint64_t{16} << 30;

// A hidden, uniquely named file beside the final one, named so that one a killed
// process left behind is recognised and removed when the next download starts.
std::expected<std::pair<int, fs::path>, std::string> make_temporary(const fs::path& folder) {
  base::remove_stale_temporaries(folder);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const fs::path path = base::temporary_for(folder / "zel-download");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
      return std::make_pair(fd, path);
    if (errno != EEXIST)
      break;
  }
  return std::unexpected(system_error(errno));
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Gives the finished temporary file its final name: the first free candidate,
// taken with a hard link, which fails rather than replace a file that appeared
// in the meantime. The error is the system's description.
std::expected<fs::path, std::string> settle(const fs::path& temporary,
                                            const fs::path& folder,
                                            std::string_view name) {
  auto safe = safe_file_name(name);
  auto [stem, extension] = split_extension(safe);
  auto fail = [&](int error) {
    ::unlink(temporary.c_str());
    return std::unexpected(system_error(error));
  };
  for (int k = 1; k <= kLastCandidate; ++k) {
    std::string candidate = k == 1 ? safe : stem + " (" + std::to_string(k) + ")" + extension;
    fs::path target = folder / candidate;
    if (::link(temporary.c_str(), target.c_str()) == 0) {
      ::unlink(temporary.c_str());
      return target;
    }
    if (errno == EEXIST)
      continue;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
      return fail(errno);
    // A file system without hard links: claim the name with a new empty file, then put ours over it.
    int claim = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (claim < 0) {
      if (errno == EEXIST)
        continue;
      return fail(errno);
    }
    ::close(claim);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      int error = errno;
      ::unlink(target.c_str());
      return fail(error);
    }
    return target;
  }
  return fail(EEXIST);
}

}  // namespace

std::filesystem::path downloads_dir() {
  const char* home_text = std::getenv("HOME");
  if (const char* xdg = std::getenv("XDG_DOWNLOAD_DIR"); xdg && *xdg && is_folder(xdg))
    return xdg;
  if (home_text && *home_text) {
    fs::path home(home_text);
    if (auto configured = user_dirs_download(home); configured && is_folder(*configured))
      return *configured;
    if (is_folder(home / "Downloads"))
      return home / "Downloads";
  }
  std::error_code ec;
  auto temporary = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : temporary;
}

std::filesystem::path downloads_dir(const NetContext& context) {
  return context.downloads.empty() ? downloads_dir() : context.downloads;
}

namespace {

// Marks that reorder how a name shows (so "txt.exe" can look like "exe.txt") and the
// characters that only steer layout.
bool hidden_mark(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Characters Windows keeps out of file names, so a name saved here copies there unchanged.
bool reserved_on_windows(char32_t c) {
  return c < 0x20 || c == 0x7F || std::u32string_view(U"<>:\"|?*").find(c) != std::u32string_view::npos;
}

// Device names that Windows reserves whatever the extension: "CON", "aux.txt", "com1.log".
bool device_name(std::string_view name) {
  const std::string_view stem = name.substr(0, name.find('.'));
  std::string upper;
  for (char c : stem)
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  while (!upper.empty() && upper.back() == ' ')
    upper.pop_back();
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (upper == device)
      return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' &&
         upper[3] <= '9';
}

}  // namespace

std::string safe_file_name(std::string_view name) {
  // Only the last component counts: a name from the server can name no other folder.
  auto slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos)
    name.remove_prefix(slash + 1);
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const char32_t c = base::utf8::next(name, at);
    if (hidden_mark(c))
      continue;
    if (c == 0x09 || c == 0x0A || c == 0x0D)
      continue;
    base::utf8::append(out, reserved_on_windows(c) ? U'_' : c);
  }
  // No dot file (a name like ".bash_profile" saved into a home folder would steer the shell), and
  // no trailing dots or spaces, which Windows drops.
  const auto first = out.find_first_not_of(". ");
  out.erase(0, first == std::string::npos ? out.size() : first);
  while (!out.empty() && (out.back() == '.' || out.back() == ' '))
    out.pop_back();
  if (out.empty())
    return "soubor";
  if (device_name(out))
    out.insert(0, "_");
  // A file name is at most 255 bytes; keep the extension when cutting.
  if (out.size() > 255) {
    auto [stem, extension] = split_extension(out);
    if (extension.size() > 32)
      extension.clear();
    out = std::string(base::utf8::cut(stem, 255 - 8 - extension.size())) + extension;
  }
  return out;
}

std::expected<std::string, std::string> free_file_name(const std::filesystem::path& folder,
                                                       std::string_view name) {
  auto safe = safe_file_name(name);
  if (!taken(folder / safe))
    return safe;
  auto [stem, extension] = split_extension(safe);
  for (int k = 2; k <= kLastCandidate; ++k) {
    auto candidate = stem + " (" + std::to_string(k) + ")" + extension;
    if (!taken(folder / candidate))
      return candidate;
  }
  return std::unexpected(system_error(EEXIST));
}

std::expected<std::filesystem::path, std::string> save_new_file(const std::filesystem::path& folder,
                                                                std::string_view name,
                                                                std::string_view bytes) {
  auto temporary = make_temporary(folder);
  if (!temporary)
    return std::unexpected(temporary.error());
  auto [fd, path] = *temporary;
  bool written = write_all(fd, bytes);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(path.c_str());
    return std::unexpected(system_error(error));
  }
  return settle(path, folder, name);
}

std::expected<std::filesystem::path, std::string> download_to_folder(const NetContext& context,
                                                                     std::string_view base,
                                                                     std::int64_t file,
                                                                     std::string_view name) {
  auto folder = downloads_dir(context);
  auto temporary = make_temporary(folder);
  if (!temporary)
    return std::unexpected(cannot_save(temporary.error()));
  auto [fd, path] = *temporary;
  int write_error = 0;

  auto request = get_request(context, std::string(base) + "/api/files/" + std::to_string(file));
  request.max_sink_body = kDownloadCeiling;
  request.body_sink = [fd = fd, &write_error](std::string_view piece) {
    if (write_all(fd, piece))
      return true;
    write_error = errno;
    return false;
  };
  auto reply = send(context, std::move(request));
  int close_error = ::close(fd) == 0 ? 0 : errno;
  auto give_up = [&](std::string text) {
    ::unlink(path.c_str());
    return std::unexpected(std::move(text));
  };
  if (!reply)
    return give_up(reply.error());
  if (reply->status < 200 || reply->status > 299) {
    auto refused = check_status(*reply);
    return give_up(refused ? std::string() : refused.error());
  }
  if (write_error)
    return give_up(cannot_save(system_error(write_error)));
  if (reply->body_error)
    return give_up(broke_off(reply->body_error->text));
  if (close_error)
    return give_up(cannot_save(system_error(close_error)));
  auto settled = settle(path, folder, name);
  if (!settled)
    return std::unexpected(cannot_save(settled.error()));
  return settled;
}

std::expected<std::filesystem::path, std::string> save_to_downloads(const NetContext& context,
                                                                    const std::filesystem::path& source,
                                                                    std::string_view bytes) {
  std::string name = source.filename().string();
  return save_new_file(downloads_dir(context), name.empty() ? "soubor" : name, bytes);
}

}  // namespace zel_model::net::transfer
