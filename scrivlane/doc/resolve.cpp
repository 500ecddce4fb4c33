#include "scrivlane/doc/resolve.h"

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

float clamp_or(std::optional<float> v, float fallback, float lo, float hi) {
  float x = v.value_or(fallback);
  if (std::isnan(x))
    x = fallback;
  return std::clamp(x, lo, hi);
}

bool blank(const std::optional<std::string>& s) {
  return !s || utf8::trim_white_space(*s).empty();
}

// A new layer's tab stops, preceded by the inherited stops it does not cover.
void merge_tabs(const ParaProps& below, ParaProps& layer) {
  if (!below.tabs || !layer.tabs)
    return;
  std::vector<TabStop> merged;
  for (const TabStop& old : *below.tabs) {
    const bool covered = std::any_of(layer.tabs->begin(), layer.tabs->end(),
                                     [&](const TabStop& t) { return std::fabs(t.pos - old.pos) < 0.5f; });
    if (!covered)
      merged.push_back(old);
  }
  merged.insert(merged.end(), layer.tabs->begin(), layer.tabs->end());
  layer.tabs = std::move(merged);
}

bool visible(const std::optional<Border>& b) {
  return b && b->style != BorderStyle::None && b->width > 0;
}

}  // namespace

CharFormat CharFormat::from_props(const CharProps& p) {
  CharFormat f;
  f.font = !blank(p.symFont) ? *p.symFont : p.font.value_or("Aptos");
  f.fontCs = p.fontCs ? *p.fontCs : p.font.value_or("Aptos");
  f.link = p.link;
  f.lang = p.lang;
  f.fontEa = p.fontEa;
  f.ins = p.ins;
  f.del = p.del;
  if (p.fmtChange)
    f.fmtChangeRev = p.fmtChange->rev;
  if (visible(p.border))
    f.border = p.border;
  if (p.textEffects) {
    TextEffects e = p.textEffects->normalize();
    if (e.fill || e.outline || e.shadow || e.glow || e.reflection)
      f.textEffects = std::move(e);
  }
  f.underlineColor = p.underlineColor;
  f.color = p.color.value_or(DocColor{AutoColor{}});
  if (p.highlight)
    f.highlight = highlight_colour(*p.highlight);
  f.shading = p.shading;
  f.ligatures = p.ligatures;
  f.size = clamp_or(p.size, 11, 1, 1638);
  f.spacing = clamp_or(p.spacing, 0, -100, 100);
  f.scale = clamp_or(p.scale, 100, 1, 600);
  f.position = clamp_or(p.position, 0, -800, 800);
  f.kern = p.kern && std::isfinite(*p.kern) ? std::clamp(*p.kern, 0.0f, 1638.0f) : 0.0f;
  f.sizeCs = clamp_or(p.sizeCs ? p.sizeCs : p.size, 11, 1, 1638);
  f.bold = p.bold.value_or(false);
  f.italic = p.italic.value_or(false);
  f.strike = p.strike.value_or(false);
  f.doubleStrike = p.doubleStrike.value_or(false);
  f.caps = p.caps.value_or(false);
  f.smallCaps = p.smallCaps.value_or(false);
  f.hidden = p.hidden.value_or(false);
  f.outline = p.outline.value_or(false);
  f.shadow = p.shadow.value_or(false);
  f.emboss = p.emboss.value_or(false);
  f.engrave = p.engrave.value_or(false);
  f.noProof = p.noProof.value_or(false);
  f.rtl = p.rtl.value_or(false);
  f.cs = p.cs.value_or(false);
  f.boldCs = p.boldCs.value_or(f.bold);
  f.italicCs = p.italicCs.value_or(f.italic);
  f.vertAlign = p.vertAlign.value_or(VertAlign::Baseline);
  f.underline = p.underline.value_or(Underline::None);
  return f;
}

