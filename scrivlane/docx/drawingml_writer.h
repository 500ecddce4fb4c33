#pragma once
// DrawingML property elements of the drawings the story writer makes: transforms, fills,
// outlines, effects, text warps and the non-visual drawing properties.

#include <optional>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

// rot (60000ths of a degree, only when not 0), flipH and flipV (only when set).
XmlWriter::Attrs xfrm_attributes(float rotation, bool flip_h, bool flip_v);
// "a:xfrm" with the turn and flips, the offset and the size.
void write_xfrm(XmlWriter& out, float x, float y, float w, float h, float rotation, bool flip_h, bool flip_v);
// The fill element of the record, or "a:noFill" without one.
void write_fill(XmlWriter& out, const std::optional<scrivlane_doc::ShapeFill>& fill);
// "a:solidFill" of one colour; the alpha only below full opacity.
void write_solid_fill(XmlWriter& out, scrivlane_doc::Rgb colour, float transparency);
// "a:prstDash" or "a:custDash"; nothing for a solid line.
void write_line_dash(XmlWriter& out, const scrivlane_doc::LineDash& dash);
// "a:headEnd" and "a:tailEnd" arrows.
void write_line_ends(XmlWriter& out, bool head, bool tail);
// "a:effectLst" with the glow, shadow and soft edge; nothing when there are none.
void write_effects(XmlWriter& out, const scrivlane_doc::ShapeEffects& effects);
// "a:prstTxWarp" with its adjustments.
void write_text_warp(XmlWriter& out, const scrivlane_doc::TextWarp& warp);
// "wp:docPr", "pic:cNvPr" or "wps:cNvPr" with the alternative text and the decorative mark.
void write_drawing_props(XmlWriter& out,
                         std::string_view element,
                         std::string_view id,
                         std::string_view name,
                         std::string_view descr,
                         const scrivlane_doc::AltText& alt,
                         bool hidden);

}  // namespace scrivlane_docx
