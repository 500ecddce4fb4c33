#pragma once
// Inline objects of a paragraph and the records they hold: placement, shapes, graphics, groups,
// fields, marks, equations and content controls. Each object stands in the paragraph text as one
// U+FFFC.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/props.h"
#include "scrivlane/doc/shared.h"

namespace scrivlane_doc {

enum class WrapType : std::uint8_t {
  Inline,
  Square,
  Tight,
  Through,
  TopAndBottom,
  BehindText,
  InFrontOfText
};
enum class WrapSide : std::uint8_t { BothSides, Left, Right, Largest };
enum class RelFrom : std::uint8_t {
  Column,
  Margin,
  Page,
  Paragraph,
  LeftMargin,
  RightMargin,
  TopMargin,
  BottomMargin,
  InsideMargin,
  OutsideMargin,
  Character,
  Line
};
enum class PosAlign : std::uint8_t { Start, Center, End, Inside, Outside };
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class PTabRelativeTo : std::uint8_t { Margin, Indent };
enum class NoteKind : std::uint8_t { Footnote, Endnote };
enum class GraphicKind : std::uint8_t { Chart, Diagram, Ink };
enum class ShapeKind : std::uint8_t {
  Rectangle,
  RoundedRectangle,
  Ellipse,
  FlowchartOr,
  Triangle,
  RightTriangle,
  Diamond,
  Line,
  Arrow,
  ArrowLeft,
  ArrowUp,
  ArrowDown,
  Star,
  Heart,
  TextBox,
  Freeform,
  StraightConnector,
  ElbowConnector,
  CurvedConnector
};
enum class LineCap : std::uint8_t { Flat, Square, Round };
enum class PenKind : std::uint8_t { Pen, Pencil, Highlighter };
enum class ChartKind : std::uint8_t {
  Column,
  ColumnStacked,
  Bar,
  BarStacked,
  Line,
  Area,
  Pie,
  Doughnut,
  Scatter
};
enum class Side : std::uint8_t { Right, Left, Top, Bottom };
enum class SmartArtLayout : std::uint8_t {
  BasicList,
  Process,
  Cycle,
  Hierarchy,
  Pyramid,
  Radial,
  Matrix,
  Venn
};
enum class SmartArtColors : std::uint8_t { Accent1, Accent2, Accent3, Accent4, Accent5, Accent6, Colorful };
enum class Lock : std::uint8_t { Unlocked, SdtLocked, ContentLocked, SdtContentLocked };

struct WrapPolygon {
  bool edited = false;
  std::vector<std::array<std::int32_t, 2>> points;
  bool operator==(const WrapPolygon&) const = default;
};

struct AltText {
  std::string text, title;
  bool decorative = false;
  bool operator==(const AltText&) const = default;
};

struct Float {
  WrapType wrap = WrapType::Inline;
  WrapSide wrapText = WrapSide::BothSides;
  RelFrom hRel = RelFrom::Column;
  RelFrom vRel = RelFrom::Paragraph;
  float x = 0, y = 0;
  std::optional<PosAlign> hAlign, vAlign;
  float dist = 0, distTop = 0, distBottom = 0;
  std::array<float, 4> effect{};
  float rot = 0;
  bool flipH = false, flipV = false;
  Box<WrapPolygon> wrapPolygon;
  AltText alt;
  bool hidden = false, outsideCell = false;
  std::uint32_t z = 0;
  bool operator==(const Float&) const = default;
};

struct EmbeddedRef {
  std::string id, kind, target;
  bool external = false;
  bool operator==(const EmbeddedRef&) const = default;
};

struct Embedded {
  std::string xml;
  std::vector<EmbeddedRef> refs;
  bool operator==(const Embedded&) const = default;
};

struct PathMove {
  std::array<float, 2> p{};
  bool operator==(const PathMove&) const = default;
};
struct PathLine {
  std::array<float, 2> p{};
  bool operator==(const PathLine&) const = default;
};
struct PathCubic {
  std::array<float, 6> p{};
  bool operator==(const PathCubic&) const = default;
};
struct PathClose {
  bool operator==(const PathClose&) const = default;
};
using PathSeg = std::variant<PathMove, PathLine, PathCubic, PathClose>;

struct GraphicShape {
  std::array<float, 4> rect{};
  ShapeKind kind = ShapeKind::Rectangle;
  std::optional<Rgb> fill, stroke;
  float stroke_width = 0;
  bool operator==(const GraphicShape&) const = default;
};
struct GraphicPath {
  std::vector<PathSeg> segs;
  std::optional<Rgb> fill, stroke;
  float stroke_width = 0;
  bool operator==(const GraphicPath&) const = default;
};
struct GraphicText {
  std::array<float, 4> rect{};
  std::string text;
  float size = 0;
  Rgb color;
  bool bold = false;
  HAlign align = HAlign::Left;
  std::optional<std::string> font;
  bool operator==(const GraphicText&) const = default;
};
struct GraphicImage {
  std::array<float, 4> rect{};
  std::string media;
  bool operator==(const GraphicImage&) const = default;
};
using GraphicItem = std::variant<GraphicShape, GraphicPath, GraphicText, GraphicImage>;

struct ChartSeries {
  std::string name;
  std::vector<std::optional<double>> values;
  bool operator==(const ChartSeries&) const = default;
};

struct ChartSpec {
  ChartKind type = ChartKind::Column;
  std::vector<std::string> categories;
  std::vector<ChartSeries> series;
  std::optional<std::string> title;
  std::optional<Side> legend;
  bool dataLabels = false;

