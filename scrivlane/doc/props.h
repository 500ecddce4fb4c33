#pragma once
// Character and paragraph properties: every field optional (unset is distinct from every value),
// booleans tri-state. The fields are declared once, as lists below; overlay, comparison and any
// serialisation walk those lists instead of naming fields one by one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "scrivlane/doc/shared.h"

namespace scrivlane_doc {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct AutoColor {
  bool operator==(const AutoColor&) const = default;
};
// The automatic colour or an explicit one.
using DocColor = std::variant<AutoColor, Rgb>;

enum class Underline : std::uint8_t {
  None,
  Single,
  Words,
  Double,
  Thick,
  Dotted,
  Dash,
  DotDash,
  DotDotDash,
  Wave,
  DoubleWave
};
enum class Highlight : std::uint8_t {
  None,
  Yellow,
  BrightGreen,
  Turquoise,
  Pink,
  Blue,
  Red,
  DarkBlue,
  Teal,
  Green,
  Violet,
  DarkRed,
  DarkYellow,
  Gray50,
  Gray25,
  Black,
  White
};
enum class VertAlign : std::uint8_t { Baseline, Superscript, Subscript };
enum class CombineBrackets : std::uint8_t { None, Round, Square, Angle, Curly };
enum class Align : std::uint8_t { Left, Center, Right, Justify, Distribute };
enum class TabAlign : std::uint8_t { Left, Center, Right, Decimal, Bar, Clear };
enum class TabLeader : std::uint8_t { None, Dot, Hyphen, Underscore, MiddleDot };
enum class TextDirection : std::uint8_t { Horizontal, Down, Up };
enum class RubyAlign : std::uint8_t { Center, DistributeLetter, DistributeSpace, Left, Right, RightVertical };
enum class BorderStyle : std::uint8_t { None, Single, Double, Dotted, Dashed, Thick, Triple, DotDash, Wave };
enum class LineRule : std::uint8_t { Multiple, AtLeast, Exactly };

using RevId = std::uint32_t;

struct Ligatures {
  bool standard = false, contextual = false, historical = false, discretional = false;
  bool operator==(const Ligatures&) const = default;
};

struct EastAsianLayout {
  std::optional<std::uint32_t> id;
  std::optional<bool> combine;
  std::optional<CombineBrackets> combineBrackets;
  std::optional<bool> vert;
  std::optional<bool> vertCompress;
  bool operator==(const EastAsianLayout&) const = default;
};

struct LineSpacing {
  LineRule rule = LineRule::Multiple;
  float value = 1.0f;
  bool operator==(const LineSpacing&) const = default;
};

struct TabStop {
  float pos = 0;
  TabAlign align = TabAlign::Left;
  TabLeader leader = TabLeader::None;
  bool operator==(const TabStop&) const = default;
};

struct NumRef {
  std::uint32_t num = 0;
  std::uint8_t level = 0;
  bool operator==(const NumRef&) const = default;
};

struct TextFrame {
  std::optional<float> w, h;
  bool hExact = false;
  float x = 0, y = 0;
  std::optional<std::string> xAlign, yAlign;
  std::string hAnchor, vAnchor, wrap;
  float hSpace = 0, vSpace = 0;
  bool operator==(const TextFrame&) const = default;
};

// A recorded formatting change: the revision and the whole record as it was before.
template <class R>
struct PropChange {
  RevId rev = 0;
  R old;
  bool operator==(const PropChange&) const = default;
};

struct NumChange {
  RevId rev = 0;
  std::string original;
  bool operator==(const NumChange&) const = default;
};

struct Border {
  BorderStyle style = BorderStyle::Single;
  float width = 0;
  std::optional<Rgb> color;
  float space = 0;
  bool operator==(const Border&) const = default;
};

struct Borders {
  std::optional<Border> top, left, bottom, right, between, inside_v;
  bool operator==(const Borders&) const = default;
};

struct Shadow {
  Rgb color;
  float transparency = 0, blur = 0, distance = 0, angle = 0;
  bool rotWithShape = false;
  // Where the shadow is drawn relative to its object: (dx, dy) in points.
  std::array<float, 2> offset_vector() const;
  static std::optional<Shadow> preset(std::string_view name);
  bool operator==(const Shadow&) const = default;
};

struct Glow {
  Rgb color;
  float size = 0, transparency = 0;
  bool operator==(const Glow&) const = default;
};

struct Reflection {
  float transparency = 0, size = 0, distance = 0, blur = 0;
  bool operator==(const Reflection&) const = default;
};

struct TextOutline {
  DocColor color = AutoColor{};
  float width = 0, transparency = 0;
  bool operator==(const TextOutline&) const = default;
};

struct GradStop {
  float pos = 0;
  Rgb color;
  float transparency = 0;
  bool operator==(const GradStop&) const = default;
};

struct TextFillNone {
  bool operator==(const TextFillNone&) const = default;
};
struct TextFillSolid {
  Rgb color;
  float transparency = 0;
  bool operator==(const TextFillSolid&) const = default;
};
struct TextFillGradient {
  std::vector<GradStop> stops;
  float angle = 0;
  bool operator==(const TextFillGradient&) const = default;
};
using TextFill = std::variant<TextFillNone, TextFillSolid, TextFillGradient>;

struct TextEffects {
  std::optional<TextFill> fill;
  std::optional<TextOutline> outline;
  std::optional<Shadow> shadow;
  std::optional<Glow> glow;
  std::optional<Reflection> reflection;
  TextEffects normalize() const;
  // The effects of a named WordArt style in the colours of a theme palette (wordart.h); none for
  // an unknown style.
  static std::optional<TextEffects> preset(std::string_view style, const std::vector<Rgb>& palette);
  bool operator==(const TextEffects&) const = default;
};

template <class T>
using Opt = std::optional<T>;

// X(type, name): the character properties in declaration order.
// clang-format off
#define SCRIVLANE_CHAR_PROPS(X)                                                                   \
  X(Opt<std::string>, style) X(Opt<std::string>, font) X(Opt<std::string>, symFont)             \
  X(Opt<float>, size) X(Opt<bool>, bold) X(Opt<bool>, italic) X(Opt<Underline>, underline)      \
  X(Opt<Rgb>, underlineColor) X(Opt<bool>, strike) X(Opt<bool>, doubleStrike)                   \
  X(Opt<DocColor>, color) X(Opt<Highlight>, highlight) X(Opt<Rgb>, shading) X(Opt<Border>, border) \
  X(Opt<VertAlign>, vertAlign) X(Opt<bool>, caps) X(Opt<bool>, smallCaps) X(Opt<bool>, hidden)  \
  X(Opt<float>, spacing) X(Opt<float>, scale) X(Opt<float>, position) X(Opt<float>, kern)        \
  X(Opt<Ligatures>, ligatures) X(Opt<bool>, outline) X(Opt<bool>, shadow) X(Opt<bool>, emboss)  \
  X(Opt<bool>, engrave) X(Box<TextEffects>, textEffects) X(Opt<std::string>, lang)              \
  X(Opt<bool>, noProof) X(Opt<bool>, rtl) X(Opt<bool>, cs) X(Opt<std::string>, fontCs)          \
  X(Opt<std::string>, fontEa) X(Opt<float>, sizeCs) X(Opt<bool>, boldCs) X(Opt<bool>, italicCs) \
  X(Opt<std::string>, langBidi) X(Opt<std::string>, langEa)                                     \
  X(Opt<EastAsianLayout>, eastAsianLayout) X(Opt<std::string>, link) X(Opt<RevId>, ins)         \
  X(Opt<RevId>, del) X(Box<PropChange<CharProps>>, fmtChange)
// clang-format on

// X(type, name): the paragraph properties in declaration order.
// clang-format off
#define SCRIVLANE_PARA_PROPS(X)                                                                   \
  X(Opt<std::string>, style) X(Opt<Align>, align) X(Opt<float>, indentLeft)                     \
  X(Opt<float>, indentRight) X(Opt<float>, indentFirst) X(Opt<float>, indentLeftChars)          \
  X(Opt<float>, indentRightChars) X(Opt<float>, indentFirstChars) X(Opt<float>, spaceBefore)    \
  X(Opt<float>, spaceAfter) X(Opt<bool>, spaceBeforeAuto) X(Opt<bool>, spaceAfterAuto)          \
  X(Opt<LineSpacing>, lineSpacing) X(Opt<bool>, contextualSpacing) X(Opt<bool>, mirrorIndents)  \
  X(Opt<bool>, keepNext) X(Opt<bool>, keepLines) X(Opt<bool>, pageBreakBefore)                  \
  X(Opt<bool>, widowControl) X(Opt<std::uint8_t>, outlineLevel) X(Opt<NumRef>, numbering)       \
  X(Opt<std::vector<TabStop>>, tabs) X(Opt<Rgb>, shading) X(Opt<Borders>, borders)              \
  X(Opt<bool>, suppressHyphens) X(Opt<bool>, suppressLineNumbers) X(Opt<bool>, bidi)            \
  X(Opt<std::uint8_t>, dropCap) X(Opt<bool>, dropCapMargin) X(Opt<float>, dropCapDistance)      \
  X(Opt<std::string>, dropCapFont) X(Opt<TextFrame>, frame) X(Opt<bool>, kinsoku)               \
  X(Opt<bool>, wordWrap) X(Opt<bool>, overflowPunct) X(Opt<bool>, topLinePunct)                 \
  X(Opt<bool>, autoSpaceDE) X(Opt<bool>, autoSpaceDN) X(Box<NumChange>, numChange)              \
  X(Box<PropChange<ParaProps>>, fmtChange) X(Opt<bool>, snapToGrid)
// clang-format on

#define SCRIVLANE_DECLARE_FIELD(type, name) type name;

struct CharProps {
  SCRIVLANE_CHAR_PROPS(SCRIVLANE_DECLARE_FIELD)

