#pragma once
// Style resolution: the formatting in effect, every value present, layered from the document
// defaults, the table layer, the style chains and the direct properties. Nothing is cached.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "scrivlane/doc/props.h"
#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {

struct CharFormat {
  std::string font, fontCs;
  std::optional<std::string> link, lang, fontEa;
  std::optional<RevId> ins, del, fmtChangeRev;
  std::optional<Border> border;
  Box<TextEffects> textEffects;
  std::optional<Rgb> underlineColor;
  DocColor color = AutoColor{};
  std::optional<Rgb> highlight, shading;
  std::optional<Ligatures> ligatures;
  float size = 11, spacing = 0, scale = 100, position = 0, kern = 0, sizeCs = 11;
  bool bold = false, italic = false, strike = false, doubleStrike = false, caps = false, smallCaps = false,
       hidden = false, outline = false, shadow = false, emboss = false, engrave = false, noProof = false,
       rtl = false, cs = false, boldCs = false, italicCs = false;
  VertAlign vertAlign = VertAlign::Baseline;
  Underline underline = Underline::None;

  static CharFormat from_props(const CharProps& p);
  bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
  std::string style;
  std::vector<TabStop> tabs;
  std::optional<std::string> dropCapFont;
  std::optional<TextFrame> frame;
  LineSpacing lineSpacing;
  std::optional<Borders> borders;
  std::optional<NumRef> numbering;
  std::optional<Rgb> shading;
  float indentLeft = 0, indentRight = 0, indentFirst = 0, spaceBefore = 0, spaceAfter = 0,
        dropCapDistance = 0, indentLeftChars = 0, indentRightChars = 0, indentFirstChars = 0;
  std::optional<std::uint8_t> outlineLevel;
  bool spaceBeforeAuto = false, spaceAfterAuto = false, contextualSpacing = false, mirrorIndents = false,
       keepNext = false, keepLines = false, pageBreakBefore = false, widowControl = true, bidi = false,
       dropCapMargin = false, suppressHyphens = false, suppressLineNumbers = false, kinsoku = true,
       wordWrap = true, overflowPunct = true, topLinePunct = false, autoSpaceDE = true, autoSpaceDN = true,
       snapToGrid = true;
  Align align = Align::Left;
  std::uint8_t dropCap = 0;

  static ParaFormat from_props(const ParaProps& p, std::string style);
  bool operator==(const ParaFormat&) const = default;
};

struct ResolvedTableStyle {
  ParaProps para;
  CharProps chr;
  TableStyleParts parts;
};

std::pair<ParaProps, CharProps> apply_style_chain(const StyleSheet& sheet,
                                                  std::string_view id,
                                                  ParaProps para,
                                                  CharProps chr);
CharFormat resolve_char_props(const StyleSheet& sheet,
                              const std::optional<std::string>& para_style,
                              const CharProps* extra,
                              const CharProps& run);
ParaFormat resolve_para_props(const StyleSheet& sheet, const ParaProps& para, const ParaProps* extra);
std::optional<ResolvedTableStyle> resolve_table_style(const StyleSheet& sheet, std::string_view id);
PartFormat part_format(const TableStyleParts& parts, TablePart part);

}  // namespace scrivlane_doc
