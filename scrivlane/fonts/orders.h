#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The fixed orders of the font database's lists.
namespace scrivlane_fonts::fontdb {

// A record of the optional list of extra compiled-in fonts (empty in the shipped set).
struct ExtraFont {
  std::string family;
  std::string style;
  std::vector<std::string> scripts;  // ISO 15924 tags such as "Jpan"
  std::span<const std::uint8_t> data;
};

// (the family name lacks "Mincho", the style is not "Regular"): false sorts first.
std::pair<bool, bool> extra_font_key(const ExtraFont& font);
// The records tagged "Jpan", in list order.
std::vector<const ExtraFont*> jpan_extra_fonts(std::span<const ExtraFont> fonts);
// The load order: the "Jpan" records sorted by their key, then the others in list order.
std::vector<const ExtraFont*> extra_font_load_order(std::span<const ExtraFont> fonts);

// Family names for the user: stable sort on the full Unicode lower case (UTF-8 bytes), then runs
// equal under ASCII folding reduced to their first name.
void sort_family_names(std::vector<std::string>& names);
void dedup_family_names(std::vector<std::string>& names);

// Paths in component order (both slashes separate, repeated separators and inner "." ignored),
// names compared by bytes; paths with equal components kept once.
bool path_before(const std::filesystem::path& a, const std::filesystem::path& b);
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
void sort_paths(std::vector<std::filesystem::path>& paths);

// A character map sorted by code point, one pair per code point.
void sort_char_map(std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs);

}  // namespace scrivlane_fonts::fontdb
