#include "scrivlane/doc/styles.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kMaxChain = 32;

Rgb hex(const char* text) {
  return *parse_hex_colour(text);
}

void merge_borders(std::optional<Borders>& mine, const std::optional<Borders>& theirs) {
  if (!theirs)
    return;
  if (!mine) {
    mine = theirs;
    return;
  }
  auto side = [](std::optional<Border>& a, const std::optional<Border>& b) {
    if (b)
      a = b;
  };
  side(mine->top, theirs->top);
  side(mine->left, theirs->left);
  side(mine->bottom, theirs->bottom);
  side(mine->right, theirs->right);
  side(mine->between, theirs->between);
  side(mine->inside_v, theirs->inside_v);
}

template <class T>
void replace_if_set(std::optional<T>& mine, const std::optional<T>& theirs) {
  if (theirs)
    mine = theirs;
}

Style make_style(std::string id, std::string name, StyleKind kind, std::optional<std::uint32_t> priority) {
  Style s;
  s.id = std::move(id);
  s.name = std::move(name);
  s.kind = kind;
  s.priority = priority;
  s.builtin = true;
  return s;
}

Style char_style(std::string id, std::string name, std::uint32_t priority, bool quick = true) {
  Style s = Style::builtin_character(std::move(id), std::move(name), priority, {});
  s.quick = quick;
  return s;
}

Style para_style(std::string id,
                 std::string name,
                 std::uint32_t priority,
                 std::optional<std::string> next,
                 bool quick) {
  Style s = make_style(std::move(id), std::move(name), StyleKind::Paragraph, priority);
  s.basedOn = "Normal";
  s.next = std::move(next);
  s.quick = quick;
  return s;
}

LineSpacing single() {
  return LineSpacing{LineRule::Multiple, 1.0f};
}

Borders all_sides(Border b, bool inner = true) {
  Borders out;
  out.top = out.left = out.bottom = out.right = b;
  if (inner)
    out.between = out.inside_v = b;
  return out;
}

Style table_style(std::string id, std::string name) {
  return Style::builtin_table(std::move(id), std::move(name), {});
}

}  // namespace

Style Style::builtin_character(std::string id, std::string name, std::uint32_t priority, CharProps chr) {
  Style s = make_style(std::move(id), std::move(name), StyleKind::Character, priority);
  s.basedOn = "DefaultParagraphFont";
  s.chr = std::move(chr);
  s.quick = true;
  return s;
}

Style Style::builtin_table(std::string id, std::string name, TableStyleParts parts) {
  Style s = make_style(std::move(id), std::move(name), StyleKind::Table, 60);
  s.basedOn = "TableNormal";
  s.para.spaceAfter = 0;
  s.para.lineSpacing = single();
  s.table = std::move(parts);
  s.table->bandSize = 1;
  s.table->colBandSize = 1;
  return s;
}

void PartFormat::overlay(const PartFormat& other) {
  chr.overlay(other.chr);
  replace_if_set(fill, other.fill);
  merge_borders(borders, other.borders);
  replace_if_set(align, other.align);
  replace_if_set(vAlign, other.vAlign);
}

void TableStyleParts::overlay(const TableStyleParts& o) {
  for (auto [mine, theirs] : {std::pair{&headerChr, &o.headerChr}, std::pair{&bandChr, &o.bandChr},
                              std::pair{&firstColChr, &o.firstColChr}, std::pair{&totalChr, &o.totalChr},
                              std::pair{&lastColChr, &o.lastColChr}, std::pair{&colBandChr, &o.colBandChr}})
    mine->overlay(*theirs);
  for (auto [mine, theirs] :
       {std::pair{&fill, &o.fill}, std::pair{&headerFill, &o.headerFill}, std::pair{&bandFill, &o.bandFill},
        std::pair{&firstColFill, &o.firstColFill}, std::pair{&lastColFill, &o.lastColFill},
        std::pair{&totalFill, &o.totalFill}, std::pair{&colBandFill, &o.colBandFill}})
    replace_if_set(*mine, *theirs);
  replace_if_set(cellMargins, o.cellMargins);
  replace_if_set(bandSize, o.bandSize);
  replace_if_set(colBandSize, o.colBandSize);
  replace_if_set(totalBorderTop, o.totalBorderTop);
  for (auto [mine, theirs] :
       {std::pair{&borders, &o.borders}, std::pair{&headerBorders, &o.headerBorders},
        std::pair{&bandBorders, &o.bandBorders}, std::pair{&firstColBorders, &o.firstColBorders},
        std::pair{&lastColBorders, &o.lastColBorders}, std::pair{&totalBorders, &o.totalBorders},
        std::pair{&colBandBorders, &o.colBandBorders}})
    merge_borders(*mine, *theirs);
  for (const auto& [part, format] : o.regions)
    regions[part].overlay(format);
}

