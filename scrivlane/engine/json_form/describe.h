#pragma once
// The descriptions of the document model's records, enumerations and unions in the JSON form,
// declared once here so that every reader and writer of the engine uses the same ones.

#include "lib/json/json.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/math_json.h"
#include "scrivlane/engine/json_form/forms.h"

namespace scrivlane_engine::json_form {
using BlockKinds = decltype(scrivlane_doc::Block::kind);
using InlineKinds = scrivlane_doc::InlineObject::variant;
}  // namespace scrivlane_engine::json_form

// X(type) for every described enumeration.
// clang-format off
#define SCRIVLANE_JSON_ENUMS(X)                                                                              \
  X(Underline)                                                                                               \
  X(Highlight)                                                                                               \
  X(VertAlign) X(CombineBrackets) X(Align) X(TabAlign) X(TabLeader) X(TextDirection) X(RubyAlign)            \
      X(BorderStyle) X(LineRule) X(WrapType) X(WrapSide) X(RelFrom) X(PosAlign) X(HAlign) X(PTabRelativeTo)  \
          X(NoteKind) X(GraphicKind) X(ShapeKind) X(LineCap) X(PenKind) X(ChartKind) X(Side)                 \
              X(SmartArtLayout) X(SmartArtColors) X(Lock) X(GradientShape) X(HeightRule) X(VMerge)           \
                  X(VAlignCell) X(SectionStart) X(PageVAlign) X(LineNumberRestart) X(DocGridType) X(NotePos) \
                      X(NoteRestart) X(StoryKind) X(TextVert) X(TextAnchor) X(LevelSuffix) X(StyleKind)      \
                          X(TableRegion) X(RevisionKind) X(ZoomFit) X(NumFmt)
// clang-format on

// X(type) for every described record.
// clang-format off
#define SCRIVLANE_JSON_RECORDS(X)                                                                            \
  X(Ligatures)                                                                                               \
  X(EastAsianLayout)                                                                                         \
  X(LineSpacing) X(TabStop) X(NumRef) X(TextFrame) X(NumChange) X(Border) X(Borders) X(Shadow) X(Glow) X(    \
      Reflection) X(TextOutline) X(GradStop) X(TextFillNone) X(TextFillSolid) X(TextFillGradient)            \
      X(TextEffects) X(CharProps) X(ParaProps) X(PropChange<scrivlane_doc::CharProps>) X(                    \
          PropChange<scrivlane_doc::ParaProps>) X(PropChange<scrivlane_doc::TableProps>)                     \
          X(PropChange<scrivlane_doc::RowProps>) X(PropChange<scrivlane_doc::CellProps>) X(                  \
              PropChange<scrivlane_doc::SectionProps>) X(WrapPolygon) X(AltText) X(Float) X(EmbeddedRef)     \
              X(Embedded) X(GraphicShape) X(GraphicPath) X(GraphicText) X(GraphicImage) X(ChartSeries) X(    \
                  ChartSpec) X(SmartArtItem) X(SmartArtSpec) X(Graphic) X(GradientLinear) X(GradientPath)    \
                  X(Gradient) X(FillSolid) X(ShapeEffects) X(FreePath) X(Freeform) X(TextWarp) X(ConnEnd)    \
                      X(ShapeExtra) X(CanvasStyle) X(Watermark) X(ListItem) X(ControlRichText)               \
                          X(ControlText) X(ControlCheckBox) X(ControlComboBox) X(ControlDropDown)            \
                              X(ControlDate) X(ControlPicture) X(ControlGallery) X(ControlRepeatingSection)  \
                                  X(ControlRepeatingSectionItem) X(ContentControl) X(GroupChild) X(Image)    \
                                      X(GraphicObj) X(Shape) X(Group) X(Field) X(FieldStart) X(FieldEnd)     \
                                          X(ControlStart) X(ControlEnd) X(NoteRef) X(BookmarkStart)          \
                                              X(BookmarkEnd) X(CommentStart) X(CommentEnd) X(PermStart)      \
                                                  X(PermEnd) X(Equation) X(Ruby) X(PositionalTab) X(Opaque)  \
                                                      X(Run) X(Paragraph) X(ControlWrap) X(TableLook) X(     \
                                                          TableFloat) X(TableProps) X(RowProps)              \
                                                          X(CellProps) X(Cell) X(Row) X(Table) X(Columns) X( \
                                                              HeaderSet) X(LineNumbering) X(DocGrid)         \
                                                              X(NoteProps) X(SectionProps) X(Level) X(       \
                                                                  AbstractNum) X(Num) X(Numbering)           \
                                                                  X(PartFormat) X(TableStyleParts) X(Style)  \
                                                                      X(StyleSheet) X(TextBody) X(Part) X(   \
                                                                          Comment) X(Revision) X(CoreProps)  \
                                                                          X(Source) X(CustomProp)            \
                                                                              X(BuildingBlock)               \
                                                                                  X(NoteSeparators)          \
                                                                                      X(PagePicture) X(Zoom) \
                                                                                          X(Settings) X(Pos) \
                                                                                              X(Document)
// clang-format on

namespace json {
// clang-format off
#define SCRIVLANE_JSON_DECLARE_ENUM(T) \
  template <>                          \
  const Enum<scrivlane_doc::T>& describe();
// clang-format on
// clang-format off
#define SCRIVLANE_JSON_DECLARE_RECORD(T) \
  template <>                            \
  const Record<scrivlane_doc::T>& describe();
// clang-format on
SCRIVLANE_JSON_ENUMS(SCRIVLANE_JSON_DECLARE_ENUM)
SCRIVLANE_JSON_RECORDS(SCRIVLANE_JSON_DECLARE_RECORD)
#undef SCRIVLANE_JSON_DECLARE_ENUM
#undef SCRIVLANE_JSON_DECLARE_RECORD

template <>
const Union<scrivlane_engine::json_form::BlockKinds>& describe();
template <>
const Union<scrivlane_engine::json_form::InlineKinds>& describe();
template <>
const Union<scrivlane_doc::TextFill>& describe();
template <>
const Union<scrivlane_doc::GraphicItem>& describe();
template <>
const Union<scrivlane_doc::GradientKind>& describe();
template <>
const Union<scrivlane_doc::ControlKind>& describe();
}  // namespace json
