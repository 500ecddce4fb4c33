#pragma once
// Right-to-left text: the complex-script language of a text, and a paragraph's runs cut where the
// direction changes, the right-to-left pieces flagged.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx {

// "he-IL", "ar-SA", "syr-SY" or "dv-MV" by the first right-to-left character of the text.
std::optional<std::string_view> rtl_language_tag(std::string_view text);
// Whether the paragraph style ("Normal" when none) gives a complex-script language.
bool style_has_bidi_language(const scrivlane_doc::StyleSheet& sheet,
                             const std::optional<std::string>& para_style);
bool has_rtl_text(std::string_view text);

struct RtlSegment {
  std::uint64_t start = 0, end = 0;
  scrivlane_doc::CharProps props;
};
// The runs as byte ranges with their properties; in a paragraph with right-to-left text, cut at
// every change of direction, the right-to-left pieces with the flag and a language set.
std::vector<RtlSegment> split_rtl_runs(const scrivlane_doc::Paragraph& p,
                                       const scrivlane_doc::StyleSheet& sheet,
                                       bool rtl_paragraph);

}  // namespace scrivlane_docx
