// Graphics kept as markup: their transforms fitted to the object's frame, alternate content
// written with both its branches, and ink inside groups placed by the group.

#include <gtest/gtest.h>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/writer.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

XmlElement parsed(std::string_view xml) {
  auto tree = parse_kept_markup(xml);
  EXPECT_TRUE(tree) << xml;
  return tree ? std::move(*tree) : XmlElement{};
}

TEST(KeptTransforms, StampAndRescale) {
  struct Case {
    const char* name;
    const char* xml;
    bool rescale;
    float old_w, old_h;
    KeptFrame frame;
    const char* expected;
  };
  const Case cases[] = {
      {"group transform keeps its child offset and extent",
       "<a:xfrm rot=\"60000\"><a:chOff x=\"1\" y=\"2\"/><a:off x=\"9\" y=\"9\"/><a:ext cx=\"9\" "
       "cy=\"9\"/><a:chExt cx=\"3\" cy=\"4\"/></a:xfrm>",
       false, 0, 0, KeptFrame{10, 20, 100, 50, 0, true, false},
       "<a:xfrm flipH=\"1\"><a:off x=\"127000\" y=\"254000\"/><a:ext cx=\"1270000\" cy=\"635000\"/><a:chOff "
       "x=\"1\" y=\"2\"/><a:chExt cx=\"3\" cy=\"4\"/></a:xfrm>"},
      {"a turned transform loses its turn", "<w14:xfrm rot=\"5400000\"/>", false, 0, 0,
       KeptFrame{0, 0, 1, 1, 0, false, false},
       "<w14:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></w14:xfrm>"},
      {"the walk stops at the first transform", "<g><w14:xfrm><a:xfrm rot=\"1\"/></w14:xfrm><a:xfrm/></g>",
       false, 0, 0, KeptFrame{0, 0, 0, 0, 90, false, false},
       "<g><w14:xfrm rot=\"5400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:xfrm rot=\"1\"/>"
       "</w14:xfrm><a:xfrm rot=\"5400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm></g>"},
      {"halved width", "<w14:xfrm><a:off x=\"100\" y=\"7\"/><a:ext cx=\"1270000\" cy=\"5\"/></w14:xfrm>",
       true, 100, 10, KeptFrame{0, 0, 50, 10, 0, false, true},
       "<w14:xfrm flipV=\"1\"><a:off x=\"50\" y=\"7\"/><a:ext cx=\"635000\" cy=\"5\"/></w14:xfrm>"},
      {"an old width of 0 and a value that is no number stay",
       "<w14:xfrm><a:off x=\"100\" y=\"8\"/><a:ext cx=\"x\" cy=\"6\"/></w14:xfrm>", true, 0, 10,
       KeptFrame{0, 0, 50, 5, 0, false, false},
       "<w14:xfrm><a:off x=\"100\" y=\"4\"/><a:ext cx=\"x\" cy=\"3\"/></w14:xfrm>"},
      {"a DrawingML transform is not rescaled", "<a:xfrm><a:ext cx=\"10\" cy=\"10\"/></a:xfrm>", true, 10, 10,
       KeptFrame{0, 0, 5, 5, 0, false, false}, "<a:xfrm><a:ext cx=\"10\" cy=\"10\"/></a:xfrm>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    XmlElement e = parsed(c.xml);
    if (c.rescale)
      rescale_w14_xfrm(e, c.old_w, c.old_h, c.frame);
    else
      stamp_xfrm(e, c.frame);
    EXPECT_EQ(e.to_xml(), c.expected);
  }
}

doc::InlineObject kept_graphic(doc::GraphicKind kind, std::string xml, doc::Float placement = {}) {
  doc::Graphic g;
  g.kind = kind;
  g.w = 100;
  g.h = 50;
  g.source = doc::Embedded{std::move(xml), {}};
  doc::GraphicObj obj;
  obj.w = 100;
  obj.h = 50;
  obj.float_ = placement;
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

std::string document_part(const doc::Document& d) {
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  if (parts)
    for (const auto& p : *parts)
      if (p.name == "word/document.xml")
        return p.bytes;
  return {};
}

std::string saved_with(std::vector<doc::InlineObject> objects) {
  doc::Document d = doc::Document::from_text("x");
  for (auto& o : objects)
    EXPECT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), std::move(o), {}));
  return document_part(d);
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

const std::string kGraphic =
    "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chart/>"
    "</a:graphicData></a:graphic>";