const Style* StyleSheet::get(std::string_view id) const {
  for (const Style& s : styles)
    if (s.id == id)
      return &s;
  return nullptr;
}

const Style* StyleSheet::find_style(std::string_view id_or_name) const {
  if (const Style* s = get(id_or_name))
    return s;
  for (const Style& s : styles)
    if (utf8::iequals_ascii(s.name, id_or_name))
      return &s;
  return nullptr;
}

std::vector<const Style*> StyleSheet::style_chain(std::string_view id) const {
  std::vector<const Style*> chain;
  const Style* current = get(id);
  while (current) {
    if (std::any_of(chain.begin(), chain.end(), [&](const Style* s) { return s->id == current->id; }))
      break;
    chain.push_back(current);
    if (!current->basedOn)
      break;
    const Style* parent = get(*current->basedOn);
    if (!parent || chain.size() >= kMaxChain)
      break;
    current = parent;
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

std::string StyleSheet::new_style_id(std::string_view display_name) const {
  std::string base;
  for (std::size_t i = 0; i < display_name.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(display_name, i, len);
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC) ||
        u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE)
      base.append(display_name.substr(i, len));
    i += len;
  }
  if (base.empty())
    base = "Style";
  if (!get(base))
    return base;
  for (int n = 1; n <= 9999; ++n) {
    std::string candidate = base + std::to_string(n);
    if (!get(candidate))
      return candidate;
  }
  return base;
}

void StyleSheet::put_style(Style style) {
  for (Style& s : styles)
    if (s.id == style.id) {
      s = std::move(style);
      return;
    }
  styles.push_back(std::move(style));
}

std::optional<Style> StyleSheet::remove_style(std::string_view id) {
  auto it = std::find_if(styles.begin(), styles.end(), [&](const Style& s) { return s.id == id; });
  if (it == styles.end())
    return std::nullopt;
  Style removed = std::move(*it);
  styles.erase(it);
  for (Style& s : styles) {
    if (s.basedOn == removed.id) {
      s.basedOn = removed.basedOn;
      if (s.basedOn == s.id)
        s.basedOn.reset();
    }
    if (s.next == removed.id)
      s.next.reset();
    if (s.linked == removed.id)
      s.linked.reset();
  }
  return removed;
}

void StyleSheet::add_builtin_quick_styles() {
  const StyleSheet builtin_sheet = builtin();
  for (const Style& b : builtin_sheet.styles) {
    if (!b.quick || b.kind == StyleKind::Table)
      continue;
    Style* found = nullptr;
    for (Style& s : styles)
      if (s.id == b.id) {
        found = &s;
        break;
      }
    if (!found)
      for (Style& s : styles)
        if (utf8::iequals_ascii(s.name, b.name)) {
          found = &s;
          break;
        }
    if (found) {
      if (found->builtin && found->kind == b.kind) {
        found->quick = true;
        if (!found->priority)
          found->priority = b.priority;
      }
      continue;
    }
    std::vector<std::string> names{b.id};
    if (b.linked)
      names.push_back(*b.linked);
    for (const std::string& name : names) {
      const Style* source = builtin_sheet.get(name);
      if (!source)
        continue;
      const bool present = std::any_of(styles.begin(), styles.end(), [&](const Style& s) {
        return s.id == source->id || s.id == source->name || utf8::iequals_ascii(s.name, source->name);
      });
      if (!present)
        styles.push_back(*source);
    }
  }
}