ParaFormat ParaFormat::from_props(const ParaProps& p, std::string style) {
  ParaFormat f;
  f.style = std::move(style);
  if (p.tabs) {
    for (const TabStop& t : *p.tabs)
      if (t.align != TabAlign::Clear && std::isfinite(t.pos))
        f.tabs.push_back(t);
    std::stable_sort(f.tabs.begin(), f.tabs.end(),
                     [](const TabStop& a, const TabStop& b) { return a.pos < b.pos; });
  }
  if (!blank(p.dropCapFont))
    f.dropCapFont = p.dropCapFont;
  f.dropCap = static_cast<std::uint8_t>(std::min<int>(p.dropCap.value_or(0), 10));
  if (f.dropCap == 0)
    f.frame = p.frame;
  if (p.lineSpacing) {
    LineSpacing ls = *p.lineSpacing;
    const bool finite = std::isfinite(ls.value);
    switch (ls.rule) {
      case LineRule::Multiple:
        ls.value = finite ? std::clamp(ls.value, 0.06f, 132.0f) : 1.0f;
        break;
      case LineRule::AtLeast:
        ls.value = finite ? std::clamp(ls.value, 0.0f, 1584.0f) : 0.0f;
        break;
      case LineRule::Exactly:
        ls.value = finite ? std::clamp(ls.value, 0.7f, 1584.0f) : 12.0f;
        break;
    }
    f.lineSpacing = ls;
  }
  if (p.borders) {
    const Borders& b = *p.borders;
    if (visible(b.top) || visible(b.left) || visible(b.bottom) || visible(b.right) || visible(b.between) ||
        visible(b.inside_v))
      f.borders = b;
  }
  if (p.numbering && p.numbering->num != 0)
    f.numbering = p.numbering;
  f.shading = p.shading;
  f.indentLeft = clamp_or(p.indentLeft, 0, -1584, 1584);
  f.indentRight = clamp_or(p.indentRight, 0, -1584, 1584);
  f.indentFirst = clamp_or(p.indentFirst, 0, -1584, 1584);
  f.spaceBeforeAuto = p.spaceBeforeAuto.value_or(false);
  f.spaceAfterAuto = p.spaceAfterAuto.value_or(false);
  f.spaceBefore = f.spaceBeforeAuto ? 14.0f : clamp_or(p.spaceBefore, 0, 0, 1584);
  f.spaceAfter = f.spaceAfterAuto ? 14.0f : clamp_or(p.spaceAfter, 0, 0, 1584);
  f.dropCapDistance = clamp_or(p.dropCapDistance, 0, 0, 1584);
  f.indentLeftChars = clamp_or(p.indentLeftChars, 0, -1584, 1584);
  f.indentRightChars = clamp_or(p.indentRightChars, 0, -1584, 1584);
  f.indentFirstChars = clamp_or(p.indentFirstChars, 0, -1584, 1584);
  if (p.outlineLevel && *p.outlineLevel < 9)
    f.outlineLevel = p.outlineLevel;
  f.contextualSpacing = p.contextualSpacing.value_or(false);
  f.mirrorIndents = p.mirrorIndents.value_or(false);
  f.keepNext = p.keepNext.value_or(false);
  f.keepLines = p.keepLines.value_or(false);
  f.pageBreakBefore = p.pageBreakBefore.value_or(false);
  f.widowControl = p.widowControl.value_or(true);
  f.bidi = p.bidi.value_or(false);
  f.dropCapMargin = p.dropCapMargin.value_or(false);
  f.suppressHyphens = p.suppressHyphens.value_or(false);
  f.suppressLineNumbers = p.suppressLineNumbers.value_or(false);
  f.kinsoku = p.kinsoku.value_or(true);
  f.wordWrap = p.wordWrap.value_or(true);
  f.overflowPunct = p.overflowPunct.value_or(true);
  f.topLinePunct = p.topLinePunct.value_or(false);
  f.autoSpaceDE = p.autoSpaceDE.value_or(true);
  f.autoSpaceDN = p.autoSpaceDN.value_or(true);
  f.snapToGrid = p.snapToGrid.value_or(true);
  f.align = p.align.value_or(Align::Left);
  return f;
}

std::pair<ParaProps, CharProps> apply_style_chain(const StyleSheet& sheet,
                                                  std::string_view id,
                                                  ParaProps para,
                                                  CharProps chr) {
  for (const Style* s : sheet.style_chain(id)) {
    if (s->kind != StyleKind::Paragraph)
      continue;
    ParaProps layer = s->para;
    merge_tabs(para, layer);
    para.overlay(layer);
    chr.overlay(s->chr);
  }
  para.style.reset();
  return {std::move(para), std::move(chr)};
}

