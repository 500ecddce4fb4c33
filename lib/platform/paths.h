#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// The per-user folders that Windows names APPDATA and LOCALAPPDATA. This is the
// one place that maps them: APPDATA is $XDG_CONFIG_HOME (else ~/.config),
// LOCALAPPDATA is $XDG_DATA_HOME (else ~/.local/share). Nothing when neither the
// XDG variable nor HOME is set; callers then fall back as the Windows code does
// when the variable is missing.
std::optional<std::filesystem::path> app_data();
std::optional<std::filesystem::path> local_app_data();

// The folder where the stand-ins of Windows services keep their state: the local
// application data, else the temporary folder, followed by "suite".
std::filesystem::path standin_root();

// An application's configuration folder: APPDATA (as mapped above) joined with
// `name`, else the temporary folder joined with `name`. Only builds the path.
std::filesystem::path config_dir(std::string_view name);

}  // namespace platform
