// Table properties, cell margins, floating tables, table styles and the style-id map.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr float kMaxPosition = 31680, kMaxDistance = 1584;
constexpr std::size_t kMaxStyleParts = 64, kMaxStyles = 10'000;

std::optional<float> measure_attr(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  return v ? parse_measure(*v, 20) : std::nullopt;
}

float clamped(std::optional<float> v, float low, float high) {
  return v && std::isfinite(*v) ? std::clamp(*v, low, high) : 0.0f;
}

// "w:val" of a band size: clamped to 0..1000, none when it is not a number.
std::optional<std::uint32_t> band_size(const XmlElement* e) {
  const auto v = e ? e->attr("w:val") : std::nullopt;
  const auto n = v ? parse_int(*v) : std::nullopt;
  if (!n)
    return std::nullopt;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(*n, 0, 1000));
}

bool look_flag(std::string_view v) {
  return !(v == "false" || v == "off" || v == "0");
}

doc::TableLook read_look(const XmlElement& e) {
  std::uint32_t bits = 0x04A0;
  if (auto v = e.attr("w:val")) {
    std::string_view s = trim(*v);
    if (s.starts_with('+'))
      s.remove_prefix(1);
    std::uint32_t parsed = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, 16);
    if (!s.empty() && !s.starts_with('-') && ec == std::errc() && end == s.data() + s.size())
      bits = parsed;
  }
  doc::TableLook look;
  look.headerRow = bits & 0x20;
  look.totalRow = bits & 0x40;
  look.firstColumn = bits & 0x80;
  look.lastColumn = bits & 0x100;
  look.bandedRows = !(bits & 0x200);
  look.bandedColumns = !(bits & 0x400);
  const auto over = [&](std::string_view name, bool& flag, bool invert) {
    if (auto v = e.attr(name))
      flag = look_flag(*v) != invert;
  };
  over("w:firstRow", look.headerRow, false);
  over("w:lastRow", look.totalRow, false);
  over("w:firstColumn", look.firstColumn, false);
  over("w:lastColumn", look.lastColumn, false);
  over("w:noHBand", look.bandedRows, true);
  over("w:noVBand", look.bandedColumns, true);
  return look;
}

doc::TableFloat read_float(const XmlElement& e) {
  doc::TableFloat f;
  const auto h = e.attr("w:horzAnchor"), v = e.attr("w:vertAnchor");
  f.hRel = h == "margin" ? doc::RelFrom::Margin : h == "page" ? doc::RelFrom::Page : doc::RelFrom::Column;
  f.vRel = v == "margin" ? doc::RelFrom::Margin : v == "page" ? doc::RelFrom::Page : doc::RelFrom::Paragraph;
  f.x = clamped(measure_attr(e, "w:tblpX"), -kMaxPosition, kMaxPosition);
  f.y = clamped(measure_attr(e, "w:tblpY"), -kMaxPosition, kMaxPosition);
  if (auto a = e.attr("w:tblpXSpec"))
    f.hAlign = parse_float_align(*a);
  if (auto a = e.attr("w:tblpYSpec"))
    f.vAlign = parse_float_align(*a);
  f.dist = {clamped(measure_attr(e, "w:leftFromText"), 0, kMaxDistance),
            clamped(measure_attr(e, "w:topFromText"), 0, kMaxDistance),
            clamped(measure_attr(e, "w:rightFromText"), 0, kMaxDistance),
            clamped(measure_attr(e, "w:bottomFromText"), 0, kMaxDistance)};
  f.overlap = true;
  return f;
}

void read_table_width(const XmlElement& e, doc::TableProps& t) {
  const auto type = e.attr("w:type").value_or("dxa");
  const std::string_view w = e.attr("w:w").value_or("0");
  if (type == "auto" || type == "nil")
    return;
  if (type == "pct") {
    std::optional<double> pct;
    if (w.ends_with('%'))
      pct = parse_number(w.substr(0, w.size() - 1));
    else if (auto d = parse_number(w))
      pct = *d / 50.0;
    if (pct && std::isfinite(*pct))
      pct = std::clamp(*pct, 0.0, 1000.0);
    t.widthPct = pct && *pct > 0 ? std::optional<float>(static_cast<float>(*pct)) : std::nullopt;
    return;
  }
  const auto m = parse_measure(w, 20);
  t.width = m && *m > 0 ? m : std::nullopt;
}

