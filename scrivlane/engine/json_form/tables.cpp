// Paragraphs, tables, sections, list numbering and styles.

#include "scrivlane/engine/json_form/describe.h"

namespace json {

using namespace scrivlane_doc;

template <>
const Record<Run>& describe() {
  static const auto r = Record<Run>("Run").required("len", &Run::len).omittable("props", &Run::props);
  return r;
}

template <>
const Record<Paragraph>& describe() {
  using P = Paragraph;
  static const auto r = Record<P>("Paragraph")
                            .required("text", &P::text)
                            .required("runs", &P::runs)
                            .omittable("props", &P::props)
                            .omittable("mark", &P::mark)
                            .omittable("objects", &P::objects)
                            .omittable("section", &P::section);
  return r;
}

template <>
const Record<ControlWrap>& describe() {
  static const auto r = Record<ControlWrap>("ControlWrap")
                            .defaulted("open", &ControlWrap::open)
                            .defaulted("close", &ControlWrap::close);
  return r;
}

template <>
const Record<Cell>& describe() {
  static const auto r = Record<Cell>("Cell")
                            .defaulted("props", &Cell::props)
                            .defaulted("blocks", &Cell::blocks)
                            .omittable("controls", &Cell::controls);
  return r;
}

template <>
const Record<Row>& describe() {
  static const auto r = Record<Row>("Row")
                            .defaulted("props", &Row::props)
                            .defaulted("cells", &Row::cells)
                            .omittable("controls", &Row::controls);
  return r;
}

template <>
const Record<Table>& describe() {
  static const auto r = Record<Table>("Table")
                            .defaulted("props", &Table::props)
                            .defaulted("grid", &Table::grid)
                            .defaulted("rows", &Table::rows)
                            .omittable("controls", &Table::controls);
  return r;
}

template <>
const Record<TableLook>& describe() {
  using L = TableLook;
  static const auto r = Record<L>("TableLook")
                            .defaulted("headerRow", &L::headerRow)
                            .defaulted("totalRow", &L::totalRow)
                            .defaulted("bandedRows", &L::bandedRows)
                            .defaulted("firstColumn", &L::firstColumn)
                            .defaulted("lastColumn", &L::lastColumn)
                            .defaulted("bandedColumns", &L::bandedColumns);
  return r;
}

template <>
const Record<TableFloat>& describe() {
  using F = TableFloat;
  static const auto r = Record<F>("TableFloat")
                            .defaulted("hRel", &F::hRel)
                            .defaulted("vRel", &F::vRel)
                            .defaulted("x", &F::x)
                            .defaulted("y", &F::y)
                            .defaulted("hAlign", &F::hAlign)
                            .defaulted("vAlign", &F::vAlign)
                            .defaulted("dist", &F::dist)
                            .defaulted("overlap", &F::overlap);
  return r;
}

template <>
const Record<TableProps>& describe() {
  using T = TableProps;
  static const auto r = Record<T>("TableProps")
                            .defaulted("style", &T::style)
                            .defaulted("width", &T::width)
                            .defaulted("widthPct", &T::widthPct)
                            .defaulted("align", &T::align)
                            .defaulted("indent", &T::indent)
                            .defaulted("borders", &T::borders)
                            .defaulted("cellMargins", &T::cellMargins)
                            .defaulted("fixed", &T::fixed)
                            .defaulted("look", &T::look)
                            .defaulted("shading", &T::shading)
                            .defaulted("caption", &T::caption)
                            .omittable("description", &T::description)
                            .omittable("float", &T::float_)
                            .omittable("fmtChange", &T::fmtChange)
                            .omittable("bidiVisual", &T::bidiVisual);
  return r;
}

template <>
const Record<RowProps>& describe() {
  using R = RowProps;
  static const auto r = Record<R>("RowProps")
                            .defaulted("height", &R::height)
                            .defaulted("heightRule", &R::heightRule)
                            .defaulted("header", &R::header)
                            .defaulted("cantSplit", &R::cantSplit)
                            .omittable("exceptions", &R::exceptions)
                            .omittable("gridBefore", &R::gridBefore)
                            .omittable("wBefore", &R::wBefore)
                            .omittable("gridAfter", &R::gridAfter)
                            .omittable("wAfter", &R::wAfter)
                            .omittable("fmtChange", &R::fmtChange);
  return r;
}

template <>
const Record<CellProps>& describe() {
  using C = CellProps;
  static const auto r = Record<C>("CellProps")
                            .defaulted("width", &C::width)
                            .omittable("widthPct", &C::widthPct)
                            .defaulted("span", &C::span)
                            .defaulted("vmerge", &C::vmerge)
                            .defaulted("shading", &C::shading)
                            .defaulted("borders", &C::borders)
                            .omittable("valign", &C::valign)
                            .defaulted("margins", &C::margins)
                            .omittable("partialMargins", &C::partialMargins)
                            .defaulted("textDirection", &C::textDirection)
                            .omittable("textDirectionSet", &C::textDirectionSet)
                            .defaulted("noWrap", &C::noWrap)
                            .omittable("hideMark", &C::hideMark)
                            .omittable("fmtChange", &C::fmtChange);
  return r;
}

template <>
const Record<Columns>& describe() {
  static const auto r = Record<Columns>("Columns")
                            .defaulted("count", &Columns::count)
                            .defaulted("space", &Columns::space)
                            .defaulted("separator", &Columns::separator)
                            .defaulted("widths", &Columns::widths);
  return r;
}

template <>
const Record<HeaderSet>& describe() {
  static const auto r = Record<HeaderSet>("HeaderSet")
                            .defaulted("default", &HeaderSet::default_)
                            .defaulted("first", &HeaderSet::first)
                            .defaulted("even", &HeaderSet::even);
  return r;
}

template <>
const Record<LineNumbering>& describe() {
  using L = LineNumbering;
  static const auto r = Record<L>("LineNumbering")
                            .defaulted("countBy", &L::countBy)
                            .defaulted("start", &L::start)
                            .defaulted("distance", &L::distance)
                            .defaulted("restart", &L::restart);
  return r;
}

template <>
const Record<DocGrid>& describe() {
  static const auto r = Record<DocGrid>("DocGrid")
                            .defaulted("type", &DocGrid::type)
                            .defaulted("linePitch", &DocGrid::linePitch)
                            .defaulted("charSpace", &DocGrid::charSpace);
  return r;
}

template <>
const Record<NoteProps>& describe() {
  using N = NoteProps;
  static const auto r = Record<N>("NoteProps")
                            .omittable("pos", &N::pos)
                            .omittable("numFmt", &N::numFmt)
                            .omittable("numStart", &N::numStart)
                            .omittable("numRestart", &N::numRestart);
  return r;
}

template <>
const Record<SectionProps>& describe() {
  using S = SectionProps;
  static const auto r = Record<S>("SectionProps")
                            .defaulted("start", &S::start)
                            .defaulted("pageW", &S::pageW)
                            .defaulted("pageH", &S::pageH)
                            .defaulted("landscape", &S::landscape)
                            .defaulted("marginTop", &S::marginTop)
                            .defaulted("marginBottom", &S::marginBottom)
                            .defaulted("marginLeft", &S::marginLeft)
                            .defaulted("marginRight", &S::marginRight)
                            .defaulted("header", &S::header)
                            .defaulted("footer", &S::footer)
                            .defaulted("gutter", &S::gutter)
                            .defaulted("columns", &S::columns)
                            .defaulted("headers", &S::headers)
                            .defaulted("footers", &S::footers)
                            .defaulted("titlePage", &S::titlePage)
                            .defaulted("pageNumStart", &S::pageNumStart)
                            .defaulted("pageNumFormat", &S::pageNumFormat)
                            .omittable("pageNumSet", &S::pageNumSet)
                            .defaulted("lineNumbers", &S::lineNumbers)
                            .defaulted("valign", &S::valign)
                            .omittable("formProt", &S::formProt)
                            .defaulted("pageBorders", &S::pageBorders)
                            .defaulted("rtl", &S::rtl)
                            .omittable("textDirection", &S::textDirection)
                            .omittable("textDirectionSet", &S::textDirectionSet)
                            .omittable("fmtChange", &S::fmtChange)
                            .defaulted("docGrid", &S::docGrid)
                            .omittable("footnotePr", &S::footnotePr)
                            .omittable("endnotePr", &S::endnotePr);
  return r;
}

template <>
const Record<Level>& describe() {
  using L = Level;
  static const auto r = Record<L>("Level")
                            .defaulted("start", &L::start)
                            .defaulted("format", &L::format)
                            .defaulted("text", &L::text)
                            .defaulted("align", &L::align)
                            .defaulted("indent", &L::indent)
                            .defaulted("hanging", &L::hanging)
                            .defaulted("suffix", &L::suffix)
                            .defaulted("chr", &L::chr)
                            .defaulted("restart", &L::restart)
                            .omittable("restartAfter", &L::restartAfter)
                            .omittable("tab", &L::tab)
                            .defaulted("legal", &L::legal)
                            .defaulted("style", &L::style);
  return r;
}

template <>
const Record<AbstractNum>& describe() {
  using A = AbstractNum;
  static const auto r = Record<A>("AbstractNum")
                            .defaulted("id", &A::id)
                            .defaulted("name", &A::name)
                            .defaulted("levels", &A::levels)
                            .omittable("nsid", &A::nsid)
                            .omittable("tmpl", &A::tmpl)
                            .omittable("multi_level_type", &A::multi_level_type);
  return r;
}

template <>
const Record<Num>& describe() {
  static const auto r = Record<Num>("Num")
                            .defaulted("id", &Num::id)
                            .defaulted("abstractId", &Num::abstractId)
                            .defaulted("startOverrides", &Num::startOverrides)
                            .omittable("levelOverrides", &Num::levelOverrides);
  return r;
}

template <>
const Record<Numbering>& describe() {
  static const auto r = Record<Numbering>("Numbering")
                            .defaulted("abstracts", &Numbering::abstracts)
                            .defaulted("nums", &Numbering::nums);
  return r;
}

template <>
const Record<PartFormat>& describe() {
  static const auto r = Record<PartFormat>("PartFormat")
                            .defaulted("chr", &PartFormat::chr)
                            .defaulted("fill", &PartFormat::fill)
                            .defaulted("borders", &PartFormat::borders)
                            .defaulted("align", &PartFormat::align)
                            .defaulted("vAlign", &PartFormat::vAlign);
  return r;
}

template <>
const Record<TableStyleParts>& describe() {
  using T = TableStyleParts;
  static const auto r = Record<T>("TableStyleParts")
                            .defaulted("borders", &T::borders)
                            .defaulted("fill", &T::fill)
                            .defaulted("cellMargins", &T::cellMargins)
                            .defaulted("headerFill", &T::headerFill)
                            .defaulted("headerChr", &T::headerChr)
                            .defaulted("headerBorders", &T::headerBorders)
                            .defaulted("bandFill", &T::bandFill)
                            .defaulted("bandChr", &T::bandChr)
                            .defaulted("bandBorders", &T::bandBorders)
                            .defaulted("bandSize", &T::bandSize)
                            .defaulted("colBandSize", &T::colBandSize)
                            .defaulted("firstColChr", &T::firstColChr)
                            .defaulted("totalChr", &T::totalChr)
                            .defaulted("totalBorderTop", &T::totalBorderTop)
                            .defaulted("firstColFill", &T::firstColFill)
                            .defaulted("firstColBorders", &T::firstColBorders)
                            .defaulted("lastColFill", &T::lastColFill)
                            .defaulted("lastColChr", &T::lastColChr)
                            .defaulted("lastColBorders", &T::lastColBorders)
                            .defaulted("totalFill", &T::totalFill)
                            .defaulted("totalBorders", &T::totalBorders)
                            .defaulted("colBandFill", &T::colBandFill)
                            .defaulted("colBandChr", &T::colBandChr)
                            .defaulted("colBandBorders", &T::colBandBorders)
                            .omittable("regions", &T::regions);
  return r;
}

template <>
const Record<scrivlane_doc::Style>& describe() {
  using S = scrivlane_doc::Style;
  static const auto r = Record<S>("Style")
                            .defaulted("id", &S::id)
                            .defaulted("name", &S::name)
                            .defaulted("kind", &S::kind)
                            .defaulted("basedOn", &S::basedOn)
                            .defaulted("next", &S::next)
                            .defaulted("linked", &S::linked)
                            .defaulted("para", &S::para)
                            .defaulted("chr", &S::chr)
                            .defaulted("priority", &S::priority)
                            .defaulted("quick", &S::quick)
                            .defaulted("hidden", &S::hidden)
                            .defaulted("builtin", &S::builtin)
                            .omittable("locked", &S::locked)
                            .omittable("default", &S::default_)
                            .defaulted("table", &S::table);
  return r;
}

template <>
const Record<StyleSheet>& describe() {
  using S = StyleSheet;
  static const S builtin = S::builtin();
  static const auto r =
      Record<S>("StyleSheet")
          .defaulted("defaultChr", &S::defaultChr, builtin.defaultChr)
          .defaulted("defaultPara", &S::defaultPara, builtin.defaultPara)
          .defaulted("defaultParaPresent", &S::defaultParaPresent, builtin.defaultParaPresent)
          .defaulted("styles", &S::styles, builtin.styles)
          .omittable("latentStyles", &S::latentStyles);
  return r;
}

}  // namespace json
