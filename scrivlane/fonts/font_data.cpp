#include "scrivlane/fonts/font_data.h"

#include <fmt/format.h>
#include <woff2/decode.h>
#include <woff2/output.h>
#include <zlib.h>

#include <algorithm>
#include <new>

#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

sfnt::Bytes bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

FontError web_font(std::string detail) {
  return {FontError::Kind::WebFont, 0, std::move(detail), {}};
}

// WOFF 1.0: a header, a table directory, and each table zlib-compressed unless stored as is.
std::expected<std::string, FontError> unpack_woff(std::string_view file) {
  auto d = bytes_of(file);
  if (d.size() < 44)
    return std::unexpected(web_font("GenericError"));
  std::uint32_t flavor = sfnt::u32(d, 4);
  std::size_t tables = sfnt::u16(d, 12);
  if (44 + 20 * tables > d.size())
    return std::unexpected(web_font("GenericError"));
  struct Entry {
    std::uint32_t tag, offset, compressed, length, checksum;
  };
  std::vector<Entry> entries;
  std::uint64_t total = 12 + 16 * std::uint64_t(tables);
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t at = 44 + 20 * i;
    Entry e{sfnt::u32(d, at), sfnt::u32(d, at + 4), sfnt::u32(d, at + 8), sfnt::u32(d, at + 12),
            sfnt::u32(d, at + 16)};
    if (std::uint64_t(e.offset) + e.compressed > d.size() || e.compressed > e.length) {
      return std::unexpected(web_font("GenericError"));
    }
    total += (std::uint64_t(e.length) + 3) / 4 * 4;
    entries.push_back(e);
  }
  if (total > kMaxUnpackedFontBytes)
    return std::unexpected(FontError{FontError::Kind::TooLarge, total, {}, {}});
  std::string out;
  out.reserve(std::size_t(total));
  sfnt::append_u32(out, flavor);
  sfnt::append_u16(out, std::uint32_t(tables));
  std::uint32_t power = 1, log = 0;
  while (power * 2 <= tables)
    power *= 2, ++log;
  sfnt::append_u16(out, power * 16);
  sfnt::append_u16(out, log);
  sfnt::append_u16(out, std::uint32_t(tables * 16 - power * 16));
  std::uint32_t at = std::uint32_t(12 + 16 * tables);
  for (const auto& e : entries) {
    sfnt::append_u32(out, e.tag);
    sfnt::append_u32(out, e.checksum);
    sfnt::append_u32(out, at);
    sfnt::append_u32(out, e.length);
    at += (e.length + 3) / 4 * 4;
  }
  for (const auto& e : entries) {
    std::size_t start = out.size();
    if (e.compressed == e.length) {
      out.append(file.substr(e.offset, e.compressed));
    } else {
      out.resize(start + e.length);
      uLongf length = e.length;
      int status = uncompress(reinterpret_cast<Bytef*>(out.data() + start), &length,
                              reinterpret_cast<const Bytef*>(file.data() + e.offset), e.compressed);
      if (status != Z_OK || length != e.length)
        return std::unexpected(web_font("GenericError"));
    }
    out.append((4 - e.length % 4) % 4, '\0');
  }
  return out;
}

std::expected<std::string, FontError> unpack_woff2(std::string_view file) {
  std::string out;
  woff2::WOFF2StringOut sink(&out);
  sink.SetMaxSize(kMaxUnpackedFontBytes + 1);
  if (!woff2::ConvertWOFF2ToTTF(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &sink)) {
    std::size_t claimed =
        woff2::ComputeWOFF2FinalSize(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (claimed > kMaxUnpackedFontBytes)
      return std::unexpected(FontError{FontError::Kind::TooLarge, claimed, {}, {}});
    return std::unexpected(web_font("GenericError"));
  }
  out.resize(sink.Size());
  return out;
}

}  // namespace

std::optional<FontKind> font_kind(std::string_view bytes) {
  if (bytes.size() < 4)
    return std::nullopt;
  auto head = bytes.substr(0, 4);
  if (head == std::string_view("\x00\x01\x00\x00", 4) || head == "true" || head == "typ1")
    return FontKind::TrueType;
  if (head == "OTTO")
    return FontKind::OpenType;
  if (head == "ttcf")
    return FontKind::Collection;
  if (head == "wOFF")
    return FontKind::Woff;
  if (head == "wOF2")
    return FontKind::Woff2;
  return std::nullopt;
}

std::string FontError::text() const {
  switch (kind) {
    case Kind::Empty:
      return "the font file is empty";
    case Kind::TooLarge:
      return fmt::format("the font file is too large ({} MB; at most {} MB)", (size + 1'048'575) / 1'048'576,
                         50);
    case Kind::NotAFont:
      return "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)";
    case Kind::WebFont:
      return fmt::format("the web font couldn't be read: {}", detail);
    case Kind::Unreadable:
      return fmt::format("the font couldn't be read: {}", detail);
    case Kind::AlreadyAvailable:
      return fmt::format("already available: {}", fmt::join(families, ", "));
    case Kind::TooMany:
      return fmt::format("too many added fonts (at most {}); remove some first", kMaxUserFonts);
    case Kind::NotAdded:
      return fmt::format("{} isn't a font you added", detail);
  }
  return {};
}

std::expected<std::string, FontError> normalize_font_data(std::string_view bytes) {
  if (bytes.empty())
    return std::unexpected(FontError{FontError::Kind::Empty, 0, {}, {}});
  if (bytes.size() > kMaxFontFileBytes)
    return std::unexpected(FontError{FontError::Kind::TooLarge, bytes.size(), {}, {}});
  auto kind = font_kind(bytes);
  if (!kind)
    return std::unexpected(FontError{FontError::Kind::NotAFont, 0, {}, {}});
  if (*kind != FontKind::Woff && *kind != FontKind::Woff2)
    return std::string(bytes);
  std::expected<std::string, FontError> unpacked;
  try {
    unpacked = *kind == FontKind::Woff ? unpack_woff(bytes) : unpack_woff2(bytes);
  } catch (...) {
    return std::unexpected(web_font("damaged file"));
  }
  if (!unpacked)
    return unpacked;
  if (unpacked->size() > kMaxUnpackedFontBytes) {
    return std::unexpected(FontError{FontError::Kind::TooLarge, unpacked->size(), {}, {}});
  }
  auto inner = font_kind(*unpacked);
  if (!inner || *inner == FontKind::Woff || *inner == FontKind::Woff2) {
    return std::unexpected(web_font("it doesn't hold a TrueType or OpenType font"));
  }
  return unpacked;
}

}  // namespace scrivlane_fonts::fontdb
