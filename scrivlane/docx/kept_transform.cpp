// Kept graphics brought in line with the frame their object has now: the transforms of the kept
// tree take its offset, size, turn and flips, and a 2010 transform keeps its proportions after a
// resize.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "scrivlane/docx/drawingml_writer.h"
#include "scrivlane/docx/props_xml.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace {

constexpr std::size_t kMaxDepth = 256;
constexpr double kMaxEmu = 182'880'000;  // 14,400 points

void replace_turn(XmlElement& e, float rotation, bool flip_h, bool flip_v) {
  std::erase_if(e.attrs,
                [](const auto& a) { return a.first == "rot" || a.first == "flipH" || a.first == "flipV"; });
  for (auto& a : xfrm_attributes(rotation, flip_h, flip_v))
    e.attrs.push_back(std::move(a));
}

XmlNode pair_element(std::string_view name,
                     std::string_view a,
                     std::string b,
                     std::string_view c,
                     std::string d) {
  return XmlNode{
      XmlElement{std::string(name), {{std::string(a), std::move(b)}, {std::string(c), std::move(d)}}, {}}};
}

std::optional<double> number(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

double factor(float now, float before) {
  if (!std::isfinite(now) || !std::isfinite(before) || before <= 0)
    return 1;
  return std::max(now, 0.0f) / static_cast<double>(before);
}

}  // namespace

void stamp_xfrm(XmlElement& e, const KeptFrame& frame, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  if (e.name != "a:xfrm" && e.name != "w14:xfrm") {
    for (auto& c : e.children)
      if (auto* child = std::get_if<XmlElement>(&c.value))
        stamp_xfrm(*child, frame, depth + 1);
    return;
  }
  replace_turn(e, frame.rot, frame.flipH, frame.flipV);
  std::erase_if(e.children, [](const XmlNode& n) {
    const XmlElement* c = n.element();
    return c && (c->name == "a:off" || c->name == "a:ext");
  });
  e.children.insert(e.children.begin(),
                    {pair_element("a:off", "x", emu(frame.x), "y", emu(frame.y)),
                     pair_element("a:ext", "cx", emu(frame.w, 0), "cy", emu(frame.h, 0))});
}

void rescale_w14_xfrm(XmlElement& e, float old_w, float old_h, const KeptFrame& frame, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  if (e.name != "w14:xfrm") {
    for (auto& c : e.children)
      if (auto* child = std::get_if<XmlElement>(&c.value))
        rescale_w14_xfrm(*child, old_w, old_h, frame, depth + 1);
    return;
  }
  replace_turn(e, frame.rot, frame.flipH, frame.flipV);
  const double fx = factor(frame.w, old_w), fy = factor(frame.h, old_h);
  for (auto& c : e.children) {
    auto* child = std::get_if<XmlElement>(&c.value);
    if (!child || (child->name != "a:off" && child->name != "a:ext"))
      continue;
    const double low = child->name == "a:off" ? -kMaxEmu : 0;
    for (auto& [name, value] : child->attrs) {
      const double f = name == "x" || name == "cx" ? fx : name == "y" || name == "cy" ? fy : 1;
      if (f == 1)
        continue;
      const auto v = number(value);
      if (!v)
        continue;
      value = std::to_string(std::llround(std::clamp(*v * f, low, kMaxEmu)));
    }
  }
}

}  // namespace scrivlane_docx
