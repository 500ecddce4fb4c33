#include "scrivlane/engine/para_edits.h"

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/resolve.h"

namespace scrivlane_engine {

using scrivlane_doc::Border;
using scrivlane_doc::Borders;
using scrivlane_doc::CharProps;
using scrivlane_doc::ParaProps;
using scrivlane_doc::TabStop;

namespace {

void clear_left_indents(ParaProps& p) {
  p.indentLeft.reset();
  p.indentFirst.reset();
  p.indentLeftChars.reset();
  p.indentFirstChars.reset();
}

bool visible(const std::optional<Border>& b) {
  return b && b->style != scrivlane_doc::BorderStyle::None && b->width > 0;
}

// The paragraph's sixth side, the bar, is the model's `inside_v`.
std::array<std::optional<Border>*, 6> sides(Borders& b) {
  return {&b.top, &b.left, &b.bottom, &b.right, &b.between, &b.inside_v};
}

bool same_place(float a, float b) {
  return std::fabs(a - b) < 0.5f;
}

}  // namespace

void list_on(ParaProps& p, std::uint32_t list_id) {
  const std::uint8_t level = p.numbering && p.numbering->num != 0 ? p.numbering->level : 0;
  p.numbering = scrivlane_doc::NumRef{list_id, level};
  clear_left_indents(p);
  if (!p.style || *p.style == "Normal")
    p.style = "ListParagraph";
}

void list_off(ParaProps& p, bool keep_style) {
  p.numbering = scrivlane_doc::NumRef{0, 0};
  clear_left_indents(p);
  if (!keep_style && p.style == "ListParagraph")
    p.style.reset();
}

void set_para_style(ParaProps& p, const std::string& style, bool force) {
  p.style = style;
  const bool plain =
      style == "Normal" || style == "Title" || (style.size() >= 7 && style.starts_with("Heading"));
  if (force || (plain && p.numbering && p.numbering->num != 0))
    p.numbering.reset();
}

void edit_tab_stops(ParaProps& p,
                    const scrivlane_doc::StyleSheet& sheet,
                    const std::optional<std::vector<TabStop>>& replacement,
                    bool clear_all,
                    const std::vector<float>& clear,
                    const std::vector<TabStop>& set) {
  ParaProps without_own = p;
  without_own.tabs.reset();
  const std::vector<TabStop> inherited = scrivlane_doc::resolve_para_props(sheet, without_own, nullptr).tabs;
  std::vector<TabStop> tabs = replacement ? *replacement : p.tabs.value_or(std::vector<TabStop>{});
  auto remove_at = [&](float pos) {
    std::erase_if(tabs, [&](const TabStop& t) { return same_place(t.pos, pos); });
  };
  auto clear_stop = [](float pos) {
    return TabStop{pos, scrivlane_doc::TabAlign::Clear, scrivlane_doc::TabLeader::None};
  };
  if (clear_all)
    for (const TabStop& t : inherited) {
      remove_at(t.pos);
      tabs.push_back(clear_stop(t.pos));
    }
  for (float pos : clear) {
    remove_at(pos);
    if (std::any_of(inherited.begin(), inherited.end(),
                    [&](const TabStop& t) { return same_place(t.pos, pos); }))
      tabs.push_back(clear_stop(pos));
  }
  for (const TabStop& t : set) {
    remove_at(t.pos);
    tabs.push_back(t);
  }
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const TabStop& a, const TabStop& b) { return a.pos < b.pos; });
  if (tabs.size() > 64)
    tabs.resize(64);
  p.tabs = std::move(tabs);
}

void set_all_borders(ParaProps& p, const Borders& borders) {
  p.borders = borders;
}

void toggle_border_sides(ParaProps& p, std::string_view which, const Border& border) {
  Borders b = p.borders.value_or(Borders{});
  auto s = sides(b);
  if (which == "all") {
    for (auto* side : s)
      *side = border;
  } else if (which == "outside") {
    b.top = b.left = b.bottom = b.right = border;
  } else if (which == "top" || which == "left" || which == "bottom" || which == "right") {
    std::optional<Border>& side = which == "top"      ? b.top
                                  : which == "left"   ? b.left
                                  : which == "bottom" ? b.bottom
                                                      : b.right;
    if (visible(side))
      side.reset();
    else
      side = border;
  } else if (which == "inside") {
    b.between = border;
  } else if (which == "none") {
    b = Borders{};
  } else {
    return;
  }
  if (std::none_of(s.begin(), s.end(), [](auto* side) { return visible(*side); }))
    p.borders.reset();
  else
    p.borders = b;
}

