#include "scrivlane/engine/file_access.h"

#include <fmt/format.h>
#include <array>
#include <deque>
#include <system_error>

#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine::file_access {
namespace fs = std::filesystem;
namespace {

thread_local std::shared_ptr<const FileAccessPolicy> current;

constexpr std::array<std::string_view, 25> kDevices = {
    "CON",  "PRN",  "AUX",  "NUL",  "CONIN$", "CONOUT$", "CLOCK$", "COM1", "COM2",
    "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",    "COM9",   "LPT1", "LPT2",
    "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8",    "LPT9"};

std::string rejected(std::string_view what) {
  return fmt::format("automation path rejected: {}", what);
}

std::string cannot_resolve(std::string_view path, const std::error_code& ec) {
  return rejected(fmt::format("cannot resolve {}: {}", path, ec.message()));
}

bool is_normal(const fs::path& component) {
  const std::string s = component.string();
  return !s.empty() && s != "." && s != ".." && s != "/";
}

// Resolves the longest existing head of an absolute path and appends the missing names.
std::expected<fs::path, std::string> resolve(std::string_view given, const fs::path& absolute) {
  fs::path at = absolute;
  std::deque<fs::path> removed;
  for (;;) {
    std::error_code ec;
    fs::path canonical = fs::canonical(at, ec);
    if (!ec) {
      for (const fs::path& name : removed)
        canonical /= name;
      return canonical;
    }
    std::error_code lec;
    const fs::file_status status = fs::symlink_status(at, lec);
    if (!lec && fs::exists(status)) {
      if (fs::is_symlink(status))
        return std::unexpected(rejected(fmt::format("a link that leads nowhere: {}", given)));
      return std::unexpected(cannot_resolve(given, ec));
    }
    if (lec && lec != std::errc::no_such_file_or_directory)
      return std::unexpected(cannot_resolve(given, lec));
    const fs::path name = at.filename();
    if (name.empty() && at.has_relative_path()) {  // a trailing separator names no component
      at = at.parent_path();
      continue;
    }
    if (name == "..")
      return std::unexpected(
          rejected(fmt::format("parent traversal below a folder that doesn't exist: {}", given)));
    if (!is_normal(name) || !at.has_relative_path())
      return std::unexpected(
          cannot_resolve(given, std::make_error_code(std::errc::no_such_file_or_directory)));
    removed.push_front(name);
    at = at.parent_path();
  }
}

}  // namespace

bool is_device_name(std::string_view component) {
  std::string_view base = component.substr(0, component.find('.'));
  while (base.ends_with(' '))
    base.remove_suffix(1);
  std::string upper(base);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view d : kDevices)
    if (upper == d)
      return true;
  return false;
}

std::expected<AccessRoot, std::string> AccessRoot::make(std::string_view folder) {
  std::error_code ec;
  fs::path canonical = fs::canonical(fs::path(folder), ec);
  if (ec)
    return std::unexpected(fmt::format("{}: {}", folder, ec.message()));
  return AccessRoot{std::move(canonical), std::string(folder)};
}

std::expected<void, std::string> check_path(const FileAccessPolicy& policy,
                                            std::string_view path,
                                            Mode mode) {
  const bool reading = mode == Mode::Read;
  const std::optional<AccessRoot>& root = reading ? policy.read : policy.write;
  if (!root)
    return std::unexpected(
        fmt::format("automation filesystem access is not granted: {} authority is absent: {}",
                    reading ? "read" : "write", path));
  if (path.empty())
    return std::unexpected(rejected("path is empty"));
  const fs::path given{std::string(path)};
  for (const fs::path& component : given)
    if (is_normal(component) && is_device_name(component.string()))
      return std::unexpected(rejected(fmt::format("reserved device names are not allowed: {}", path)));
  std::error_code ec;
  const fs::path absolute = fs::absolute(given, ec);
  if (ec)
    return std::unexpected(cannot_resolve(path, ec));
  auto resolved = resolve(path, absolute);
  if (!resolved)
    return std::unexpected(resolved.error());
  // Component by component, so that a root Work does not take in a sibling Workshop. Names are
  // compared exactly: this file system tells letter cases apart, and two spellings are two folders.
  auto r = root->canonical.begin();
  auto p = resolved->begin();
  for (; r != root->canonical.end(); ++r, ++p) {
    if (r->empty() && std::next(r) == root->canonical.end())
      break;  // a root given with a trailing separator
    if (p == resolved->end() || *r != *p)
      return std::unexpected(rejected(
          fmt::format("outside the {} root {}: {}", reading ? "read" : "write", root->display, path)));
  }
  return {};
}

std::shared_ptr<const FileAccessPolicy> current_policy() {
  return current;
}
void set_current_policy(std::shared_ptr<const FileAccessPolicy> policy) {
  current = std::move(policy);
}

std::expected<void, std::string> check_read(std::string_view path) {
  const auto policy = current;  // held for the whole check even if the slot is replaced
  if (!policy)
    return {};
  return check_path(*policy, path, Mode::Read);
}

std::expected<void, std::string> check_write(std::string_view path) {
  const auto policy = current;
  if (!policy)
    return {};
  return check_path(*policy, path, Mode::Write);
}

}  // namespace scrivlane_engine::file_access