CharFormat resolve_char_props(const StyleSheet& sheet,
                              const std::optional<std::string>& para_style,
                              const CharProps* extra,
                              const CharProps& run) {
  CharProps acc = sheet.defaultChr;
  if (extra) {
    CharProps layer = *extra;
    layer.style.reset();
    acc.overlay(layer);
  }
  acc = apply_style_chain(sheet, para_style.value_or("Normal"), ParaProps{}, std::move(acc)).second;
  if (run.style)
    for (const Style* s : sheet.style_chain(*run.style))
      if (s->kind == StyleKind::Paragraph || s->kind == StyleKind::Character)
        acc.overlay(s->chr);
  acc.symFont.reset();
  CharProps direct = run;
  direct.style.reset();
  acc.overlay(direct);
  return CharFormat::from_props(acc);
}

ParaFormat resolve_para_props(const StyleSheet& sheet, const ParaProps& para, const ParaProps* extra) {
  const std::string style = para.style.value_or("Normal");
  ParaProps acc = sheet.defaultPara;
  if (extra) {
    ParaProps layer = *extra;
    layer.style.reset();
    acc.overlay(layer);
  }
  acc = apply_style_chain(sheet, style, std::move(acc), CharProps{}).first;
  ParaProps direct = para;
  merge_tabs(acc, direct);
  acc.overlay(direct);
  ParaFormat f = ParaFormat::from_props(acc, style);
  if (f.indentLeftChars != 0 || f.indentRightChars != 0 || f.indentFirstChars != 0) {
    float size = resolve_char_props(sheet, style, nullptr, CharProps{}).size;
    size = std::isfinite(size) ? std::clamp(size, 1.0f, 1638.0f) : 12.0f;
    auto replace = [&](float chars, float& points) {
      if (chars != 0)
        points = std::clamp(chars * size, -1584.0f, 1584.0f);
    };
    replace(f.indentLeftChars, f.indentLeft);
    replace(f.indentRightChars, f.indentRight);
    replace(f.indentFirstChars, f.indentFirst);
  }
  return f;
}

std::optional<ResolvedTableStyle> resolve_table_style(const StyleSheet& sheet, std::string_view id) {
  std::vector<const Style*> kept;
  for (const Style* s : sheet.style_chain(id))
    if (s->kind == StyleKind::Table)
      kept.push_back(s);
  if (kept.empty() || kept.back()->id != id)
    return std::nullopt;
  ResolvedTableStyle out;
  for (const Style* s : kept) {
    out.para.overlay(s->para);
    out.chr.overlay(s->chr);
    if (s->table)
      out.parts.overlay(*s->table);
  }
  out.para.style.reset();
  out.chr.style.reset();
  return out;
}

PartFormat part_format(const TableStyleParts& p, TablePart part) {
  auto it = p.regions.find(part);
  const PartFormat* region = it == p.regions.end() ? nullptr : &it->second;
  switch (part) {
    case TablePart::Band2Vert:
    case TablePart::Band2Horz:
    case TablePart::NeCell:
    case TablePart::NwCell:
    case TablePart::SeCell:
    case TablePart::SwCell:
      return region ? *region : PartFormat{};
    default:
      break;
  }
  PartFormat f;
  switch (part) {
    case TablePart::WholeTable:
      f.fill = p.fill;
      f.borders = p.borders;
      break;
    case TablePart::FirstRow:
      f.chr = p.headerChr;
      f.fill = p.headerFill;
      f.borders = p.headerBorders;
      break;
    case TablePart::LastRow:
      f.chr = p.totalChr;
      f.fill = p.totalFill;
      f.borders = p.totalBorders;
      if (f.borders) {
        if (!f.borders->top)
          f.borders->top = p.totalBorderTop;
      } else if (p.totalBorderTop) {
        f.borders = Borders{};
        f.borders->top = p.totalBorderTop;
      }
      break;
    case TablePart::FirstCol:
      f.chr = p.firstColChr;
      f.fill = p.firstColFill;
      f.borders = p.firstColBorders;
      break;
    case TablePart::LastCol:
      f.chr = p.lastColChr;
      f.fill = p.lastColFill;
      f.borders = p.lastColBorders;
      break;
    case TablePart::Band1Vert:
      f.chr = p.colBandChr;
      f.fill = p.colBandFill;
      f.borders = p.colBandBorders;
      break;
    case TablePart::Band1Horz:
      f.chr = p.bandChr;
      f.fill = p.bandFill;
      f.borders = p.bandBorders;
      break;
    default:
      break;
  }
  if (region) {
    f.align = region->align;
    f.vAlign = region->vAlign;
  }
  return f;
}

}  // namespace scrivlane_doc
