// The document record and the document-wide records under it; the reading and writing entries.

#include "scrivlane/engine/json_form/document_json.h"

namespace json {

using namespace scrivlane_doc;

template <>
const Record<TextBody>& describe() {
  using B = TextBody;
  static const auto r = Record<B>("TextBody")
                            .defaulted("vert", &B::vert)
                            .defaulted("anchor", &B::anchor)
                            .defaulted("next", &B::next)
                            .defaulted("inset", &B::inset)
                            .defaulted("autoFit", &B::autoFit)
                            .omittable("autoColor", &B::autoColor);
  return r;
}

template <>
const Record<Part>& describe() {
  static const auto r = Record<Part>("Part")
                            .required("kind", &Part::kind)
                            .required("blocks", &Part::blocks)
                            .omittable("body", &Part::body);
  return r;
}

template <>
const Record<Comment>& describe() {
  using C = Comment;
  static const auto r = Record<C>("Comment")
                            .defaulted("author", &C::author)
                            .defaulted("initials", &C::initials)
                            .defaulted("date", &C::date)
                            .defaulted("parent", &C::parent)
                            .defaulted("resolved", &C::resolved)
                            .defaulted("part", &C::part)
                            .omittable("durableId", &C::durableId)
                            .omittable("dateUtc", &C::dateUtc);
  return r;
}

template <>
const Record<Revision>& describe() {
  using R = Revision;
  static const auto r = Record<R>("Revision")
                            .defaulted("kind", &R::kind)
                            .defaulted("author", &R::author)
                            .defaulted("date", &R::date)
                            .omittable("move_name", &R::move_name);
  return r;
}

template <>
const Record<CoreProps>& describe() {
  using C = CoreProps;
  static const auto r = Record<C>("CoreProps")
                            .defaulted("title", &C::title)
                            .defaulted("subject", &C::subject)
                            .defaulted("creator", &C::creator)
                            .defaulted("keywords", &C::keywords)
                            .defaulted("description", &C::description)
                            .defaulted("category", &C::category)
                            .defaulted("lastModifiedBy", &C::lastModifiedBy)
                            .defaulted("created", &C::created)
                            .defaulted("modified", &C::modified)
                            .defaulted("revision", &C::revision);
  return r;
}

template <>
const Record<Source>& describe() {
  using S = Source;
  static const auto r = Record<S>("Source")
                            .defaulted("tag", &S::tag)
                            .defaulted("kind", &S::kind)
                            .defaulted("author", &S::author)
                            .defaulted("title", &S::title)
                            .defaulted("year", &S::year)
                            .defaulted("publisher", &S::publisher)
                            .defaulted("city", &S::city)
                            .defaulted("journal", &S::journal)
                            .defaulted("volume", &S::volume)
                            .defaulted("pages", &S::pages)
                            .defaulted("url", &S::url)
                            .defaulted("editor", &S::editor)
                            .defaulted("edition", &S::edition)
                            .defaulted("issue", &S::issue)
                            .defaulted("month", &S::month)
                            .defaulted("day", &S::day)
                            .defaulted("accessed", &S::accessed)
                            .defaulted("doi", &S::doi);
  return r;
}

template <>
const Record<CustomProp>& describe() {
  static const auto r = Record<CustomProp>("CustomProp")
                            .defaulted("name", &CustomProp::name)
                            .defaulted("kind", &CustomProp::kind)
                            .defaulted("value", &CustomProp::value);
  return r;
}

template <>
const Record<BuildingBlock>& describe() {
  using B = BuildingBlock;
  static const auto r = Record<B>("BuildingBlock")
                            .defaulted("name", &B::name)
                            .defaulted("gallery", &B::gallery)
                            .defaulted("category", &B::category)
                            .omittable("description", &B::description)
                            .omittable("guid", &B::guid)
                            .omittable("style", &B::style)
                            .omittable("types", &B::types)
                            .omittable("behaviors", &B::behaviors)
                            .defaulted("blocks", &B::blocks);
  return r;
}

template <>
const Record<NoteSeparators>& describe() {
  using N = NoteSeparators;
  static const auto r = Record<N>("NoteSeparators")
                            .defaulted("separator", &N::separator)
                            .defaulted("continuationSeparator", &N::continuationSeparator)
                            .defaulted("continuationNotice", &N::continuationNotice);
  return r;
}

template <>
const Record<PagePicture>& describe() {
  static const auto r = Record<PagePicture>("PagePicture")
                            .defaulted("media", &PagePicture::media)
                            .defaulted("fill_type", &PagePicture::fill_type)
                            .defaulted("title", &PagePicture::title);
  return r;
}

template <>
const Record<Zoom>& describe() {
  static const auto r = Record<Zoom>("Zoom").required("percent", &Zoom::percent).optional("fit", &Zoom::fit);
  return r;
}

template <>
const Record<Settings>& describe() {
  using S = Settings;
  static const auto r = Record<S>("Settings")
                            .defaulted("trackChanges", &S::trackChanges)
                            .defaulted("trackMoves", &S::trackMoves)
                            .defaulted("defaultTab", &S::defaultTab)
                            .defaulted("evenOddHeaders", &S::evenOddHeaders)
                            .defaulted("mirrorMargins", &S::mirrorMargins)
                            .defaulted("autoHyphenation", &S::autoHyphenation)
                            .defaulted("hyphenationZone", &S::hyphenationZone)
                            .defaulted("hyphenateCaps", &S::hyphenateCaps)
                            .defaulted("consecutiveHyphenLimit", &S::consecutiveHyphenLimit)
                            .defaulted("pageColor", &S::pageColor)
                            .defaulted("pagePicture", &S::pagePicture)
                            .defaulted("watermark", &S::watermark)
                            .defaulted("majorFont", &S::majorFont)
                            .defaulted("minorFont", &S::minorFont)
                            .defaulted("themeColors", &S::themeColors)
                            .defaulted("themeName", &S::themeName)
                            .defaulted("footnoteFormat", &S::footnoteFormat)
                            .defaulted("endnoteFormat", &S::endnoteFormat)
                            .omittable("footnotePr", &S::footnotePr)
                            .omittable("endnotePr", &S::endnotePr)
                            .defaulted("protection", &S::protection)
                            .omittable("protectFormatting", &S::protectFormatting)
                            .omittable("protectHash", &S::protectHash)
                            .defaulted("compatMode", &S::compatMode)
                            .omittable("romanFonts", &S::romanFonts)
                            .omittable("sumParagraphSpacing", &S::sumParagraphSpacing)
                            .omittable("doNotExpandShiftReturn", &S::doNotExpandShiftReturn)
                            .defaulted("allowSpaceOfSameStyleInTable", &S::allowSpaceOfSameStyleInTable)
                            .defaulted("gridH", &S::gridH)
                            .defaulted("gridV", &S::gridV)
                            .omittable("math", &S::math)
                            .omittable("bibStyle", &S::bibStyle)
                            .omittable("attachedTemplate", &S::attachedTemplate)
                            .defaulted("linkStyles", &S::linkStyles)
                            .omittable("zoom", &S::zoom)
                            .omittable("removePersonalInfo", &S::removePersonalInfo)
                            .omittable("removeDateTime", &S::removeDateTime);
  return r;
}

template <>
const Record<Pos>& describe() {
  static const auto r = Record<Pos>("Pos")
                            .required("story", &Pos::story)
                            .required("path", &Pos::path)
                            .required("off", &Pos::off);
  return r;
}

template <>
const Record<Document>& describe() {
  using D = Document;
  static const auto r = Record<D>("Document")
                            .defaulted("body", &D::body)
                            .defaulted("lastSection", &D::lastSection)
                            .defaulted("parts", &D::parts)
                            .defaulted("styles", &D::styles)
                            .defaulted("numbering", &D::numbering)
                            .defaulted("comments", &D::comments)
                            .defaulted("revisions", &D::revisions)
                            .defaulted("settings", &D::settings)
                            .defaulted("core", &D::core)
                            .defaulted("sources", &D::sources)
                            .defaulted("customProps", &D::customProps)
                            .omittable("footnoteSeparators", &D::footnoteSeparators)
                            .omittable("endnoteSeparators", &D::endnoteSeparators)
                            .omittable("media", &D::media)
                            .omittable("passthrough", &D::passthrough)
                            .omittable("glossary", &D::glossary);
  return r;
}

}  // namespace json

namespace scrivlane_engine::json_form {

std::expected<scrivlane_doc::Document, std::string> read_document(std::string_view text) {
  auto doc = json::read<scrivlane_doc::Document>(text);
  if (!doc)
    return std::unexpected(doc.error().text());
  return std::move(*doc);
}

std::string write_document(const scrivlane_doc::Document& doc) {
  json::Writer w(json::Style::Pretty);
  w.value(doc);
  return w.take();
}

}  // namespace scrivlane_engine::json_form
