#include "core/kit/shell/toasts/app_identity.h"

#include <fmt/format.h>
#include <unistd.h>
#include <QGuiApplication>
#include <atomic>
#include <mutex>
#include <thread>

#include "lib/base/file.h"
#include "lib/platform/paths.h"

namespace shell_toasts {

namespace {

std::mutex identity_mutex;
AppIdentity current_identity;

bool has_control(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32 || c == 127)
      return true;
  }
  return false;
}

// A value of the "string" kind: the backslash is the only character a path or name can hold that needs
// escaping.
std::string escape_value(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += '\\';
    out += c;
  }
  if (!out.empty() && out.front() == ' ')
    out.replace(0, 1, "\\s");
  return out;
}

// The program as one quoted argument of Exec: inside the quotes ", `, $ and \ take a
// backslash, a % is doubled; then the whole value is escaped as a string.
std::string exec_argument(std::string_view program) {
  std::string quoted = "\"";
  for (const char c : program) {
    if (c == '"' || c == '`' || c == '$' || c == '\\')
      quoted += '\\';
    if (c == '%')
      quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return escape_value(quoted);
}

}  // namespace

AppIdentity app_identity() {
  std::lock_guard lock(identity_mutex);
  return current_identity;
}

std::optional<std::filesystem::path> shortcut_path(const AppIdentity& identity) {
  const auto data = platform::local_app_data();
  if (!data)
    return std::nullopt;
  return *data / "applications" / (identity.id + ".desktop");
}

std::expected<std::string, std::string> desktop_entry(const std::string& name,
                                                      const std::filesystem::path& program) {
  const std::string path = program.string();
  if (has_control(name) || has_control(path))
    return std::unexpected("control character in the entry");
  std::string text = "[Desktop Entry]\nType=Application\n";
  text += fmt::format("Name={}\nExec={}\n", escape_value(name), exec_argument(path));
  if (program.has_parent_path())
    text += fmt::format("Path={}\n", escape_value(program.parent_path().string()));
  return text;
}

std::expected<void, std::string> write_shortcut(const std::filesystem::path& shortcut,
                                                const std::filesystem::path& program,
                                                const std::string& name) {
  const auto text = desktop_entry(name, program);
  if (!text)
    return std::unexpected(text.error());
  std::error_code ec;
  std::filesystem::create_directories(shortcut.parent_path(), ec);
  if (ec)
    return std::unexpected(ec.message());
  static std::atomic<unsigned> serial{0};
  const auto temp = shortcut.parent_path() /
                    fmt::format(".{}.{}.{}.tmp", shortcut.filename().string(), getpid(), serial.fetch_add(1));
  return base::write_file_atomic_via(shortcut, temp, *text, 0644);
}

void set_app_identity(const AppIdentity& identity) {
  {
    std::lock_guard lock(identity_mutex);
    current_identity = identity;
  }
  // The desktop matches the program's windows and notifications to its menu entry by this name.
  QGuiApplication::setDesktopFileName(QString::fromStdString(identity.id));
  const auto shortcut = shortcut_path(identity);
  if (!shortcut)
    return;
  // Not found is the only answer that lets the entry be written: present or unreadable, it is left alone.
  std::error_code ec;
  if (std::filesystem::symlink_status(*shortcut, ec).type() != std::filesystem::file_type::not_found)
    return;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    return;
  try {
    std::thread([shortcut = *shortcut, program, name = identity.shortcut] {
      (void)write_shortcut(shortcut, program, name);
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: the entry is written at a later start.
  }
}

}  // namespace shell_toasts
