#pragma once
// The edits that formatting commands hand to the loops over selected paragraphs and runs.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {

void list_on(scrivlane_doc::ParaProps& p, std::uint32_t list_id);
void list_off(scrivlane_doc::ParaProps& p, bool keep_style);
void set_para_style(scrivlane_doc::ParaProps& p, const std::string& style, bool force);
// Tab stops against those the paragraph inherits (positions within 0.5 pt count as one place).
void edit_tab_stops(scrivlane_doc::ParaProps& p,
                    const scrivlane_doc::StyleSheet& sheet,
                    const std::optional<std::vector<scrivlane_doc::TabStop>>& replacement,
                    bool clear_all,
                    const std::vector<float>& clear,
                    const std::vector<scrivlane_doc::TabStop>& set);
void set_all_borders(scrivlane_doc::ParaProps& p, const scrivlane_doc::Borders& borders);
// "all", "outside", "top", "left", "bottom", "right", "inside", "none".
void toggle_border_sides(scrivlane_doc::ParaProps& p,
                         std::string_view sides,
                         const scrivlane_doc::Border& border);
void bottom_rule(scrivlane_doc::ParaProps& p,
                 std::optional<scrivlane_doc::Rgb> colour,
                 float spacing,
                 scrivlane_doc::BorderStyle style);
// The alignment as seen on the page (0 left, 1 centre, 2 right, 3 justify, 4 distribute, 255
// default), stored relative to the paragraph's direction.
void set_alignment(scrivlane_doc::ParaProps& p, std::uint8_t on_page, bool default_rtl);
void set_direction(scrivlane_doc::ParaProps& p, bool rtl);
void set_line_spacing(scrivlane_doc::ParaProps& p, const scrivlane_doc::LineSpacing& spacing);
void space_before(scrivlane_doc::ParaProps& p, bool has_space, bool automatic);
void space_after(scrivlane_doc::ParaProps& p, bool has_space, bool automatic);
void set_east_asian(scrivlane_doc::ParaProps& p, const std::array<std::optional<bool>, 6>& switches);
void paint_para_props(scrivlane_doc::ParaProps& p, const scrivlane_doc::ParaProps& copied);
void paint_char_props(scrivlane_doc::CharProps& run, const scrivlane_doc::CharProps& copied);
void paint_char_props_whole(scrivlane_doc::CharProps& run, const scrivlane_doc::CharProps& copied);
void set_char_style(scrivlane_doc::CharProps& run, const std::string& style);
void reset_style_overrides(scrivlane_doc::CharProps& run);
// The paragraph style, or the run's character style, is removed.
void clear_style(scrivlane_doc::ParaProps& p);
void clear_style(scrivlane_doc::CharProps& run);
void clear_char_formatting(scrivlane_doc::CharProps& run);
void clear_para_formatting(scrivlane_doc::ParaProps& p);
// The run keeps its style, link and revision marks and only the formatting its style doesn't give.
void update_from_style(scrivlane_doc::CharProps& run, const scrivlane_doc::CharProps& style);

}  // namespace scrivlane_engine