std::optional<doc::VAlignCell> cell_valign(const XmlElement* tc_pr) {
  const XmlElement* v = tc_pr ? tc_pr->child("w:vAlign") : nullptr;
  const auto val = v ? v->attr("w:val") : std::nullopt;
  if (!val)
    return std::nullopt;
  return *val == "center"   ? doc::VAlignCell::Center
         : *val == "bottom" ? doc::VAlignCell::Bottom
                            : doc::VAlignCell::Top;
}

bool is_empty(const doc::TableStyleParts& t) {
  return t == doc::TableStyleParts{};
}

std::optional<std::uint8_t> toc_level(std::string_view rest) {
  if (rest.starts_with('+'))
    rest.remove_prefix(1);
  if (rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  unsigned value = 0;
  for (const char c : rest) {
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255)
      return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::optional<doc::PosAlign> parse_float_align(std::string_view v) {
  if (v == "left" || v == "top")
    return doc::PosAlign::Start;
  if (v == "center")
    return doc::PosAlign::Center;
  if (v == "right" || v == "bottom")
    return doc::PosAlign::End;
  if (v == "inside")
    return doc::PosAlign::Inside;
  if (v == "outside")
    return doc::PosAlign::Outside;
  return std::nullopt;
}

CellMargins read_cell_margins(const XmlElement& e) {
  const auto side = [&](std::string_view name, std::string_view other) -> std::optional<float> {
    const XmlElement* c = e.child(name);
    if (!c && !other.empty())
      c = e.child(other);
    const auto v = c ? measure_attr(*c, "w:w") : std::nullopt;
    if (!v || !std::isfinite(*v))
      return std::nullopt;
    return std::clamp(*v, 0.0f, kMaxDistance);
  };
  return {side("w:top", ""), side("w:left", "w:start"), side("w:bottom", ""), side("w:right", "w:end")};
}

doc::Margins all_margins(const CellMargins& m) {
  return {m[0].value_or(0), m[1].value_or(0), m[2].value_or(0), m[3].value_or(0)};
}

std::pair<doc::CellProps, bool> read_cell_props(DocxReader& r, const XmlElement& tc_pr) {
  doc::CellProps p;
  bool continues_merge = false;
  tc_pr.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    if (n == "w:tcW") {
      const auto type = c.attr("w:type");
      if (!type || *type == "dxa") {
        const auto w = measure_attr(c, "w:w");
        p.width = w && *w > 0 ? w : std::nullopt;
      } else if (*type == "pct") {
        const std::string_view v = c.attr("w:w").value_or("0");
        const auto pct =
            v.ends_with('%') ? parse_measure(v.substr(0, v.size() - 1), 1) : parse_measure(v, 50);
        const auto clamped = pct ? std::optional(std::clamp(*pct, 0.0f, 100.0f)) : std::nullopt;
        p.widthPct = clamped && *clamped > 0 ? clamped : std::nullopt;
      }
    } else if (n == "w:shd") {
      p.shading = read_shading(r, c);
    } else if (n == "w:tcMar") {
      const CellMargins m = read_cell_margins(c);
      if (std::ranges::all_of(m, [](const auto& side) { return side.has_value(); }))
        p.margins = all_margins(m);
      else
        p.partialMargins = m;
    } else if (n == "w:hMerge") {
      continues_merge = c.attr("w:val") != "restart";
    } else if (n == "w:vMerge") {
      p.vmerge = c.attr("w:val") == "restart" ? doc::VMerge::Restart : doc::VMerge::Continue;
    } else if (n == "w:noWrap") {
      p.noWrap = toggle(&c);
    } else if (n == "w:hideMark") {
      p.hideMark = toggle(&c);
    } else if (n == "w:vAlign") {
      const auto v = c.attr("w:val");
      p.valign = v == "center"   ? doc::VAlignCell::Center
                 : v == "bottom" ? doc::VAlignCell::Bottom
                                 : doc::VAlignCell::Top;
    } else if (n == "w:gridSpan") {
      const auto v = c.attr("w:val");
      const auto span = v ? parse_int(*v) : std::nullopt;
      p.span = static_cast<std::uint32_t>(std::clamp<std::int64_t>(span.value_or(1), 1, 63));
    } else if (n == "w:tcBorders") {
      p.borders = read_borders(c);
    } else if (n == "w:textDirection") {
      const auto v = c.attr("w:val").value_or("");
      p.textDirection = doc::parse_text_direction(v);
      p.textDirectionSet = v == "lrTb";
    }
  });
  return {std::move(p), continues_merge};
}

