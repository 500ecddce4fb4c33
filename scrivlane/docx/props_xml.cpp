// Property elements in schema order, each written only when the model sets it.

#include "scrivlane/docx/props_xml.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

std::string rounded(double v) {
  return fmt::format("{}", static_cast<long long>(std::llround(v)));
}

float clamped(float v, float low, float high) {
  return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f;
}

// Half points (font sizes, positions, kerning).
std::string half_points(float points, float low, float high) {
  return rounded(static_cast<double>(clamped(points, low, high)) * 2.0);
}

void toggle(XmlWriter& out, std::string_view name, const std::optional<bool>& v) {
  if (!v)
    return;
  if (*v)
    out.empty(name);
  else
    out.val_element(name, "0");
}

std::string_view underline_name(doc::Underline u) {
  using U = doc::Underline;
  switch (u) {
    case U::None:
      return "none";
    case U::Single:
      return "single";
    case U::Words:
      return "words";
    case U::Double:
      return "double";
    case U::Thick:
      return "thick";
    case U::Dotted:
      return "dotted";
    case U::Dash:
      return "dash";
    case U::DotDash:
      return "dotDash";
    case U::DotDotDash:
      return "dotDotDash";
    case U::Wave:
      return "wave";
    case U::DoubleWave:
      return "wavyDouble";
  }
  return "single";
}

std::string_view highlight_name(doc::Highlight h) {
  static constexpr std::string_view kNames[] = {
      "none",       "yellow",   "green",     "cyan",      "magenta",     "blue",
      "red",        "darkBlue", "darkCyan",  "darkGreen", "darkMagenta", "darkRed",
      "darkYellow", "darkGray", "lightGray", "black",     "white"};
  const auto i = static_cast<std::size_t>(h);
  return i < std::size(kNames) ? kNames[i] : "none";
}

std::string_view border_style_name(doc::BorderStyle s) {
  static constexpr std::string_view kNames[] = {"none",  "single", "double",  "dotted", "dashed",
                                                "thick", "triple", "dotDash", "wave"};
  const auto i = static_cast<std::size_t>(s);
  return i < std::size(kNames) ? kNames[i] : "single";
}

std::string_view align_name(doc::Align a) {
  switch (a) {
    case doc::Align::Center:
      return "center";
    case doc::Align::Right:
      return "right";
    case doc::Align::Justify:
      return "both";
    case doc::Align::Distribute:
      return "distribute";
    case doc::Align::Left:
      break;
  }
  return "left";
}

