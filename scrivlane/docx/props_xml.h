#pragma once
// Writers of WordprocessingML property elements (run, paragraph, table, row, cell, section body,
// list level) and the unit conversions every part writer shares.

#include <optional>
#include <string>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

// Twentieths of a point, halves away from zero, from points clamped to [low, high]; a value that
// is not finite counts as 0.
std::string twips(float points, float low = -14400, float high = 14400);
// English Metric Units (12,700 a point) under the same rules.
std::string emu(float points, float low = -14400, float high = 14400);
std::string hex_colour(scrivlane_doc::Rgb c);
// "left"/"top", "center", "right"/"bottom", "inside", "outside".
std::string_view pos_align_name(scrivlane_doc::PosAlign a, bool vertical);
// Kept markup is written back only while it still parses.
bool valid_markup(std::string_view xml);

// The children of "w:rPr" for the properties (links and revision marks are not properties of
// the element and are left out).
void write_run_props(XmlWriter& out, const scrivlane_doc::CharProps& props);
// Whether `write_run_props` writes anything.
bool has_run_props(const scrivlane_doc::CharProps& props);
// "w:rPr" only when some property is set.
void write_run_props_if_any(XmlWriter& out, const scrivlane_doc::CharProps& props);

// The children of "w:pPr" up to (not including) the mark's "w:rPr"; the drop-cap frame only with
// `keep_drop_cap`; `num_change` are the attributes of a numbering change.
void write_para_props(XmlWriter& out,
                      const scrivlane_doc::ParaProps& props,
                      bool keep_drop_cap,
                      const XmlWriter::Attrs* num_change);
void write_border(XmlWriter& out, std::string_view name, const std::optional<scrivlane_doc::Border>& b);
void write_borders(XmlWriter& out, std::string_view element, const scrivlane_doc::Borders& b, bool table);

// "w:tblPr", "w:trPr" and "w:tcPr"; `change` are the attributes of a property change.
void write_table_props(XmlWriter& out,
                       const scrivlane_doc::TableProps& props,
                       const XmlWriter::Attrs* change);
void write_row_props(XmlWriter& out, const scrivlane_doc::RowProps& props, const XmlWriter::Attrs* change);
void write_cell_props(XmlWriter& out, const scrivlane_doc::CellProps& props, const XmlWriter::Attrs* change);

// A table style's table-level formatting ("w:tblPr") and its conditional parts ("w:tblStylePr").
void write_table_style_props(XmlWriter& out, const scrivlane_doc::Style& style);

// The page-setup children of "w:sectPr" that follow the header and footer references.
void write_sect_body(XmlWriter& out, const scrivlane_doc::SectionProps& s);

// One "w:lvl" of a list definition or a level override.
void write_level(XmlWriter& out, std::size_t index, const scrivlane_doc::Level& level);

}  // namespace scrivlane_docx
