// The name tables of the document's enumerations: the i-th name is variant i.

#include <initializer_list>

#include "scrivlane/engine/json_form/describe.h"

namespace {

template <class E>
json::Enum<E> names(std::string_view type, std::initializer_list<std::string_view> list) {
  json::Enum<E> e(type);
  std::size_t i = 0;
  for (auto name : list)
    e.value(static_cast<E>(i++), name);
  return e;
}

}  // namespace

namespace json {

using namespace scrivlane_doc;

#define SCRIVLANE_JSON_NAMES(T, ...)                   \
  template <>                                          \
  const Enum<T>& describe() {                          \
    static const auto e = names<T>(#T, {__VA_ARGS__}); \
    return e;                                          \
  }

SCRIVLANE_JSON_NAMES(Underline,
                     "none",
                     "single",
                     "words",
                     "double",
                     "thick",
                     "dotted",
                     "dash",
                     "dotDash",
                     "dotDotDash",
                     "wave",
                     "doubleWave")
SCRIVLANE_JSON_NAMES(Highlight,
                     "none",
                     "yellow",
                     "brightGreen",
                     "turquoise",
                     "pink",
                     "blue",
                     "red",
                     "darkBlue",
                     "teal",
                     "green",
                     "violet",
                     "darkRed",
                     "darkYellow",
                     "gray50",
                     "gray25",
                     "black",
                     "white")
SCRIVLANE_JSON_NAMES(VertAlign, "baseline", "superscript", "subscript")
SCRIVLANE_JSON_NAMES(CombineBrackets, "none", "round", "square", "angle", "curly")
SCRIVLANE_JSON_NAMES(Align, "left", "center", "right", "justify", "distribute")
SCRIVLANE_JSON_NAMES(TabAlign, "left", "center", "right", "decimal", "bar", "clear")
SCRIVLANE_JSON_NAMES(TabLeader, "none", "dot", "hyphen", "underscore", "middleDot")
SCRIVLANE_JSON_NAMES(TextDirection, "horizontal", "down", "up")
SCRIVLANE_JSON_NAMES(RubyAlign,
                     "center",
                     "distributeLetter",
                     "distributeSpace",
                     "left",
                     "right",
                     "rightVertical")
SCRIVLANE_JSON_NAMES(BorderStyle,
                     "none",
                     "single",
                     "double",
                     "dotted",
                     "dashed",
                     "thick",
                     "triple",
                     "dotDash",
                     "wave")
SCRIVLANE_JSON_NAMES(LineRule, "multiple", "atLeast", "exactly")
SCRIVLANE_JSON_NAMES(WrapType,
                     "inline",
                     "square",
                     "tight",
                     "through",
                     "topAndBottom",
                     "behindText",
                     "inFrontOfText")
SCRIVLANE_JSON_NAMES(WrapSide, "bothSides", "left", "right", "largest")
SCRIVLANE_JSON_NAMES(RelFrom,
                     "column",
                     "margin",
                     "page",
                     "paragraph",
                     "leftMargin",
                     "rightMargin",
                     "topMargin",
                     "bottomMargin",
                     "insideMargin",
                     "outsideMargin",
                     "character",
                     "line")
SCRIVLANE_JSON_NAMES(PosAlign, "start", "center", "end", "inside", "outside")
SCRIVLANE_JSON_NAMES(HAlign, "left", "center", "right")
SCRIVLANE_JSON_NAMES(PTabRelativeTo, "margin", "indent")
SCRIVLANE_JSON_NAMES(NoteKind, "footnote", "endnote")
SCRIVLANE_JSON_NAMES(GraphicKind, "chart", "diagram", "ink")
SCRIVLANE_JSON_NAMES(ShapeKind,
                     "rectangle",
                     "roundedRectangle",
                     "ellipse",
                     "flowchartOr",
                     "triangle",
                     "rightTriangle",
                     "diamond",
                     "line",
                     "arrow",
                     "arrowLeft",
                     "arrowUp",
                     "arrowDown",
                     "star",
                     "heart",
                     "textBox",
                     "freeform",
                     "straightConnector",
                     "elbowConnector",
                     "curvedConnector")
SCRIVLANE_JSON_NAMES(LineCap, "flat", "square", "round")
SCRIVLANE_JSON_NAMES(PenKind, "pen", "pencil", "highlighter")
SCRIVLANE_JSON_NAMES(ChartKind,
                     "column",
                     "columnStacked",
                     "bar",
                     "barStacked",
                     "line",
                     "area",
                     "pie",
                     "doughnut",
                     "scatter")
SCRIVLANE_JSON_NAMES(Side, "right", "left", "top", "bottom")
SCRIVLANE_JSON_NAMES(SmartArtLayout,
                     "basicList",
                     "process",
                     "cycle",
                     "hierarchy",
                     "pyramid",
                     "radial",
                     "matrix",
                     "venn")
SCRIVLANE_JSON_NAMES(SmartArtColors,
                     "accent1",
                     "accent2",
                     "accent3",
                     "accent4",
                     "accent5",
                     "accent6",
                     "colorful")
SCRIVLANE_JSON_NAMES(Lock, "unlocked", "sdtLocked", "contentLocked", "sdtContentLocked")
SCRIVLANE_JSON_NAMES(GradientShape, "circle", "rect", "shape")
SCRIVLANE_JSON_NAMES(HeightRule, "auto", "atLeast", "exact")
SCRIVLANE_JSON_NAMES(VMerge, "none", "restart", "continue")
SCRIVLANE_JSON_NAMES(VAlignCell, "top", "center", "bottom")
SCRIVLANE_JSON_NAMES(SectionStart, "nextPage", "continuous", "evenPage", "oddPage", "nextColumn")
SCRIVLANE_JSON_NAMES(LineNumberRestart, "page", "section", "continuous")
SCRIVLANE_JSON_NAMES(DocGridType, "default", "lines", "linesAndChars", "snapToChars")
SCRIVLANE_JSON_NAMES(NotePos, "pageBottom", "beneathText", "sectEnd", "docEnd")
SCRIVLANE_JSON_NAMES(NoteRestart, "continuous", "eachSect", "eachPage")
SCRIVLANE_JSON_NAMES(StoryKind, "header", "footer", "footnote", "endnote", "comment", "textBox")
SCRIVLANE_JSON_NAMES(TextVert, "horz", "vert", "vert270", "stacked")
SCRIVLANE_JSON_NAMES(TextAnchor, "top", "center", "bottom")
SCRIVLANE_JSON_NAMES(LevelSuffix, "tab", "space", "nothing")
SCRIVLANE_JSON_NAMES(StyleKind, "paragraph", "character", "table", "numbering")
SCRIVLANE_JSON_NAMES(TableRegion,
                     "wholeTable",
                     "firstRow",
                     "lastRow",
                     "firstCol",
                     "lastCol",
                     "band1Vert",
                     "band2Vert",
                     "band1Horz",
                     "band2Horz",
                     "neCell",
                     "nwCell",
                     "seCell",
                     "swCell")
SCRIVLANE_JSON_NAMES(RevisionKind, "insert", "delete", "format")
SCRIVLANE_JSON_NAMES(ZoomFit, "onePage", "pageWidth", "textWidth")

#undef SCRIVLANE_JSON_NAMES

// The one table with further spellings: they read as "justify" and stand in the error's list.
template <>
const Enum<PageVAlign>& describe() {
  static const auto e = Enum<PageVAlign>("PageVAlign")
                            .value(PageVAlign::Top, "top")
                            .value(PageVAlign::Center, "center")
                            .alias(PageVAlign::Justify, "both")
                            .alias(PageVAlign::Justify, "justified")
                            .value(PageVAlign::Justify, "justify")
                            .value(PageVAlign::Bottom, "bottom");
  return e;
}

template <>
const Enum<NumFmt>& describe() {
  static const auto e = [] {
    Enum<NumFmt> table("NumFmt");
#define SCRIVLANE_NUM_FMT_NAME(name) table.value(NumFmt::name, #name);
    SCRIVLANE_NUM_FMTS(SCRIVLANE_NUM_FMT_NAME)
#undef SCRIVLANE_NUM_FMT_NAME
    return table;
  }();
  return e;
}

}  // namespace json
