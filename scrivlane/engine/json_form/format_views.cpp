#include "scrivlane/engine/json_form/format_views.h"

#include <cmath>

#include "scrivlane/engine/json_form/document_json.h"

namespace json {

using scrivlane_doc::CharFormat;
using scrivlane_doc::ParaFormat;

template <>
const Record<CharFormat>& describe() {
  using C = CharFormat;
  static const auto r = Record<C>("ResolvedCharProps")
                            .required("font", &C::font)
                            .required("size", &C::size)
                            .required("bold", &C::bold)
                            .required("italic", &C::italic)
                            .required("underline", &C::underline)
                            .optional("underlineColor", &C::underlineColor)
                            .required("strike", &C::strike)
                            .required("doubleStrike", &C::doubleStrike)
                            .required("color", &C::color)
                            .optional("highlight", &C::highlight)
                            .optional("shading", &C::shading)
                            .optional("border", &C::border)
                            .required("vertAlign", &C::vertAlign)
                            .required("caps", &C::caps)
                            .required("smallCaps", &C::smallCaps)
                            .required("hidden", &C::hidden)
                            .required("spacing", &C::spacing)
                            .required("scale", &C::scale)
                            .required("position", &C::position)
                            .required("kern", &C::kern)
                            .optional("ligatures", &C::ligatures)
                            .required("outline", &C::outline)
                            .required("shadow", &C::shadow)
                            .required("emboss", &C::emboss)
                            .required("engrave", &C::engrave)
                            .defaulted("textEffects", &C::textEffects)
                            .omit_when([](const C& c) { return !c.textEffects; })
                            .optional("link", &C::link)
                            .optional("ins", &C::ins)
                            .optional("del", &C::del)
                            .optional("fmt", &C::fmtChangeRev)
                            .required("noProof", &C::noProof)
                            .optional("lang", &C::lang)
                            .required("rtl", &C::rtl)
                            .required("cs", &C::cs)
                            .required("fontCs", &C::fontCs)
                            .defaulted("fontEa", &C::fontEa)
                            .omit_when([](const C& c) { return !c.fontEa; })
                            .required("sizeCs", &C::sizeCs)
                            .required("boldCs", &C::boldCs)
                            .required("italicCs", &C::italicCs);
  return r;
}

// The character-unit indents follow as one array, which no single member holds.
template <>
const Record<ParaFormat>& describe() {
  using P = ParaFormat;
  static const auto r = Record<P>("ResolvedParaProps")
                            .required("style", &P::style)
                            .required("align", &P::align)
                            .required("indentLeft", &P::indentLeft)
                            .required("indentRight", &P::indentRight)
                            .required("indentFirst", &P::indentFirst)
                            .required("spaceBefore", &P::spaceBefore)
                            .required("spaceAfter", &P::spaceAfter)
                            .required("beforeAuto", &P::spaceBeforeAuto)
                            .required("afterAuto", &P::spaceAfterAuto)
                            .required("lineSpacing", &P::lineSpacing)
                            .required("contextualSpacing", &P::contextualSpacing)
                            .required("mirrorIndents", &P::mirrorIndents)
                            .required("keepNext", &P::keepNext)
                            .required("keepLines", &P::keepLines)
                            .required("pageBreakBefore", &P::pageBreakBefore)
                            .required("widowControl", &P::widowControl)
                            .optional("outlineLevel", &P::outlineLevel)
                            .optional("numbering", &P::numbering)
                            .required("tabs", &P::tabs)
                            .optional("shading", &P::shading)
                            .optional("borders", &P::borders)
                            .required("bidi", &P::bidi)
                            .required("dropCap", &P::dropCap)
                            .required("dropCapMargin", &P::dropCapMargin)
                            .required("dropCapDistance", &P::dropCapDistance)
                            .defaulted("dropCapFont", &P::dropCapFont)
                            .omit_when([](const P& p) { return !p.dropCapFont; })
                            .defaulted("frame", &P::frame)
                            .omit_when([](const P& p) { return !p.frame; })
                            .required("suppressHyphens", &P::suppressHyphens)
                            .required("suppressLineNumbers", &P::suppressLineNumbers)
                            .required("kinsoku", &P::kinsoku)
                            .required("wordWrap", &P::wordWrap)
                            .required("overflowPunct", &P::overflowPunct)
                            .required("topLinePunct", &P::topLinePunct)
                            .required("autoSpaceDe", &P::autoSpaceDE)
                            .required("autoSpaceDn", &P::autoSpaceDN)
                            .required("snapToGrid", &P::snapToGrid);
  return r;
}

}  // namespace json

namespace scrivlane_engine::json_form {

json::Value inspect_value(const scrivlane_doc::CharFormat& props) {
  return to_value(props);
}

json::Value inspect_value(const scrivlane_doc::ParaFormat& props) {
  json::Value out = to_value(props);
  auto number = [](float v) {
    return std::isfinite(v) ? json::Value(static_cast<double>(v)) : json::Value();
  };
  out["indentChars"] = json::Value(json::Value::Array{
      number(props.indentLeftChars), number(props.indentRightChars), number(props.indentFirstChars)});
  return out;
}

}  // namespace scrivlane_engine::json_form
