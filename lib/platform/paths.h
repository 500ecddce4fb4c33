#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The per-user folders that Windows names APPDATA and LOCALAPPDATA. This is the
// one place that maps them: APPDATA is $XDG_CONFIG_HOME (else ~/.config),
// LOCALAPPDATA is $XDG_DATA_HOME (else ~/.local/share). Nothing when neither the
// XDG variable nor HOME is set; callers then fall back as the Windows code does
// when the variable is missing.
std::optional<std::filesystem::path> app_data();
std::optional<std::filesystem::path> local_app_data();

// The user's own folder for local state: the local application data, else $XDG_RUNTIME_DIR
// (which is per user). Never a folder that other users share: with neither, the error says so.
std::expected<std::filesystem::path, std::string> private_local_root();

// The folder where the stand-ins of Windows services keep their state: the private local
// root followed by "suite".
std::expected<std::filesystem::path, std::string> standin_root();
// A folder of one stand-in under the root.
std::expected<std::filesystem::path, std::string> standin_folder(std::string_view name);

// An application's configuration folder: APPDATA (as mapped above) joined with
// `name`, else the temporary folder joined with `name`. Only builds the path.
std::filesystem::path config_dir(std::string_view name);

}  // namespace platform