doc::RowProps read_row_props(const XmlElement& tr_pr) {
  doc::RowProps p;
  tr_pr.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    if (n == "w:wBefore" || n == "w:wAfter") {
      const auto type = c.attr("w:type");
      std::optional<float> w;
      if (!type || *type == "dxa")
        if (const auto v = measure_attr(c, "w:w"); v && *v >= 0)
          w = std::min(*v, 14400.0f);
      (n == "w:wBefore" ? p.wBefore : p.wAfter) = w;
    } else if (n == "w:trHeight") {
      const auto v = measure_attr(c, "w:val");
      p.height = v ? std::optional(std::abs(*v)) : std::nullopt;
      std::string rule(c.attr("w:hRule").value_or(""));
      std::ranges::transform(rule, rule.begin(),
                             [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; });
      p.heightRule = rule == "auto"    ? doc::HeightRule::Auto
                     : rule == "exact" ? doc::HeightRule::Exact
                                       : doc::HeightRule::AtLeast;
    } else if (n == "w:tblHeader") {
      p.header = toggle(&c);
    } else if (n == "w:cantSplit") {
      p.cantSplit = toggle(&c);
    } else if (n == "w:gridBefore" || n == "w:gridAfter") {
      const auto v = c.attr("w:val");
      const auto count = v ? parse_int(*v) : std::nullopt;
      (n == "w:gridBefore" ? p.gridBefore : p.gridAfter) =
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(count.value_or(0), 0, 63));
    }
  });
  return p;
}