void bottom_rule(ParaProps& p,
                 std::optional<scrivlane_doc::Rgb> colour,
                 float spacing,
                 scrivlane_doc::BorderStyle style) {
  Borders b;
  b.bottom = Border{style, 1.5f, colour, spacing};
  p.borders = b;
}

void set_alignment(ParaProps& p, std::uint8_t on_page, bool default_rtl) {
  const bool rtl = p.bidi.value_or(default_rtl);
  std::uint8_t stored = on_page;
  if (on_page == 0)
    stored = rtl ? 2 : 0;
  else if (on_page == 2)
    stored = rtl ? 0 : 2;
  else if (on_page == 255)
    stored = 0;
  if (stored > 4)
    return;  // no such alignment: leave the paragraph alone
  p.align = static_cast<scrivlane_doc::Align>(stored);
}

void set_direction(ParaProps& p, bool rtl) {
  p.bidi = rtl;
}

void set_line_spacing(ParaProps& p, const scrivlane_doc::LineSpacing& spacing) {
  p.lineSpacing = spacing;
}

void space_before(ParaProps& p, bool has_space, bool automatic) {
  p.spaceBefore = has_space ? 0.0f : 12.0f;
  if (automatic)
    p.spaceBeforeAuto = false;
}

void space_after(ParaProps& p, bool has_space, bool automatic) {
  p.spaceAfter = has_space ? 0.0f : 8.0f;
  if (automatic)
    p.spaceAfterAuto = false;
}

void set_east_asian(ParaProps& p, const std::array<std::optional<bool>, 6>& s) {
  std::array<std::optional<bool>*, 6> fields = {&p.kinsoku,      &p.wordWrap,    &p.overflowPunct,
                                                &p.topLinePunct, &p.autoSpaceDE, &p.autoSpaceDN};
  for (std::size_t i = 0; i < 6; ++i)
    if (s[i])
      *fields[i] = s[i];
}

void paint_para_props(ParaProps& p, const ParaProps& copied) {
  p = copied;
}

void paint_char_props(CharProps& run, const CharProps& copied) {
  const auto link = run.link;
  CharProps painted = run.keep_non_formatting();
  painted.overlay(copied);
  painted.link = link;
  run = std::move(painted);
}

void paint_char_props_whole(CharProps& run, const CharProps& copied) {
  CharProps painted = copied.keep_non_formatting();
  painted.overlay(copied);
  run = std::move(painted);
}

void set_char_style(CharProps& run, const std::string& style) {
  run.style = style;
}

void clear_style(ParaProps& p) {
  p.style.reset();
}
void clear_style(CharProps& run) {
  run.style.reset();
}

void reset_style_overrides(CharProps& run) {
  run.font.reset();
  run.fontCs.reset();
  run.fontEa.reset();
  run.size.reset();
  run.sizeCs.reset();
  run.color.reset();
}

void clear_char_formatting(CharProps& run) {
  CharProps kept;
  kept.style = run.style;
  kept.lang = run.lang;
  kept.link = run.link;
  kept.ins = run.ins;
  kept.del = run.del;
  kept.fmtChange = run.fmtChange;
  kept.noProof = run.noProof;
  kept.rtl = run.rtl;
  run = std::move(kept);
}

void clear_para_formatting(ParaProps& p) {
  ParaProps kept;
  kept.style = p.style;
  kept.numbering = p.numbering;
  kept.fmtChange = p.fmtChange;
  kept.numChange = p.numChange;
  p = std::move(kept);
}

void update_from_style(CharProps& run, const CharProps& style) {
  CharProps kept = CharProps(run).strip_matching(style);
  kept.style = run.style;
  kept.link = run.link;
  kept.ins = run.ins;
  kept.del = run.del;
  if (run.textEffects == style.textEffects)
    kept.textEffects.reset();
  run = std::move(kept);
}

}  // namespace scrivlane_engine
