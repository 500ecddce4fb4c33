// Legacy VML shapes: style properties, rotation, placement, fills, and the text watermark of a
// header.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/vml.h"

namespace scrivlane_docx::vml {

namespace doc = scrivlane_doc;

namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::optional<float> parse_float(std::string_view s) {
  s = trim(s);
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return v;
}

std::optional<float> style_points(std::string_view style, std::string_view name) {
  const auto v = style_value(style, name);
  return v ? parse_measure(*v, 1) : std::nullopt;
}

}  // namespace

std::string css_unquote(std::string_view s) {
  s = trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size())
      ++i;
    out += s[i];
  }
  return out;
}

std::optional<std::string_view> style_value(std::string_view style, std::string_view name) {
  std::size_t i = 0;
  while (i <= style.size()) {
    std::size_t j = style.find(';', i);
    if (j == std::string_view::npos)
      j = style.size();
    const std::string_view item = style.substr(i, j - i);
    if (const auto colon = item.find(':'); colon != std::string_view::npos)
      if (iequals(trim(item.substr(0, colon)), name))
        return trim(item.substr(colon + 1));
    i = j + 1;
  }
  return std::nullopt;
}

RotationFlip rotation_flip(std::string_view style) {
  RotationFlip out;
  if (const auto v = style_value(style, "rotation")) {
    float deg = 0;
    if (v->ends_with("fd"))
      deg = parse_float(v->substr(0, v->size() - 2)).value_or(0) / 65536.0f;
    else
      deg = parse_float(*v).value_or(0);
    if (!std::isfinite(deg))
      deg = 0;
    deg = std::fmod(deg, 360.0f);
    if (deg < 0)
      deg += 360;
    out.rotation = deg >= 0 && deg < 360 ? deg : 0;
  }
  if (const auto flip = style_value(style, "flip")) {
    out.flipH = flip->find('x') != std::string_view::npos;
    out.flipV = flip->find('y') != std::string_view::npos;
  }
  return out;
}

std::optional<doc::Watermark> read_watermark(const XmlElement& shape) {
  const XmlElement* path = shape.child("v:textpath");
  if (!path)
    return std::nullopt;
  const std::string_view on = path->attr("on").value_or("true");
  if (on == "false" || on == "0" || on == "f")
    return std::nullopt;
  const std::string_view style = shape.attr("style").value_or("");
  auto is = [&](std::string_view name, std::string_view want) {
    const auto v = style_value(style, name);
    return v && iequals(*v, want);
  };
  const bool marked = shape.attr("id").value_or("").starts_with("PowerPlusWaterMarkObject");
  if (!marked && !(is("position", "absolute") && is("mso-position-horizontal", "center") &&
                   is("mso-position-vertical", "center")))
    return std::nullopt;
  doc::Watermark w;
  w.text = cut_chars(path->attr("string").value_or(""), 200);
  if (trim(w.text).empty())
    return std::nullopt;
  if (const auto family = style_value(path->attr("style").value_or(""), "font-family"))
    w.font = cut_chars(css_unquote(*family), 100);
  if (w.font.empty())
    w.font = "Aptos";
  w.color = parse_vml_color(shape.attr("fillcolor").value_or("")).value_or(doc::Rgb{0xC0, 0xC0, 0xC0});
  if (const XmlElement* fill = shape.child("v:fill"))
    if (const auto opacity = parse_fraction(fill->attr("opacity").value_or("")))
      w.semitransparent = std::clamp(*opacity, 0.0f, 1.0f) < 1;
  const auto width = style_points(style, "width"), height = style_points(style, "height");
  if (width && height && std::isfinite(*width) && std::isfinite(*height) && *width > 0 && *height > 0)
    w.size = std::array<float, 2>{std::min(*width, 4000.0f), std::min(*height, 4000.0f)};
  w.diagonal = rotation_flip(style).rotation != 0;
  return w;
}

// "0", "f", "F" and "false" in any case are false; anything else is true.
bool vml_false(std::string_view v) {
  return v == "0" || v == "f" || v == "F" || iequals(v, "false");
}

// The shape's attribute, else its type definition's.
std::optional<std::string_view> inherited(const XmlElement& shape,
                                          const XmlElement* type,
                                          std::string_view name) {
  if (auto v = shape.attr(name))
    return v;
  return type ? type->attr(name) : std::nullopt;
}

