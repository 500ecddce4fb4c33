// Free paths written as DrawingML custom geometry, and the drawing name that carries an ink
// stroke's pen and order.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/freeform.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

std::string emu_text(double points) {
  return std::to_string(std::isfinite(points) ? std::llround(std::clamp(points, -1e9, 1e9) * 12700) : 0);
}

}  // namespace

void write_cust_geom(XmlWriter& out, const doc::Freeform& f, float width, float height) {
  const double w = std::isfinite(width) ? std::clamp(width, 0.0f, 14400.0f) : 0.0;
  const double h = std::isfinite(height) ? std::clamp(height, 0.0f, 14400.0f) : 0.0;
  // The paths are kept in the freeform's own box; the geometry is in the shape's.
  const double sx = f.w > 0 ? w / f.w : 1, sy = f.h > 0 ? h / f.h : 1;
  out.start("a:custGeom");
  out.empty("a:avLst");
  out.empty("a:gdLst");
  out.empty("a:ahLst");
  out.empty("a:cxnLst");
  out.empty("a:rect", {{"l", "0"}, {"t", "0"}, {"r", "r"}, {"b", "b"}});
  out.start("a:pathLst");
  for (const auto& path : f.paths) {
    if (path.pts.empty())
      continue;
    XmlWriter::Attrs attrs = {{"w", emu_text(w)}, {"h", emu_text(h)}};
    if (!path.closed)
      attrs.emplace_back("fill", "none");
    out.start("a:path", attrs);
    for (std::size_t i = 0; i < path.pts.size(); ++i) {
      const std::string_view step = i == 0 ? "a:moveTo" : "a:lnTo";
      out.start(step);
      out.empty("a:pt", {{"x", emu_text(path.pts[i][0] * sx)}, {"y", emu_text(path.pts[i][1] * sy)}});
      out.end(step);
    }
    if (path.closed)
      out.empty("a:close");
    out.end("a:path");
  }
  out.end("a:pathLst");
  out.end("a:custGeom");
}

std::string shape_name(const doc::Freeform* f, std::uint32_t id) {
  if (!f || !f->ink)
    return fmt::format("Shape {}", id);
  static constexpr std::string_view kPens[] = {"Pen", "Pencil", "Highlighter"};
  const std::string_view pen = kPens[static_cast<std::size_t>(*f->ink) % 3];
  if (f->order)
    return fmt::format("Ink {} {} #{}", pen, id, *f->order);
  return fmt::format("Ink {} {}", pen, id);
}

}  // namespace scrivlane_docx
