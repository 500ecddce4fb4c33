#pragma once
// SmartArt graphics in a package: the five diagram parts the writer makes of a `SmartArtSpec` (data
// model, layout definition, quick style, colours and the laid-out drawing), and the recognition that
// turns such a data part back into one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx::smartart {

inline constexpr std::string_view kDiagramNs = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
inline constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kDrawingNs = "http://schemas.microsoft.com/office/drawing/2008/diagram";
inline constexpr std::string_view kQuickStyle =
    "urn:microsoft.com/office/officeart/2005/8/quickstyle/simple1";

// The layout's built-in identifier and its category.
std::pair<std::string, std::string_view> layout_ids(scrivlane_doc::SmartArtLayout layout);
// The colour scheme's built-in identifier and its category.
std::pair<std::string, std::string> color_scheme_ids(scrivlane_doc::SmartArtColors colors);
// The model ids of item i: its node, its connection, its parent and sibling transitions.
std::array<std::string, 4> model_ids(std::uint64_t item);
// The whole data model part; the same graphic and id always give the same bytes.
std::string write_data_part(const scrivlane_doc::SmartArtSpec& spec, std::string_view drawing_rel_id);
// The graphic a data part stands for, when it is one this writer could have made; none otherwise.
std::optional<scrivlane_doc::SmartArtSpec> recognise_data_part(const XmlElement& root);

// The fixed layout definition of a layout, the one quick style, and the colours of a scheme.
std::string write_layout_part(scrivlane_doc::SmartArtLayout layout);
std::string write_style_part();
std::string write_colors_part(scrivlane_doc::SmartArtColors colors);

// One paragraph of a generated shape: an item's own text, or a sub-item shown as a bullet line.
struct ShapeTextLine {
  std::string text;
  bool bullet = false;
  bool operator==(const ShapeTextLine&) const = default;
};

struct NoFill {
  bool operator==(const NoFill&) const = default;
};
// A scheme accent (1 to 6; 0 counts as 1, above 6 as 6), lightened by a tint in thousandths of a
// percent.
struct AccentFill {
  std::uint64_t accent = 1;
  std::optional<std::uint32_t> tint;
  bool operator==(const AccentFill&) const = default;
};
struct LightFill {
  bool operator==(const LightFill&) const = default;
};
using ShapeFill = std::variant<NoFill, AccentFill, LightFill>;

// One positioned shape of a laid-out graphic, in points from the graphic's top-left corner.
struct SmartArtShape {
  std::optional<std::int64_t> adjust;
  std::vector<ShapeTextLine> lines;
  bool has_alpha = false;
  std::uint32_t alpha = 0;  // thousandths of a percent
  ShapeFill fill = NoFill{};
  ShapeFill line = NoFill{};
  std::string_view preset = "rect";
  float x = 0, y = 0, cx = 0, cy = 0;
  float text_x = 0, text_y = 0, text_w = 0, text_h = 0;
  float rotation = 0;
  float line_width = 0;
  bool flip_h = false;
  bool dark_text = false;
  bool operator==(const SmartArtShape&) const = default;
};

// The shapes of a graphic of that size, in drawing order; none when it is under 1 pt either way.
std::vector<SmartArtShape> layout_shapes(const scrivlane_doc::SmartArtSpec& spec, float width, float height);
// The paragraphs of the shape showing item `index`: its text, then its deeper followers as bullets.
std::vector<ShapeTextLine> shape_text_lines(const std::vector<scrivlane_doc::SmartArtItem>& items,
                                            std::size_t count,
                                            std::size_t index,
                                            bool with_sub_items);
// The one main font size (points) at which every shape's text fits its text box, 5 at the least.
float fit_font_size(const std::vector<SmartArtShape>& shapes);
void write_fill(XmlWriter& out, const ShapeFill& fill, bool has_alpha, std::uint32_t alpha);
// The diagram drawing part: the graphic laid out as positioned shapes.
std::string write_drawing_part(const scrivlane_doc::SmartArtSpec& spec, float width, float height);
// The graphic as display items, through the same reader that shows an imported drawing part.
std::vector<scrivlane_doc::GraphicItem> drawing_shapes(const scrivlane_doc::SmartArtSpec& spec,
                                                       const std::vector<scrivlane_doc::Rgb>& theme,
                                                       float width,
                                                       float height);

}  // namespace scrivlane_docx::smartart

namespace scrivlane_docx {
// Two element trees alike in names, attributes (in any order), direct text and element children.
bool same_element_tree(const XmlElement& a, const XmlElement& b, std::size_t depth);
// Greedy lines of the words of `text` at 0.55 × size per character; at most `max_lines`.
std::vector<std::string> wrap_text(std::string_view text, float size, float width, std::size_t max_lines);
}  // namespace scrivlane_docx