const XmlElement* type_definition(const XmlElement& parent, const XmlElement& shape) {
  std::string_view ref = shape.attr("type").value_or("");
  while (ref.starts_with('#'))
    ref.remove_prefix(1);
  if (ref.empty())
    return nullptr;
  for (const auto& node : parent.children)
    if (const XmlElement* c = node.element(); c && c->name == "v:shapetype" && c->attr("id") == ref)
      return c;
  return nullptr;
}

std::optional<std::uint32_t> shape_type_number(const XmlElement& shape, const XmlElement* type) {
  if (auto n = parse_uint32(shape.attr("o:spt")))
    return n;
  if (auto n = type ? parse_uint32(type->attr("o:spt")) : std::nullopt)
    return n;
  std::string_view ref = shape.attr("type").value_or("");
  while (ref.starts_with('#'))
    ref.remove_prefix(1);
  if (ref.starts_with("_x0000_t"))
    return parse_uint32(ref.substr(8));
  return std::nullopt;
}

float style_length(std::string_view style, std::string_view name) {
  const auto v = style_points(style, name);
  return v && std::isfinite(*v) ? *v : 0.0f;
}

std::optional<std::array<float, 2>> attr_pair(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  if (!v)
    return std::nullopt;
  const auto comma = v->find(',');
  if (comma == std::string_view::npos)
    return std::nullopt;
  const auto a = parse_measure(v->substr(0, comma), 1), b = parse_measure(v->substr(comma + 1), 1);
  if (!a || !b || !std::isfinite(*a) || !std::isfinite(*b))
    return std::nullopt;
  return std::array<float, 2>{*a, *b};
}

doc::Float read_float(const XmlElement& shape, std::string_view style, bool in_header) {
  doc::Float f;
  if (const auto v = style_value(style, "visibility"))
    f.hidden = iequals(*v, "hidden");
  const auto turn = rotation_flip(style);
  f.rot = turn.rotation;
  f.flipH = turn.flipH;
  f.flipV = turn.flipV;
  const auto position = style_value(style, "position");
  if (!position || !iequals(*position, "absolute"))
    return f;
  f.outsideCell = in_header;
  f.x = std::clamp(style_length(style, "left") + style_length(style, "margin-left"), -14400.0f, 14400.0f);
  f.y = std::clamp(style_length(style, "top") + style_length(style, "margin-top"), -14400.0f, 14400.0f);
  if (const auto h = style_value(style, "mso-position-horizontal"))
    f.hAlign = parse_float_align(*h);
  if (const auto v = style_value(style, "mso-position-vertical"))
    f.vAlign = parse_float_align(*v);
  using R = doc::RelFrom;
  constexpr std::pair<std::string_view, R> kHorizontal[] = {{"char", R::Character},
                                                            {"page", R::Page},
                                                            {"text", R::Column},
                                                            {"margin", R::Margin},
                                                            {"left-margin-area", R::LeftMargin},
                                                            {"right-margin-area", R::RightMargin},
                                                            {"inner-margin-area", R::InsideMargin},
                                                            {"outer-margin-area", R::OutsideMargin}};
  constexpr std::pair<std::string_view, R> kVertical[] = {{"line", R::Line},
                                                          {"page", R::Page},
                                                          {"text", R::Paragraph},
                                                          {"margin", R::Margin},
                                                          {"top-margin-area", R::TopMargin},
                                                          {"bottom-margin-area", R::BottomMargin},
                                                          {"inner-margin-area", R::InsideMargin},
                                                          {"outer-margin-area", R::OutsideMargin}};
  f.hRel = R::Column;
  f.vRel = R::Paragraph;
  if (const auto v = style_value(style, "mso-position-horizontal-relative"))
    for (const auto& [name, rel] : kHorizontal)
      if (*v == name)
        f.hRel = rel;
  if (const auto v = style_value(style, "mso-position-vertical-relative"))
    for (const auto& [name, rel] : kVertical)
      if (*v == name)
        f.vRel = rel;
  const auto distance = [&](std::string_view name) {
    return std::clamp(style_length(style, name), 0.0f, 1584.0f);
  };
  f.dist = std::max(distance("mso-wrap-distance-left"), distance("mso-wrap-distance-right"));
  f.distTop = distance("mso-wrap-distance-top");
  f.distBottom = distance("mso-wrap-distance-bottom");
  const auto z = style_value(style, "z-index");
  const auto z_value = z ? parse_float(*z) : std::nullopt;
  f.wrap = z_value && *z_value < 0 ? doc::WrapType::BehindText : doc::WrapType::InFrontOfText;
  if (const XmlElement* wrap = shape.child("w10:wrap")) {
    const std::string_view type = wrap->attr("type").value_or("");
    if (iequals(type, "square"))
      f.wrap = doc::WrapType::Square;
    else if (iequals(type, "tight"))
      f.wrap = doc::WrapType::Tight;
    else if (iequals(type, "through"))
      f.wrap = doc::WrapType::Through;
    else if (iequals(type, "topAndBottom") || iequals(type, "top-and-bottom"))
      f.wrap = doc::WrapType::TopAndBottom;
    const std::string_view side = wrap->attr("side").value_or("");
    f.wrapText = iequals(side, "left")      ? doc::WrapSide::Left
                 : iequals(side, "right")   ? doc::WrapSide::Right
                 : iequals(side, "largest") ? doc::WrapSide::Largest
                                            : doc::WrapSide::BothSides;
  }
  return f;
}

