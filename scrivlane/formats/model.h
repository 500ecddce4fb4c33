#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The formats model: the flat paragraphs and tables that the document formats read into and
// write from. Only what the format helpers touch is here so far.
namespace scrivlane_formats {

struct FlatRunProps {
  bool bold = false;
};

// An item of the text kind.
struct InlineText {
  std::string text;
  FlatRunProps props;
};
// Any other item (fields, pictures, breaks, ...), carried as an opaque description for now.
struct InlineOther {
  std::string content;
};
using InlineItem = std::variant<InlineText, InlineOther>;

struct Inlines {
  std::vector<InlineItem> items;
  // The texts of the text items, joined with nothing between them.
  std::string run_text() const;
};

struct FlatParagraph {
  Inlines inlines;
  // 1 centred, 2 right-aligned, 3 and 4 justified; 254 and 255 set none.
  std::uint8_t align = 255;
};

struct FlatBlock;

struct FlatCell {
  std::vector<FlatBlock> blocks;
  bool covered = false;
  bool header = false;
  std::uint8_t valign = 255;  // 0 top, 1 centre, 2 bottom
};

struct FlatTable {
  std::vector<std::vector<FlatCell>> rows;
  std::vector<float> widths;  // points
  bool borderless = false;
};

struct FlatBlock {
  std::variant<FlatParagraph, FlatTable> value;
};

}  // namespace scrivlane_formats