TEST(KeptGraphics, AlternateContentKeepsBothBranches) {
  doc::Float floating;
  floating.wrap = doc::WrapType::Square;
  const std::string both =
      "<mc:AlternateContent><mc:Choice Requires=\"cx1\"><w:drawing><wp:inline>" + kGraphic +
      "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:drawing><wp:inline><a:graphic>"
      "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"/>"
      "</a:graphic></wp:inline></w:drawing></mc:Fallback></mc:AlternateContent>";
  const std::string xml = saved_with({kept_graphic(doc::GraphicKind::Diagram, both, floating)});
  EXPECT_NE(xml.find("<mc:AlternateContent><mc:Choice Requires=\"cx1\"><w:drawing><wp:anchor"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("</mc:Choice><mc:Fallback><w:drawing><wp:anchor"), std::string::npos);
  // One drawing in two forms: the same id, name and place in the stacking order.
  EXPECT_EQ(count(xml, "<wp:docPr id=\"1\" name=\"Diagram 1\""), 2u);
  EXPECT_EQ(count(xml, "relativeHeight=\"251658241\""), 2u);
  EXPECT_EQ(count(xml, "<cx:chart/>"), 1u);

  const std::string vml_fallback = "<mc:AlternateContent><mc:Choice Requires=\"cx1\"><w:drawing><wp:inline>" +
                                   kGraphic +
                                   "</wp:inline></w:drawing></mc:Choice><mc:Fallback><w:pict><v:rect "
                                   "style=\"width:10pt\"/></w:pict></mc:Fallback></mc:AlternateContent>";
  const std::string kept_fallback = saved_with({kept_graphic(doc::GraphicKind::Diagram, vml_fallback)});
  EXPECT_NE(kept_fallback.find("</mc:Choice><mc:Fallback><w:pict><v:rect style=\"width:10pt\"/></w:pict>"
                               "</mc:Fallback></mc:AlternateContent>"),
            std::string::npos)
      << kept_fallback;

  const std::string no_choice =
      "<mc:AlternateContent><mc:Fallback>" + kGraphic + "</mc:Fallback></mc:AlternateContent>";
  EXPECT_EQ(saved_with({kept_graphic(doc::GraphicKind::Diagram, no_choice)}).find("<w:drawing>"),
            std::string::npos);
}

TEST(KeptGraphics, InkThatCannotStandAloneIsLeftOut) {
  const std::string xml = saved_with({kept_graphic(doc::GraphicKind::Ink, "<wps:wsp/>")});
  EXPECT_EQ(xml.find("<w:drawing>"), std::string::npos);
  EXPECT_EQ(xml.find("wps:wsp"), std::string::npos);
}

// A package with one ink drawing; the model reads it as kept markup with its content part.
std::string ink_package() {
  const std::string ns =
      " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
      " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
      " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
      " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
      " xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\"";
  const std::string document =
      "<w:document" + ns +
      "><w:body><w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"3\" "
      "name=\"Ink 3\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\"><w14:contentPart "
      "r:id=\"rId4\" "
      "bwMode=\"auto\"><w14:nvContentPartPr><w14:cNvContentPartPr/></w14:nvContentPartPr><w14:xfrm><a:off "
      "x=\"0\" "
      "y=\"0\"/><a:ext cx=\"1270000\" "
      "cy=\"635000\"/></w14:xfrm></w14:contentPart></a:graphicData></a:graphic>"
      "</wp:inline></w:drawing></w:r></w:p></w:body></w:document>";
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" "
      "Target=\"ink/ink1.xml\"/></Relationships>";
  const std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
      "Extension=\"xml\" "
      "ContentType=\"application/xml\"/><Override PartName=\"/word/ink/ink1.xml\" "
      "ContentType=\"application/inkml+xml\"/></Types>";
  return testing::forge_zip(
      {testing::stored("[Content_Types].xml", types), testing::stored("word/document.xml", document),
       testing::stored("word/_rels/document.xml.rels", rels),
       testing::stored("word/ink/ink1.xml", "<ink xmlns=\"http://www.w3.org/2003/InkML\"/>")});
}

TEST(KeptGraphics, InkInAGroupIsPlacedByTheGroup) {
  auto d = read_docx_package(ink_package());
  ASSERT_TRUE(d) << d.error().text();
  const auto& objects = d->body[0]->para()->objects;
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_TRUE(objects[0].is<doc::GraphicObj>());
  d->update_inline_objects([](const doc::InlineObject& o) { return o.is<doc::GraphicObj>(); },
                           [](doc::InlineObject& o) {
                             doc::Group group;
                             group.w = group.ch_w = 200;
                             group.h = group.ch_h = 100;
                             doc::GroupChild member;
                             member.x = 10;
                             member.y = 20;
                             member.obj = o;
                             group.children.push_back(std::move(member));
                             o = doc::InlineObject(std::move(group));
                           });

  const auto parts = write_docx_main(*d, PackageKind::Document);
  ASSERT_TRUE(parts);
  std::string xml, rels;
  bool ink_part = false;
  for (const auto& p : *parts) {
    if (p.name == "word/document.xml")
      xml = p.bytes;
    if (p.name == "word/_rels/document.xml.rels")
      rels = p.bytes;
    ink_part = ink_part || p.bytes == "<ink xmlns=\"http://www.w3.org/2003/InkML\"/>";
  }
  EXPECT_TRUE(ink_part);
  const auto at = xml.find("<wpg:wgp>");
  ASSERT_NE(at, std::string::npos) << xml;
  const auto member_at = xml.find("<w14:contentPart", at);
  ASSERT_NE(member_at, std::string::npos);
  EXPECT_EQ(xml.find("<a:graphic>", at + 1), std::string::npos) << "no graphic inside the group";
  EXPECT_NE(xml.find("<w14:xfrm><a:off x=\"127000\" y=\"254000\"/><a:ext cx=\"1270000\" cy=\"635000\"/>",
                     member_at),
            std::string::npos)
      << xml.substr(member_at);
  const auto id_at = xml.find("r:id=\"", member_at);
  ASSERT_NE(id_at, std::string::npos);
  const std::string id = xml.substr(id_at + 6, xml.find('"', id_at + 6) - id_at - 6);
  EXPECT_NE(rels.find("Id=\"" + id + "\""), std::string::npos) << rels;
}

}  // namespace
}  // namespace scrivlane_docx
