#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

// The application's identity on the desktop and its entry in the applications
// menu: a .desktop file of the current user that starts the running program.
namespace shell_toasts {

struct AppIdentity {
  std::string id;        // "Marvask.Zel": the .desktop file's name and the toasts' desktop entry
  std::string shortcut;  // the name the menu shows
};

// The identity set last in this process; empty before.
AppIdentity app_identity();

// "<XDG data folder>/applications/<id>.desktop"; nothing without a data folder.
std::optional<std::filesystem::path> shortcut_path(const AppIdentity& identity);

// The entry's text: the program with its folder as the working directory when
// it has one. An error for a name or path that a .desktop file cannot hold.
std::expected<std::string, std::string> desktop_entry(const std::string& name,
                                                      const std::filesystem::path& program);

// Writes the entry whole, through a temporary of a unique name in the same folder.
std::expected<void, std::string> write_shortcut(const std::filesystem::path& shortcut,
                                                const std::filesystem::path& program,
                                                const std::string& name);

// Sets the identity and, when the menu entry is missing, writes it on a worker
// thread it does not wait for. An existing entry is left alone. Reports nothing.
void set_app_identity(const AppIdentity& identity);

}  // namespace shell_toasts