std::optional<doc::ShapeFill> read_fill(const XmlElement& shape, const XmlElement* type) {
  const XmlElement* fill = shape.child("v:fill");
  if (!fill && type)
    fill = type->child("v:fill");
  if (const auto filled = inherited(shape, type, "filled"); filled && vml_false(*filled))
    return std::nullopt;
  if (fill)
    if (const auto on = fill->attr("on"); on && vml_false(*on))
      return std::nullopt;
  std::optional<std::string_view> colour_text = fill ? fill->attr("color") : std::nullopt;
  if (!colour_text)
    colour_text = inherited(shape, type, "fillcolor");
  doc::Rgb colour{255, 255, 255};
  if (colour_text) {
    const auto parsed = parse_vml_color(*colour_text);
    if (!parsed)
      return std::nullopt;
    colour = *parsed;
  }
  if (!fill)
    return doc::normalize_fill(doc::FillSolid{colour, 0});
  const auto opacity = parse_fraction(fill->attr("opacity").value_or(""));
  const float transparency = opacity ? 100 - 100 * *opacity : 0;
  const std::string_view kind = fill->attr("type").value_or("");
  if (kind != "gradient" && kind != "gradientRadial")
    return doc::normalize_fill(doc::FillSolid{colour, transparency});
  const doc::Rgb second =
      parse_vml_color(fill->attr("color2").value_or("")).value_or(doc::Rgb{255, 255, 255});
  const auto opacity2 = parse_fraction(fill->attr("o:opacity2").value_or(""));
  const float transparency2 = opacity2 ? 100 - 100 * *opacity2 : 0;
  doc::Gradient g;
  g.rotWithShape = true;
  const std::string_view colors = fill->attr("colors").value_or("");
  std::size_t entries = 0;
  for (std::size_t at = 0; !colors.empty() && at <= colors.size() && entries < 10; ++entries) {
    std::size_t end = colors.find(';', at);
    if (end == std::string_view::npos)
      end = colors.size();
    if (auto stop = parse_vml_gradient_stop(colors.substr(at, end - at), transparency))
      g.stops.push_back(*stop);
    at = end + 1;
  }
  if (g.stops.size() < 2) {
    g.stops.clear();
    const float f =
        std::clamp(parse_fraction(fill->attr("focus").value_or("")).value_or(0), -1.0f, 1.0f) * 100;
    const doc::GradStop first{0, colour, transparency}, other{0, second, transparency2};
    const auto at = [](doc::GradStop s, float pos) {
      s.pos = pos;
      return s;
    };
    if (f <= -100)
      g.stops = {at(other, 0), at(first, 100)};
    else if (f == 0 || f >= 100)
      g.stops = {at(first, 0), at(other, 100)};
    else if (f < 0)
      g.stops = {at(other, 0), at(first, -f), at(other, 100)};
    else
      g.stops = {at(first, 0), at(other, f), at(first, 100)};
  }
  if (kind == "gradient") {
    const auto angle = parse_float(fill->attr("angle").value_or(""));
    g.kind = doc::GradientLinear{90 - (angle && std::isfinite(*angle) ? *angle : 0.0f), false};
  } else {
    const std::string_view focus = fill->attr("focusposition").value_or("0.5,0.5");
    const auto comma = focus.find(',');
    const std::string_view fx = focus.substr(0, comma),
                           fy = comma == std::string_view::npos ? focus : focus.substr(comma + 1);
    const float x = parse_fraction(fx).transform([](float v) { return v * 100; }).value_or(50);
    const float y = parse_fraction(fy).transform([](float v) { return v * 100; }).value_or(50);
    g.kind = doc::GradientPath{doc::GradientShape::Circle, {x, y, 100 - x, 100 - y}};
  }
  return doc::normalize_fill(doc::FillGradient{std::make_shared<const doc::Gradient>(std::move(g))});
}

}  // namespace scrivlane_docx::vml
