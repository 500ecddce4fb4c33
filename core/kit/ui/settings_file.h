#pragma once

// The kit's small per-user text files: read whole with a size bound, written
// whole through a temporary of a unique name and a rename, so a reader never
// sees half a file and a failed write leaves the old one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core_ui::settings {

// The text of the file; nothing when it is missing, unreadable, larger than the
// kit ever writes, or not UTF-8 text (a foreign file, which the kit leaves alone).
std::optional<std::string> read_text(const std::filesystem::path& path);
// Creates the folder if need be and replaces the file (0600); false when any step failed.
bool write_text(const std::filesystem::path& path, std::string_view text);

// Lines split at LF with a CR before it removed; each line with an '=' split at
// its first '=' into a key and a value, both trimmed of white space.
std::vector<std::pair<std::string, std::string>> key_values(std::string_view text);
bool is_utf8(std::string_view text);
std::string_view trim(std::string_view s);

}  // namespace core_ui::settings
