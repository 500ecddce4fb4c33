#include "scrivlane/doc/symbols.h"

#include <unicode/ucnv.h>

#include <map>
#include <mutex>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// The Unicode mapping of the Adobe Symbol encoding, codes 0x20..0xFF.
constexpr SymbolTable kSymbol = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C,
    0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039,
    0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
    0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0,
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
    0x007B, 0x007C, 0x007D, 0x223C, 0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2,
    0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192,
    0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0,      0,      0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A,
    0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0,      0,      0,      0x220F,
    0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0,
    0,      0,      0x2211, 0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0x232A, 0x222B, 0x2320, 0,      0x2321, 0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,
};

struct Known {
  std::uint32_t code, ch;
};

// The dingbat fonts: the space and the glyphs whose Unicode stand-ins are settled; other codes
// stay unmapped until a full table is carried.
SymbolTable dingbats(std::initializer_list<Known> known) {
  SymbolTable t{};
  t[0] = 0x20;
  for (Known k : known)
    t[k.code - 0x20] = k.ch;
  return t;
}

const SymbolTable kWingdings = dingbats({{0x21, 0x1F589},
                                         {0x22, 0x2702},
                                         {0x4A, 0x263A},
                                         {0x4C, 0x2639},
                                         {0x6C, 0x26AB},
                                         {0x6E, 0x25FC},
                                         {0x9F, 0x2022},
                                         {0xA7, 0x25AA},
                                         {0xD8, 0x2B9A},
                                         {0xEF, 0x21E6},
                                         {0xF0, 0x21E8},
                                         {0xFB, 0x1F5F6},
                                         {0xFC, 0x2713},
                                         {0xFD, 0x1F5F7},
                                         {0xFE, 0x1F5F9}});
const SymbolTable kWingdings2 = dingbats({{0x21, 0x1F58A},
                                          {0x4F, 0x1F5F4},
                                          {0x50, 0x1F5F8},
                                          {0x51, 0x1F5F5},
                                          {0x52, 0x2611},
                                          {0x53, 0x2BBD},
                                          {0x54, 0x2612},
                                          {0x98, 0x25CF}});
const SymbolTable kWingdings3 = dingbats({{0x21, 0x2B60},
                                          {0x22, 0x2B62},
                                          {0x70, 0x25B2},
                                          {0x71, 0x25BC},
                                          {0x5E, 0x1F8A4},
                                          {0x5F, 0x1F8A5},
                                          {0xF0, 0x1F897}});
const SymbolTable kWebdings = dingbats({{0x21, 0x1F577},
                                        {0x3D, 0x23FA},
                                        {0x61, 0x2714},
                                        {0x62, 0x1F6B2},
                                        {0x72, 0x1F5D9},
                                        {0x73, 0x2753},
                                        {0xFE, 0x1F30E},
                                        {0xFF, 0x1F54A}});

std::uint32_t lookup(const SymbolTable& t, std::uint32_t code) {
  if (code >= 0xF020 && code <= 0xF0FF)
    code -= 0xF000;
  else if (code < 0x20 || code > 0xFF || code == 0xAD)
    return 0xFFFFFFFF;
  const std::uint32_t ch = t[code - 0x20];
  if (ch == 0 || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF)
    return 0xFFFFFFFF;
  return ch;
}

constexpr char16_t kWin1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t windows_1252(std::uint8_t byte) {
  if (byte < 0x80)
    return byte;
  if (byte >= 0xA0)
    return byte;
  return kWin1252High[byte - 0x80];
}

const char* converter_name(std::uint16_t cp) {
  switch (cp) {
    case 874:
      return "windows-874";
    case 1250:
      return "windows-1250";
    case 1251:
      return "windows-1251";
    case 1253:
      return "windows-1253";
    case 1254:
      return "windows-1254";
    case 1255:
      return "windows-1255";
    case 1256:
      return "windows-1256";
    case 1257:
      return "windows-1257";
    case 1258:
      return "windows-1258";
    case 10000:
      return "macintosh";
    case 437:
      return "ibm-437";
    case 737:
      return "ibm-737";
    case 850:
      return "ibm-850";
    case 852:
      return "ibm-852";
    case 857:
      return "ibm-857";
    case 866:
      return "ibm-866";
    default:
      return nullptr;
  }
}

// The upper half of a code page from ICU's converter data. A byte the code page leaves undefined
// (no mapping, or ICU's stand-in C1 control) reads as U+FFFD.
const std::array<char16_t, 128>& high_half(std::uint16_t cp) {
  static std::mutex mutex;
  static std::map<std::uint16_t, std::array<char16_t, 128>> tables;
  std::lock_guard lock(mutex);
  auto [it, inserted] = tables.try_emplace(cp);
  if (!inserted)
    return it->second;
  it->second.fill(0xFFFD);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(converter_name(cp), &status);
  if (U_FAILURE(status))
    return it->second;
  ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char in = static_cast<char>(b);
    UChar out[4];
    status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
    if (U_SUCCESS(status) && n == 1 && !(out[0] >= 0x80 && out[0] <= 0x9F) &&
        !(out[0] >= 0xD800 && out[0] <= 0xDFFF))
      it->second[static_cast<std::size_t>(b - 0x80)] = out[0];
  }
  ucnv_close(conv);
  return it->second;
}

bool is_dos(std::uint16_t cp) {
  return cp == 437 || cp == 737 || cp == 850 || cp == 852 || cp == 857 || cp == 866;
}

}  // namespace

const SymbolTable* symbol_font_table(std::string_view font) {
  const std::string_view name = utf8::trim_white_space(font);
  if (utf8::iequals_ascii(name, "symbol") || utf8::iequals_ascii(name, "symbol (pcl6)"))
    return &kSymbol;
  if (utf8::iequals_ascii(name, "wingdings"))
    return &kWingdings;
  if (utf8::iequals_ascii(name, "wingdings 2"))
    return &kWingdings2;
  if (utf8::iequals_ascii(name, "wingdings 3"))
    return &kWingdings3;
  if (utf8::iequals_ascii(name, "webdings"))
    return &kWebdings;
  return nullptr;
}

std::uint32_t symbol_font_char(std::string_view font, std::uint32_t code) {
  const SymbolTable* t = symbol_font_table(font);
  return t ? lookup(*t, code) : 0xFFFFFFFF;
}

std::string map_symbol_font_text(std::string_view font, std::string_view text) {
  const SymbolTable* t = symbol_font_table(font);
  if (!t)
    return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    const std::uint32_t mapped = lookup(*t, c);
    if (mapped == 0xFFFFFFFF)
      out.append(text.substr(i, len));
    else
      utf8::append(out, mapped);
    i += len;
  }
  return out;
}

char16_t decode_ansi_byte(std::uint16_t codepage, std::uint8_t byte) {
  if (byte < 0x80)
    return byte;
  if (converter_name(codepage) && !is_dos(codepage))
    return high_half(codepage)[byte - 0x80];
  return windows_1252(byte);
}

char16_t decode_codepage_byte(std::uint16_t codepage, std::uint8_t byte) {
  if (byte < 0x80)
    return byte;
  if (converter_name(codepage))
    return high_half(codepage)[byte - 0x80];
  return windows_1252(byte);
}

bool is_supported_codepage(std::uint16_t cp) {
  return is_dos(cp) || cp == 874 || cp == 932 || cp == 936 || cp == 949 || cp == 950 ||
         (cp >= 1250 && cp <= 1258) || cp == 10000;
}

}  // namespace scrivlane_doc
