#include "scrivlane/docx/drawingml_values.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace scrivlane_docx {
namespace {

std::string rounded(double v) {
  return fmt::format("{}", static_cast<long long>(std::round(v)));
}

std::string hex(scrivlane_doc::Rgb c) {
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

void srgb_with_alpha(XmlWriter& out, scrivlane_doc::Rgb color, float transparency) {
  out.start("a:srgbClr", {{"val", hex(color)}});
  out.empty("a:alpha", {{"val", rounded((100.0 - transparency) * 1000)}});
  out.end("a:srgbClr");
}

std::string emu(float points) {
  if (!std::isfinite(points))
    return "0";
  return rounded(std::clamp(static_cast<double>(points), -14400.0, 14400.0) * 12700);
}

}  // namespace

XmlWriter::Attrs rel_rect_attrs(float left, float top, float right, float bottom) {
  return {{"l", rounded(left * 1000.0)},
          {"t", rounded(top * 1000.0)},
          {"r", rounded(right * 1000.0)},
          {"b", rounded(bottom * 1000.0)}};
}

void write_srgb_color(XmlWriter& out, scrivlane_doc::Rgb color, float transparency) {
  if (transparency > 0)
    srgb_with_alpha(out, color, transparency);
  else
    out.empty("a:srgbClr", {{"val", hex(color)}});
}

void write_srgb_color_alpha(XmlWriter& out, scrivlane_doc::Rgb color, float transparency) {
  srgb_with_alpha(out, color, std::isnan(transparency) ? 0.0f : std::clamp(transparency, 0.0f, 100.0f));
}

void write_point(XmlWriter& out, std::string_view name, float x, float y) {
  out.start(name);
  out.empty("a:pt", {{"x", emu(x)}, {"y", emu(y)}});
  out.end(name);
}

}  // namespace scrivlane_docx
