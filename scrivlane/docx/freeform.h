#pragma once
// Free paths of hand-drawn shapes and ink: read from VML paths, written as custom geometry, and
// the ink pen and stroke order carried in a drawing's name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

struct VmlFreeform {
  scrivlane_doc::Freeform freeform;
  bool no_fill = false, no_stroke = false;
};

// A VML path in its coordinate space, scaled to the shape's size in points; none for a path that
// refers to formulas or draws nothing.
std::optional<VmlFreeform> read_vml_freeform(std::string_view path,
                                             std::optional<std::string_view> coordsize,
                                             std::optional<std::string_view> coordorigin,
                                             float width,
                                             float height);
// "a:custGeom" with the free paths scaled to that size.
void write_cust_geom(XmlWriter& out, const scrivlane_doc::Freeform& freeform, float width, float height);
// The drawing name of a shape: "Shape {id}", or for ink "Ink {pen} {id}" and "Ink {pen} {id} #{order}".
std::string shape_name(const scrivlane_doc::Freeform* freeform, std::uint32_t id);
std::optional<scrivlane_doc::PenKind> ink_pen_from_name(std::string_view name);
std::optional<std::uint32_t> ink_order_from_name(std::string_view name);
// Whether a drawing's properties mark it decorative: an element named "decorative" with a true
// "val" in the decorative extension of its "a:extLst" (given or null).
bool is_decorative_element(const XmlElement& e);
bool find_decorative(const XmlElement* ext_list);

}  // namespace scrivlane_docx
