#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/fonts/font_data.h"
#include "scrivlane/fonts/fontdb.h"

// Fonts the user adds at run time and removes by family name.
namespace scrivlane_fonts::fontdb {

struct UserFontAdded {
  std::string file_name;
  std::vector<std::pair<std::string, std::string>> names;
  std::vector<std::uint32_t> face_ids;
  std::optional<std::filesystem::path> path;
  std::optional<std::string> note;  // tells the user when storing the file failed
};

std::expected<UserFontAdded, FontError> add_user_font(FontDb& db,
                                                      std::string_view name,
                                                      std::string_view bytes);
std::expected<std::vector<UserFont>, FontError> remove_user_font(FontDb& db, std::string_view family);
std::optional<std::filesystem::path> user_font_folder(const FontDb& db);
// Where added fonts are stored from now on (none keeps them for this session only).
void set_user_font_folder(FontDb& db, std::optional<std::filesystem::path> folder);

// The file name an added font is stored under: the given name's stem made safe, with the
// extension its plain data calls for ("ttf", "otf" or "ttc").
std::string user_font_file_name(std::string_view name, std::string_view plain_data);
std::string unique_user_font_name(const std::vector<UserFont>& entries, std::string_view proposed);
// Writes the data into the folder through a ".{name}.part" file and a rename; the target path.
std::expected<std::filesystem::path, std::string> store_font_file(const std::filesystem::path& folder,
                                                                  std::string_view file_name,
                                                                  std::string_view data);

}  // namespace scrivlane_fonts::fontdb
