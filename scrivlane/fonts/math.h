#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scrivlane/fonts/face.h"

// Math fonts: the choice of a face with an OpenType MATH table for an equation font, the
// table's contents, and glyph ink boxes.
namespace scrivlane_fonts::fontdb {

class FontDb;

struct GlyphVariant {
  std::uint32_t glyph = 0;
  float advance = 0;
};

struct GlyphPart {
  std::uint32_t glyph = 0;
  float start_connector = 0;
  float end_connector = 0;
  float full_advance = 0;
  bool extender = false;
};

struct GlyphConstruction {
  std::vector<GlyphVariant> variants;  // at most 256
  std::vector<GlyphPart> parts;        // at most 64; empty without an assembly
};

// The values of a MATH table, in font units.
struct MathTable {
  float script_percent_scale_down = 0;
  float script_script_percent_scale_down = 0;
  float delimited_sub_formula_min_height = 0;
  float display_operator_min_height = 0;
  // The 51 MathValueRecords of MathConstants, mathLeading first, radicalKernAfterDegree last.
  std::array<float, 51> constants{};
  float radical_degree_bottom_raise_percent = 60;
  float min_connector_overlap = 0;
  std::unordered_map<std::uint32_t, float> italic_corrections;
  std::unordered_map<std::uint32_t, float> top_accent_attachments;
  std::unordered_map<std::uint32_t, GlyphConstruction> vertical_constructions;
  std::unordered_map<std::uint32_t, GlyphConstruction> horizontal_constructions;

  static std::optional<MathTable> parse(std::span<const std::uint8_t> data);
};

// Indexes into MathTable::constants, in the table's order.
enum class MathConstant : std::size_t {
  MathLeading,
  AxisHeight,
  AccentBaseHeight,
  FlattenedAccentBaseHeight,
  SubscriptShiftDown,
  SubscriptTopMax,
  SubscriptBaselineDropMin,
  SuperscriptShiftUp,
  SuperscriptShiftUpCramped,
  SuperscriptBottomMin,
  SuperscriptBaselineDropMax,
  SubSuperscriptGapMin,
  SuperscriptBottomMaxWithSubscript,
  SpaceAfterScript,
  UpperLimitGapMin,
  UpperLimitBaselineRiseMin,
  LowerLimitGapMin,
  LowerLimitBaselineDropMin,
  StackTopShiftUp,
  StackTopDisplayStyleShiftUp,
  StackBottomShiftDown,
  StackBottomDisplayStyleShiftDown,
  StackGapMin,
  StackDisplayStyleGapMin,
  StretchStackTopShiftUp,
  StretchStackBottomShiftDown,
  StretchStackGapAboveMin,
  StretchStackGapBelowMin,
  FractionNumeratorShiftUp,
  FractionNumeratorDisplayStyleShiftUp,
  FractionDenominatorShiftDown,
  FractionDenominatorDisplayStyleShiftDown,
  FractionNumeratorGapMin,
  FractionNumDisplayStyleGapMin,
  FractionRuleThickness,
  FractionDenominatorGapMin,
  FractionDenomDisplayStyleGapMin,
  SkewedFractionHorizontalGap,
  SkewedFractionVerticalGap,
  OverbarVerticalGap,
  OverbarRuleThickness,
  OverbarExtraAscender,
  UnderbarVerticalGap,
  UnderbarRuleThickness,
  UnderbarExtraDescender,
  RadicalVerticalGap,
  RadicalDisplayStyleVerticalGap,
  RadicalRuleThickness,
  RadicalExtraAscender,
  RadicalKernBeforeDegree,
  RadicalKernAfterDegree,
};
inline float constant(const MathTable& table, MathConstant c) {
  return table.constants[std::size_t(c)];
}

struct MathFace {
  FaceRef face;  // pinned for the process
  std::shared_ptr<const MathTable> math;
};

// A face with a MATH table for the equation font, trying the known math families when that font
// has none; the resolved text face without a table when no math font is installed.
MathFace math_face(FontDb& db, std::string_view family);

struct InkBounds {
  float x_min = 0;
  float y_min = 0;
  float x_max = 0;
  float y_max = 0;
};
// The ink box of a glyph in font units, y pointing up; nothing for an empty outline.
std::optional<InkBounds> glyph_ink_bounds(FontDb& db, const Face& face, std::uint32_t glyph);

}  // namespace scrivlane_fonts::fontdb
