#include "scrivlane/docx/debug_text.h"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "lib/base/utf8.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

class StringSink final : public DebugSink {
 public:
  void text(std::string_view piece) override { out.append(piece); }
  std::string out;
};

class HashSink final : public DebugSink {
 public:
  void text(std::string_view piece) override {
    for (const char c : piece) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
  }
  std::uint64_t hash = 0xcbf29ce484222325ULL;
};

// Characters written as a Unicode escape: those that extend a grapheme, and those that do not
// print (controls, formats, surrogates, private use, unassigned, separators other than the space).
bool needs_escape(char32_t c) {
  if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_GRAPHEME_EXTEND))
    return true;
  if (c == U' ')
    return false;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_SPACE_SEPARATOR:
      return true;
    default:
      return false;
  }
}

#define DEBUG_ENUM(Type, ...)                                   \
  void put(Type e) {                                            \
    static constexpr std::string_view kNames[] = {__VA_ARGS__}; \
    name(kNames, static_cast<std::size_t>(e));                  \
  }

class Printer {
 public:
  explicit Printer(DebugSink& sink) : sink_(sink) {}

  // A record with named fields: Name { a: 1, b: 2 }, or the name alone without fields.
  class Record {
   public:
    Record(Printer& p, std::string_view name) : p_(p) { p_.out(name); }
    template <class T>
    Record& field(std::string_view name, const T& value) {
      open(name);
      p_.put(value);
      return *this;
    }
    // A field whose value prints by the enum names given, from its stored index.
    template <std::size_t N>
    Record& named(std::string_view name, const std::string_view (&names)[N], std::size_t index) {
      open(name);
      p_.name(names, index);
      return *this;
    }
    void end() {
      if (!first_)
        p_.out(" }");
    }

   private:
    void open(std::string_view name) {
      p_.out(first_ ? " { " : ", ");
      first_ = false;
      p_.out(name);
      p_.out(": ");
    }
    Printer& p_;
    bool first_ = true;
  };

  void out(std::string_view s) { sink_.text(s); }

  Record record(std::string_view name) { return Record(*this, name); }

  template <std::size_t N>
  void name(const std::string_view (&names)[N], std::size_t index) {
    if (index < N)
      out(names[index]);
    else
      put(static_cast<std::uint64_t>(index));
  }

