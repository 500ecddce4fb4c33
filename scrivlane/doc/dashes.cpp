#include "scrivlane/doc/dashes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace scrivlane_doc {
namespace {

struct PresetDash {
  std::string_view name;
  LineDashKind kind;
  std::initializer_list<float> multiples;  // of the line width: dash, gap, ...
};

// The preset patterns of outlines, in multiples of the line width.
const PresetDash kPresets[] = {
    {"dot", LineDashKind::Dot, {1, 3}},
    {"dash", LineDashKind::Dash, {4, 3}},
    {"lgDash", LineDashKind::LongDash, {8, 3}},
    {"dashDot", LineDashKind::DashDot, {4, 3, 1, 3}},
    {"lgDashDot", LineDashKind::LongDashDot, {8, 3, 1, 3}},
    {"lgDashDotDot", LineDashKind::LongDashDotDot, {8, 3, 1, 3, 1, 3}},
    {"sysDash", LineDashKind::SystemDash, {3, 1}},
    {"sysDot", LineDashKind::SystemDot, {1, 1}},
    {"sysDashDot", LineDashKind::SystemDashDot, {3, 1, 1, 1}},
    {"sysDashDotDot", LineDashKind::SystemDashDotDot, {3, 1, 1, 1, 1, 1}},
};

constexpr std::size_t kMaxCustomStops = 64;
constexpr float kMaxEffectExtent = 1584;  // 22 inches

}  // namespace

LineDash LineDash::parse(std::string_view name) {
  for (const PresetDash& p : kPresets)
    if (p.name == name)
      return LineDash{p.kind, {}};
  return LineDash{};
}

std::vector<float> LineDash::pattern(float width) const {
  const float scale = std::isfinite(width) ? std::clamp(width, 0.25f, 200.0f) : 0.75f;
  std::vector<float> out;
  if (kind == LineDashKind::Custom) {
    for (std::size_t i = 0; i < std::min(custom.size(), kMaxCustomStops); ++i) {
      out.push_back(static_cast<float>(custom[i].first / 100000.0 * scale));
      out.push_back(static_cast<float>(custom[i].second / 100000.0 * scale));
    }
  } else {
    for (const PresetDash& p : kPresets)
      if (p.kind == kind)
        for (float m : p.multiples)
          out.push_back(m * scale);
  }
  for (float& v : out)
    v = std::clamp(v, 0.01f, 20000.0f);
  return out;
}

std::array<float, 4> clamp_effect_extent(const Float& placement) {
  std::array<float, 4> out = placement.effect;
  for (float& v : out)
    v = std::isfinite(v) ? std::clamp(v, 0.0f, kMaxEffectExtent) : 0.0f;
  return out;
}

}  // namespace scrivlane_doc
