#pragma once
// Property records of tables, rows, cells and sections.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scrivlane/doc/numfmt.h"
#include "scrivlane/doc/objects.h"
#include "scrivlane/doc/props.h"
#include "scrivlane/doc/shared.h"

namespace scrivlane_doc {

// Block-level content controls opening at a table, row or cell, and how many close after it.
struct ControlWrap {
  std::vector<ContentControl> open;
  std::uint32_t close = 0;
  bool operator==(const ControlWrap&) const = default;
};

struct TableLook {
  bool headerRow = false, totalRow = false, bandedRows = false, firstColumn = false, lastColumn = false,
       bandedColumns = false;
  bool operator==(const TableLook&) const = default;
};

struct TableFloat {
  RelFrom hRel = RelFrom::Column, vRel = RelFrom::Paragraph;
  float x = 0, y = 0;
  std::optional<PosAlign> hAlign, vAlign;
  std::array<float, 4> dist{};
  bool overlap = false;
  bool operator==(const TableFloat&) const = default;
};

// Margins in the order top, left, bottom, right.
using Margins = std::array<float, 4>;

struct TableProps {
  std::optional<std::string> style;
  std::optional<float> width, widthPct;
  std::optional<Align> align;
  std::optional<float> indent;
  std::optional<Borders> borders;
  std::optional<Margins> cellMargins;
  bool fixed = false;
  TableLook look;
  std::optional<Rgb> shading;
  std::optional<std::string> caption, description;
  std::optional<TableFloat> float_;
  Box<PropChange<TableProps>> fmtChange;
  bool bidiVisual = false;
  bool operator==(const TableProps&) const = default;
};

enum class HeightRule : std::uint8_t { Auto, AtLeast, Exact };

struct RowProps {
  std::optional<float> height;
  HeightRule heightRule = HeightRule::Auto;
  bool header = false, cantSplit = false;
  Box<TableProps> exceptions;
  std::uint32_t gridBefore = 0;
  std::optional<float> wBefore;
  std::uint32_t gridAfter = 0;
  std::optional<float> wAfter;
  Box<PropChange<RowProps>> fmtChange;
  bool operator==(const RowProps&) const = default;
};

enum class VMerge : std::uint8_t { None, Restart, Continue };
enum class VAlignCell : std::uint8_t { Top, Center, Bottom };

struct CellProps {
  std::optional<float> width, widthPct;
  std::uint32_t span = 1;
  VMerge vmerge = VMerge::None;
  std::optional<Rgb> shading;
  std::optional<Borders> borders;
  std::optional<VAlignCell> valign;
  std::optional<Margins> margins;
  std::array<std::optional<float>, 4> partialMargins{};
  TextDirection textDirection = TextDirection::Horizontal;
  bool textDirectionSet = false;
  bool noWrap = false, hideMark = false;
  Box<PropChange<CellProps>> fmtChange;
  bool operator==(const CellProps&) const = default;
};

enum class SectionStart : std::uint8_t { NextPage, Continuous, EvenPage, OddPage, NextColumn };
enum class PageVAlign : std::uint8_t { Top, Center, Justify, Bottom };
enum class LineNumberRestart : std::uint8_t { Page, Section, Continuous };
enum class DocGridType : std::uint8_t { Default, Lines, LinesAndChars, SnapToChars };
enum class NotePos : std::uint8_t { PageBottom, BeneathText, SectEnd, DocEnd };
enum class NoteRestart : std::uint8_t { Continuous, EachSect, EachPage };

struct Columns {
  std::uint32_t count = 1;  // 0 reads as one column
  float space = 36;
  bool separator = false;
  std::vector<std::pair<float, float>> widths;
  std::uint32_t effective_count() const { return count == 0 ? 1 : count; }
  bool operator==(const Columns&) const = default;
};

struct HeaderSet {
  std::optional<std::uint32_t> default_, first, even;  // `default` is a C++ keyword
  bool operator==(const HeaderSet&) const = default;
};

struct LineNumbering {
  std::uint32_t countBy = 1, start = 1;
  float distance = 0;
  LineNumberRestart restart = LineNumberRestart::Page;
  bool operator==(const LineNumbering&) const = default;
};

struct DocGrid {
  DocGridType type = DocGridType::Default;
  float linePitch = 0, charSpace = 0;
  bool operator==(const DocGrid&) const = default;
};

struct NoteProps {
  std::optional<NotePos> pos;
  std::optional<NumFmt> numFmt;
  std::optional<std::uint32_t> numStart;
  std::optional<NoteRestart> numRestart;
  bool operator==(const NoteProps&) const = default;
};

struct SectionProps {
  SectionStart start = SectionStart::NextPage;
  float pageW = 612, pageH = 792;
  bool landscape = false;
  float marginTop = 72, marginBottom = 72, marginLeft = 72, marginRight = 72;
  float header = 36, footer = 36, gutter = 0;
  Columns columns;
  HeaderSet headers, footers;
  bool titlePage = false;
  std::optional<std::uint32_t> pageNumStart;
  NumFmt pageNumFormat = NumFmt::decimal;
  bool pageNumSet = false;
  std::optional<LineNumbering> lineNumbers;
  PageVAlign valign = PageVAlign::Top;
  std::optional<bool> formProt;
  std::optional<Borders> pageBorders;
  bool rtl = false;
  TextDirection textDirection = TextDirection::Horizontal;
  bool textDirectionSet = false;
  Box<PropChange<SectionProps>> fmtChange;
  std::optional<DocGrid> docGrid;
  NoteProps footnotePr, endnotePr;
  bool operator==(const SectionProps&) const = default;

  // Takes each header and footer reference this section lacks from `other`.
  void inherit_header_footer_refs(const SectionProps& other);
  // (x, width) of each text column, x from the left edge of the text area.
  std::vector<std::pair<float, float>> column_layout() const;
};

}  // namespace scrivlane_doc