  // Value kinds.
  void put(bool b) { out(b ? "true" : "false"); }
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char32_t> &&
           !std::is_same_v<T, char>) void put(T v) {
    char buf[24];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out(std::string_view(buf, static_cast<std::size_t>(end - buf)));
  }
  void put(float v) { number(v); }
  void put(double v) { number(v); }
  void put(const std::string& s) { quoted(s, '"'); }
  void put(char32_t c) {
    out("'");
    character(c, '\'');
    out("'");
  }
  template <class T>
  void put(const std::optional<T>& v) {
    if (!v) {
      out("None");
      return;
    }
    out("Some(");
    put(*v);
    out(")");
  }
  template <class T>
  void put(const doc::Box<T>& v) {
    if (!v) {
      out("None");
      return;
    }
    out("Some(");
    put(*v);
    out(")");
  }
  template <class T>
  void put(const doc::Shared<T>& v) {
    put(*v);
  }
  template <class T>
  void put(const std::vector<T>& v) {
    list(v);
  }
  template <class T, std::size_t N>
  void put(const std::array<T, N>& v) {
    list(v);
  }
  template <class A, class B>
  void put(const std::pair<A, B>& v) {
    out("(");
    put(v.first);
    out(", ");
    put(v.second);
    out(")");
  }

  // Colours.
  void put(const doc::Rgb& c) {
    out("Rgb(");
    put(c.r);
    out(", ");
    put(c.g);
    out(", ");
    put(c.b);
    out(")");
  }
  void put(const doc::DocColor& c) {
    if (const auto* rgb = std::get_if<doc::Rgb>(&c)) {
      out("Rgb(");
      put(*rgb);
      out(")");
    } else {
      out("Auto");
    }
  }

  // Enums without data.
  DEBUG_ENUM(doc::ShapeKind,
             "Rectangle",
             "RoundedRectangle",
             "Ellipse",
             "FlowchartOr",
             "Triangle",
             "RightTriangle",
             "Diamond",
             "Line",
             "Arrow",
             "ArrowLeft",
             "ArrowUp",
             "ArrowDown",
             "Star",
             "Heart",
             "TextBox",
             "Freeform",
             "StraightConnector",
             "ElbowConnector",
             "CurvedConnector")
  DEBUG_ENUM(doc::MNode::Script::Kind, "Sup", "Sub", "SubSup", "Pre")
  DEBUG_ENUM(doc::MNode::Frac::Kind, "Bar", "Skewed", "Linear", "NoBar")
  DEBUG_ENUM(doc::MNode::Nary::LimLoc, "UndOvr", "SubSup")
  DEBUG_ENUM(doc::MSty, "Plain", "Bold", "Italic", "BoldItalic")
  DEBUG_ENUM(doc::MScr, "Roman", "Script", "Fraktur", "DoubleStruck", "SansSerif", "Monospace")
  DEBUG_ENUM(doc::NoteKind, "Footnote", "Endnote")
  DEBUG_ENUM(doc::RubyAlign,
             "Center",
             "DistributeLetter",
             "DistributeSpace",
             "Left",
             "Right",
             "RightVertical")
  DEBUG_ENUM(doc::HAlign, "Left", "Center", "Right")
  DEBUG_ENUM(doc::PTabRelativeTo, "Margin", "Indent")
  DEBUG_ENUM(doc::TabAlign, "Left", "Center", "Right", "Decimal", "Bar", "Clear")
  DEBUG_ENUM(doc::TabLeader, "None", "Dot", "Hyphen", "Underscore", "MiddleDot")
  DEBUG_ENUM(doc::Align, "Left", "Center", "Right", "Justify", "Distribute")
  DEBUG_ENUM(doc::Underline,
             "None",
             "Single",
             "Words",
             "Double",
             "Thick",
             "Dotted",
             "Dash",
             "DotDash",
             "DotDotDash",
             "Wave",
             "DoubleWave")
  DEBUG_ENUM(doc::Highlight,
             "None",
             "Yellow",
             "BrightGreen",
             "Turquoise",
             "Pink",
             "Blue",
             "Red",
             "DarkBlue",
             "Teal",
             "Green",
             "Violet",
             "DarkRed",
             "DarkYellow",
             "Gray50",
             "Gray25",
             "Black",
             "White")
  DEBUG_ENUM(doc::VertAlign, "Baseline", "Superscript", "Subscript")
  DEBUG_ENUM(doc::CombineBrackets, "None", "Round", "Square", "Angle", "Curly")
  DEBUG_ENUM(doc::BorderStyle,
             "None",
             "Single",
             "Double",
             "Dotted",
             "Dashed",
             "Thick",
             "Triple",
             "DotDash",
             "Wave")
  DEBUG_ENUM(doc::HeightRule, "Auto", "AtLeast", "Exact")
  DEBUG_ENUM(doc::VMerge, "None", "Restart", "Continue")
  DEBUG_ENUM(doc::VAlignCell, "Top", "Center", "Bottom")
  DEBUG_ENUM(doc::TextDirection, "Horizontal", "Down", "Up")
  DEBUG_ENUM(doc::SectionStart, "NextPage", "Continuous", "EvenPage", "OddPage", "NextColumn")
  DEBUG_ENUM(doc::PageVAlign, "Top", "Center", "Justify", "Bottom")
  DEBUG_ENUM(doc::DocGridType, "Default", "Lines", "LinesAndChars", "SnapToChars")
  DEBUG_ENUM(doc::LineNumberRestart, "Page", "Section", "Continuous")
  DEBUG_ENUM(doc::NotePos, "PageBottom", "BeneathText", "SectEnd", "DocEnd")
  DEBUG_ENUM(doc::NoteRestart, "Continuous", "EachSect", "EachPage")
  DEBUG_ENUM(doc::PosAlign, "Start", "Center", "End", "Inside", "Outside")
  DEBUG_ENUM(doc::RelFrom,
             "Column",
             "Margin",
             "Page",
             "Paragraph",
             "LeftMargin",
             "RightMargin",
             "TopMargin",
             "BottomMargin",
             "InsideMargin",
             "OutsideMargin",
             "Character",
             "Line")
  DEBUG_ENUM(doc::WrapType,
             "Inline",
             "Square",
             "Tight",
             "Through",
             "TopAndBottom",
             "BehindText",
             "InFrontOfText")
  DEBUG_ENUM(doc::WrapSide, "BothSides", "Left", "Right", "Largest")
  DEBUG_ENUM(doc::GraphicKind, "Chart", "Diagram", "Ink")
  DEBUG_ENUM(doc::ChartKind,
             "Column",
             "ColumnStacked",
             "Bar",
             "BarStacked",
             "Line",
             "Area",
             "Pie",
             "Doughnut",
             "Scatter")
  DEBUG_ENUM(doc::Side, "Right", "Left", "Top", "Bottom")
  DEBUG_ENUM(doc::SmartArtLayout,
             "BasicList",
             "Process",
             "Cycle",
             "Hierarchy",
             "Pyramid",
             "Radial",
             "Matrix",
             "Venn")
  DEBUG_ENUM(doc::SmartArtColors,
             "Accent1",
             "Accent2",
             "Accent3",
             "Accent4",
             "Accent5",
             "Accent6",
             "Colorful")
  DEBUG_ENUM(doc::LineCap, "Flat", "Square", "Round")
  DEBUG_ENUM(doc::PenKind, "Pen", "Pencil", "Highlighter")
  DEBUG_ENUM(doc::GradientShape, "Circle", "Rect", "Shape")
  DEBUG_ENUM(doc::Lock, "Unlocked", "SdtLocked", "ContentLocked", "SdtContentLocked")

  // The number formats print their names with a capital first letter (Decimal, UpperRoman).
  void put(doc::NumFmt f) {
    std::string n(doc::num_fmt_name(f));
    if (!n.empty() && n[0] >= 'a' && n[0] <= 'z')
      n[0] = static_cast<char>(n[0] - 'a' + 'A');
    out(n);
  }

  // Text properties.
  void put(const doc::Ligatures& v) {
    record("Ligatures")
        .field("standard", v.standard)
        .field("contextual", v.contextual)
        .field("historical", v.historical)
        .field("discretional", v.discretional)
        .end();
  }
  void put(const doc::EastAsianLayout& v) {
    record("EastAsianLayout")
        .field("id", v.id)
        .field("combine", v.combine)
        .field("combine_brackets", v.combineBrackets)
        .field("vert", v.vert)
        .field("vert_compress", v.vertCompress)
        .end();
  }
  void put(const doc::LineSpacing& v) {
    static constexpr std::string_view kRules[] = {"Multiple", "AtLeast", "Exactly"};
    name(kRules, static_cast<std::size_t>(v.rule));
    out("(");
    put(v.value);
    out(")");
  }
  void put(const doc::TabStop& v) {
    record("TabStop").field("pos", v.pos).field("align", v.align).field("leader", v.leader).end();
  }
  void put(const doc::NumRef& v) { record("NumRef").field("num", v.num).field("level", v.level).end(); }
  void put(const doc::TextFrame& v) {
    record("TextFrame")
        .field("w", v.w)
        .field("h", v.h)
        .field("h_exact", v.hExact)
        .field("x", v.x)
        .field("y", v.y)
        .field("x_align", v.xAlign)
        .field("y_align", v.yAlign)
        .field("h_anchor", v.hAnchor)
        .field("v_anchor", v.vAnchor)
        .field("wrap", v.wrap)
        .field("h_space", v.hSpace)
        .field("v_space", v.vSpace)
        .end();
  }
  template <class R>
  void put(const doc::PropChange<R>& v) {
    record("PropChange").field("rev", v.rev).field("old", v.old).end();
  }
  void put(const doc::NumChange& v) {
    record("NumChange").field("rev", v.rev).field("original", v.original).end();
  }
  void put(const doc::Border& v) {
    record("Border")
        .field("style", v.style)
        .field("width", v.width)
        .field("color", v.color)
        .field("space", v.space)
        .end();
  }
  void put(const doc::Borders& v) {
    record("Borders")
        .field("top", v.top)
        .field("left", v.left)
        .field("bottom", v.bottom)
        .field("right", v.right)
        .field("between", v.between)
        .field("inside_v", v.inside_v)
        .end();
  }
  void put(const doc::Shadow& v) {
    record("Shadow")
        .field("color", v.color)
        .field("transparency", v.transparency)
        .field("blur", v.blur)
        .field("distance", v.distance)
        .field("angle", v.angle)
        .field("rot_with_shape", v.rotWithShape)
        .end();
  }
  void put(const doc::Glow& v) {
    record("Glow").field("color", v.color).field("size", v.size).field("transparency", v.transparency).end();
  }
  void put(const doc::Reflection& v) {
    record("Reflection")
        .field("transparency", v.transparency)
        .field("size", v.size)
        .field("distance", v.distance)
        .field("blur", v.blur)
        .end();
  }
  void put(const doc::TextOutline& v) {
    record("TextOutline")
        .field("color", v.color)
        .field("width", v.width)
        .field("transparency", v.transparency)
        .end();
  }
  void put(const doc::GradStop& v) {
    record("GradStop")
        .field("pos", v.pos)
        .field("color", v.color)
        .field("transparency", v.transparency)
        .end();
  }
  void put(const doc::TextFill& v) {
    std::visit(
        [&](const auto& f) {
          using F = std::decay_t<decltype(f)>;
          if constexpr (std::is_same_v<F, doc::TextFillNone>)
            out("None");
          else if constexpr (std::is_same_v<F, doc::TextFillSolid>)
            record("Solid").field("color", f.color).field("transparency", f.transparency).end();
          else
            record("Gradient").field("stops", f.stops).field("angle", f.angle).end();
        },
        v);
  }
  void put(const doc::TextEffects& v) {
    record("TextEffects")
        .field("fill", v.fill)
        .field("outline", v.outline)
        .field("shadow", v.shadow)
        .field("glow", v.glow)
        .field("reflection", v.reflection)
        .end();
  }
  // The property lists are declared once in the model, under their JSON names; the debug text
  // names them in snake case.
  template <class R>
  void props(std::string_view record_name, const R& v) {
    Record r = record(record_name);
    doc::for_each_field<R>([&](auto f) { r.field(snake_case(f.name), v.*f.member); });
    r.end();
  }
  void put(const doc::CharProps& v) { props("CharProps", v); }
  void put(const doc::ParaProps& v) { props("ParaProps", v); }

  // Sections and tables.
  void put(const doc::Columns& v) {
    record("Columns")
        .field("count", v.count)
        .field("space", v.space)
        .field("separator", v.separator)
        .field("widths", v.widths)
        .end();
  }
  void put(const doc::HeaderSet& v) {
    record("HeaderSet").field("default", v.default_).field("first", v.first).field("even", v.even).end();
  }
  void put(const doc::LineNumbering& v) {
    record("LineNumbering")
        .field("count_by", v.countBy)
        .field("start", v.start)
        .field("distance", v.distance)
        .field("restart", v.restart)
        .end();
  }
  void put(const doc::DocGrid& v) {
    record("DocGrid")
        .field("kind", v.type)
        .field("line_pitch", v.linePitch)
        .field("char_space", v.charSpace)
        .end();
  }
  void put(const doc::NoteProps& v) {
    record("NoteProps")
        .field("pos", v.pos)
        .field("num_fmt", v.numFmt)
        .field("num_start", v.numStart)
        .field("num_restart", v.numRestart)
        .end();
  }
  void put(const doc::SectionProps& v) {
    record("SectionProps")
        .field("start", v.start)
        .field("page_w", v.pageW)
        .field("page_h", v.pageH)
        .field("landscape", v.landscape)
        .field("margin_top", v.marginTop)
        .field("margin_bottom", v.marginBottom)
        .field("margin_left", v.marginLeft)
        .field("margin_right", v.marginRight)
        .field("header", v.header)
        .field("footer", v.footer)
        .field("gutter", v.gutter)
        .field("columns", v.columns)
        .field("headers", v.headers)
        .field("footers", v.footers)
        .field("title_page", v.titlePage)
        .field("page_num_start", v.pageNumStart)
        .field("page_num_format", v.pageNumFormat)
        .field("page_num_set", v.pageNumSet)
        .field("line_numbers", v.lineNumbers)
        .field("valign", v.valign)
        .field("form_prot", v.formProt)
        .field("page_borders", v.pageBorders)
        .field("rtl", v.rtl)
        .field("text_direction", v.textDirection)
        .field("text_direction_set", v.textDirectionSet)
        .field("fmt_change", v.fmtChange)
        .field("doc_grid", v.docGrid)
        .field("footnote_pr", v.footnotePr)
        .field("endnote_pr", v.endnotePr)
        .end();
  }
  void put(const doc::TableLook& v) {
    record("TableLook")
        .field("header_row", v.headerRow)
        .field("total_row", v.totalRow)
        .field("banded_rows", v.bandedRows)
        .field("first_column", v.firstColumn)
        .field("last_column", v.lastColumn)
        .field("banded_columns", v.bandedColumns)
        .end();
  }
  void put(const doc::TableFloat& v) {
    record("TableFloat")
        .field("h_rel", v.hRel)
        .field("v_rel", v.vRel)
        .field("x", v.x)
        .field("y", v.y)
        .field("h_align", v.hAlign)
        .field("v_align", v.vAlign)
        .field("dist", v.dist)
        .field("overlap", v.overlap)
        .end();
  }
  void put(const doc::TableProps& v) {
    record("TableProps")
        .field("style", v.style)
        .field("width", v.width)
        .field("width_pct", v.widthPct)
        .field("align", v.align)
        .field("indent", v.indent)
        .field("borders", v.borders)
        .field("cell_margins", v.cellMargins)
        .field("fixed", v.fixed)
        .field("look", v.look)
        .field("shading", v.shading)
        .field("caption", v.caption)
        .field("description", v.description)
        .field("float", v.float_)
        .field("fmt_change", v.fmtChange)
        .field("bidi_visual", v.bidiVisual)
        .end();
  }
  void put(const doc::RowProps& v) {
    record("RowProps")
        .field("height", v.height)
        .field("height_rule", v.heightRule)
        .field("header", v.header)
        .field("cant_split", v.cantSplit)
        .field("exceptions", v.exceptions)
        .field("grid_before", v.gridBefore)
        .field("w_before", v.wBefore)
        .field("grid_after", v.gridAfter)
        .field("w_after", v.wAfter)
        .field("fmt_change", v.fmtChange)
        .end();
  }
  void put(const doc::CellProps& v) {
    record("CellProps")
        .field("width", v.width)
        .field("width_pct", v.widthPct)
        .field("span", v.span)
        .field("vmerge", v.vmerge)
        .field("shading", v.shading)
        .field("borders", v.borders)
        .field("valign", v.valign)
        .field("margins", v.margins)
        .field("partial_margins", v.partialMargins)
        .field("text_direction", v.textDirection)
        .field("text_direction_set", v.textDirectionSet)
        .field("no_wrap", v.noWrap)
        .field("hide_mark", v.hideMark)
        .field("fmt_change", v.fmtChange)
        .end();
  }
  void put(const doc::ListItem& v) {
    record("ListItem").field("display", v.display).field("value", v.value).end();
  }
  void put(const doc::ControlKind& v) {
    std::visit(
        [&](const auto& k) {
          using K = std::decay_t<decltype(k)>;
          if constexpr (std::is_same_v<K, doc::ControlRichText>)
            out("RichText");
          else if constexpr (std::is_same_v<K, doc::ControlText>)
            record("Text").field("multi_line", k.multiLine).end();
          else if constexpr (std::is_same_v<K, doc::ControlCheckBox>)
            record("CheckBox")
                .field("checked", k.checked)
                .field("checked_char", k.checkedChar)
                .field("checked_font", k.checkedFont)
                .field("unchecked_char", k.uncheckedChar)
                .field("unchecked_font", k.uncheckedFont)
                .end();
          else if constexpr (std::is_same_v<K, doc::ControlComboBox>)
            record("ComboBox").field("items", k.items).field("last_value", k.lastValue).end();
          else if constexpr (std::is_same_v<K, doc::ControlDropDown>)
            record("DropDown").field("items", k.items).field("last_value", k.lastValue).end();
          else if constexpr (std::is_same_v<K, doc::ControlDate>)
            record("Date")
                .field("full_date", k.fullDate)
                .field("format", k.format)
                .field("lid", k.lid)
                .field("calendar", k.calendar)
                .field("store_as", k.storeAs)
                .end();
          else if constexpr (std::is_same_v<K, doc::ControlPicture>)
            out("Picture");
          else if constexpr (std::is_same_v<K, doc::ControlGallery>)
            record("Gallery")
                .field("list", k.list)
                .field("gallery", k.gallery)
                .field("category", k.category)
                .field("unique", k.unique)
                .end();
          else if constexpr (std::is_same_v<K, doc::ControlRepeatingSection>)
            record("RepeatingSection")
                .field("title", k.title)
                .field("no_insert_delete", k.noInsertDelete)
                .end();
          else
            out("RepeatingSectionItem");
        },
        v);
  }
  void put(const doc::ContentControl& v) {
    record("ContentControl")
        .field("id", v.id)
        .field("tag", v.tag)
        .field("title", v.title)
        .field("lock", v.lock)
        .field("placeholder", v.placeholder)
        .field("showing_placeholder", v.showingPlaceholder)
        .field("temporary", v.temporary)
        .field("kind", v.kind)
        .field("placeholder_text", v.placeholderText)
        .field("block", v.block)
        .field("rpr_xml", v.rprXml)
        .field("run_props", v.runProps)
        .field("extra", v.extra)
        .field("end_pr_xml", v.endPrXml)
        .end();
  }
  void put(const doc::ControlWrap& v) {
    record("ControlWrap").field("open", v.open).field("close", v.close).end();
  }

  // Placement and drawings.
  void put(const doc::WrapPolygon& v) {
    record("WrapPolygon").field("edited", v.edited).field("points", v.points).end();
  }
  void put(const doc::AltText& v) {
    record("AltText").field("text", v.text).field("title", v.title).field("decorative", v.decorative).end();
  }
  void put(const doc::Float& v) {
    record("Float")
        .field("wrap", v.wrap)
        .field("wrap_text", v.wrapText)
        .field("h_rel", v.hRel)
        .field("v_rel", v.vRel)
        .field("x", v.x)
        .field("y", v.y)
        .field("h_align", v.hAlign)
        .field("v_align", v.vAlign)
        .field("dist", v.dist)
        .field("dist_top", v.distTop)
        .field("dist_bottom", v.distBottom)
        .field("effect", v.effect)
        .field("rot", v.rot)
        .field("flip_h", v.flipH)
        .field("flip_v", v.flipV)
        .field("wrap_polygon", v.wrapPolygon)
        .field("alt", v.alt)
        .field("hidden", v.hidden)
        .field("outside_cell", v.outsideCell)
        .field("z", v.z)
        .end();
  }
  void put(const doc::EmbeddedRef& v) {
    record("EmbeddedRef")
        .field("id", v.id)
        .field("kind", v.kind)
        .field("target", v.target)
        .field("external", v.external)
        .end();
  }
  void put(const doc::Embedded& v) { record("Embedded").field("xml", v.xml).field("refs", v.refs).end(); }
  void put(const doc::PathSeg& v) {
    std::visit(
        [&](const auto& s) {
          using S = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<S, doc::PathClose>) {
            out("Close");
          } else {
            out(std::is_same_v<S, doc::PathMove>   ? "Move("
                : std::is_same_v<S, doc::PathLine> ? "Line("
                                                   : "Cubic(");
            for (std::size_t i = 0; i < s.p.size(); ++i) {
              if (i > 0)
                out(", ");
              put(s.p[i]);
            }
            out(")");
          }
        },
        v);
  }
  void put(const doc::GraphicItem& v) {
    std::visit(
        [&](const auto& g) {
          using G = std::decay_t<decltype(g)>;
          if constexpr (std::is_same_v<G, doc::GraphicShape>)
            record("Shape")
                .field("rect", g.rect)
                .field("kind", g.kind)
                .field("fill", g.fill)
                .field("stroke", g.stroke)
                .field("stroke_width", g.stroke_width)
                .end();
          else if constexpr (std::is_same_v<G, doc::GraphicText>)
            record("Text")
                .field("rect", g.rect)
                .field("text", g.text)
                .field("size", g.size)
                .field("color", g.color)
                .field("bold", g.bold)
                .field("align", g.align)
                .field("font", g.font)
                .end();
          else if constexpr (std::is_same_v<G, doc::GraphicImage>)
            record("Image").field("rect", g.rect).field("media", g.media).end();
          else
            record("Path")
                .field("segs", g.segs)
                .field("fill", g.fill)
                .field("stroke", g.stroke)
                .field("stroke_width", g.stroke_width)
                .end();
        },
        v);
  }
  void put(const doc::ChartSeries& v) {
    record("ChartSeries").field("name", v.name).field("values", v.values).end();
  }
  void put(const doc::ChartSpec& v) {
    record("ChartSpec")
        .field("kind", v.type)
        .field("categories", v.categories)
        .field("series", v.series)
        .field("title", v.title)
        .field("legend", v.legend)
        .field("data_labels", v.dataLabels)
        .end();
  }
  void put(const doc::SmartArtItem& v) {
    record("SmartArtItem").field("text", v.text).field("level", v.level).end();
  }
  void put(const doc::SmartArtSpec& v) {
    record("SmartArtSpec").field("layout", v.layout).field("items", v.items).field("colors", v.colors).end();
  }
  void put(const doc::Graphic& v) {
    record("Graphic")
        .field("kind", v.kind)
        .field("items", v.items)
        .field("w", v.w)
        .field("h", v.h)
        .field("source", v.source)
        .field("smart_art", v.smartArt)
        .field("chart", v.chart)
        .end();
  }
  void put(const doc::GradientKind& v) {
    if (const auto* l = std::get_if<doc::GradientLinear>(&v))
      record("Linear").field("angle", l->angle).field("scaled", l->scaled).end();
    else if (const auto* p = std::get_if<doc::GradientPath>(&v))
      record("Path").field("shape", p->shape).field("focus", p->focus).end();
  }
  void put(const doc::ShapeFill& v) {
    static constexpr std::string_view kFlips[] = {"None", "X", "Y", "Xy"};
    if (const auto* s = std::get_if<doc::FillSolid>(&v)) {
      record("Solid").field("color", s->color).field("transparency", s->transparency).end();
      return;
    }
    const auto& held = std::get<doc::FillGradient>(v).gradient;
    const doc::Gradient g = held ? *held : doc::Gradient{};
    record("Gradient")
        .field("stops", g.stops)
        .field("kind", g.kind)
        .field("tile", g.tile)
        .field("rot_with_shape", g.rotWithShape)
        .named("flip", kFlips, g.flip)
        .end();
  }
  void put(const doc::ShapeEffects& v) {
    record("ShapeEffects")
        .field("shadow", v.shadow)
        .field("glow", v.glow)
        .field("soft_edge", v.softEdge)
        .end();
  }
  void put(const doc::TextWarp& v) { record("TextWarp").field("preset", v.preset).field("adj", v.adj).end(); }
  void put(const doc::ConnEnd& v) { record("ConnEnd").field("id", v.id).field("site", v.site).end(); }
  void put(const doc::LineDash& v) {
    static constexpr std::string_view kDashes[] = {
        "Solid",          "Dot",        "Dash",      "LongDash",      "DashDot",          "LongDashDot",
        "LongDashDotDot", "SystemDash", "SystemDot", "SystemDashDot", "SystemDashDotDot", "Custom"};
    name(kDashes, static_cast<std::size_t>(v.kind));
    if (v.kind == doc::LineDashKind::Custom) {
      out("(");
      put(v.custom);
      out(")");
    }
  }
  void put(const doc::ShapeExtra& v) {
    record("ShapeExtra")
        .field("id", v.id)
        .field("warp", v.warp)
        .field("start", v.start)
        .field("end", v.end)
        .field("arrow_start", v.arrowStart)
        .field("arrow_end", v.arrowEnd)
        .field("corner", v.corner)
        .field("dash", v.dash)
        .field("cap", v.cap)
        .field("outline_fill", v.outlineFill)
        .end();
  }
  void put(const doc::CanvasStyle& v) {
    record("CanvasStyle")
        .field("fill", v.fill)
        .field("stroke", v.stroke)
        .field("stroke_width", v.strokeWidth)
        .end();
  }
  void put(const doc::FreePath& v) { record("FreePath").field("pts", v.pts).field("closed", v.closed).end(); }
  void put(const doc::Freeform& v) {
    record("Freeform")
        .field("w", v.w)
        .field("h", v.h)
        .field("paths", v.paths)
        .field("alpha", v.alpha)
        .field("ink", v.ink)
        .field("order", v.order)
        .end();
  }
  void put(const doc::GroupChild& v) {
    Record r = record("GroupChild");
    r.field("x", v.x).field("y", v.y);
    if (v.obj)
      r.field("obj", *v.obj);
    else
      r.field("obj", doc::InlineObject(doc::FieldEnd{}));
    r.end();
  }

  // Equations.
  void put(const doc::MRun& v) {
    record("MRun")
        .field("text", v.text)
        .field("sty", v.sty)
        .field("scr", v.scr)
        .field("nor", v.nor)
        .field("lit", v.lit)
        .field("size", v.size)
        .field("color", v.color)
        .field("font", v.font)
        .field("brk", v.brk)
        .end();
  }
  void put(const doc::MNode& v);
  void put(const doc::Math& v) {
    static constexpr std::string_view kJc[] = {"CenterGroup", "Center", "Left", "Right"};
    record("Math")
        .field("nodes", v.nodes)
        .field("omml", v.omml)
        .named("jc", kJc, v.jc)
        .field("linear", v.linear)
        .end();
  }

  // Inline objects, paragraphs, tables and blocks.
  void put(const doc::InlineObject& v);
  void put(const doc::Run& v) { record("Run").field("len", v.len).field("props", v.props).end(); }
  void put(const doc::Paragraph& v) {
    record("Paragraph")
        .field("text", v.text)
        .field("runs", v.runs)
        .field("props", v.props)
        .field("mark", v.mark)
        .field("objects", v.objects)
        .field("section", v.section)
        // The change stamp is drawn afresh whenever a paragraph is made, so two reads of one
        // package differ in it; like equality, the text leaves it out of the value.
        .field("rev", std::uint64_t{0})
        .end();
  }
  void put(const doc::Cell& v) {
    record("Cell").field("props", v.props).field("blocks", v.blocks).field("controls", v.controls).end();
  }
  void put(const doc::Row& v) {
    record("Row").field("props", v.props).field("cells", v.cells).field("controls", v.controls).end();
  }
  void put(const doc::Table& v) {
    record("Table")
        .field("props", v.props)
        .field("grid", v.grid)
        .field("rows", v.rows)
        .field("controls", v.controls)
        .end();
  }
  void put(const doc::Block& v) {
    if (const doc::Paragraph* p = v.para()) {
      out("Para(");
      put(*p);
    } else {
      out("Table(");
      put(*v.table());
    }
    out(")");
  }
  void put(const doc::BlockList& v) { list(v); }
  void put(const doc::BuildingBlock& v) {
    record("BuildingBlock")
        .field("name", v.name)
        .field("gallery", v.gallery)
        .field("category", v.category)
        .field("description", v.description)
        .field("guid", v.guid)
        .field("style", v.style)
        .field("types", v.types)
        .field("behaviors", v.behaviors)
        .field("blocks", v.blocks)
        .end();
  }

 private:
  template <class L>
  void list(const L& items) {
    out("[");
    bool first = true;
    for (const auto& item : items) {
      if (!first)
        out(", ");
      first = false;
      put(item);
    }
    out("]");
  }

  static std::string snake_case(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      if (c >= 'A' && c <= 'Z') {
        if (i > 0 && !(name[i - 1] >= 'A' && name[i - 1] <= 'Z'))
          out += '_';
        out += static_cast<char>(c - 'A' + 'a');
      } else {
        out += c;
      }
    }
    return out;
  }

  // Escapes one character for a text quoted by `quote`.
  void character(char32_t c, char quote) {
    switch (c) {
      case U'\0':
        out("\\0");
        return;
      case U'\t':
        out("\\t");
        return;
      case U'\r':
        out("\\r");
        return;
      case U'\n':
        out("\\n");
        return;
      case U'\\':
        out("\\\\");
        return;
      case U'"':
      case U'\'':
        if (static_cast<char>(c) == quote)
          out("\\");
        out(std::string(1, static_cast<char>(c)));
        return;
      default:
        break;
    }
    if (!base::utf8::is_scalar(c) || needs_escape(c)) {
      char buf[16];
      const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint32_t>(c), 16).ptr;
      out("\\u{");
      out(std::string_view(buf, static_cast<std::size_t>(end - buf)));
      out("}");
      return;
    }
    std::string text;
    base::utf8::append(text, c);
    out(text);
  }

  void quoted(std::string_view s, char quote) {
    out(std::string_view(&quote, 1));
    for (std::size_t at = 0; at < s.size();)
      character(base::utf8::next(s, at), quote);
    out(std::string_view(&quote, 1));
  }

  // The shortest digits that read back to the value; exponent form for magnitudes from 1e16 up and
  // below 1e-4, plain form with at least one digit after the point otherwise.
  template <class T>
  void number(T v) {
    if (std::isnan(v)) {
      out("NaN");
      return;
    }
    if (std::isinf(v)) {
      out(v < 0 ? "-inf" : "inf");
      return;
    }
    std::string text = std::signbit(v) ? "-" : "";
    const T mag = std::fabs(v);
    if (mag == 0) {
      out(text + "0.0");
      return;
    }
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific).ptr;
    const std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(0, e))
      if (c != '.')
        digits += c;
    int exp = 0;
    std::string_view exp_text = sci.substr(e + 1);
    if (!exp_text.empty() && exp_text.front() == '+')
      exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exp);
    if (mag >= static_cast<T>(1e16) || mag < static_cast<T>(1e-4)) {
      text += digits.substr(0, 1);
      if (digits.size() > 1)
        text += "." + digits.substr(1);
      text += "e" + std::to_string(exp);
    } else if (exp >= 0) {
      const auto whole = static_cast<std::size_t>(exp) + 1;
      if (digits.size() <= whole) {
        text += digits + std::string(whole - digits.size(), '0') + ".0";
      } else {
        text += digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      text += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    }
    out(text);
  }

  DebugSink& sink_;
};

