#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::sfnt {

bool is_collection(Bytes data) {
  return data.size() >= 4 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f';
}

std::uint32_t face_count(Bytes data) {
  if (data.size() < 12)
    return 0;
  if (is_collection(data)) {
    std::uint64_t count = u32(data, 8);
    return data.size() < 12 + 4 * count ? 0 : std::uint32_t(count);
  }
  return Font::open(data, 0) ? 1 : 0;
}

std::optional<Font> Font::open(Bytes data, std::uint32_t index) {
  std::size_t directory = 0;
  if (is_collection(data)) {
    auto count = read_u32(data, 8);
    if (!count || index >= *count)
      return std::nullopt;
    auto offset = read_u32(data, 12 + std::size_t(index) * 4);
    if (!offset)
      return std::nullopt;
    directory = *offset;
  } else if (index != 0) {
    return std::nullopt;
  }
  auto version = read_u32(data, directory);
  if (!version)
    return std::nullopt;
  if (*version != 0x00010000 && *version != tag("OTTO") && *version != tag("true"))
    return std::nullopt;
  auto tables = read_u16(data, directory + 4);
  if (!tables)
    return std::nullopt;
  if (data.size() - directory < 12 + std::size_t(*tables) * 16)
    return std::nullopt;
  Font font;
  font.data_ = data;
  font.directory_ = directory;
  font.tables_ = *tables;
  font.index_ = index;
  for (auto needed : {tag("head"), tag("hhea"), tag("maxp")}) {
    if (font.table(needed).empty())
      return std::nullopt;
  }
  if (font.table(tag("head")).size() < 54)
    return std::nullopt;
  return font;
}

Bytes Font::table(std::uint32_t wanted) const {
  for (std::size_t i = 0; i < tables_; ++i) {
    std::size_t entry = directory_ + 12 + i * 16;
    if (u32(data_, entry) != wanted)
      continue;
    std::uint64_t offset = u32(data_, entry + 8);
    std::uint64_t length = u32(data_, entry + 12);
    if (offset > data_.size() || length > data_.size() - offset)
      return {};
    return data_.subspan(std::size_t(offset), std::size_t(length));
  }
  return {};
}

bool Font::has_table(std::uint32_t wanted) const {
  for (std::size_t i = 0; i < tables_; ++i) {
    if (u32(data_, directory_ + 12 + i * 16) == wanted)
      return true;
  }
  return false;
}

}  // namespace scrivlane_fonts::sfnt