void shading(XmlWriter& out, const doc::Rgb& c) {
  out.empty("w:shd", {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", hex_colour(c)}});
}

std::string_view anchor_name(doc::RelFrom r) {
  switch (r) {
    case doc::RelFrom::Margin:
      return "margin";
    case doc::RelFrom::Page:
      return "page";
    default:
      return "text";
  }
}

void margins(XmlWriter& out, std::string_view element, const doc::Margins& m) {
  out.start(element);
  static constexpr std::string_view kSides[] = {"w:top", "w:left", "w:bottom", "w:right"};
  for (std::size_t i = 0; i < 4; ++i)
    out.empty(kSides[i], {{"w:w", twips(m[i], 0)}, {"w:type", "dxa"}});
  out.end(element);
}

std::string_view note_pos_name(doc::NotePos p) {
  static constexpr std::string_view kNames[] = {"pageBottom", "beneathText", "sectEnd", "docEnd"};
  return kNames[static_cast<std::size_t>(p) % 4];
}

void note_props(XmlWriter& out, std::string_view element, const doc::NoteProps& n) {
  if (n == doc::NoteProps{})
    return;
  out.start(element);
  if (n.pos)
    out.val_element("w:pos", note_pos_name(*n.pos));
  if (n.numFmt)
    out.val_element("w:numFmt", doc::num_fmt_name(*n.numFmt));
  if (n.numStart)
    out.val_element("w:numStart", std::to_string(*n.numStart));
  if (n.numRestart) {
    static constexpr std::string_view kNames[] = {"continuous", "eachSect", "eachPage"};
    out.val_element("w:numRestart", kNames[static_cast<std::size_t>(*n.numRestart) % 3]);
  }
  out.end(element);
}

}  // namespace

std::string_view pos_align_name(doc::PosAlign a, bool vertical) {
  switch (a) {
    case doc::PosAlign::Start:
      return vertical ? "top" : "left";
    case doc::PosAlign::Center:
      return "center";
    case doc::PosAlign::End:
      return vertical ? "bottom" : "right";
    case doc::PosAlign::Inside:
      return "inside";
    case doc::PosAlign::Outside:
      return "outside";
  }
  return "left";
}

bool valid_markup(std::string_view xml) {
  return !xml.empty() && parse_xml_tree(xml).has_value();
}

std::string twips(float points, float low, float high) {
  return rounded(static_cast<double>(clamped(points, low, high)) * 20.0);
}

std::string emu(float points, float low, float high) {
  return rounded(static_cast<double>(clamped(points, low, high)) * 12700.0);
}

std::string hex_colour(doc::Rgb c) {
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

void write_run_props(XmlWriter& out, const doc::CharProps& p) {
  if (p.style)
    out.val_element("w:rStyle", *p.style);
  if (p.font || p.fontEa || p.fontCs) {
    XmlWriter::Attrs fonts;
    if (p.font) {
      fonts.emplace_back("w:ascii", *p.font);
      fonts.emplace_back("w:hAnsi", *p.font);
    }
    if (p.fontEa)
      fonts.emplace_back("w:eastAsia", *p.fontEa);
    if (p.fontCs)
      fonts.emplace_back("w:cs", *p.fontCs);
    out.empty("w:rFonts", fonts);
  }
  toggle(out, "w:b", p.bold);
  toggle(out, "w:bCs", p.boldCs);
  toggle(out, "w:i", p.italic);
  toggle(out, "w:iCs", p.italicCs);
  toggle(out, "w:caps", p.caps);
  toggle(out, "w:smallCaps", p.smallCaps);
  toggle(out, "w:strike", p.strike);
  toggle(out, "w:dstrike", p.doubleStrike);
  toggle(out, "w:outline", p.outline);
  toggle(out, "w:shadow", p.shadow);
  toggle(out, "w:emboss", p.emboss);
  toggle(out, "w:imprint", p.engrave);
  toggle(out, "w:noProof", p.noProof);
  toggle(out, "w:vanish", p.hidden);
  if (p.color) {
    if (const auto* rgb = std::get_if<doc::Rgb>(&*p.color))
      out.val_element("w:color", hex_colour(*rgb));
    else
      out.val_element("w:color", "auto");
  }
  if (p.spacing)
    out.val_element("w:spacing", twips(*p.spacing, -1584, 1584));
  if (p.scale)
    out.val_element("w:w", rounded(clamped(*p.scale, 1, 600)));
  if (p.kern)
    out.val_element("w:kern", half_points(*p.kern, 0, 1638));
  if (p.position)
    out.val_element("w:position", half_points(*p.position, -1584, 1584));
  if (p.size)
    out.val_element("w:sz", half_points(*p.size, 1, 1638));
  if (p.sizeCs)
    out.val_element("w:szCs", half_points(*p.sizeCs, 1, 1638));
  if (p.highlight)
    out.val_element("w:highlight", highlight_name(*p.highlight));
  if (p.underline || p.underlineColor) {
    XmlWriter::Attrs u = {
        {"w:val", std::string(underline_name(p.underline.value_or(doc::Underline::Single)))}};
    if (p.underlineColor)
      u.emplace_back("w:color", hex_colour(*p.underlineColor));
    out.empty("w:u", u);
  }
  if (p.border) {
    write_border(out, "w:bdr", p.border);
  }
  if (p.shading)
    shading(out, *p.shading);
  if (p.vertAlign)
    out.val_element("w:vertAlign", *p.vertAlign == doc::VertAlign::Superscript ? "superscript"
                                   : *p.vertAlign == doc::VertAlign::Subscript ? "subscript"
                                                                               : "baseline");
  toggle(out, "w:rtl", p.rtl);
  toggle(out, "w:cs", p.cs);
  if (p.lang || p.langEa || p.langBidi) {
    XmlWriter::Attrs lang;
    if (p.lang)
      lang.emplace_back("w:val", *p.lang);
    if (p.langEa)
      lang.emplace_back("w:eastAsia", *p.langEa);
    if (p.langBidi)
      lang.emplace_back("w:bidi", *p.langBidi);
    out.empty("w:lang", lang);
  }
  if (p.eastAsianLayout) {
    const auto& e = *p.eastAsianLayout;
    XmlWriter::Attrs attrs;
    if (e.id)
      attrs.emplace_back("w:id", std::to_string(*e.id));
    if (e.combine)
      attrs.emplace_back("w:combine", *e.combine ? "1" : "0");
    if (e.combineBrackets) {
      static constexpr std::string_view kNames[] = {"none", "round", "square", "angle", "curly"};
      attrs.emplace_back("w:combineBrackets",
                         std::string(kNames[static_cast<std::size_t>(*e.combineBrackets) % 5]));
    }
    if (e.vert)
      attrs.emplace_back("w:vert", *e.vert ? "1" : "0");
    if (e.vertCompress)
      attrs.emplace_back("w:vertCompress", *e.vertCompress ? "1" : "0");
    out.empty("w:eastAsianLayout", attrs);
  }
  if (p.ligatures) {
    const auto& l = *p.ligatures;
    std::string val = "none";
    if (l.standard && l.contextual && l.historical && l.discretional)
      val = "all";
    else if (l.standard && l.contextual)
      val = "standardContextual";
    else if (l.standard)
      val = "standard";
    else if (l.contextual)
      val = "contextual";
    else if (l.historical)
      val = "historical";
    else if (l.discretional)
      val = "discretional";
    out.empty("w14:ligatures", {{"w14:val", val}});
  }
}

bool has_run_props(const doc::CharProps& p) {
  doc::CharProps bare = p;
  bare.link.reset();
  bare.ins.reset();
  bare.del.reset();
  bare.fmtChange.reset();
  bare.symFont.reset();
  bare.textEffects.reset();
  return !bare.is_empty();
}

void write_run_props_if_any(XmlWriter& out, const doc::CharProps& props) {
  if (!has_run_props(props))
    return;
  out.start("w:rPr");
  write_run_props(out, props);
  out.end("w:rPr");
}

void write_border(XmlWriter& out, std::string_view name, const std::optional<doc::Border>& b) {
  if (!b) {
    out.empty(name, {{"w:val", "nil"}});
    return;
  }
  XmlWriter::Attrs attrs = {{"w:val", std::string(border_style_name(b->style))},
                            {"w:sz", rounded(clamped(b->width, 0, 12) * 8.0)},
                            {"w:space", rounded(clamped(b->space, 0, 31))},
                            {"w:color", b->color ? hex_colour(*b->color) : "auto"}};
  out.empty(name, attrs);
}

void write_borders(XmlWriter& out, std::string_view element, const doc::Borders& b, bool table) {
  out.start(element);
  // Sides the model leaves unset stay unwritten, so they inherit.
  auto side = [&](std::string_view name, const std::optional<doc::Border>& v) {
    if (v)
      write_border(out, name, v);
  };
  side("w:top", b.top);
  side("w:left", b.left);
  side("w:bottom", b.bottom);
  side("w:right", b.right);
  side(table ? "w:insideH" : "w:between", b.between);
  if (table)
    side("w:insideV", b.inside_v);
  out.end(element);
}

void write_para_props(XmlWriter& out,
                      const doc::ParaProps& p,
                      bool keep_drop_cap,
                      const XmlWriter::Attrs* num_change) {
  if (p.style)
    out.val_element("w:pStyle", *p.style);
  toggle(out, "w:keepNext", p.keepNext);
  toggle(out, "w:keepLines", p.keepLines);
  toggle(out, "w:pageBreakBefore", p.pageBreakBefore);
  if (keep_drop_cap && p.dropCap && *p.dropCap != 0) {
    XmlWriter::Attrs attrs = {{"w:dropCap", p.dropCapMargin.value_or(false) ? "margin" : "drop"},
                              {"w:lines", std::to_string(std::clamp<int>(*p.dropCap, 1, 10))},
                              {"w:wrap", "around"},
                              {"w:vAnchor", "text"},
                              {"w:hAnchor", "text"}};
    if (p.dropCapDistance)
      attrs.emplace_back("w:hSpace", twips(*p.dropCapDistance, 0, 1584));
    out.empty("w:framePr", attrs);
  } else if (p.frame) {
    const auto& f = *p.frame;
    XmlWriter::Attrs attrs;
    if (f.w)
      attrs.emplace_back("w:w", twips(*f.w, 0, 1584));
    if (f.h) {
      attrs.emplace_back("w:h", twips(*f.h, 0, 1584));
      attrs.emplace_back("w:hRule", f.hExact ? "exact" : "atLeast");
    }
    attrs.emplace_back("w:hSpace", twips(f.hSpace, 0, 1584));
    attrs.emplace_back("w:vSpace", twips(f.vSpace, 0, 1584));
    if (!f.wrap.empty())
      attrs.emplace_back("w:wrap", f.wrap);
    if (!f.hAnchor.empty())
      attrs.emplace_back("w:hAnchor", f.hAnchor);
    if (!f.vAnchor.empty())
      attrs.emplace_back("w:vAnchor", f.vAnchor);
    attrs.emplace_back("w:x", twips(f.x, -1584, 1584));
    if (f.xAlign)
      attrs.emplace_back("w:xAlign", *f.xAlign);
    attrs.emplace_back("w:y", twips(f.y, -1584, 1584));
    if (f.yAlign)
      attrs.emplace_back("w:yAlign", *f.yAlign);
    out.empty("w:framePr", attrs);
  }
  toggle(out, "w:widowControl", p.widowControl);
  if (p.numbering) {
    out.start("w:numPr");
    out.val_element("w:ilvl", std::to_string(std::min<int>(p.numbering->level, 8)));
    out.val_element("w:numId", std::to_string(p.numbering->num));
    if (num_change)
      out.empty("w:numberingChange", *num_change);
    out.end("w:numPr");
  }
  toggle(out, "w:suppressLineNumbers", p.suppressLineNumbers);
  if (p.borders)
    write_borders(out, "w:pBdr", *p.borders, false);
  if (p.shading)
    shading(out, *p.shading);
  if (p.tabs) {
    if (p.tabs->empty()) {
      // An empty list still clears inherited stops when read back as present.
      out.start("w:tabs");
      out.end("w:tabs");
    } else {
      out.start("w:tabs");
      static constexpr std::string_view kAligns[] = {"left", "center", "right", "decimal", "bar", "clear"};
      static constexpr std::string_view kLeaders[] = {"none", "dot", "hyphen", "underscore", "middleDot"};
      for (const auto& t : *p.tabs)
        out.empty("w:tab", {{"w:val", std::string(kAligns[static_cast<std::size_t>(t.align) % 6])},
                            {"w:leader", std::string(kLeaders[static_cast<std::size_t>(t.leader) % 5])},
                            {"w:pos", twips(t.pos)}});
      out.end("w:tabs");
    }
  }
  toggle(out, "w:suppressAutoHyphens", p.suppressHyphens);
  toggle(out, "w:kinsoku", p.kinsoku);
  toggle(out, "w:wordWrap", p.wordWrap);
  toggle(out, "w:overflowPunct", p.overflowPunct);
  toggle(out, "w:topLinePunct", p.topLinePunct);
  toggle(out, "w:autoSpaceDE", p.autoSpaceDE);
  toggle(out, "w:autoSpaceDN", p.autoSpaceDN);
  toggle(out, "w:bidi", p.bidi);
  toggle(out, "w:snapToGrid", p.snapToGrid);
  if (p.spaceBefore || p.spaceAfter || p.spaceBeforeAuto || p.spaceAfterAuto || p.lineSpacing) {
    XmlWriter::Attrs attrs;
    if (p.spaceBefore)
      attrs.emplace_back("w:before", twips(*p.spaceBefore, 0, 1584));
    if (p.spaceBeforeAuto)
      attrs.emplace_back("w:beforeAutospacing", *p.spaceBeforeAuto ? "1" : "0");
    if (p.spaceAfter)
      attrs.emplace_back("w:after", twips(*p.spaceAfter, 0, 1584));
    if (p.spaceAfterAuto)
      attrs.emplace_back("w:afterAutospacing", *p.spaceAfterAuto ? "1" : "0");
    if (p.lineSpacing) {
      const auto& l = *p.lineSpacing;
      if (l.rule == doc::LineRule::Multiple) {
        attrs.emplace_back("w:line", rounded(clamped(l.value, 0.06f, 132) * 240.0));
        attrs.emplace_back("w:lineRule", "auto");
      } else {
        attrs.emplace_back("w:line", twips(l.value, 0, 1584));
        attrs.emplace_back("w:lineRule", l.rule == doc::LineRule::Exactly ? "exact" : "atLeast");
      }
    }
    out.empty("w:spacing", attrs);
  }
  if (p.indentLeft || p.indentRight || p.indentFirst || p.indentLeftChars || p.indentRightChars ||
      p.indentFirstChars) {
    XmlWriter::Attrs attrs;
    auto chars = [](float v) { return rounded(clamped(v, -1584, 1584) * 100.0); };
    if (p.indentLeftChars)
      attrs.emplace_back("w:leftChars", chars(*p.indentLeftChars));
    if (p.indentLeft)
      attrs.emplace_back("w:left", twips(*p.indentLeft));
    if (p.indentRightChars)
      attrs.emplace_back("w:rightChars", chars(*p.indentRightChars));
    if (p.indentRight)
      attrs.emplace_back("w:right", twips(*p.indentRight));
    if (p.indentFirstChars) {
      if (*p.indentFirstChars < 0)
        attrs.emplace_back("w:hangingChars", chars(-*p.indentFirstChars));
      else
        attrs.emplace_back("w:firstLineChars", chars(*p.indentFirstChars));
    }
    if (p.indentFirst) {
      if (*p.indentFirst < 0)
        attrs.emplace_back("w:hanging", twips(-*p.indentFirst));
      else
        attrs.emplace_back("w:firstLine", twips(*p.indentFirst));
    }
    out.empty("w:ind", attrs);
  }
  toggle(out, "w:contextualSpacing", p.contextualSpacing);
  toggle(out, "w:mirrorIndents", p.mirrorIndents);
  if (p.align)
    out.val_element("w:jc", align_name(*p.align));
  if (p.outlineLevel)
    out.val_element("w:outlineLvl", std::to_string(std::min<int>(*p.outlineLevel, 9)));
}

void write_table_props(XmlWriter& out, const doc::TableProps& t, const XmlWriter::Attrs* change) {
  out.start("w:tblPr");
  if (t.style)
    out.val_element("w:tblStyle", *t.style);
  if (t.float_) {
    const auto& f = *t.float_;
    XmlWriter::Attrs attrs = {{"w:leftFromText", twips(f.dist[0], 0, 1584)},
                              {"w:rightFromText", twips(f.dist[2], 0, 1584)},
                              {"w:topFromText", twips(f.dist[1], 0, 1584)},
                              {"w:bottomFromText", twips(f.dist[3], 0, 1584)},
                              {"w:vertAnchor", std::string(anchor_name(f.vRel))},
                              {"w:horzAnchor", std::string(anchor_name(f.hRel))}};
    if (f.hAlign)
      attrs.emplace_back("w:tblpXSpec", std::string(pos_align_name(*f.hAlign, false)));
    else
      attrs.emplace_back("w:tblpX", twips(f.x));
    if (f.vAlign)
      attrs.emplace_back("w:tblpYSpec", std::string(pos_align_name(*f.vAlign, true)));
    else
      attrs.emplace_back("w:tblpY", twips(f.y));
    out.empty("w:tblpPr", attrs);
    if (f.overlap)
      out.val_element("w:tblOverlap", "overlap");
  }
  if (t.bidiVisual)
    out.empty("w:bidiVisual");
  if (t.widthPct)
    out.empty("w:tblW", {{"w:w", rounded(clamped(*t.widthPct, 0, 100) * 50.0)}, {"w:type", "pct"}});
  else if (t.width)
    out.empty("w:tblW", {{"w:w", twips(*t.width, 0)}, {"w:type", "dxa"}});
  else
    out.empty("w:tblW", {{"w:w", "0"}, {"w:type", "auto"}});
  if (t.align)
    out.val_element("w:jc", *t.align == doc::Align::Center  ? "center"
                            : *t.align == doc::Align::Right ? "right"
                                                            : "left");
  if (t.indent)
    out.empty("w:tblInd", {{"w:w", twips(*t.indent)}, {"w:type", "dxa"}});
  if (t.borders)
    write_borders(out, "w:tblBorders", *t.borders, true);
  if (t.shading)
    shading(out, *t.shading);
  if (t.fixed)
    out.empty("w:tblLayout", {{"w:type", "fixed"}});
  if (t.cellMargins)
    margins(out, "w:tblCellMar", *t.cellMargins);
  const auto& l = t.look;
  out.empty("w:tblLook", {{"w:firstRow", l.headerRow ? "1" : "0"},
                          {"w:lastRow", l.totalRow ? "1" : "0"},
                          {"w:firstColumn", l.firstColumn ? "1" : "0"},
                          {"w:lastColumn", l.lastColumn ? "1" : "0"},
                          {"w:noHBand", l.bandedRows ? "0" : "1"},
                          {"w:noVBand", l.bandedColumns ? "0" : "1"}});
  if (t.caption)
    out.val_element("w:tblCaption", *t.caption);
  if (t.description)
    out.val_element("w:tblDescription", *t.description);
  if (change && t.fmtChange) {
    out.start("w:tblPrChange", *change);
    doc::TableProps old = t.fmtChange->old;
    old.fmtChange.reset();
    write_table_props(out, old, nullptr);
    out.end("w:tblPrChange");
  }
  out.end("w:tblPr");
}

void write_row_props(XmlWriter& out, const doc::RowProps& r, const XmlWriter::Attrs* change) {
  const bool any = r.height || r.header || r.cantSplit || r.gridBefore || r.gridAfter || r.wBefore ||
                   r.wAfter || (change && r.fmtChange);
  if (!any)
    return;
  out.start("w:trPr");
  if (r.cantSplit)
    out.empty("w:cantSplit");
  if (r.gridBefore)
    out.val_element("w:gridBefore", std::to_string(std::min<std::uint32_t>(r.gridBefore, 63)));
  if (r.gridAfter)
    out.val_element("w:gridAfter", std::to_string(std::min<std::uint32_t>(r.gridAfter, 63)));
  if (r.wBefore)
    out.empty("w:wBefore", {{"w:w", twips(*r.wBefore, 0)}, {"w:type", "dxa"}});
  if (r.wAfter)
    out.empty("w:wAfter", {{"w:w", twips(*r.wAfter, 0)}, {"w:type", "dxa"}});
  if (r.height)
    out.empty("w:trHeight", {{"w:val", twips(*r.height, 0)},
                             {"w:hRule", r.heightRule == doc::HeightRule::Exact  ? "exact"
                                         : r.heightRule == doc::HeightRule::Auto ? "auto"
                                                                                 : "atLeast"}});
  if (r.header)
    out.empty("w:tblHeader");
  if (change && r.fmtChange) {
    out.start("w:trPrChange", *change);
    doc::RowProps old = r.fmtChange->old;
    old.fmtChange.reset();
    XmlWriter inner;
    write_row_props(inner, old, nullptr);
    out.push_str(inner.str().empty() ? "<w:trPr></w:trPr>" : inner.str());
    out.end("w:trPrChange");
  }
  out.end("w:trPr");
}

void write_cell_props(XmlWriter& out, const doc::CellProps& c, const XmlWriter::Attrs* change) {
  out.start("w:tcPr");
  if (c.widthPct)
    out.empty("w:tcW", {{"w:w", rounded(clamped(*c.widthPct, 0, 100) * 50.0)}, {"w:type", "pct"}});
  else if (c.width)
    out.empty("w:tcW", {{"w:w", twips(*c.width, 0)}, {"w:type", "dxa"}});
  if (c.span > 1)
    out.val_element("w:gridSpan", std::to_string(std::min<std::uint32_t>(c.span, 63)));
  if (c.vmerge == doc::VMerge::Restart)
    out.val_element("w:vMerge", "restart");
  else if (c.vmerge == doc::VMerge::Continue)
    out.empty("w:vMerge");
  if (c.borders)
    write_borders(out, "w:tcBorders", *c.borders, true);
  if (c.shading)
    shading(out, *c.shading);
  if (c.noWrap)
    out.empty("w:noWrap");
  if (c.margins)
    margins(out, "w:tcMar", *c.margins);
  if (c.textDirectionSet)
    out.val_element("w:textDirection", c.textDirection == doc::TextDirection::Down ? "tbRl"
                                       : c.textDirection == doc::TextDirection::Up ? "btLr"
                                                                                   : "lrTb");
  if (c.valign)
    out.val_element("w:vAlign", *c.valign == doc::VAlignCell::Center   ? "center"
                                : *c.valign == doc::VAlignCell::Bottom ? "bottom"
                                                                       : "top");
  if (c.hideMark)
    out.empty("w:hideMark");
  if (change && c.fmtChange) {
    out.start("w:tcPrChange", *change);
    doc::CellProps old = c.fmtChange->old;
    old.fmtChange.reset();
    write_cell_props(out, old, nullptr);
    out.end("w:tcPrChange");
  }
  out.end("w:tcPr");
}

void write_sect_body(XmlWriter& out, const doc::SectionProps& s) {
  note_props(out, "w:footnotePr", s.footnotePr);
  note_props(out, "w:endnotePr", s.endnotePr);
  if (s.start != doc::SectionStart::NextPage) {
    static constexpr std::string_view kNames[] = {"nextPage", "continuous", "evenPage", "oddPage",
                                                  "nextColumn"};
    out.val_element("w:type", kNames[static_cast<std::size_t>(s.start) % 5]);
  }
  XmlWriter::Attrs size = {{"w:w", twips(s.pageW, 36, 1584)}, {"w:h", twips(s.pageH, 36, 1584)}};
  if (s.landscape)
    size.emplace_back("w:orient", "landscape");
  out.empty("w:pgSz", size);
  out.empty("w:pgMar", {{"w:top", twips(s.marginTop, -1584, 1584)},
                        {"w:right", twips(s.marginRight, -1584, 1584)},
                        {"w:bottom", twips(s.marginBottom, -1584, 1584)},
                        {"w:left", twips(s.marginLeft, -1584, 1584)},
                        {"w:header", twips(s.header, -1584, 1584)},
                        {"w:footer", twips(s.footer, -1584, 1584)},
                        {"w:gutter", twips(s.gutter, -1584, 1584)}});
  if (s.pageBorders)
    write_borders(out, "w:pgBorders", *s.pageBorders, false);
  if (s.lineNumbers) {
    const auto& l = *s.lineNumbers;
    static constexpr std::string_view kRestart[] = {"newPage", "newSection", "continuous"};
    out.empty("w:lnNumType",
              {{"w:countBy", std::to_string(std::clamp<std::uint32_t>(l.countBy, 1, 100))},
               {"w:start", std::to_string(l.start > 0 ? std::min<std::uint32_t>(l.start - 1, 32767) : 0)},
               {"w:distance", twips(l.distance, 0, 1584)},
               {"w:restart", std::string(kRestart[static_cast<std::size_t>(l.restart) % 3])}});
  }
  if (s.pageNumSet) {
    XmlWriter::Attrs attrs;
    if (s.pageNumFormat != doc::NumFmt::decimal)
      attrs.emplace_back("w:fmt", std::string(doc::num_fmt_name(s.pageNumFormat)));
    if (s.pageNumStart)
      attrs.emplace_back("w:start", std::to_string(std::min<std::uint32_t>(*s.pageNumStart, 32767)));
    out.empty("w:pgNumType", attrs);
  }
  XmlWriter::Attrs cols = {{"w:space", twips(s.columns.space, 0, 1584)}};
  if (s.columns.count != 1)
    cols.emplace_back("w:num", std::to_string(std::clamp<std::uint32_t>(s.columns.count, 1, 45)));
  if (s.columns.separator)
    cols.emplace_back("w:sep", "1");
  if (!s.columns.widths.empty())
    cols.emplace_back("w:equalWidth", "0");
  out.start("w:cols", cols);
  for (const auto& [w, space] : s.columns.widths)
    out.empty("w:col", {{"w:w", twips(w, 0)}, {"w:space", twips(space, 0)}});
  out.end("w:cols");
  if (s.formProt)
    toggle(out, "w:formProt", s.formProt);
  if (s.valign != doc::PageVAlign::Top)
    out.val_element("w:vAlign", s.valign == doc::PageVAlign::Center    ? "center"
                                : s.valign == doc::PageVAlign::Justify ? "both"
                                                                       : "bottom");
  if (s.titlePage)
    out.empty("w:titlePg");
  if (s.textDirectionSet)
    out.val_element("w:textDirection", s.textDirection == doc::TextDirection::Down ? "tbRl"
                                       : s.textDirection == doc::TextDirection::Up ? "btLr"
                                                                                   : "lrTb");
  if (s.rtl)
    out.empty("w:bidi");
  if (s.docGrid) {
    static constexpr std::string_view kTypes[] = {"default", "lines", "linesAndChars", "snapToChars"};
    XmlWriter::Attrs grid = {{"w:type", std::string(kTypes[static_cast<std::size_t>(s.docGrid->type) % 4])}};
    if (s.docGrid->linePitch != 0)
      grid.emplace_back("w:linePitch", twips(s.docGrid->linePitch, 0, 1584));
    if (s.docGrid->charSpace != 0)
      grid.emplace_back("w:charSpace", rounded(clamped(s.docGrid->charSpace, -6488064, 6488064)));
    out.empty("w:docGrid", grid);
  }
}

void write_level(XmlWriter& out, std::size_t index, const doc::Level& l) {
  out.start("w:lvl", {{"w:ilvl", std::to_string(index)}});
  out.val_element("w:start", std::to_string(std::min<std::uint32_t>(l.start, 32767)));
  out.val_element("w:numFmt", doc::num_fmt_name(l.format));
  if (!l.restart)
    out.val_element("w:lvlRestart", "0");
  else if (l.restartAfter)
    out.val_element("w:lvlRestart", std::to_string(std::min<int>(*l.restartAfter, 9)));
  if (l.style)
    out.val_element("w:pStyle", *l.style);
  if (l.legal)
    out.empty("w:isLgl");
  if (l.suffix != doc::LevelSuffix::Tab)
    out.val_element("w:suff", l.suffix == doc::LevelSuffix::Space ? "space" : "nothing");
  out.val_element("w:lvlText", l.text);
  out.val_element("w:lvlJc", align_name(l.align));
  out.start("w:pPr");
  if (l.tab) {
    out.start("w:tabs");
    out.empty("w:tab", {{"w:val", "num"}, {"w:pos", twips(*l.tab)}});
    out.end("w:tabs");
  }
  XmlWriter::Attrs ind = {{"w:left", twips(l.indent)}};
  if (l.hanging > 0)
    ind.emplace_back("w:hanging", twips(l.hanging));
  else if (l.hanging < 0)
    ind.emplace_back("w:firstLine", twips(-l.hanging));
  out.empty("w:ind", ind);
  out.end("w:pPr");
  write_run_props_if_any(out, l.chr);
  out.end("w:lvl");
}

void write_table_style_props(XmlWriter& out, const doc::Style& style) {
  if (style.kind != doc::StyleKind::Table || !style.table)
    return;
  const doc::TableStyleParts& t = *style.table;
  if (t.bandSize || t.colBandSize || t.borders || t.fill || t.cellMargins) {
    out.start("w:tblPr");
    if (t.bandSize)
      out.val_element("w:tblStyleRowBandSize", std::to_string(*t.bandSize));
    if (t.colBandSize)
      out.val_element("w:tblStyleColBandSize", std::to_string(*t.colBandSize));
    if (t.borders)
      write_borders(out, "w:tblBorders", *t.borders, true);
    if (t.fill)
      shading(out, *t.fill);
    if (t.cellMargins)
      margins(out, "w:tblCellMar", *t.cellMargins);
    out.end("w:tblPr");
  }
  static constexpr std::string_view kRegions[] = {
      "wholeTable", "firstRow",  "lastRow", "firstCol", "lastCol", "band1Vert", "band2Vert",
      "band1Horz",  "band2Horz", "neCell",  "nwCell",   "seCell",  "swCell"};
  for (std::size_t i = 0; i < std::size(kRegions); ++i) {
    const auto region = static_cast<doc::TableRegion>(i);
    // The whole table's character and paragraph properties are the style's own.
    doc::PartFormat f;
    if (region == doc::TableRegion::WholeTable) {
      if (auto it = t.regions.find(region); it != t.regions.end())
        f.vAlign = it->second.vAlign;
    } else {
      f = style.region_format(region);
    }
    if (f == doc::PartFormat{})
      continue;
    out.start("w:tblStylePr", {{"w:type", std::string(kRegions[i])}});
    if (f.align) {
      out.start("w:pPr");
      out.val_element("w:jc", align_name(*f.align));
      out.end("w:pPr");
    }
    write_run_props_if_any(out, f.chr);
    doc::CellProps cell;
    cell.borders = f.borders;
    cell.shading = f.fill;
    cell.valign = f.vAlign;
    write_cell_props(out, cell, nullptr);
    out.end("w:tblStylePr");
  }
}

}  // namespace scrivlane_docx
