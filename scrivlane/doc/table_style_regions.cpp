// Moving the format of one table-style region in and out of a style: the busiest regions keep their
// character properties, fill and borders in fixed fields of `TableStyleParts`, every other setting
// and every other region lives in its `regions` map.

#include "scrivlane/doc/enum_names.h"
#include "scrivlane/doc/resolve.h"
#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {
namespace {

constexpr std::string_view kRegionNames[] = {
    "wholeTable", "firstRow",  "lastRow", "firstCol", "lastCol", "band1Vert", "band2Vert",
    "band1Horz",  "band2Horz", "neCell",  "nwCell",   "seCell",  "swCell",
};

// The fixed fields of a region. The whole table's character properties live in the style (no
// field here); the last row keeps its top border apart from the other five.
struct FixedFields {
  TableRegion region;
  CharProps TableStyleParts::*chr;
  std::optional<Rgb> TableStyleParts::*fill;
  std::optional<Borders> TableStyleParts::*borders;
};

constexpr FixedFields kFixed[] = {
    {TableRegion::WholeTable, nullptr, &TableStyleParts::fill, &TableStyleParts::borders},
    {TableRegion::FirstRow, &TableStyleParts::headerChr, &TableStyleParts::headerFill,
     &TableStyleParts::headerBorders},
    {TableRegion::LastRow, &TableStyleParts::totalChr, &TableStyleParts::totalFill,
     &TableStyleParts::totalBorders},
    {TableRegion::FirstCol, &TableStyleParts::firstColChr, &TableStyleParts::firstColFill,
     &TableStyleParts::firstColBorders},
    {TableRegion::LastCol, &TableStyleParts::lastColChr, &TableStyleParts::lastColFill,
     &TableStyleParts::lastColBorders},
    {TableRegion::Band1Vert, &TableStyleParts::colBandChr, &TableStyleParts::colBandFill,
     &TableStyleParts::colBandBorders},
    {TableRegion::Band1Horz, &TableStyleParts::bandChr, &TableStyleParts::bandFill,
     &TableStyleParts::bandBorders},
};

const FixedFields* fixed_fields(TableRegion region) {
  for (const FixedFields& f : kFixed)
    if (f.region == region)
      return &f;
  return nullptr;
}

void store_borders(TableStyleParts& parts, const FixedFields& fixed, const std::optional<Borders>& borders) {
  if (fixed.region != TableRegion::LastRow) {
    parts.*fixed.borders = borders;
    return;
  }
  parts.totalBorderTop = borders ? borders->top : std::nullopt;
  std::optional<Borders> rest = borders;
  if (rest)
    rest->top.reset();
  if (rest == Borders{})
    rest.reset();
  parts.totalBorders = rest;
}

}  // namespace

std::optional<TableRegion> parse_table_region(std::string_view text) {
  return enum_from_name<TableRegion>(kRegionNames, text);
}

void TableStyleParts::set_region(TableRegion region, const PartFormat& format) {
  PartFormat leftover;
  if (const FixedFields* fixed = fixed_fields(region)) {
    if (fixed->chr)
      this->*fixed->chr = format.chr;
    this->*fixed->fill = format.fill;
    store_borders(*this, *fixed, format.borders);
    leftover.vAlign = format.vAlign;
    if (region != TableRegion::WholeTable)
      leftover.align = format.align;
  } else {
    leftover = format;
  }
  if (leftover == PartFormat{})
    regions.erase(region);
  else
    regions[region] = std::move(leftover);
}

PartFormat Style::region_format(TableRegion region) const {
  PartFormat out = table ? part_format(*table, region) : PartFormat{};
  if (region == TableRegion::WholeTable) {
    out.chr = chr;
    out.align = para.align;
  }
  return out;
}

void Style::set_region_format(TableRegion region, const PartFormat& format) {
  if (region == TableRegion::WholeTable) {
    chr = format.chr;
    para.align = format.align;
  }
  TableStyleParts parts = table.value_or(TableStyleParts{});
  parts.set_region(region, format);
  if (parts == TableStyleParts{})
    table.reset();
  else
    table = std::move(parts);
}

}  // namespace scrivlane_doc