void Printer::put(const doc::MNode& v) {
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        using M = doc::MNode;
        if constexpr (std::is_same_v<N, doc::MRun>) {
          out("Run(");
          put(n);
          out(")");
        } else if constexpr (std::is_same_v<N, M::Frac>) {
          record("Frac").field("kind", n.kind).field("num", n.num).field("den", n.den).end();
        } else if constexpr (std::is_same_v<N, M::Script>) {
          record("Script")
              .field("kind", n.kind)
              .field("base", n.base)
              .field("sub", n.sub)
              .field("sup", n.sup)
              .end();
        } else if constexpr (std::is_same_v<N, M::Rad>) {
          record("Rad").field("deg", n.deg).field("deg_hide", n.deg_hide).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::Nary>) {
          record("Nary")
              .field("chr", n.chr)
              .field("lim_loc", n.lim_loc)
              .field("grow", n.grow)
              .field("sub_hide", n.sub_hide)
              .field("sup_hide", n.sup_hide)
              .field("sub", n.sub)
              .field("sup", n.sup)
              .field("e", n.e)
              .end();
        } else if constexpr (std::is_same_v<N, M::Delim>) {
          record("Delim")
              .field("beg", n.beg)
              .field("end", n.end)
              .field("sep", n.sep)
              .field("grow", n.grow)
              .field("shp_match", n.shp_match)
              .field("elems", n.elems)
              .end();
        } else if constexpr (std::is_same_v<N, M::Func>) {
          record("Func").field("name", n.name).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::Lim>) {
          record("Lim").field("upper", n.upper).field("e", n.e).field("lim", n.lim).end();
        } else if constexpr (std::is_same_v<N, M::Acc>) {
          record("Acc").field("chr", n.chr).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::Bar>) {
          record("Bar").field("top", n.top).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::BorderBox>) {
          record("BorderBox").field("hide", n.hide).field("strike", n.strike).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::Boxed>) {
          record("Boxed").field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::GroupChr>) {
          record("GroupChr").field("chr", n.chr).field("top", n.top).field("e", n.e).end();
        } else if constexpr (std::is_same_v<N, M::EqArr>) {
          record("EqArr").field("rows", n.rows).end();
        } else if constexpr (std::is_same_v<N, M::Matrix>) {
          static constexpr std::string_view kColJc[] = {"Center", "Left", "Right"};
          Record r = record("Matrix");
          r.field("rows", n.rows);
          out(", col_jc: [");
          for (std::size_t i = 0; i < n.col_jc.size(); ++i) {
            if (i > 0)
              out(", ");
            name(kColJc, n.col_jc[i]);
          }
          out("]");
          r.end();
        } else {
          static_assert(std::is_same_v<N, M::Phant>);
          record("Phant")
              .field("show", n.show)
              .field("zero_wid", n.zero_wid)
              .field("zero_asc", n.zero_asc)
              .field("zero_desc", n.zero_desc)
              .field("e", n.e)
              .end();
        }
      },
      v.kind);
}

