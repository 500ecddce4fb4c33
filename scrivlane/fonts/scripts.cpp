#include "scrivlane/fonts/scripts.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "scrivlane/fonts/names.h"

namespace scrivlane_fonts {
namespace {

using Families = std::span<const std::string_view>;

constexpr std::string_view kBengali[] = {
    "Nirmala UI", "Vrinda", "Kohinoor Bangla", "Noto Sans Bengali", "Noto Serif Bengali", "Lohit Bengali"};
constexpr std::string_view kDevanagari[] = {
    "Nirmala UI",      "Mangal", "Kohinoor Devanagari", "Noto Sans Devanagari", "Noto Serif Devanagari",
    "Lohit Devanagari"};
constexpr std::string_view kIndic[] = {"Nirmala UI"};
constexpr std::string_view kKhmer[] = {"Leelawadee UI",    "Khmer UI", "Noto Sans Khmer",
                                       "Noto Serif Khmer", "Khmer OS", "Khmer Sangam MN",
                                       "Khmer MN"};
constexpr std::string_view kLao[] = {"Leelawadee UI", "Lao UI", "Noto Sans Lao", "Noto Serif Lao",
                                     "Lao Sangam MN"};
constexpr std::string_view kMyanmar[] = {"Myanmar Text",       "Noto Sans Myanmar", "Padauk",    "Pyidaungsu",
                                         "Noto Serif Myanmar", "Myanmar Sangam MN", "Myanmar MN"};
constexpr std::string_view kThai[] = {"Leelawadee UI", "Leelawadee",     "Tahoma",
                                      "Thonburi",      "Noto Sans Thai", "Noto Serif Thai"};
constexpr std::string_view kEmoji[] = {"Segoe UI Emoji", "Apple Color Emoji", "Noto Color Emoji"};

constexpr std::string_view kRtlPreferred[] = {"Vazirmatn",
                                              "Noto Naskh Arabic",
                                              "Noto Sans Arabic",
                                              "Noto Sans Arabic UI",
                                              "Sahel",
                                              "Shabnam",
                                              "Samim",
                                              "Noto Sans Hebrew",
                                              "David",
                                              "Miriam",
                                              "Segoe UI",
                                              "Tahoma",
                                              "Arial",
                                              "DejaVu Sans"};

UScriptCode script_of(std::uint32_t ch) {
  UErrorCode status = U_ZERO_ERROR;
  UScriptCode script = uscript_getScript(UChar32(ch), &status);
  return U_FAILURE(status) ? USCRIPT_UNKNOWN : script;
}

bool script_font_script(UScriptCode s) {
  switch (s) {
    case USCRIPT_ARABIC:
    case USCRIPT_BALINESE:
    case USCRIPT_BENGALI:
    case USCRIPT_DEVANAGARI:
    case USCRIPT_GUJARATI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_JAVANESE:
    case USCRIPT_KANNADA:
    case USCRIPT_KHMER:
    case USCRIPT_LAO:
    case USCRIPT_MALAYALAM:
    case USCRIPT_MYANMAR:
    case USCRIPT_ORIYA:
    case USCRIPT_SINHALA:
    case USCRIPT_SYRIAC:
    case USCRIPT_LANNA:
    case USCRIPT_TAMIL:
    case USCRIPT_TELUGU:
    case USCRIPT_THAI:
    case USCRIPT_TIBETAN:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::vector<ScriptRun> split_script_runs(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return {{0, text.size()}};
  }
  std::vector<ScriptRun> runs;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::int32_t(text.size());
  std::int32_t i = 0;
  std::optional<UScriptCode> current;
  std::size_t start = 0;
  while (i < n) {
    std::int32_t at = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0)
      continue;
    UScriptCode script = script_of(std::uint32_t(c));
    if (script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN)
      continue;
    if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_BOPOMOFO)
      script = USCRIPT_HAN;
    if (!current) {
      current = script;
    } else if (script != *current) {
      runs.push_back({start, std::size_t(at)});
      start = std::size_t(at);
      current = script;
    }
  }
  runs.push_back({start, text.size()});
  return runs;
}

namespace fontdb {

bool is_emoji_presentation(std::uint32_t c) {
  static constexpr std::pair<std::uint32_t, std::uint32_t> ranges[] = {
      {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3},  {0x25FD, 0x25FE},
      {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693},  {0x26A1, 0x26A1},
      {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE},  {0x26D4, 0x26D4},
      {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA},  {0x26FD, 0x26FD},
      {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C},  {0x274E, 0x274E},
      {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0},  {0x27BF, 0x27BF},
      {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x1F000, 0x1FAFF}};
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [&](auto r) { return c >= r.first && c <= r.second; });
}

bool is_rtl_char(std::uint32_t c) {
  auto direction = u_charDirection(UChar32(c));
  if (direction == U_RIGHT_TO_LEFT_ARABIC || direction == U_RIGHT_TO_LEFT)
    return true;
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

std::span<const std::string_view> script_fallback_families(std::uint32_t c) {
  if (is_emoji_presentation(c))
    return kEmoji;
  switch (script_of(c)) {
    case USCRIPT_BENGALI:
      return kBengali;
    case USCRIPT_DEVANAGARI:
      return kDevanagari;
    case USCRIPT_GUJARATI:
    case USCRIPT_GURMUKHI:
    case USCRIPT_KANNADA:
    case USCRIPT_MALAYALAM:
    case USCRIPT_ORIYA:
    case USCRIPT_TAMIL:
    case USCRIPT_TELUGU:
      return kIndic;
    case USCRIPT_KHMER:
      return kKhmer;
    case USCRIPT_LAO:
      return kLao;
    case USCRIPT_MYANMAR:
      return kMyanmar;
    case USCRIPT_THAI:
      return kThai;
    default:
      return {};
  }
}

bool needs_script_font(std::uint32_t c) {
  return script_font_script(script_of(c));
}

std::size_t script_family_rank(std::uint32_t c, std::string_view family) {
  auto list = script_fallback_families(c);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (ascii_eq(list[i], family))
      return i;
  }
  if (needs_script_font(c)) {
    // The long property value name: Old_Italic becomes "old italic".
    const char* name = u_getPropertyValueName(UCHAR_SCRIPT, script_of(c), U_LONG_PROPERTY_NAME);
    std::string script = ascii_lower(name ? name : "");
    std::replace(script.begin(), script.end(), '_', ' ');
    if (!script.empty() && contains(ascii_lower(family), script))
      return list.size();
  }
  return list.size() + 1;
}

std::span<const std::string_view> rtl_preferred_families() {
  return kRtlPreferred;
}

std::size_t rtl_family_rank(std::string_view family) {
  for (std::size_t i = 0; i < std::size(kRtlPreferred); ++i) {
    if (ascii_eq(kRtlPreferred[i], family))
      return i;
  }
  return std::size(kRtlPreferred);
}

namespace {

std::int32_t weight_distance(float weight) {
  float d = std::fabs(weight - 400.0f);
  if (std::isnan(d))
    return 0;
  if (d >= 2147483647.0f)
    return 2147483647;
  return std::int32_t(d);
}

void fill_common(FallbackKey& key, const Face& face) {
  key.not_default_family = !ascii_eq(face.family, "Source Sans 3");
  key.italic = face.italic;
  key.weight_distance = weight_distance(face.weight);
}

}  // namespace

FallbackKey fallback_key_for_char(const Face& face, std::uint32_t c, bool needs_script) {
  FallbackKey key;
  if (is_rtl_char(c)) {
    key.rtl_rank = rtl_family_rank(face.family);
  } else if (is_emoji_presentation(c)) {
    key.rtl_rank = script_family_rank(c, face.family);
  }
  if (needs_script) {
    key.lacks_gsub = !face.has_gsub();
    key.script_rank = script_family_rank(c, face.family);
  }
  fill_common(key, face);
  return key;
}

FallbackKey fallback_key_for_cluster(const Face& face,
                                     bool has_rtl,
                                     std::optional<std::uint32_t> script_char) {
  FallbackKey key;
  if (has_rtl)
    key.rtl_rank = rtl_family_rank(face.family);
  if (script_char) {
    key.lacks_gsub = !face.has_gsub();
    key.script_rank = script_family_rank(*script_char, face.family);
  }
  fill_common(key, face);
  return key;
}

}  // namespace fontdb
}  // namespace scrivlane_fonts
