#pragma once
// Small pieces of DrawingML markup the drawing writers share: relative rectangles, colours with
// opacity and path points. Numbers are rounded half away from zero.

#include <string>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

// "l", "t", "r", "b": each percentage times 1000.
XmlWriter::Attrs rel_rect_attrs(float left, float top, float right, float bottom);
// `a:srgbClr`, with an `a:alpha` child only when the transparency (percent) is above 0.
void write_srgb_color(XmlWriter& out, scrivlane_doc::Rgb color, float transparency);
// `a:srgbClr` always with its `a:alpha`; the transparency limited to 0..100 percent.
void write_srgb_color_alpha(XmlWriter& out, scrivlane_doc::Rgb color, float transparency);
// <name><a:pt x y/></name> in EMU; coordinates limited to -14400..14400 points, 0 when not finite.
void write_point(XmlWriter& out, std::string_view name, float x, float y);

}  // namespace scrivlane_docx