void Printer::put(const doc::InlineObject& v) {
  std::visit(
      [&](const auto& o) {
        using O = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<O, doc::Image>) {
          record("Image")
              .field("media", o.media)
              .field("w", o.w)
              .field("h", o.h)
              .field("alt", o.alt)
              .field("float", o.float_)
              .field("crop", o.crop)
              .field("ole", o.ole)
              .end();
        } else if constexpr (std::is_same_v<O, doc::GraphicObj>) {
          record("Graphic")
              .field("w", o.w)
              .field("h", o.h)
              .field("alt", o.alt)
              .field("float", o.float_)
              .field("graphic", o.graphic)
              .end();
        } else if constexpr (std::is_same_v<O, doc::Shape>) {
          record("Shape")
              .field("kind", o.kind)
              .field("w", o.w)
              .field("h", o.h)
              .field("fill", o.fill)
              .field("stroke", o.stroke)
              .field("stroke_width", o.stroke_width)
              .field("float", o.float_)
              .field("story", o.story)
              .field("freeform", o.freeform)
              .field("effects", o.effects)
              .field("extra", o.extra)
              .end();
        } else if constexpr (std::is_same_v<O, doc::Group>) {
          record("Group")
              .field("w", o.w)
              .field("h", o.h)
              .field("float", o.float_)
              .field("ch_w", o.ch_w)
              .field("ch_h", o.ch_h)
              .field("children", o.children)
              .field("canvas", o.canvas)
              .end();
        } else if constexpr (std::is_same_v<O, doc::Field>) {
          record("Field")
              .field("instr", o.instr)
              .field("result", o.result)
              .field("locked", o.locked)
              .field("dirty", o.dirty)
              .field("code", o.code)
              .field("form", o.form)
              .end();
        } else if constexpr (std::is_same_v<O, doc::FieldStart>) {
          record("FieldStart")
              .field("instr", o.instr)
              .field("locked", o.locked)
              .field("dirty", o.dirty)
              .end();
        } else if constexpr (std::is_same_v<O, doc::FieldEnd>) {
          out("FieldEnd");
        } else if constexpr (std::is_same_v<O, doc::ControlStart>) {
          Record r = record("ControlStart");
          r.field("control", o.control ? *o.control : doc::ContentControl{});
          r.end();
        } else if constexpr (std::is_same_v<O, doc::ControlEnd>) {
          out("ControlEnd");
        } else if constexpr (std::is_same_v<O, doc::NoteRef>) {
          record("NoteRef").field("kind", o.kind).field("id", o.id).field("custom", o.custom).end();
        } else if constexpr (std::is_same_v<O, doc::BookmarkStart>) {
          record("BookmarkStart").field("name", o.name).end();
        } else if constexpr (std::is_same_v<O, doc::BookmarkEnd>) {
          record("BookmarkEnd").field("name", o.name).end();
        } else if constexpr (std::is_same_v<O, doc::CommentStart>) {
          record("CommentStart").field("id", o.id).end();
        } else if constexpr (std::is_same_v<O, doc::CommentEnd>) {
          record("CommentEnd").field("id", o.id).end();
        } else if constexpr (std::is_same_v<O, doc::PermStart>) {
          record("PermStart").field("id", o.id).field("group", o.group).field("editor", o.editor).end();
        } else if constexpr (std::is_same_v<O, doc::PermEnd>) {
          record("PermEnd").field("id", o.id).end();
        } else if constexpr (std::is_same_v<O, doc::Equation>) {
          record("Equation")
              .field("linear", o.linear)
              .field("display", o.display)
              .field("math", o.math)
              .end();
        } else if constexpr (std::is_same_v<O, doc::Ruby>) {
          Record r = record("Ruby");
          r.field("base", o.base)
              .field("ruby", o.ruby)
              .field("align", o.align)
              .field("size", o.size)
              .field("raise", o.raise)
              .field("base_size", o.base_size)
              .field("lang", o.lang);
          r.field("props", o.props ? *o.props : doc::CharProps{});
          r.end();
        } else if constexpr (std::is_same_v<O, doc::PositionalTab>) {
          record("PositionalTab")
              .field("align", o.align)
              .field("relative_to", o.relative_to)
              .field("leader", o.leader)
              .end();
        } else {
          static_assert(std::is_same_v<O, doc::Opaque>);
          record("Opaque").field("format", o.format).field("xml", o.xml).field("text", o.text).end();
        }
      },
      v.as_variant());
}

