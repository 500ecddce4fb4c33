// Right-to-left text in runs: runs are cut where the text direction changes, and the
// right-to-left pieces are flagged and given a complex-script language where nothing supplies one.

#include <unicode/ubidi.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "scrivlane/docx/rtl_runs.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

char32_t decode(std::string_view text, std::size_t& i) {
  UChar32 c = 0;
  std::int32_t at = static_cast<std::int32_t>(i);
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), at, static_cast<std::int32_t>(text.size()), c);
  i = static_cast<std::size_t>(at);
  return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

bool is_rtl_char(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

bool rtl_primary_subtag(std::string_view lang) {
  std::string primary(lang.substr(0, lang.find_first_of("-_")));
  for (auto& c : primary)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::string_view kRtl[] = {"he", "iw", "yi", "ar", "fa",  "ur", "ps",
                                              "sd", "ug", "dv", "ku", "ckb", "syr"};
  return std::find(std::begin(kRtl), std::end(kRtl), primary) != std::end(kRtl);
}

bool on_boundary(std::string_view text, std::size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// The embedding level of every byte of the text.
std::vector<std::uint8_t> byte_levels(std::string_view text, bool rtl_base) {
  std::vector<std::uint8_t> levels(text.size(), 0);
  std::u16string units;
  std::vector<std::size_t> byte_of_unit;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const char32_t c = decode(text, i);
    if (c > 0xFFFF) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      byte_of_unit.push_back(start);
      byte_of_unit.push_back(start);
    } else {
      units.push_back(static_cast<char16_t>(c));
      byte_of_unit.push_back(start);
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(
      ubidi_openSized(static_cast<std::int32_t>(units.size()), 0, &status), &ubidi_close);
  if (U_FAILURE(status))
    return levels;
  ubidi_setPara(bidi.get(), units.data(), static_cast<std::int32_t>(units.size()), rtl_base ? 1 : 0, nullptr,
                &status);
  if (U_FAILURE(status))
    return levels;
  const UBiDiLevel* unit_levels = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || !unit_levels)
    return levels;
  for (std::size_t u = 0; u < units.size(); ++u) {
    const std::size_t from = byte_of_unit[u];
    std::size_t to = from;
    decode(text, to);
    for (std::size_t b = from; b < to && b < levels.size(); ++b)
      levels[b] = unit_levels[u];
  }
  return levels;
}

bool chain_has_bidi_language(const doc::StyleSheet& sheet, const std::optional<std::string>& style) {
  if (!style)
    return false;
  for (const doc::Style* s : sheet.style_chain(*style))
    if (s->chr.langBidi)
      return true;
  return false;
}

}  // namespace

std::optional<std::string_view> rtl_language_tag(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = decode(text, i);
    if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F))
      return "he-IL";
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x0870 && c <= 0x08FF) ||
        (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF))
      return "ar-SA";
    if (c >= 0x0700 && c <= 0x074F)
      return "syr-SY";
    if (c >= 0x0780 && c <= 0x07BF)
      return "dv-MV";
  }
  return std::nullopt;
}

bool style_has_bidi_language(const doc::StyleSheet& sheet, const std::optional<std::string>& para_style) {
  doc::CharProps chr = sheet.defaultChr;
  for (const doc::Style* s : sheet.style_chain(para_style.value_or("Normal")))
    chr.overlay(s->chr);
  return chr.langBidi.has_value();
}

bool has_rtl_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (is_rtl_char(decode(text, i)))
      return true;
  return false;
}

std::vector<RtlSegment> split_rtl_runs(const doc::Paragraph& p,
                                       const doc::StyleSheet& sheet,
                                       bool rtl_paragraph) {
  std::vector<RtlSegment> out;
  std::uint64_t at = 0;
  for (const auto& run : p.runs) {
    const std::uint64_t end = std::min<std::uint64_t>(at + run.len, p.text.size());
    out.push_back({at, end, run.props});
    at = end;
  }
  if (!has_rtl_text(p.text))
    return out;
  const auto levels = byte_levels(p.text, rtl_paragraph);
  const auto paragraph_tag = rtl_language_tag(p.text);
  const bool style_answer = style_has_bidi_language(sheet, p.props.style);
  const auto odd = [&](std::uint64_t b) { return b < levels.size() && (levels[b] & 1) != 0; };
  std::vector<RtlSegment> split;
  for (auto& seg : out) {
    if (seg.props.rtl || seg.start >= seg.end || !on_boundary(p.text, seg.start) ||
        !on_boundary(p.text, seg.end)) {
      split.push_back(std::move(seg));
      continue;
    }
    std::uint64_t piece = seg.start;
    for (std::uint64_t b = seg.start + 1; b <= seg.end; ++b) {
      if (b < seg.end && (!on_boundary(p.text, b) || odd(b) == odd(piece)))
        continue;
      RtlSegment s{piece, b, seg.props};
      if (odd(piece)) {
        const std::string_view text = std::string_view(p.text).substr(piece, b - piece);
        std::optional<std::string> tag;
        if (!seg.props.langBidi && !chain_has_bidi_language(sheet, seg.props.style) && !style_answer) {
          if (seg.props.lang && rtl_primary_subtag(*seg.props.lang))
            tag = *seg.props.lang;
          else if (const auto own = rtl_language_tag(text))
            tag = std::string(*own);
          else if (paragraph_tag)
            tag = std::string(*paragraph_tag);
        }
        s.props.rtl = true;
        if (!s.props.langBidi && tag)
          s.props.langBidi = tag;
        if (s.props.fmtChange) {
          auto& before = s.props.fmtChange->old;
          if (!before.rtl)
            before.rtl = true;
          if (!before.langBidi && tag)
            before.langBidi = tag;
        }
      }
      split.push_back(std::move(s));
      piece = b;
    }
  }
  return split;
}

}  // namespace scrivlane_docx
