// Legacy VML shapes: style properties, rotation, and the text watermark of a header.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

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

// A CSS string value: quotes around it go, so do the backslashes of escapes.
std::string css_string(std::string_view s) {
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

std::optional<float> style_points(std::string_view style, std::string_view name) {
  const auto v = style_value(style, name);
  return v ? parse_measure(*v, 1) : std::nullopt;
}

}  // namespace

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
    w.font = cut_chars(css_string(*family), 100);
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

}  // namespace scrivlane_docx::vml