#undef DEBUG_ENUM

}  // namespace

template <class T>
void debug_text(const T& value, DebugSink& sink) {
  Printer(sink).put(value);
}

template <class T>
std::string debug_string(const T& value) {
  StringSink sink;
  debug_text(value, sink);
  return std::move(sink.out);
}

std::string glossary_fingerprint(const std::vector<doc::BuildingBlock>& blocks) {
  HashSink sink;
  debug_text(blocks, sink);
  char buf[17];
  for (int i = 15; i >= 0; --i) {
    buf[i] = "0123456789abcdef"[sink.hash & 0xF];
    sink.hash >>= 4;
  }
  return std::string(buf, 16);
}

#define DEBUG_TEXT_INSTANTIATE(T)                    \
  template void debug_text<T>(const T&, DebugSink&); \
  template std::string debug_string<T>(const T&);
DEBUG_TEXT_INSTANTIATE(std::vector<doc::BuildingBlock>)
DEBUG_TEXT_INSTANTIATE(doc::BuildingBlock)
DEBUG_TEXT_INSTANTIATE(doc::BlockList)
DEBUG_TEXT_INSTANTIATE(doc::Block)
DEBUG_TEXT_INSTANTIATE(doc::Paragraph)
DEBUG_TEXT_INSTANTIATE(doc::InlineObject)
DEBUG_TEXT_INSTANTIATE(doc::CharProps)
DEBUG_TEXT_INSTANTIATE(doc::ParaProps)
DEBUG_TEXT_INSTANTIATE(doc::SectionProps)
DEBUG_TEXT_INSTANTIATE(doc::TableProps)
DEBUG_TEXT_INSTANTIATE(doc::RowProps)
DEBUG_TEXT_INSTANTIATE(doc::CellProps)
DEBUG_TEXT_INSTANTIATE(doc::TabStop)
DEBUG_TEXT_INSTANTIATE(doc::DocColor)
DEBUG_TEXT_INSTANTIATE(doc::Rgb)
DEBUG_TEXT_INSTANTIATE(doc::GradStop)
DEBUG_TEXT_INSTANTIATE(doc::MNode)
DEBUG_TEXT_INSTANTIATE(doc::LineSpacing)
DEBUG_TEXT_INSTANTIATE(doc::LineDash)
DEBUG_TEXT_INSTANTIATE(doc::ShapeFill)
DEBUG_TEXT_INSTANTIATE(std::string)
DEBUG_TEXT_INSTANTIATE(char32_t)
DEBUG_TEXT_INSTANTIATE(float)
DEBUG_TEXT_INSTANTIATE(double)
DEBUG_TEXT_INSTANTIATE(std::vector<std::optional<float>>)
#undef DEBUG_TEXT_INSTANTIATE

}  // namespace scrivlane_docx
