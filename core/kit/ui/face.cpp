#include "core/kit/ui/face.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace core_ui::face {
namespace {

constexpr looks::Colour kAvatarColours[] = {0x6F6A52, 0x8A6A4F, 0x4F6A6A, 0x7A5A6A, 0x5C6B7A, 0x87794A};

bool alnum(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

}  // namespace

std::string initials(std::string_view name) {
  std::string out;
  int words = 0;
  bool in_word = false, taken = false;
  std::int32_t i = 0;
  const auto n = static_cast<std::int32_t>(name.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(name.data());
  while (i < n && words <= 2) {
    UChar32 c = 0;
    U8_NEXT(s, i, n, c);
    if (c < 0)
      continue;
    if (u_isUWhiteSpace(c)) {
      in_word = false;
      continue;
    }
    if (!in_word) {
      in_word = true;
      taken = false;
      if (++words > 2)
        break;
    }
    if (!taken && alnum(c)) {
      taken = true;
      icu::UnicodeString upper(c);
      upper.toUpper();
      upper.toUTF8String(out);
    }
  }
  return out.empty() ? "?" : out;
}

looks::Colour avatar_colour(std::string_view name) {
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<std::int32_t>(name.size())));
  // Trim Unicode white space at both ends.
  std::int32_t start = 0, end = u.length();
  while (start < end && u_isUWhiteSpace(u.char32At(start)))
    start = u.moveIndex32(start, 1);
  while (end > start && u_isUWhiteSpace(u.char32At(u.moveIndex32(end, -1))))
    end = u.moveIndex32(end, -1);
  icu::UnicodeString trimmed(u, start, end - start);
  trimmed.toLower();
  std::string bytes;
  trimmed.toUTF8String(bytes);
  std::uint32_t h = 0x811C9DC5;
  for (unsigned char b : bytes)
    h = (h ^ b) * 16777619u;
  return kAvatarColours[h % 6];
}

ui::AnyElement initials_avatar(std::string_view name, float side) {
  return ui::div()
      .size(side)
      .flex_none()
      .flex_row()
      .items_center()
      .justify_center()
      .bg(looks::to_rgba(avatar_colour(name)))
      .text_color(ui::Hsla{0, 0, 1, 1})
      .text_size(0.42f * side)
      .font_weight(500)
      .whitespace_nowrap()
      .child(ui::text(initials(name)));
}

}  // namespace core_ui::face
