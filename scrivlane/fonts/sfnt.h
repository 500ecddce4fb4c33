#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Reading of the OpenType table directory straight from the file's bytes. Every read is
// bounds-checked: font data comes from documents and users and may be damaged or hostile.
namespace scrivlane_fonts::sfnt {

using Bytes = std::span<const std::uint8_t>;

inline std::uint16_t u16(Bytes d, std::size_t at) {
  return std::uint16_t(d[at] << 8 | d[at + 1]);
}
inline std::int16_t i16(Bytes d, std::size_t at) {
  return std::int16_t(u16(d, at));
}
inline std::uint32_t u32(Bytes d, std::size_t at) {
  return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 |
         d[at + 3];
}
// The same, or nothing when the value lies (partly) beyond the data.
inline std::optional<std::uint16_t> read_u16(Bytes d, std::size_t at) {
  if (at > d.size() || d.size() - at < 2)
    return std::nullopt;
  return u16(d, at);
}
inline std::optional<std::uint32_t> read_u32(Bytes d, std::size_t at) {
  if (at > d.size() || d.size() - at < 4)
    return std::nullopt;
  return u32(d, at);
}

inline void append_u16(std::string& out, std::uint32_t v) {
  out.push_back(char(v >> 8));
  out.push_back(char(v));
}
inline void append_u32(std::string& out, std::uint32_t v) {
  append_u16(out, v >> 16);
  append_u16(out, v & 0xFFFF);
}

constexpr std::uint32_t tag(std::string_view t) {
  return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
         std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}

// True when the data begins with the collection tag "ttcf".
bool is_collection(Bytes data);

// The number of faces of a font file: a collection's header count (0 when the data cannot hold
// that many offsets), 1 for a single font that opens, 0 otherwise.
std::uint32_t face_count(Bytes data);

// One font of a file, opened at a collection index.
class Font {
 public:
  // Nothing when the header or the table directory is damaged, or a table the font cannot do
  // without ("head", "hhea", "maxp") is missing.
  static std::optional<Font> open(Bytes data, std::uint32_t index);

  // The table's bytes; empty when the font has no such table.
  Bytes table(std::uint32_t tag) const;
  bool has_table(std::uint32_t tag) const;
  Bytes data() const { return data_; }
  std::uint32_t index() const { return index_; }

 private:
  Bytes data_;
  std::size_t directory_ = 0;
  std::uint16_t tables_ = 0;
  std::uint32_t index_ = 0;
};

}  // namespace scrivlane_fonts::sfnt
