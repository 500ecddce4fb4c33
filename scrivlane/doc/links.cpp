#include "scrivlane/doc/links.h"

#include <unicode/uchar.h>

#include <string>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

bool ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool web_scheme(std::string_view scheme) {
  return utf8::iequals_ascii(scheme, "http") || utf8::iequals_ascii(scheme, "https") ||
         utf8::iequals_ascii(scheme, "mailto");
}

}  // namespace

bool is_safe_link(std::string_view target) {
  std::string clean;
  for (char c : target)
    if (static_cast<unsigned char>(c) > 0x20 && c != 0x7F)
      clean += c;
  auto slash = [](char c) { return c == '/' || c == '\\'; };
  if (clean.size() >= 2 && slash(clean[0]) && slash(clean[1]))
    return false;
  const std::size_t colon = clean.find(':');
  if (colon != std::string::npos && colon > 0 && ascii_letter(clean[0])) {
    bool well_formed = true;
    for (std::size_t i = 1; i < colon; ++i) {
      const char c = clean[i];
      if (!(ascii_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
        well_formed = false;
    }
    if (well_formed)
      return web_scheme(std::string_view(clean).substr(0, colon));
  }
  return !clean.empty();
}

bool is_web_link(std::string_view target) {
  const std::size_t colon = target.find(':');
  return colon != std::string_view::npos && web_scheme(target.substr(0, colon));
}

bool starts_right_to_left(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    i += len;
    if (c == 0x200E)
      return false;
    if (c == 0x200F)
      return true;
    if (c < 0x80 && ascii_letter(static_cast<char>(c)))
      return false;
    if (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC))
      return (c >= 0x590 && c <= 0x8FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
             (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
  }
  return false;
}

}  // namespace scrivlane_doc
