#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Font files as users and documents hand them over: their kind, the size limit, WOFF and WOFF2
// unpacking, and the error shown when a font cannot be added or removed.
namespace scrivlane_fonts::fontdb {

inline constexpr std::uint64_t kMaxFontFileBytes = 52'428'800;       // 50 MiB
inline constexpr std::uint64_t kMaxUnpackedFontBytes = 134'217'728;  // 128 MiB
inline constexpr std::size_t kMaxUserFonts = 1000;

enum class FontKind { TrueType, OpenType, Collection, Woff, Woff2 };
std::optional<FontKind> font_kind(std::string_view bytes);

struct FontError {
  enum class Kind { Empty, TooLarge, NotAFont, WebFont, Unreadable, AlreadyAvailable, TooMany, NotAdded };
  Kind kind = Kind::Empty;
  std::uint64_t size = 0;             // TooLarge
  std::string detail;                 // WebFont, Unreadable, NotAdded (the name)
  std::vector<std::string> families;  // AlreadyAvailable
  std::string text() const;
};

// Plain font data (TrueType, OpenType or a collection), unpacking WOFF and WOFF2.
std::expected<std::string, FontError> normalize_font_data(std::string_view bytes);

}  // namespace scrivlane_fonts::fontdb
