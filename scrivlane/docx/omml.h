#pragma once
// Office Math Markup: equations of the equation model written as "m:oMath" and read back from it.

#include <optional>
#include <string>

#include "scrivlane/doc/math.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

// The OMML elements of the nodes, in order; nothing deeper than 64 argument levels.
void write_math_nodes(XmlWriter& out, const scrivlane_doc::MList& nodes, std::size_t depth);
// One equation at its place in a paragraph: "m:oMathPara" around it when displayed. The stored
// markup is written back as it came while it still parses and its run colour agrees.
void write_math(XmlWriter& out,
                std::string_view linear,
                bool display,
                const scrivlane_doc::Math& math,
                const std::optional<scrivlane_doc::Rgb>& colour);

// One "m:oMath" element as an equation, with its markup kept.
scrivlane_doc::Math read_omml_math(const XmlElement& omath, std::uint8_t jc);
// Moves a colour that every run carries out of the runs and returns it.
std::optional<scrivlane_doc::Rgb> take_common_math_colour(scrivlane_doc::MList& nodes);
// The justification of a displayed equation: 0 centerGroup, 1 center, 2 left, 3 right.
std::uint8_t math_para_jc(const XmlElement& para);
// The document's math properties from "m:mathPr".
scrivlane_doc::MathProps read_math_props(const XmlElement& math_pr);

}  // namespace scrivlane_docx
