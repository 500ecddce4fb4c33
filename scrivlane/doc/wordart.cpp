#include "scrivlane/doc/wordart.h"

#include <algorithm>
#include <array>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/geometry.h"

namespace scrivlane_doc {
namespace {

constexpr std::array<std::string_view, 41> kWarpPresets = {"textNoShape",
                                                           "textPlain",
                                                           "textStop",
                                                           "textTriangle",
                                                           "textTriangleInverted",
                                                           "textChevron",
                                                           "textChevronInverted",
                                                           "textRingInside",
                                                           "textRingOutside",
                                                           "textArchUp",
                                                           "textArchDown",
                                                           "textCircle",
                                                           "textButton",
                                                           "textArchUpPour",
                                                           "textArchDownPour",
                                                           "textCirclePour",
                                                           "textButtonPour",
                                                           "textCurveUp",
                                                           "textCurveDown",
                                                           "textCanUp",
                                                           "textCanDown",
                                                           "textWave1",
                                                           "textWave2",
                                                           "textDoubleWave1",
                                                           "textWave4",
                                                           "textInflate",
                                                           "textDeflate",
                                                           "textInflateBottom",
                                                           "textDeflateBottom",
                                                           "textInflateTop",
                                                           "textDeflateTop",
                                                           "textDeflateInflate",
                                                           "textDeflateInflateDeflate",
                                                           "textFadeRight",
                                                           "textFadeLeft",
                                                           "textFadeUp",
                                                           "textFadeDown",
                                                           "textSlantUp",
                                                           "textSlantDown",
                                                           "textCascadeUp",
                                                           "textCascadeDown"};

bool is_warp_preset(std::string_view name) {
  return std::find(kWarpPresets.begin(), kWarpPresets.end(), name) != kWarpPresets.end();
}

// Theme palette entries in their DrawingML order.
enum Theme : std::size_t {
  Dark1,
  Light1,
  Dark2,
  Light2,
  Accent1,
  Accent2,
  Accent3,
  Accent4,
  Accent5,
  Accent6
};

enum class FillKind { None, Solid, Gradient };

// One named style: which palette colours it uses and which effects it switches on.
struct EffectStyle {
  std::string_view name;
  FillKind fill;
  Theme fill_colour, gradient_end;
  std::optional<Theme> outline;
  float outline_width;
  bool shadow, glow, reflection;
};

constexpr EffectStyle kStyles[] = {
    {"solid", FillKind::Solid, Accent1, Accent1, std::nullopt, 0, false, false, false},
    {"outlined", FillKind::Solid, Light1, Light1, Accent1, 1.0f, false, false, false},
    {"hollow", FillKind::None, Dark1, Dark1, Dark2, 1.0f, false, false, false},
    {"gradient", FillKind::Gradient, Accent1, Accent4, std::nullopt, 0, false, false, false},
    {"shadowed", FillKind::Solid, Dark2, Dark2, std::nullopt, 0, true, false, false},
    {"glowing", FillKind::Solid, Light1, Light1, Accent1, 0.5f, false, true, false},
    {"reflected", FillKind::Solid, Accent1, Accent1, std::nullopt, 0, false, false, true},
    {"sunset", FillKind::Gradient, Accent2, Accent5, Dark2, 0.5f, false, false, false},
};

constexpr float kGradientAngle = 90;

}  // namespace

std::span<const std::string_view> text_warp_presets() {
  return kWarpPresets;
}

std::optional<TextWarp> TextWarp::from_preset(std::string_view name) {
  if (!is_warp_preset(name))
    return std::nullopt;
  return TextWarp{std::string(name), {}};
}

std::optional<TextWarp> TextWarp::normalized() const {
  if (!is_warp_preset(preset))
    return std::nullopt;
  TextWarp out{preset, {}};
  for (const auto& [name, value] : adj)
    set_adjust_value(out, name, value);
  return out;
}

std::optional<std::int64_t> TextWarp::adj_value(std::string_view name) const {
  for (const auto& [n, v] : adj)
    if (n == name)
      return v;
  return std::nullopt;
}

std::optional<TextEffects> TextEffects::preset(std::string_view style, const std::vector<Rgb>& palette) {
  const auto* s = std::find_if(std::begin(kStyles), std::end(kStyles),
                               [&](const EffectStyle& e) { return e.name == style; });
  if (s == std::end(kStyles))
    return std::nullopt;
  // A short palette borrows the missing colours from the built-in theme.
  static const std::vector<Rgb> builtin = Settings{}.themeColors;
  auto colour = [&](std::size_t index) { return index < palette.size() ? palette[index] : builtin[index]; };

  TextEffects out;
  switch (s->fill) {
    case FillKind::None:
      out.fill = TextFill{TextFillNone{}};
      break;
    case FillKind::Solid:
      out.fill = TextFill{TextFillSolid{colour(s->fill_colour), 0}};
      break;
    case FillKind::Gradient:
      out.fill = TextFill{TextFillGradient{
          {GradStop{0, colour(s->fill_colour), 0}, GradStop{100, colour(s->gradient_end), 0}},
          kGradientAngle}};
      break;
  }
  if (s->outline)
    out.outline = TextOutline{colour(*s->outline), s->outline_width, 0};
  if (s->shadow)
    out.shadow = Shadow{Rgb{0, 0, 0}, 55, 3, 3, 45, false};
  if (s->glow)
    out.glow = Glow{colour(Accent1), 6, 55};
  if (s->reflection)
    out.reflection = Reflection{50, 50, 0, 0.5f};
  return out;
}

}  // namespace scrivlane_doc