  void overlay(const CharProps& other);
  CharProps overlaid(const CharProps& other) &&;
  void overlay_effects(const TextEffects& other);
  CharProps clone_without_change() const;
  CharProps without_link() const;
  CharProps without_sym_font() &&;
  CharProps strip_matching(const CharProps& base) &&;
  CharProps keep_non_formatting() const;
  bool is_empty() const;
  bool eq(const CharProps& other) const { return *this == other; }
  bool operator==(const CharProps&) const = default;
};

struct ParaProps {
  SCRIVLANE_PARA_PROPS(SCRIVLANE_DECLARE_FIELD)

  void overlay(const ParaProps& other);
  ParaProps clone_without_change() const;
  bool is_empty() const;
  bool operator==(const ParaProps&) const = default;
};

// One entry of a record's field list: its name (the key of the document's JSON form) and member.
template <class R, class T>
struct FieldRef {
  std::string_view name;
  T R::*member;
};

template <class R>
constexpr auto fields_of();

#define SCRIVLANE_FIELD_REF(type, name) FieldRef<Rec, type>{#name, &Rec::name},

template <>
constexpr auto fields_of<CharProps>() {
  using Rec = CharProps;
  return std::tuple{SCRIVLANE_CHAR_PROPS(SCRIVLANE_FIELD_REF)};
}
template <>
constexpr auto fields_of<ParaProps>() {
  using Rec = ParaProps;
  return std::tuple{SCRIVLANE_PARA_PROPS(SCRIVLANE_FIELD_REF)};
}

// Calls f(field) for every field of R in declaration order.
template <class R, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](auto... field) { (f(field), ...); }, fields_of<R>());
}

std::optional<Rgb> parse_hex_colour(std::string_view text);
std::string format_hex_colour(Rgb c);
std::optional<DocColor> parse_colour_or_auto(std::string_view text);
Underline parse_underline(std::string_view name);
BorderStyle parse_border_style(std::string_view name);
std::optional<RubyAlign> parse_ruby_align(std::string_view name);
TextDirection parse_text_direction(std::string_view name);
// The colour a highlight stands for; none for `Highlight::None`.
std::optional<Rgb> highlight_colour(Highlight h);

}  // namespace scrivlane_doc
