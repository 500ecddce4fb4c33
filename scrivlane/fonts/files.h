#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where installed fonts live and how font files are read.
namespace scrivlane_fonts::fontdb {

// 40 MiB: larger font files are never read by the size-limited read.
inline constexpr std::uint64_t MAX_FONT_FILE_SIZE = 41'943'040;

// The machine-wide font folders (fontconfig's configured font directories), then the per-user
// folder under the local application-data folder ("fonts" under $XDG_DATA_HOME, by default
// ~/.local/share/fonts). This is the one place where the desktop's font folders are named.
std::vector<std::filesystem::path> system_font_folders();

// The file's bytes, or nothing when it cannot be read or holds more than MAX_FONT_FILE_SIZE bytes.
std::optional<std::string> read_font_file(const std::filesystem::path& path);

using CodeRange = std::pair<std::uint32_t, std::uint32_t>;  // both ends inclusive
// Sorts the ranges and merges those that overlap or touch.
void merge_ranges(std::vector<CodeRange>& ranges);

}  // namespace scrivlane_fonts::fontdb