doc::TableProps read_table_props(DocxReader& r, const XmlElement& tbl_pr) {
  doc::TableProps t;
  t.look = read_look(XmlElement{});
  tbl_pr.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    const auto val = c.attr("w:val");
    if (n == "w:tblStyle")
      t.style = val && !val->empty() ? std::optional(map_style_id(r, *val)) : std::nullopt;
    else if (n == "w:jc")
      t.align = val ? std::optional(parse_jc(*val)) : std::nullopt;
    else if (n == "w:shd")
      t.shading = read_shading(r, c);
    else if (n == "w:tblW")
      read_table_width(c, t);
    else if (n == "w:tblInd")
      t.indent = measure_attr(c, "w:w");
    else if (n == "w:tblpPr")
      t.float_ = read_float(c);
    else if (n == "w:tblOverlap") {
      if (t.float_)
        t.float_->overlap = val != "never";
    } else if (n == "w:tblLook")
      t.look = read_look(c);
    else if (n == "w:tblLayout")
      t.fixed = c.attr("w:type") == "fixed";
    else if (n == "w:bidiVisual")
      t.bidiVisual = toggle(&c);
    else if (n == "w:tblBorders")
      t.borders = read_borders(c);
    else if (n == "w:tblCellMar")
      t.cellMargins = all_margins(read_cell_margins(c));
    else if (n == "w:tblCaption")
      t.caption = val ? std::optional(cut_chars(*val, 10'000)) : std::nullopt;
    else if (n == "w:tblDescription")
      t.description = val ? std::optional(cut_chars(*val, 10'000)) : std::nullopt;
  });
  return t;
}

std::optional<doc::TableStyleParts> read_table_style(DocxReader& r, const XmlElement& style, doc::Style& s) {
  doc::TableStyleParts parts;
  if (const XmlElement* tpr = style.child("w:tblPr")) {
    if (const XmlElement* b = tpr->child("w:tblBorders"))
      parts.borders = read_borders(*b);
    if (const XmlElement* shd = tpr->child("w:shd"))
      parts.fill = read_shading(r, *shd);
    if (const XmlElement* mar = tpr->child("w:tblCellMar"))
      parts.cellMargins = all_margins(read_cell_margins(*mar));
    parts.bandSize = band_size(tpr->child("w:tblStyleRowBandSize"));
    parts.colBandSize = band_size(tpr->child("w:tblStyleColBandSize"));
  }
  std::size_t seen = 0;
  for (const auto& node : style.children) {
    const XmlElement* part = node.element();
    if (!part || part->name != "w:tblStylePr")
      continue;
    if (seen++ >= kMaxStyleParts)
      break;
    const auto kind = doc::parse_table_region(part->attr("w:type").value_or(""));
    if (!kind)
      continue;
    const XmlElement* ppr = part->child("w:pPr");
    const std::optional<doc::ParaProps> para = ppr ? std::optional(read_ppr(r, *ppr, nullptr)) : std::nullopt;
    const XmlElement* rpr = part->child("w:rPr");
    doc::PartFormat format;
    format.chr = rpr ? read_rpr(r, *rpr) : doc::CharProps{};
    const XmlElement* tcpr = part->child("w:tcPr");
    if (tcpr) {
      if (const XmlElement* shd = tcpr->child("w:shd"))
        format.fill = read_shading(r, *shd);
      if (const XmlElement* b = tcpr->child("w:tcBorders"))
        format.borders = read_borders(*b);
    }
    format.vAlign = cell_valign(tcpr);
    format.align = para ? para->align : std::nullopt;
    if (*kind != doc::TableRegion::WholeTable) {
      parts.set_region(*kind, format);
      continue;
    }
    if (para)
      s.para.overlay(*para);
    s.chr.overlay(format.chr);
    if (format.fill)
      parts.fill = format.fill;
    if (const XmlElement* tpr = part->child("w:tblPr"))
      if (const XmlElement* b = tpr->child("w:tblBorders"))
        parts.borders = read_borders(*b);
    if (format.vAlign) {
      doc::PartFormat only;
      only.vAlign = format.vAlign;
      parts.regions[doc::TableRegion::WholeTable] = only;
    }
  }
  if (is_empty(parts))
    return std::nullopt;
  return parts;
}

void fill_style_id_map(DocxReader& r, const XmlElement& root) {
  std::vector<const XmlElement*> styles;
  for (const auto& node : root.children)
    if (const XmlElement* e = node.element(); e && e->name == "w:style" && styles.size() < kMaxStyles)
      styles.push_back(e);
  const bool has_normal = std::any_of(styles.begin(), styles.end(),
                                      [](const XmlElement* e) { return e->attr("w:styleId") == "Normal"; });
  if (!has_normal)
    for (const XmlElement* e : styles) {
      const auto def = e->attr("w:default");
      if (e->attr("w:type") == "paragraph" && (def == "1" || def == "true")) {
        if (auto id = e->attr("w:styleId"))
          r.style_id_map.emplace(std::string(*id), "Normal");
        break;
      }
    }
  std::vector<std::string> used;
  for (const XmlElement* e : styles)
    used.emplace_back(e->attr("w:styleId").value_or(""));
  for (const XmlElement* e : styles) {
    const auto type = e->attr("w:type");
    const auto id = e->attr("w:styleId");
    const XmlElement* name_el = e->child("w:name");
    const auto name = name_el ? name_el->attr("w:val") : std::nullopt;
    if ((type && *type != "paragraph") || !id || !name)
      continue;
    std::string lowered(*name);
    for (char& c : lowered)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    std::string new_id;
    if (lowered == "toc heading")
      new_id = "TOCHeading";
    else if (lowered.size() >= 4 && lowered.starts_with("toc "))
      if (const auto level = toc_level(std::string_view(lowered).substr(4));
          level && *level >= 1 && *level <= 9)
        new_id = fmt::format("TOC{}", *level);
    if (new_id.empty() || std::find(used.begin(), used.end(), new_id) != used.end() ||
        r.style_id_map.contains(*id))
      continue;
    used.push_back(new_id);
    r.style_id_map.emplace(std::string(*id), std::move(new_id));
  }
}

}  // namespace scrivlane_docx
