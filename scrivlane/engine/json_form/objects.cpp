// Inline objects, their placement, drawings, graphics, fills and content controls.

#include "scrivlane/engine/json_form/describe.h"

namespace json {

using namespace scrivlane_doc;
using scrivlane_engine::json_form::InlineKinds;
using scrivlane_engine::json_form::TileFlip;

template <>
const Record<WrapPolygon>& describe() {
  static const auto r = Record<WrapPolygon>("WrapPolygon")
                            .defaulted("edited", &WrapPolygon::edited)
                            .defaulted("points", &WrapPolygon::points);
  return r;
}

template <>
const Record<AltText>& describe() {
  static const auto r = Record<AltText>("AltText")
                            .omittable("text", &AltText::text)
                            .omittable("title", &AltText::title)
                            .omittable("decorative", &AltText::decorative);
  return r;
}

template <>
const Record<Float>& describe() {
  using F = Float;
  static const auto r = Record<F>("Float")
                            .defaulted("wrap", &F::wrap)
                            .omittable("wrapText", &F::wrapText)
                            .defaulted("hRel", &F::hRel)
                            .defaulted("vRel", &F::vRel)
                            .defaulted("x", &F::x)
                            .defaulted("y", &F::y)
                            .omittable("hAlign", &F::hAlign)
                            .omittable("vAlign", &F::vAlign)
                            .defaulted("dist", &F::dist)
                            .defaulted("distTop", &F::distTop)
                            .defaulted("distBottom", &F::distBottom)
                            .defaulted("effect", &F::effect)
                            .omittable("rot", &F::rot)
                            .omittable("flipH", &F::flipH)
                            .omittable("flipV", &F::flipV)
                            .omittable("wrapPolygon", &F::wrapPolygon)
                            .omittable("alt", &F::alt)
                            .omittable("hidden", &F::hidden)
                            .omittable("outsideCell", &F::outsideCell)
                            .omittable("z", &F::z);
  return r;
}

template <>
const Record<EmbeddedRef>& describe() {
  static const auto r = Record<EmbeddedRef>("EmbeddedRef")
                            .defaulted("id", &EmbeddedRef::id)
                            .defaulted("kind", &EmbeddedRef::kind)
                            .defaulted("target", &EmbeddedRef::target)
                            .defaulted("external", &EmbeddedRef::external);
  return r;
}

template <>
const Record<Embedded>& describe() {
  static const auto r =
      Record<Embedded>("Embedded").required("xml", &Embedded::xml).required("refs", &Embedded::refs);
  return r;
}

template <>
const Record<GraphicShape>& describe() {
  using G = GraphicShape;
  static const auto r = Record<G>("GraphicShape")
                            .required("rect", &G::rect)
                            .required("kind", &G::kind)
                            .defaulted("fill", &G::fill)
                            .defaulted("stroke", &G::stroke)
                            .defaulted("stroke_width", &G::stroke_width)
                            .expecting("struct variant GraphicItem::Shape");
  return r;
}

template <>
const Record<GraphicPath>& describe() {
  using G = GraphicPath;
  static const auto r = Record<G>("GraphicPath")
                            .required("segs", &G::segs)
                            .defaulted("fill", &G::fill)
                            .defaulted("stroke", &G::stroke)
                            .defaulted("stroke_width", &G::stroke_width)
                            .expecting("struct variant GraphicItem::Path");
  return r;
}

template <>
const Record<GraphicText>& describe() {
  using G = GraphicText;
  static const auto r = Record<G>("GraphicText")
                            .required("rect", &G::rect)
                            .required("text", &G::text)
                            .required("size", &G::size)
                            .required("color", &G::color)
                            .defaulted("bold", &G::bold)
                            .defaulted("align", &G::align)
                            .defaulted("font", &G::font)
                            .expecting("struct variant GraphicItem::Text");
  return r;
}

template <>
const Record<GraphicImage>& describe() {
  using G = GraphicImage;
  static const auto r = Record<G>("GraphicImage")
                            .required("rect", &G::rect)
                            .required("media", &G::media)
                            .expecting("struct variant GraphicItem::Image");
  return r;
}

template <>
const Union<GraphicItem>& describe() {
  static const auto u = Union<GraphicItem>("GraphicItem", "type")
                            .variant<GraphicShape>("shape")
                            .variant<GraphicPath>("path")
                            .variant<GraphicText>("text")
                            .variant<GraphicImage>("image");
  return u;
}

template <>
const Record<ChartSeries>& describe() {
  static const auto r = Record<ChartSeries>("ChartSeries")
                            .required("name", &ChartSeries::name)
                            .defaulted("values", &ChartSeries::values);
  return r;
}

template <>
const Record<ChartSpec>& describe() {
  using C = ChartSpec;
  static const auto r = Record<C>("ChartSpec")
                            .required("type", &C::type)
                            .defaulted("categories", &C::categories)
                            .defaulted("series", &C::series)
                            .defaulted("title", &C::title)
                            .defaulted("legend", &C::legend)
                            .defaulted("dataLabels", &C::dataLabels);
  return r;
}

template <>
const Record<SmartArtItem>& describe() {
  static const auto r = Record<SmartArtItem>("SmartArtItem")
                            .defaulted("text", &SmartArtItem::text)
                            .defaulted("level", &SmartArtItem::level);
  return r;
}

template <>
const Record<SmartArtSpec>& describe() {
  using S = SmartArtSpec;
  static const auto r = Record<S>("SmartArtSpec")
                            .required("layout", &S::layout)
                            .defaulted("items", &S::items)
                            .defaulted("colors", &S::colors);
  return r;
}

template <>
const Record<Graphic>& describe() {
  using G = Graphic;
  static const auto r = Record<G>("Graphic")
                            .required("kind", &G::kind)
                            .defaulted("items", &G::items)
                            .defaulted("w", &G::w)
                            .defaulted("h", &G::h)
                            .omittable("source", &G::source)
                            .omittable("smartArt", &G::smartArt)
                            .omittable("chart", &G::chart);
  return r;
}

template <>
const Record<GradientLinear>& describe() {
  static const auto r = Record<GradientLinear>("GradientLinear")
                            .required("angle", &GradientLinear::angle)
                            .defaulted("scaled", &GradientLinear::scaled)
                            .expecting("struct variant GradientKind::Linear");
  return r;
}

template <>
const Record<GradientPath>& describe() {
  static const auto r = Record<GradientPath>("GradientPath")
                            .required("shape", &GradientPath::shape)
                            .required("focus", &GradientPath::focus)
                            .expecting("struct variant GradientKind::Path");
  return r;
}

template <>
const Union<GradientKind>& describe() {
  static const auto u = Union<GradientKind>("GradientKind", "type")
                            .variant<GradientLinear>("linear")
                            .variant<GradientPath>("path");
  return u;
}

template <>
const Record<Gradient>& describe() {
  using G = Gradient;
  static const auto r = Record<G>("Gradient")
                            .required("stops", &G::stops)
                            .required("kind", &G::kind)
                            .omittable("tile", &G::tile)
                            .defaulted("rotWithShape", &G::rotWithShape)
                            .omittable<TileFlip>("flip", &G::flip);
  return r;
}

template <>
const Record<FillSolid>& describe() {
  static const auto r = Record<FillSolid>("FillSolid")
                            .required("color", &FillSolid::color)
                            .defaulted("transparency", &FillSolid::transparency)
                            .expecting("struct variant Tagged::Solid");
  return r;
}

template <>
const Record<FreePath>& describe() {
  static const auto r =
      Record<FreePath>("FreePath").defaulted("pts", &FreePath::pts).defaulted("closed", &FreePath::closed);
  return r;
}

template <>
const Record<Freeform>& describe() {
  using F = Freeform;
  static const auto r = Record<F>("Freeform")
                            .defaulted("w", &F::w)
                            .defaulted("h", &F::h)
                            .defaulted("paths", &F::paths)
                            .defaulted("alpha", &F::alpha)
                            .omittable("ink", &F::ink)
                            .omittable("order", &F::order);
  return r;
}

template <>
const Record<TextWarp>& describe() {
  static const auto r =
      Record<TextWarp>("TextWarp").required("preset", &TextWarp::preset).omittable("adj", &TextWarp::adj);
  return r;
}

template <>
const Record<ConnEnd>& describe() {
  static const auto r =
      Record<ConnEnd>("ConnEnd").required("id", &ConnEnd::id).required("site", &ConnEnd::site);
  return r;
}

template <>
const Record<ShapeExtra>& describe() {
  using S = ShapeExtra;
  static const auto r = Record<S>("ShapeExtra")
                            .omittable("id", &S::id)
                            .omittable("warp", &S::warp)
                            .omittable("start", &S::start)
                            .omittable("end", &S::end)
                            .omittable("arrowStart", &S::arrowStart)
                            .omittable("arrowEnd", &S::arrowEnd)
                            .omittable("corner", &S::corner)
                            .omittable("dash", &S::dash)
                            .omittable("cap", &S::cap)
                            .omittable("outlineFill", &S::outlineFill);
  return r;
}

template <>
const Record<CanvasStyle>& describe() {
  static const auto r = Record<CanvasStyle>("CanvasStyle")
                            .defaulted("fill", &CanvasStyle::fill)
                            .defaulted("stroke", &CanvasStyle::stroke)
                            .defaulted("strokeWidth", &CanvasStyle::strokeWidth);
  return r;
}

template <>
const Record<Watermark>& describe() {
  using W = Watermark;
  static const auto r = Record<W>("Watermark")
                            .defaulted("text", &W::text, std::string("DRAFT"))
                            .defaulted("font", &W::font, std::string("Aptos"))
                            .defaulted("color", &W::color, Rgb{0xC0, 0xC0, 0xC0})
                            .defaulted("diagonal", &W::diagonal, true)
                            .defaulted("semitransparent", &W::semitransparent, true)
                            .omittable("size", &W::size);
  return r;
}

template <>
const Record<ListItem>& describe() {
  static const auto r = Record<ListItem>("ListItem")
                            .defaulted("display", &ListItem::display)
                            .defaulted("value", &ListItem::value);
  return r;
}

#define SCRIVLANE_JSON_UNIT(T, expect)                                     \
  template <>                                                              \
  const Record<T>& describe() {                                            \
    static const auto r = Record<T>(#T).expecting("unit variant " expect); \
    return r;                                                              \
  }
SCRIVLANE_JSON_UNIT(ControlRichText, "ControlKind::RichText")
SCRIVLANE_JSON_UNIT(ControlPicture, "ControlKind::Picture")
SCRIVLANE_JSON_UNIT(ControlRepeatingSectionItem, "ControlKind::RepeatingSectionItem")
SCRIVLANE_JSON_UNIT(FieldEnd, "InlineObject::FieldEnd")
SCRIVLANE_JSON_UNIT(ControlEnd, "InlineObject::ControlEnd")
#undef SCRIVLANE_JSON_UNIT

template <>
const Record<ControlText>& describe() {
  static const auto r = Record<ControlText>("ControlText")
                            .required("multiLine", &ControlText::multiLine)
                            .expecting("struct variant ControlKind::Text");
  return r;
}

template <>
const Record<ControlCheckBox>& describe() {
  using C = ControlCheckBox;
  static const auto r = Record<C>("ControlCheckBox")
                            .required("checked", &C::checked)
                            .required("checkedChar", &C::checkedChar)
                            .required("checkedFont", &C::checkedFont)
                            .required("uncheckedChar", &C::uncheckedChar)
                            .required("uncheckedFont", &C::uncheckedFont)
                            .expecting("struct variant ControlKind::CheckBox");
  return r;
}

template <>
const Record<ControlComboBox>& describe() {
  using C = ControlComboBox;
  static const auto r = Record<C>("ControlComboBox")
                            .required("items", &C::items)
                            .required("lastValue", &C::lastValue)
                            .expecting("struct variant ControlKind::ComboBox");
  return r;
}

template <>
const Record<ControlDropDown>& describe() {
  using C = ControlDropDown;
  static const auto r = Record<C>("ControlDropDown")
                            .required("items", &C::items)
                            .required("lastValue", &C::lastValue)
                            .expecting("struct variant ControlKind::DropDown");
  return r;
}

template <>
const Record<ControlDate>& describe() {
  using C = ControlDate;
  static const auto r = Record<C>("ControlDate")
                            .required("fullDate", &C::fullDate)
                            .required("format", &C::format)
                            .required("lid", &C::lid)
                            .required("calendar", &C::calendar)
                            .required("storeAs", &C::storeAs)
                            .expecting("struct variant ControlKind::Date");
  return r;
}

template <>
const Record<ControlGallery>& describe() {
  using C = ControlGallery;
  static const auto r = Record<C>("ControlGallery")
                            .required("list", &C::list)
                            .required("gallery", &C::gallery)
                            .required("category", &C::category)
                            .required("unique", &C::unique)
                            .expecting("struct variant ControlKind::Gallery");
  return r;
}

template <>
const Record<ControlRepeatingSection>& describe() {
  using C = ControlRepeatingSection;
  static const auto r = Record<C>("ControlRepeatingSection")
                            .required("title", &C::title)
                            .required("noInsertDelete", &C::noInsertDelete)
                            .expecting("struct variant ControlKind::RepeatingSection");
  return r;
}

template <>
const Union<ControlKind>& describe() {
  static const auto u = Union<ControlKind>("ControlKind", "type")
                            .variant<ControlRichText>("richText")
                            .variant<ControlText>("text")
                            .variant<ControlCheckBox>("checkBox")
                            .variant<ControlComboBox>("comboBox")
                            .variant<ControlDropDown>("dropDown")
                            .variant<ControlDate>("date")
                            .variant<ControlPicture>("picture")
                            .variant<ControlGallery>("gallery")
                            .variant<ControlRepeatingSection>("repeatingSection")
                            .variant<ControlRepeatingSectionItem>("repeatingSectionItem");
  return u;
}

template <>
const Record<ContentControl>& describe() {
  using C = ContentControl;
  static const auto r = Record<C>("ContentControl")
                            .omittable("id", &C::id)
                            .defaulted("tag", &C::tag)
                            .defaulted("title", &C::title)
                            .defaulted("lock", &C::lock)
                            .defaulted("placeholder", &C::placeholder)
                            .defaulted("showingPlaceholder", &C::showingPlaceholder)
                            .defaulted("temporary", &C::temporary)
                            .defaulted("kind", &C::kind)
                            .defaulted("placeholderText", &C::placeholderText)
                            .defaulted("block", &C::block)
                            .omittable("rprXml", &C::rprXml)
                            .omittable("runProps", &C::runProps)
                            .omittable("extra", &C::extra)
                            .omittable("endPrXml", &C::endPrXml);
  return r;
}

template <>
const Record<GroupChild>& describe() {
  static const auto r = Record<GroupChild>("GroupChild")
                            .required("x", &GroupChild::x)
                            .required("y", &GroupChild::y)
                            .required("obj", &GroupChild::obj);
  return r;
}

template <>
const Record<Image>& describe() {
  using I = Image;
  static const auto r = Record<I>("Image")
                            .required("media", &I::media)
                            .required("w", &I::w)
                            .required("h", &I::h)
                            .defaulted("alt", &I::alt)
                            .defaulted("float", &I::float_)
                            .defaulted("crop", &I::crop)
                            .omittable("ole", &I::ole)
                            .expecting("struct variant InlineObject::Image");
  return r;
}

template <>
const Record<GraphicObj>& describe() {
  using G = GraphicObj;
  static const auto r = Record<G>("GraphicObj")
                            .required("w", &G::w)
                            .required("h", &G::h)
                            .defaulted("alt", &G::alt)
                            .defaulted("float", &G::float_)
                            .required("graphic", &G::graphic)
                            .expecting("struct variant InlineObject::Graphic");
  return r;
}

template <>
const Record<Shape>& describe() {
  using S = Shape;
  static const auto r = Record<S>("Shape")
                            .required("kind", &S::kind)
                            .required("w", &S::w)
                            .required("h", &S::h)
                            .defaulted("fill", &S::fill)
                            .defaulted("stroke", &S::stroke)
                            .defaulted("stroke_width", &S::stroke_width)
                            .defaulted("float", &S::float_)
                            .defaulted("story", &S::story)
                            .omittable("freeform", &S::freeform)
                            .omittable("effects", &S::effects)
                            .omittable("extra", &S::extra)
                            .expecting("struct variant InlineObject::Shape");
  return r;
}

template <>
const Record<Group>& describe() {
  using G = Group;
  static const auto r = Record<G>("Group")
                            .required("w", &G::w)
                            .required("h", &G::h)
                            .defaulted("float", &G::float_)
                            .required("ch_w", &G::ch_w)
                            .required("ch_h", &G::ch_h)
                            .required("children", &G::children)
                            .omittable("canvas", &G::canvas)
                            .expecting("struct variant InlineObject::Group");
  return r;
}

template <>
const Record<Field>& describe() {
  using F = Field;
  static const auto r = Record<F>("Field")
                            .required("instr", &F::instr)
                            .defaulted("result", &F::result)
                            .defaulted("locked", &F::locked)
                            .omittable("dirty", &F::dirty)
                            .omittable("code", &F::code)
                            .omittable("form", &F::form)
                            .expecting("struct variant InlineObject::Field");
  return r;
}

template <>
const Record<FieldStart>& describe() {
  using F = FieldStart;
  static const auto r = Record<F>("FieldStart")
                            .required("instr", &F::instr)
                            .defaulted("locked", &F::locked)
                            .omittable("dirty", &F::dirty)
                            .expecting("struct variant InlineObject::FieldStart");
  return r;
}

template <>
const Record<ControlStart>& describe() {
  static const auto r = Record<ControlStart>("ControlStart")
                            .required("control", &ControlStart::control)
                            .expecting("struct variant InlineObject::ControlStart");
  return r;
}

template <>
const Record<NoteRef>& describe() {
  static const auto r = Record<NoteRef>("NoteRef")
                            .required("kind", &NoteRef::kind)
                            .required("id", &NoteRef::id)
                            .defaulted("custom", &NoteRef::custom)
                            .expecting("struct variant InlineObject::NoteRef");
  return r;
}

#define SCRIVLANE_JSON_ONE_KEY(T, key, member, variant)                                                 \
  template <>                                                                                           \
  const Record<T>& describe() {                                                                         \
    static const auto r = Record<T>(#T).required(key, &T::member).expecting("struct variant " variant); \
    return r;                                                                                           \
  }
SCRIVLANE_JSON_ONE_KEY(BookmarkStart, "name", name, "InlineObject::BookmarkStart")
SCRIVLANE_JSON_ONE_KEY(BookmarkEnd, "name", name, "InlineObject::BookmarkEnd")
SCRIVLANE_JSON_ONE_KEY(CommentStart, "id", id, "InlineObject::CommentStart")
SCRIVLANE_JSON_ONE_KEY(CommentEnd, "id", id, "InlineObject::CommentEnd")
SCRIVLANE_JSON_ONE_KEY(PermEnd, "id", id, "InlineObject::PermEnd")
#undef SCRIVLANE_JSON_ONE_KEY

template <>
const Record<PermStart>& describe() {
  static const auto r = Record<PermStart>("PermStart")
                            .required("id", &PermStart::id)
                            .omittable("group", &PermStart::group)
                            .omittable("editor", &PermStart::editor)
                            .expecting("struct variant InlineObject::PermStart");
  return r;
}

template <>
const Record<Equation>& describe() {
  static const auto r = Record<Equation>("Equation")
                            .required("linear", &Equation::linear)
                            .defaulted("display", &Equation::display)
                            .defaulted("math", &Equation::math)
                            .omit_when([](const Equation& e) { return e.math == Math{}; })
                            .expecting("struct variant InlineObject::Equation");
  return r;
}

template <>
const Record<Ruby>& describe() {
  using R = Ruby;
  static const auto r = Record<R>("Ruby")
                            .required("base", &R::base)
                            .required("ruby", &R::ruby)
                            .defaulted("align", &R::align)
                            .required("size", &R::size)
                            .required("raise", &R::raise)
                            .defaulted("base_size", &R::base_size)
                            .omittable("lang", &R::lang)
                            .defaulted("props", &R::props)
                            .omit_when([](const Ruby& ruby) { return !ruby.props || ruby.props->is_empty(); })
                            .expecting("struct variant InlineObject::Ruby");
  return r;
}

template <>
const Record<PositionalTab>& describe() {
  using P = PositionalTab;
  static const auto r = Record<P>("PositionalTab")
                            .defaulted("align", &P::align)
                            .defaulted("relative_to", &P::relative_to)
                            .defaulted("leader", &P::leader)
                            .expecting("struct variant InlineObject::PositionalTab");
  return r;
}

template <>
const Record<Opaque>& describe() {
  static const auto r = Record<Opaque>("Opaque")
                            .required("format", &Opaque::format)
                            .required("xml", &Opaque::xml)
                            .defaulted("text", &Opaque::text)
                            .expecting("struct variant InlineObject::Opaque");
  return r;
}

template <>
const Union<InlineKinds>& describe() {
  static const auto u = Union<InlineKinds>("InlineObject", "type")
                            .variant<Image>("image")
                            .variant<GraphicObj>("graphic")
                            .variant<Shape>("shape")
                            .variant<Group>("group")
                            .variant<Field>("field")
                            .variant<FieldStart>("fieldStart")
                            .variant<FieldEnd>("fieldEnd")
                            .variant<ControlStart>("controlStart")
                            .variant<ControlEnd>("controlEnd")
                            .variant<NoteRef>("noteRef")
                            .variant<BookmarkStart>("bookmarkStart")
                            .variant<BookmarkEnd>("bookmarkEnd")
                            .variant<CommentStart>("commentStart")
                            .variant<CommentEnd>("commentEnd")
                            .variant<PermStart>("permStart")
                            .variant<PermEnd>("permEnd")
                            .variant<Equation>("equation")
                            .variant<Ruby>("ruby")
                            .variant<PositionalTab>("positionalTab")
                            .variant<Opaque>("opaque")
                            .direct()
                            .index_tags();
  return u;
}

}  // namespace json
