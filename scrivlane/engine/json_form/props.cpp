// Character and paragraph properties and the small records they hold: every key of a property
// record is left out when unset, so a record with nothing set is written {}.

#include "scrivlane/engine/json_form/describe.h"

namespace json {

using namespace scrivlane_doc;
using scrivlane_engine::json_form::OutlineColor;

namespace {

// One field per entry of the model's own field list, each left out when unset.
template <class P>
Record<P> property_record(std::string_view name) {
  Record<P> r(name);
  for_each_field<P>([&](auto field) { r.omittable(field.name, field.member); });
  return r;
}

}  // namespace

template <>
const Record<CharProps>& describe() {
  static const auto r = property_record<CharProps>("CharProps");
  return r;
}

template <>
const Record<ParaProps>& describe() {
  static const auto r = property_record<ParaProps>("ParaProps");
  return r;
}

template <>
const Record<Ligatures>& describe() {
  static const auto r = Record<Ligatures>("Ligatures")
                            .defaulted("standard", &Ligatures::standard)
                            .defaulted("contextual", &Ligatures::contextual)
                            .defaulted("historical", &Ligatures::historical)
                            .defaulted("discretional", &Ligatures::discretional);
  return r;
}

template <>
const Record<EastAsianLayout>& describe() {
  using E = EastAsianLayout;
  static const auto r = Record<E>("EastAsianLayout")
                            .omittable("id", &E::id)
                            .omittable("combine", &E::combine)
                            .omittable("combineBrackets", &E::combineBrackets)
                            .omittable("vert", &E::vert)
                            .omittable("vertCompress", &E::vertCompress);
  return r;
}

template <>
const Record<LineSpacing>& describe() {
  static const auto r = Record<LineSpacing>("LineSpacing")
                            .required("rule", &LineSpacing::rule)
                            .required("value", &LineSpacing::value)
                            .expecting("adjacently tagged enum LineSpacing");
  return r;
}

template <>
const Record<TabStop>& describe() {
  static const auto r = Record<TabStop>("TabStop")
                            .required("pos", &TabStop::pos)
                            .defaulted("align", &TabStop::align)
                            .defaulted("leader", &TabStop::leader);
  return r;
}

template <>
const Record<NumRef>& describe() {
  static const auto r =
      Record<NumRef>("NumRef").required("num", &NumRef::num).required("level", &NumRef::level);
  return r;
}

template <>
const Record<TextFrame>& describe() {
  using F = TextFrame;
  static const auto r = Record<F>("TextFrame")
                            .defaulted("w", &F::w)
                            .defaulted("h", &F::h)
                            .defaulted("hExact", &F::hExact)
                            .defaulted("x", &F::x)
                            .defaulted("y", &F::y)
                            .defaulted("xAlign", &F::xAlign)
                            .defaulted("yAlign", &F::yAlign)
                            .defaulted("hAnchor", &F::hAnchor)
                            .defaulted("vAnchor", &F::vAnchor)
                            .defaulted("wrap", &F::wrap)
                            .defaulted("hSpace", &F::hSpace)
                            .defaulted("vSpace", &F::vSpace);
  return r;
}

template <>
const Record<NumChange>& describe() {
  static const auto r = Record<NumChange>("NumChange")
                            .defaulted("rev", &NumChange::rev)
                            .defaulted("original", &NumChange::original);
  return r;
}

#define SCRIVLANE_JSON_PROP_CHANGE(P)                                \
  template <>                                                        \
  const Record<PropChange<P>>& describe() {                          \
    static const auto r = Record<PropChange<P>>("PropChange")        \
                              .required("rev", &PropChange<P>::rev)  \
                              .required("old", &PropChange<P>::old); \
    return r;                                                        \
  }
SCRIVLANE_JSON_PROP_CHANGE(CharProps)
SCRIVLANE_JSON_PROP_CHANGE(ParaProps)
SCRIVLANE_JSON_PROP_CHANGE(TableProps)
SCRIVLANE_JSON_PROP_CHANGE(RowProps)
SCRIVLANE_JSON_PROP_CHANGE(CellProps)
SCRIVLANE_JSON_PROP_CHANGE(SectionProps)
#undef SCRIVLANE_JSON_PROP_CHANGE

template <>
const Record<Border>& describe() {
  static const auto r = Record<Border>("Border")
                            .defaulted("style", &Border::style)
                            .defaulted("width", &Border::width)
                            .defaulted("color", &Border::color)
                            .defaulted("space", &Border::space);
  return r;
}

template <>
const Record<Borders>& describe() {
  static const auto r = Record<Borders>("Borders")
                            .defaulted("top", &Borders::top)
                            .defaulted("left", &Borders::left)
                            .defaulted("bottom", &Borders::bottom)
                            .defaulted("right", &Borders::right)
                            .defaulted("between", &Borders::between)
                            .defaulted("inside_v", &Borders::inside_v);
  return r;
}

template <>
const Record<Shadow>& describe() {
  static const auto r = Record<Shadow>("Shadow")
                            .defaulted("color", &Shadow::color)
                            .defaulted("transparency", &Shadow::transparency, 60.0f)
                            .defaulted("blur", &Shadow::blur, 4.0f)
                            .defaulted("distance", &Shadow::distance, 3.0f)
                            .defaulted("angle", &Shadow::angle, 45.0f)
                            .defaulted("rotWithShape", &Shadow::rotWithShape);
  return r;
}

template <>
const Record<Glow>& describe() {
  static const auto r = Record<Glow>("Glow")
                            .defaulted("color", &Glow::color, Rgb{21, 96, 130})
                            .defaulted("size", &Glow::size, 5.0f)
                            .defaulted("transparency", &Glow::transparency, 60.0f);
  return r;
}

template <>
const Record<Reflection>& describe() {
  static const auto r = Record<Reflection>("Reflection")
                            .defaulted("transparency", &Reflection::transparency, 50.0f)
                            .defaulted("size", &Reflection::size, 50.0f)
                            .defaulted("distance", &Reflection::distance)
                            .defaulted("blur", &Reflection::blur, 0.5f);
  return r;
}

template <>
const Record<TextOutline>& describe() {
  static const auto r = Record<TextOutline>("TextOutline")
                            .defaulted<OutlineColor>("color", &TextOutline::color, DocColor{Rgb{}})
                            .defaulted("width", &TextOutline::width, 0.75f)
                            .defaulted("transparency", &TextOutline::transparency);
  return r;
}

template <>
const Record<GradStop>& describe() {
  static const auto r = Record<GradStop>("GradStop")
                            .required("pos", &GradStop::pos)
                            .required("color", &GradStop::color)
                            .defaulted("transparency", &GradStop::transparency);
  return r;
}

template <>
const Record<TextFillNone>& describe() {
  static const auto r = Record<TextFillNone>("TextFillNone").expecting("unit variant TextFill::None");
  return r;
}

template <>
const Record<TextFillSolid>& describe() {
  static const auto r = Record<TextFillSolid>("TextFillSolid")
                            .required("color", &TextFillSolid::color)
                            .defaulted("transparency", &TextFillSolid::transparency)
                            .expecting("struct variant TextFill::Solid");
  return r;
}

template <>
const Record<TextFillGradient>& describe() {
  static const auto r = Record<TextFillGradient>("TextFillGradient")
                            .required("stops", &TextFillGradient::stops)
                            .defaulted("angle", &TextFillGradient::angle)
                            .expecting("struct variant TextFill::Gradient");
  return r;
}

template <>
const Union<TextFill>& describe() {
  static const auto u = Union<TextFill>("TextFill", "type")
                            .variant<TextFillNone>("none")
                            .variant<TextFillSolid>("solid")
                            .variant<TextFillGradient>("gradient");
  return u;
}

template <>
const Record<TextEffects>& describe() {
  using T = TextEffects;
  static const auto r = Record<T>("TextEffects")
                            .omittable("fill", &T::fill)
                            .omittable("outline", &T::outline)
                            .omittable("shadow", &T::shadow)
                            .omittable("glow", &T::glow)
                            .omittable("reflection", &T::reflection);
  return r;
}

template <>
const Record<ShapeEffects>& describe() {
  using S = ShapeEffects;
  static const auto r = Record<S>("ShapeEffects")
                            .omittable("shadow", &S::shadow)
                            .omittable("glow", &S::glow)
                            .omittable("softEdge", &S::softEdge);
  return r;
}

}  // namespace json