  // The sample data of a newly inserted chart of that kind.
  static ChartSpec sample(ChartKind kind);
  // Brings the chart within its limits: 255 series, 4000 points, 100000 values, clean texts.
  void normalize();
  ChartSpec normalized() &&;
  bool operator==(const ChartSpec&) const = default;
};

struct SmartArtItem {
  std::string text;
  std::uint8_t level = 0;
  bool operator==(const SmartArtItem&) const = default;
};

struct SmartArtSpec {
  SmartArtLayout layout = SmartArtLayout::BasicList;
  std::vector<SmartArtItem> items;
  SmartArtColors colors = SmartArtColors::Accent1;

  static SmartArtSpec sample(SmartArtLayout layout);
  // At most 100 items of 255 characters; each level at most one deeper than the one before, at most 7.
  void normalize_items();
  SmartArtSpec normalized() &&;
  // The descendants of an item: [first, end).
  std::optional<std::pair<std::size_t, std::size_t>> subtree_range(std::size_t item) const;
  std::vector<std::optional<std::size_t>> parent_indices() const;
  bool operator==(const SmartArtSpec&) const = default;
};

struct Graphic {
  GraphicKind kind = GraphicKind::Chart;
  std::vector<GraphicItem> items;
  float w = 0, h = 0;
  Box<Embedded> source;
  Box<SmartArtSpec> smartArt;
  Box<ChartSpec> chart;
  bool operator==(const Graphic&) const = default;
};

enum class GradientShape : std::uint8_t { Circle, Rect, Shape };
struct GradientLinear {
  float angle = 0;
  bool scaled = false;
  bool operator==(const GradientLinear&) const = default;
};
struct GradientPath {
  GradientShape shape = GradientShape::Circle;
  std::array<float, 4> focus{};
  bool operator==(const GradientPath&) const = default;
};
using GradientKind = std::variant<GradientLinear, GradientPath>;

struct Gradient {
  std::vector<GradStop> stops;
  GradientKind kind = GradientLinear{};
  std::optional<std::array<float, 4>> tile;
  bool rotWithShape = false;
  std::uint8_t flip = 0;
  bool operator==(const Gradient&) const = default;
};

struct FillSolid {
  Rgb color;
  float transparency = 0;
  bool operator==(const FillSolid&) const = default;
};
// A gradient fill shares its immutable gradient: copying a fill copies the reference.
struct FillGradient {
  std::shared_ptr<const Gradient> gradient;
  friend bool operator==(const FillGradient& a, const FillGradient& b) {
    if (a.gradient == b.gradient)
      return true;
    return a.gradient && b.gradient && *a.gradient == *b.gradient;
  }
};
using ShapeFill = std::variant<FillSolid, FillGradient>;

struct ShapeEffects {
  std::optional<Shadow> shadow;
  std::optional<Glow> glow;
  std::optional<float> softEdge;
  ShapeEffects normalize() const;
  // How far the effects reach outside the box: left, top, right, bottom.
  std::array<float, 4> effect_extent() const;
  bool operator==(const ShapeEffects&) const = default;
};

struct FreePath {
  std::vector<std::array<float, 2>> pts;
  bool closed = false;
  bool operator==(const FreePath&) const = default;
};

struct Freeform {
  float w = 0, h = 0;
  std::vector<FreePath> paths;
  float alpha = 1;
  std::optional<PenKind> ink;
  std::optional<std::uint32_t> order;
  Freeform normalize() &&;
  // One open path of a recorded stroke, with the opacity of the pen kind (ink.cpp).
  static Freeform from_stroke(PenKind ink, float w, float h, std::vector<std::array<float, 2>> points);
  // The paths mapped into the box (x0, y0, width, height) that the drawing occupies on the page.
  std::vector<FreePath> placed_paths(float x0, float y0, float width, float height) const;
  // The shortest distance from (px, py) to the placed ink; none when nothing could be measured.
  std::optional<float> distance_to(float x0, float y0, float width, float height, float px, float py) const;
  bool operator==(const Freeform&) const = default;
};

struct TextWarp {
  std::string preset;
  std::vector<std::pair<std::string, std::int64_t>> adj;
  // The warp of a preset name (exact case), without adjustments (wordart.h).
  static std::optional<TextWarp> from_preset(std::string_view name);
  // Adjustments re-added one by one with `set_adjust_value`; none for an unknown preset.
  std::optional<TextWarp> normalized() const;
  // The value of the first adjustment of that name.
  std::optional<std::int64_t> adj_value(std::string_view name) const;
  bool operator==(const TextWarp&) const = default;
};

struct ConnEnd {
  std::uint32_t id = 0, site = 0;
  bool operator==(const ConnEnd&) const = default;
};

enum class LineDashKind : std::uint8_t {
  Solid,
  Dot,
  Dash,
  LongDash,
  DashDot,
  LongDashDot,
  LongDashDotDot,
  SystemDash,
  SystemDot,
  SystemDashDot,
  SystemDashDotDot,
  Custom
};
struct LineDash {
  LineDashKind kind = LineDashKind::Solid;
  // The stops of a `Custom` dash: dash and space lengths in thousandths of a percent of the line
  // width (100000 is the width itself).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> custom;
  // The dash of a preset name as outlines write it ("dot", "lgDash" ...); solid for any other text
  // (dashes.h).
  static LineDash parse(std::string_view name);
  // Dash and gap lengths, alternating from a dash, for a line of that width; empty when solid.
  std::vector<float> pattern(float width) const;
  bool operator==(const LineDash&) const = default;
};

struct ShapeExtra {
  std::uint32_t id = 0;
  std::optional<TextWarp> warp;
  std::optional<ConnEnd> start, end;
  bool arrowStart = false, arrowEnd = false;
  std::optional<std::uint32_t> corner;
  LineDash dash;
  LineCap cap = LineCap::Flat;
  std::optional<ShapeFill> outlineFill;
  bool operator==(const ShapeExtra&) const = default;
};

struct CanvasStyle {
  std::optional<ShapeFill> fill;
  std::optional<Rgb> stroke;
  float strokeWidth = 0;
  bool operator==(const CanvasStyle&) const = default;
};

struct Watermark {
  std::string text, font;
  Rgb color;
  bool diagonal = false, semitransparent = false;
  std::optional<std::array<float, 2>> size;
  // (width, text height) of the watermark's box on a page of the given size.
  std::pair<float, float> text_size(float page_w, float page_h) const;
  bool operator==(const Watermark&) const = default;
};

struct ListItem {
  std::string display, value;
  bool operator==(const ListItem&) const = default;
};

struct ControlRichText {
  bool operator==(const ControlRichText&) const = default;
};
struct ControlText {
  bool multiLine = false;
  bool operator==(const ControlText&) const = default;
};
struct ControlCheckBox {
  bool checked = false;
  std::string checkedChar, checkedFont, uncheckedChar, uncheckedFont;
  bool operator==(const ControlCheckBox&) const = default;
};
struct ControlComboBox {
  std::vector<ListItem> items;
  std::string lastValue;
  bool operator==(const ControlComboBox&) const = default;
};
struct ControlDropDown {
  std::vector<ListItem> items;
  std::string lastValue;
  bool operator==(const ControlDropDown&) const = default;
};
struct ControlDate {
  std::string fullDate, format, lid, calendar, storeAs;
  bool operator==(const ControlDate&) const = default;
};
struct ControlPicture {
  bool operator==(const ControlPicture&) const = default;
};
struct ControlGallery {
  bool list = false;
  std::string gallery, category;
  bool unique = false;
  bool operator==(const ControlGallery&) const = default;
};
struct ControlRepeatingSection {
  std::string title;
  bool noInsertDelete = false;
  bool operator==(const ControlRepeatingSection&) const = default;
};
struct ControlRepeatingSectionItem {
  bool operator==(const ControlRepeatingSectionItem&) const = default;
};
using ControlKind = std::variant<ControlRichText,
                                 ControlText,
                                 ControlCheckBox,
                                 ControlComboBox,
                                 ControlDropDown,
                                 ControlDate,
                                 ControlPicture,
                                 ControlGallery,
                                 ControlRepeatingSection,
                                 ControlRepeatingSectionItem>;

struct ContentControl {
  std::optional<std::int64_t> id;
  std::string tag, title;
  Lock lock = Lock::Unlocked;
  std::string placeholder;
  bool showingPlaceholder = false, temporary = false;
  ControlKind kind;
  std::string placeholderText;
  bool block = false;
  std::string rprXml;
  std::optional<CharProps> runProps;
  std::vector<std::string> extra;
  std::string endPrXml;
  bool operator==(const ContentControl&) const = default;
};

struct InlineObject;

struct GroupChild {
  float x = 0, y = 0;
  Box<InlineObject> obj;  // always present; boxed because groups nest
  bool operator==(const GroupChild&) const;
};

// The variants of an inline object, in their fixed order.
struct Image {
  std::string media;
  float w = 0, h = 0;
  std::string alt;
  Float float_;
  std::array<float, 4> crop{};
  Box<Embedded> ole;
  bool operator==(const Image&) const = default;
};
struct GraphicObj {
  float w = 0, h = 0;
  std::string alt;
  Float float_;
  Box<Graphic> graphic;
  bool operator==(const GraphicObj&) const = default;
};
struct Shape {
  ShapeKind kind = ShapeKind::Rectangle;
  float w = 0, h = 0;
  std::optional<ShapeFill> fill;
  std::optional<Rgb> stroke;
  float stroke_width = 0;
  Float float_;
  std::optional<std::uint32_t> story;  // the text-box story holding the shape's text
  Box<Freeform> freeform;
  ShapeEffects effects;
  ShapeExtra extra;
  bool operator==(const Shape&) const = default;
};
struct Group {
  float w = 0, h = 0;
  Float float_;
  float ch_w = 0, ch_h = 0;
  std::vector<GroupChild> children;
  std::optional<CanvasStyle> canvas;
  bool operator==(const Group&) const = default;
};
struct Field {
  std::string instr, result;
  bool locked = false, dirty = false, code = false;
  std::string form;
  bool operator==(const Field&) const = default;
};
struct FieldStart {
  std::string instr;
  bool locked = false, dirty = false;
  bool operator==(const FieldStart&) const = default;
};
struct FieldEnd {
  bool operator==(const FieldEnd&) const = default;
};
struct ControlStart {
  Box<ContentControl> control;
  bool operator==(const ControlStart&) const = default;
};
struct ControlEnd {
  bool operator==(const ControlEnd&) const = default;
};
struct NoteRef {
  NoteKind kind = NoteKind::Footnote;
  std::uint32_t id = 0;
  std::string custom;
  bool operator==(const NoteRef&) const = default;
};
struct BookmarkStart {
  std::string name;
  bool operator==(const BookmarkStart&) const = default;
};
struct BookmarkEnd {
  std::string name;
  bool operator==(const BookmarkEnd&) const = default;
};
struct CommentStart {
  std::uint32_t id = 0;
  bool operator==(const CommentStart&) const = default;
};
struct CommentEnd {
  std::uint32_t id = 0;
  bool operator==(const CommentEnd&) const = default;
};
struct PermStart {
  std::uint32_t id = 0;
  std::string group, editor;
  bool operator==(const PermStart&) const = default;
};
struct PermEnd {
  std::uint32_t id = 0;
  bool operator==(const PermEnd&) const = default;
};
struct Equation {
  std::string linear;
  bool display = false;
  Math math;
  bool operator==(const Equation&) const = default;
};
struct Ruby {
  std::string base, ruby;
  RubyAlign align = RubyAlign::Center;
  float size = 0, raise = 0, base_size = 0;
  std::string lang;
  Box<CharProps> props;
  bool operator==(const Ruby&) const = default;
};
struct PositionalTab {
  HAlign align = HAlign::Left;
  PTabRelativeTo relative_to = PTabRelativeTo::Margin;
  TabLeader leader = TabLeader::None;
  bool operator==(const PositionalTab&) const = default;
};
struct Opaque {
  std::string format, xml, text;
  bool operator==(const Opaque&) const = default;
};

// `float` is a C++ keyword, so the placement member of pictures, graphics, shapes and groups is
// `float_`; its text form stays "float".
struct InlineObject : std::variant<Image,
                                   GraphicObj,
                                   Shape,
                                   Group,
                                   Field,
                                   FieldStart,
                                   FieldEnd,
                                   ControlStart,
                                   ControlEnd,
                                   NoteRef,
                                   BookmarkStart,
                                   BookmarkEnd,
                                   CommentStart,
                                   CommentEnd,
                                   PermStart,
                                   PermEnd,
                                   Equation,
                                   Ruby,
                                   PositionalTab,
                                   Opaque> {
  using variant::variant;
  const variant& as_variant() const { return *this; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(*this);
  }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(this);
  }
  template <class T>
  T* get_if() {
    return std::get_if<T>(this);
  }
  // The text the object reads as in plain text (empty for most objects).
  std::string plain_text() const;
  friend bool operator==(const InlineObject& a, const InlineObject& b) {
    return a.as_variant() == b.as_variant();
  }
};

inline bool GroupChild::operator==(const GroupChild& o) const {
  return x == o.x && y == o.y && obj == o.obj;
}

}  // namespace scrivlane_doc
