#pragma once
// The style sheet: document defaults and named styles, with look-ups by id and name, chains of
// inheritance and new ids.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/props.h"
#include "scrivlane/doc/table_props.h"

namespace scrivlane_doc {

enum class StyleKind : std::uint8_t { Paragraph, Character, Table, Numbering };

// The conditional regions of a table style, in their order (also the key order of `regions`).
enum class TableRegion : std::uint8_t {
  WholeTable,
  FirstRow,
  LastRow,
  FirstCol,
  LastCol,
  Band1Vert,
  Band2Vert,
  Band1Horz,
  Band2Horz,
  NeCell,
  NwCell,
  SeCell,
  SwCell
};
using TablePart = TableRegion;

// The region named by its OOXML text ("wholeTable", "firstRow" ... "swCell"), case-sensitive.
std::optional<TableRegion> parse_table_region(std::string_view text);

struct PartFormat {
  CharProps chr;
  std::optional<Rgb> fill;
  std::optional<Borders> borders;
  std::optional<Align> align;
  std::optional<VAlignCell> vAlign;
  void overlay(const PartFormat& other);
  bool operator==(const PartFormat&) const = default;
};

struct TableStyleParts {
  std::optional<Borders> borders;
  std::optional<Rgb> fill;
  std::optional<Margins> cellMargins;
  std::optional<Rgb> headerFill;
  CharProps headerChr;
  std::optional<Borders> headerBorders;
  std::optional<Rgb> bandFill;
  CharProps bandChr;
  std::optional<Borders> bandBorders;
  std::optional<std::uint32_t> bandSize, colBandSize;
  CharProps firstColChr, totalChr;
  std::optional<Border> totalBorderTop;
  std::optional<Rgb> firstColFill;
  std::optional<Borders> firstColBorders;
  std::optional<Rgb> lastColFill;
  CharProps lastColChr;
  std::optional<Borders> lastColBorders;
  std::optional<Rgb> totalFill;
  std::optional<Borders> totalBorders;
  std::optional<Rgb> colBandFill;
  CharProps colBandChr;
  std::optional<Borders> colBandBorders;
  std::map<TableRegion, PartFormat> regions;
  void overlay(const TableStyleParts& other);
  // Stores the format of one region: the fixed fields take what they hold, `regions` the rest.
  // The whole table's character properties and paragraph alignment belong to the style itself.
  void set_region(TableRegion region, const PartFormat& format);
  bool operator==(const TableStyleParts&) const = default;
};

struct Style {
  std::string id, name;
  StyleKind kind = StyleKind::Paragraph;
  std::optional<std::string> basedOn, next, linked;
  ParaProps para;
  CharProps chr;
  std::optional<std::uint32_t> priority;
  bool quick = false, hidden = false, builtin = false, locked = false;
  bool default_ = false;  // `default` is a C++ keyword; its text form stays "default"
  std::optional<TableStyleParts> table;

  // The built-in quick character style based on "DefaultParagraphFont".
  static Style builtin_character(std::string id, std::string name, std::uint32_t priority, CharProps chr);
  // A built-in table style based on "TableNormal", banded one row and one column at a time.
  static Style builtin_table(std::string id, std::string name, TableStyleParts parts);

  // The format of one region of this table style, the whole table's with the style's own
  // character properties and paragraph alignment.
  PartFormat region_format(TableRegion region) const;
  void set_region_format(TableRegion region, const PartFormat& format);

  bool operator==(const Style&) const = default;
};

struct StyleSheet {
  std::vector<Style> styles;
  CharProps defaultChr;
  ParaProps defaultPara;
  bool defaultParaPresent = true;
  std::optional<std::string> latentStyles;

  // No styles, defaults unset (the file readers fill it).
  static StyleSheet empty() { return {}; }
  // The built-in styles and document defaults of a new document.
  static StyleSheet builtin();

  const Style* get(std::string_view id) const;
  const Style* find_style(std::string_view id_or_name) const;
  // Root ancestor first, the named style last; at most 32 styles; cycles stop the walk.
  std::vector<const Style*> style_chain(std::string_view id) const;
  std::string new_style_id(std::string_view display_name) const;
  void put_style(Style style);
  // Completes a loaded sheet with the built-in quick-gallery styles.
  void add_builtin_quick_styles();
  // Removes the style and re-points the references of the others.
  std::optional<Style> remove_style(std::string_view id);

  bool operator==(const StyleSheet&) const = default;
};

}  // namespace scrivlane_doc