StyleSheet StyleSheet::builtin() {
  StyleSheet sheet;
  sheet.defaultChr.font = "Aptos";
  sheet.defaultChr.lang = "en-US";
  sheet.defaultChr.size = 12;
  sheet.defaultChr.kern = 1;
  sheet.defaultPara.spaceBefore = 0;
  sheet.defaultPara.spaceAfter = 8;
  sheet.defaultPara.lineSpacing = LineSpacing{LineRule::Multiple, 1.15f};
  sheet.defaultPara.widowControl = true;
  auto& out = sheet.styles;

  Style normal = make_style("Normal", "Normal", StyleKind::Paragraph, 0);
  normal.quick = true;
  out.push_back(normal);
  Style dpf = make_style("DefaultParagraphFont", "Default Paragraph Font", StyleKind::Character, 1);
  dpf.hidden = true;
  out.push_back(dpf);
  Style nospacing = para_style("NoSpacing", "No Spacing", 1, std::nullopt, true);
  nospacing.para.spaceAfter = 0;
  nospacing.para.lineSpacing = single();
  out.push_back(nospacing);

  struct HeadingLook {
    const char* font;
    float size;
    bool italic;
    const char* color;
    float before, after;
  };
  static constexpr HeadingLook headings[] = {
      {"Aptos Display", 20, false, "0F4761", 18, 4}, {"Aptos Display", 16, false, "0F4761", 8, 4},
      {"Aptos", 14, false, "0F4761", 8, 4},          {"Aptos", 12, true, "0F4761", 4, 2},
      {"Aptos", 12, false, "0F4761", 4, 2},          {"Aptos", 12, true, "595959", 2, 0},
      {"Aptos", 12, false, "595959", 2, 0},          {"Aptos", 12, true, "272727", 0, 0},
      {"Aptos", 12, false, "272727", 0, 0},
  };
  for (int n = 1; n <= 9; ++n) {
    const HeadingLook& look = headings[n - 1];
    Style h = para_style("Heading" + std::to_string(n), "Heading " + std::to_string(n),
                         static_cast<std::uint32_t>(9 + n), "Normal", n <= 3);
    h.linked = "Heading" + std::to_string(n) + "Char";
    h.para.keepNext = true;
    h.para.keepLines = true;
    h.para.outlineLevel = static_cast<std::uint8_t>(n - 1);
    h.para.spaceBefore = look.before;
    h.para.spaceAfter = look.after;
    h.chr.font = look.font;
    h.chr.size = look.size;
    if (look.italic)
      h.chr.italic = true;
    h.chr.color = DocColor{hex(look.color)};
    out.push_back(h);
  }

  Style title = para_style("Title", "Title", 10, "Normal", true);
  title.para.spaceAfter = 4;
  title.para.lineSpacing = single();
  title.para.contextualSpacing = true;
  title.chr.font = "Aptos Display";
  title.chr.size = 28;
  title.chr.spacing = -0.5f;
  title.chr.kern = 14;
  out.push_back(title);
  Style subtitle = para_style("Subtitle", "Subtitle", 11, "Normal", true);
  subtitle.chr.size = 14;
  subtitle.chr.spacing = 0.75f;
  subtitle.chr.color = DocColor{hex("595959")};
  out.push_back(subtitle);

  Style subtle = char_style("SubtleEmphasis", "Subtle Emphasis", 19);
  subtle.chr.italic = true;
  subtle.chr.color = DocColor{hex("404040")};
  out.push_back(subtle);
  Style emphasis = char_style("Emphasis", "Emphasis", 20);
  emphasis.chr.italic = true;
  out.push_back(emphasis);
  Style intense = char_style("IntenseEmphasis", "Intense Emphasis", 21);
  intense.chr.italic = true;
  intense.chr.color = DocColor{hex("0F4761")};
  out.push_back(intense);
  Style strong = char_style("Strong", "Strong", 22);
  strong.chr.bold = true;
  out.push_back(strong);
  Style quote = para_style("Quote", "Quote", 29, "Normal", true);
  quote.para.spaceBefore = 8;
  quote.para.align = Align::Center;
  quote.chr.italic = true;
  quote.chr.color = DocColor{hex("404040")};
  out.push_back(quote);
  Style iquote = para_style("IntenseQuote", "Intense Quote", 30, "Normal", true);
  iquote.para.indentLeft = 43.2f;
  iquote.para.indentRight = 43.2f;
  iquote.para.spaceBefore = 18;
  iquote.para.spaceAfter = 18;
  iquote.para.align = Align::Center;
  Borders qb;
  qb.top = qb.bottom = Border{BorderStyle::Single, 0.5f, hex("0F4761"), 10};
  iquote.para.borders = qb;
  iquote.chr.italic = true;
  iquote.chr.color = DocColor{hex("0F4761")};
  out.push_back(iquote);
  Style sref = char_style("SubtleReference", "Subtle Reference", 31);
  sref.chr.smallCaps = true;
  sref.chr.color = DocColor{hex("5A5A5A")};
  out.push_back(sref);
  Style iref = char_style("IntenseReference", "Intense Reference", 32);
  iref.chr.bold = true;
  iref.chr.smallCaps = true;
  iref.chr.spacing = 0.25f;
  iref.chr.color = DocColor{hex("0F4761")};
  out.push_back(iref);
  Style book = char_style("BookTitle", "Book Title", 33);
  book.chr.bold = true;
  book.chr.italic = true;
  book.chr.spacing = 0.25f;
  out.push_back(book);
  Style list = para_style("ListParagraph", "List Paragraph", 34, std::nullopt, true);
  list.para.indentLeft = 36;
  list.para.contextualSpacing = true;
  out.push_back(list);
  Style link = char_style("Hyperlink", "Hyperlink", 99, false);
  link.chr.underline = Underline::Single;
  link.chr.color = DocColor{hex("467886")};
  out.push_back(link);
  Style caption = para_style("Caption", "Caption", 35, "Normal", false);
  caption.para.spaceAfter = 10;
  caption.para.lineSpacing = single();
  caption.chr.size = 9;
  caption.chr.italic = true;
  caption.chr.color = DocColor{hex("0E2841")};
  out.push_back(caption);
  for (const char* id : {"Header", "Footer"}) {
    Style hf = para_style(id, id, 99, std::nullopt, false);
    hf.para.tabs = std::vector<TabStop>{{234, TabAlign::Center, TabLeader::None},
                                        {468, TabAlign::Right, TabLeader::None}};
    hf.para.spaceAfter = 0;
    hf.para.lineSpacing = single();
    out.push_back(hf);
  }
  for (auto [text, ref] :
       {std::pair{"Footnote", "FootnoteReference"}, std::pair{"Endnote", "EndnoteReference"}}) {
    Style t = para_style(std::string(text) + "Text", std::string(text) + " Text", 99, std::nullopt, false);
    t.para.spaceAfter = 0;
    t.para.lineSpacing = single();
    t.chr.size = 10;
    out.push_back(t);
    Style r = char_style(ref, std::string(text) + " Reference", 99, false);
    r.chr.vertAlign = VertAlign::Superscript;
    out.push_back(r);
  }
  Style toch = para_style("TOCHeading", "TOC Heading", 39, "Normal", false);
  toch.basedOn = "Heading1";
  toch.para.spaceBefore = 12;
  toch.para.outlineLevel = 9;
  out.push_back(toch);
  for (int n = 1; n <= 9; ++n) {
    Style toc = para_style("TOC" + std::to_string(n), "TOC " + std::to_string(n), 39, "Normal", false);
    toc.para.indentLeft = 12.0f * static_cast<float>(n - 1);
    toc.para.spaceAfter = 5;
    out.push_back(toc);
  }

  const Border thin{BorderStyle::Single, 0.5f, std::nullopt, 0};
  Style grid = make_style("TableGrid", "Table Grid", StyleKind::Table, 59);
  grid.para.spaceAfter = 0;
  grid.para.lineSpacing = single();
  grid.table.emplace();
  grid.table->borders = all_sides(thin);
  out.push_back(grid);
  Style normal_table = make_style("TableNormal", "Normal Table", StyleKind::Table, std::nullopt);
  normal_table.hidden = true;
  out.push_back(normal_table);

  auto coloured = [&](const char* colour) { return Border{BorderStyle::Single, 0.5f, hex(colour), 0}; };
  Style plain = table_style("PlainTable1", "Plain Table 1");
  plain.table->headerChr.bold = true;
  plain.table->firstColChr.bold = true;
  plain.table->borders = all_sides(coloured("BFBFBF"));
  plain.table->bandFill = hex("F2F2F2");
  out.push_back(plain);
  Style light = table_style("GridTable1Light", "Grid Table 1 Light");
  light.table->headerChr.bold = true;
  light.table->firstColChr.bold = true;
  light.table->borders = all_sides(coloured("999999"));
  out.push_back(light);
  struct Accent {
    const char* name;
    const char* dark;
    const char* light;
  };
  static constexpr Accent accents[] = {{"Blue", "156082", "C1E4F5"},
                                       {"Orange", "E97132", "FBE2D5"},
                                       {"Green", "196B24", "C1F0C8"},
                                       {"Purple", "712E8D", "E5D2EE"}};
  for (const Accent& a : accents) {
    Style g4 =
        table_style(std::string("GridTable4Accent") + a.name, std::string("Grid Table 4 \u2013 ") + a.name);
    g4.table->headerChr.bold = true;
    g4.table->headerChr.color = DocColor{hex("FFFFFF")};
    g4.table->firstColChr.bold = true;
    g4.table->borders = all_sides(coloured(a.light));
    g4.table->headerFill = hex(a.dark);
    g4.table->bandFill = hex(a.light);
    out.push_back(g4);
    Style l3 =
        table_style(std::string("ListTable3Accent") + a.name, std::string("List Table 3 \u2013 ") + a.name);
    l3.table->headerChr.bold = true;
    l3.table->headerChr.color = DocColor{hex("FFFFFF")};
    l3.table->borders = all_sides(coloured(a.dark), false);
    l3.table->totalBorderTop = coloured(a.dark);
    l3.table->headerFill = hex(a.dark);
    out.push_back(l3);
  }
  return sheet;
}

}  // namespace scrivlane_doc
