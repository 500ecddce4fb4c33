// Objects carried through a save with their kept markup: OLE objects with their embedded parts,
// diagrams of other programs with their five parts, and the names and budgets of the copies.

#include <gtest/gtest.h>

#include <map>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "not really a picture";

std::string content_types(std::string_view overrides) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Default Extension=\"rels\" "
             "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
             "<Default Extension=\"png\" ContentType=\"image/png\"/>"
             "<Default Extension=\"bin\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.oleObject\"/>"
             "<Override PartName=\"/word/document.xml\" "
             "ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>") +
         std::string(overrides) + "</Types>";
}

std::string rels(std::vector<std::pair<std::string, std::string>> list) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const auto& [id, type_target] : list) {
    const auto bar = type_target.find('|');
    out += "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRel) + type_target.substr(0, bar) +
           "\" Target=\"" + type_target.substr(bar + 1) + "\"/>";
  }
  return out + "</Relationships>";
}

std::string document(std::string_view body) {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
             "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
             "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
             "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
             "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
             "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"><w:body>") +
         std::string(body) + "</w:body></w:document>";
}

const std::string kOleRun =
    "<w:r><w:object w:dxaOrig=\"1440\" w:dyaOrig=\"720\"><v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" "
    "style=\"width:72pt;height:36pt\" o:ole=\"\"><v:imagedata r:id=\"rId2\" o:title=\"\"/></v:shape>"
    "<o:OLEObject Type=\"Embed\" ProgID=\"Package\" ShapeID=\"_x0000_i1025\" DrawAspect=\"Content\" "
    "ObjectID=\"_1\" r:id=\"rId3\"/></w:object></w:r>";

std::string package_with(std::string_view body,
                         std::vector<std::pair<std::string, std::string>> document_rels,
                         std::vector<OutputPart> more,
                         std::string_view overrides = "") {
  std::vector<OutputPart> parts = {
      {"[Content_Types].xml", content_types(overrides)},
      {"_rels/.rels", rels({{"rId1", "officeDocument|word/document.xml"}})},
      {"word/document.xml", document(body)},
      {"word/_rels/document.xml.rels", rels(std::move(document_rels))},
  };
  parts.insert(parts.end(), more.begin(), more.end());
  return *zip_parts(parts);
}

std::map<std::string, std::string> parts_of(const doc::Document& d) {
  std::map<std::string, std::string> out;
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  for (const auto& p : *parts)
    out[p.name] = p.bytes;
  return out;
}

TEST(EmbeddedObjects, OleObjectTravelsWithItsPartsAndACopyPerObject) {
  const std::string bytes =
      package_with("<w:p>" + kOleRun + "</w:p>",
                   {{"rId2", "image|media/image1.png"}, {"rId3", "oleObject|embeddings/oleObject1.bin"}},
                   {{"word/media/image1.png", kPng}, {"word/embeddings/oleObject1.bin", "OLE bytes"}});
  auto d = read_docx_package(bytes);
  ASSERT_TRUE(d);
  const auto* image = d->body[0]->para()->objects.at(0).get_if<doc::Image>();
  ASSERT_TRUE(image && image->ole);
  EXPECT_EQ(image->ole->refs.size(), 2u);

  const auto parts = parts_of(*d);
  ASSERT_TRUE(parts.contains("word/embeddings/oleObject1.bin"));
  EXPECT_EQ(parts.at("word/embeddings/oleObject1.bin"), "OLE bytes");
  const std::string& main = parts.at("word/document.xml");
  EXPECT_NE(main.find("<w:object"), std::string::npos);
  EXPECT_NE(main.find("style=\"width:72pt;height:36pt\""), std::string::npos);
  EXPECT_NE(parts.at("[Content_Types].xml").find("/word/embeddings/oleObject1.bin"), std::string::npos);

  // Saved, read again and saved again: the object and its part are still there.
  auto again = read_docx_package(*write_docx_package(*d, PackageKind::Document));
  ASSERT_TRUE(again);
  const auto* back = again->body[0]->para()->objects.at(0).get_if<doc::Image>();
  ASSERT_TRUE(back && back->ole);
  EXPECT_EQ(parts_of(*again).at("word/embeddings/oleObject1.bin"), "OLE bytes");

  // A second object showing the same parts gets copies of its own.
  auto twice = read_docx_package(
      package_with("<w:p>" + kOleRun + kOleRun + "</w:p>",
                   {{"rId2", "image|media/image1.png"}, {"rId3", "oleObject|embeddings/oleObject1.bin"}},
                   {{"word/media/image1.png", kPng}, {"word/embeddings/oleObject1.bin", "OLE bytes"}}));
  ASSERT_TRUE(twice);
  const auto two = parts_of(*twice);
  EXPECT_TRUE(two.contains("word/embeddings/oleObject1.bin"));
  EXPECT_TRUE(two.contains("word/embeddings/oleObject1_2.bin"));
  const std::string& doc_rels = two.at("word/_rels/document.xml.rels");
  EXPECT_NE(doc_rels.find("Target=\"embeddings/oleObject1_2.bin\""), std::string::npos);
}

doc::Document with_ole(doc::Embedded ole) {
  doc::Document d = doc::Document::from_text("x");
  d.media.mut()["p.png"] = std::make_shared<const std::vector<std::uint8_t>>(kPng.begin(), kPng.end());
  doc::Image image;
  image.media = "p.png";
  image.w = 72;
  image.h = 36;
  image.ole = std::move(ole);
  EXPECT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(image), {}));
  return d;
}

TEST(EmbeddedObjects, ObjectsWhosePartsAreMissingAreLeftOut) {
  // The markup names rId3, which no ref covers: the object is left out, its picture stays.
  const auto parts = parts_of(
      with_ole(doc::Embedded{"<w:object><v:shape style=\"width:1pt\"><v:imagedata r:id=\"rId2\"/></v:shape>"
                             "<o:OLEObject r:id=\"rId3\"/></w:object>",
                             {{"rId2", std::string(kRel) + "image", "word/media/image1.png", false}}}));
  const std::string& main = parts.at("word/document.xml");
  EXPECT_EQ(main.find("<w:object"), std::string::npos);
  EXPECT_NE(main.find("<pic:pic>"), std::string::npos);
  // External relationships need no part.
  const auto external = parts_of(
      with_ole(doc::Embedded{"<w:object><v:shape><v:fill r:id=\"rId9\"/></v:shape></w:object>",
                             {{"rId9", std::string(kRel) + "image", "http://example.com/a.png", true}}}));
  EXPECT_NE(external.at("word/document.xml").find("<w:object>"), std::string::npos);
  EXPECT_NE(external.at("word/_rels/document.xml.rels").find("TargetMode=\"External\""), std::string::npos);
  // Markup over the budget is left out; a smaller object after it still fits.
  doc::Document d = doc::Document::from_text("x");
  StoryWriterContext ctx{d};
  ctx.markup_budget = 40;
  Relationships rels;
  const doc::Embedded big{"<w:object><v:shape style=\"width:1pt;height:2pt\"/></w:object>", {}};
  const doc::Embedded small{"<w:object/>", {}};
  EXPECT_FALSE(write_embedded_object(ctx, big, rels, nullptr));
  EXPECT_TRUE(write_embedded_object(ctx, small, rels, nullptr));
  EXPECT_EQ(ctx.markup_budget, 40 - small.xml.size());
}

TEST(EmbeddedObjects, CopyNamesAvoidReservedAndTakenNames) {
  doc::Document d = doc::Document::from_text("x");
  StoryWriterContext ctx{d};
  ctx.used_part_names.insert("word/media/a_b.png");
  struct Case {
    std::string_view source, name;
  };
  const Case cases[] = {
      {"word/embeddings/oleObject1.bin", "word/embeddings/oleObject1.bin"},
      {"word/embeddings/oleObject1.bin", "word/embeddings/oleObject1_2.bin"},
      {"Word/Embeddings/OLEOBJECT1.BIN", "Word/Embeddings/OLEOBJECT1_3.BIN"},
      {"word/header1.xml", "word/embeddings/part.xml"},
      {"word/header2.xml", "word/embeddings/part_2.xml"},
      {"docProps/thumbnail.jpeg", "docProps/thumbnail.jpeg"},
      {"docProps/app.xml", "word/embeddings/part_3.xml"},
      {"/./../", "word/embeddings/part_4.xml"},
      {"media/a%2Fb.png", "media/a_b.png"},
      {"media\\x.png", "media_x.png"},
      {"word/part./x", "word/part_/x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(part_name_for_copy(ctx, c.source), c.name) << c.source;
}

TEST(EmbeddedObjects, FittingFollowsTheFrame) {
  doc::Document d = doc::Document::from_text("x");
  StoryWriterContext ctx{d};
  ctx.drawing_ids = 4;
  auto tree = parse_kept_markup(
      "<wp:inline><wp:extent cx=\"1\" cy=\"2\"/><wp:docPr id=\"9\" name=\"x\" descr=\"old\"/><a:graphic>"
      "<a:graphicData><a:xfrm rot=\"60000\"><a:off x=\"5\" y=\"6\"/><a:ext cx=\"1\" cy=\"1\"/></a:xfrm>"
      "</a:graphicData></a:graphic></wp:inline>");
  ASSERT_TRUE(tree);
  doc::Float f;
  f.rot = 90;
  fit_embedded_markup(ctx, *tree, 100, 50, f, "", 0);
  const std::string xml = tree->to_xml();
  EXPECT_NE(xml.find("<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:effectExtent l=\"-317500\" t=\"317500\" "
                     "r=\"-317500\" b=\"317500\"/>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<wp:docPr id=\"5\" name=\"x\" descr=\"\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<a:xfrm rot=\"5400000\"><a:off x=\"5\" y=\"6\"/><a:ext cx=\"1270000\" cy=\"635000\"/>"),
            std::string::npos)
      << xml;
  // Not rotated: the old rotation goes, and no effect extent is added.
  f.rot = 0;
  auto plain =
      parse_kept_markup("<wp:anchor><wp:extent cx=\"1\" cy=\"2\"/><a:xfrm rot=\"60000\"/></wp:anchor>");
  fit_embedded_markup(ctx, *plain, 10, 10, f, "alt", 0);
  EXPECT_EQ(plain->to_xml(), "<wp:anchor><wp:extent cx=\"127000\" cy=\"127000\"/><a:xfrm/></wp:anchor>");
}

TEST(EmbeddedObjects, DiagramOfAnotherProgramKeepsItsParts) {
  const std::string frame =
      "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" "
      "name=\"D\"/>"
      "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
      "<dgm:relIds r:dm=\"rId4\" r:lo=\"rId5\" r:qs=\"rId6\" r:cs=\"rId7\"/></a:graphicData></a:graphic>"
      "</wp:inline></w:drawing></w:r></w:p>";
  const std::string data =
      "<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
      "xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\"><dgm:ptLst/><dgm:extLst>"
      "<dsp:dataModelExt relId=\"rId8\" minVer=\"x\"/></dgm:extLst></dgm:dataModel>";
  const std::string drawing =
      "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\"><dsp:spTree/>"
      "</dsp:drawing>";
  const std::string package = package_with(
      frame,
      {{"rId4", "diagramData|diagrams/data1.xml"},
       {"rId5", "diagramLayout|diagrams/layout1.xml"},
       {"rId6", "diagramQuickStyle|diagrams/quickStyle1.xml"},
       {"rId7", "diagramColors|diagrams/colors1.xml"},
       {"rId8", "diagramDrawing|diagrams/drawing1.xml"}},
      {{"word/diagrams/data1.xml", data},
       {"word/diagrams/layout1.xml", "<dgm:layoutDef xmlns:dgm=\"urn:x\"/>"},
       {"word/diagrams/quickStyle1.xml", "<dgm:styleDef xmlns:dgm=\"urn:x\"/>"},
       {"word/diagrams/colors1.xml", "<dgm:colorsDef xmlns:dgm=\"urn:x\"/>"},
       {"word/diagrams/drawing1.xml", drawing}},
      "<Override PartName=\"/word/diagrams/data1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.diagramData+xml\"/>");
  auto d = read_docx_package(package);
  ASSERT_TRUE(d);
  const auto* g = d->body[0]->para()->objects.at(0).get_if<doc::GraphicObj>();
  ASSERT_TRUE(g && g->graphic && g->graphic->source);
  EXPECT_FALSE(g->graphic->smartArt);
  // The drawing's relationship (named only by the data part) is kept beside the markup's four.
  EXPECT_EQ(g->graphic->source->refs.size(), 5u);

  auto parts = parts_of(*d);
  for (const char* name :
       {"word/diagrams/data1.xml", "word/diagrams/layout1.xml", "word/diagrams/quickStyle1.xml",
        "word/diagrams/colors1.xml", "word/diagrams/drawing1.xml"})
    EXPECT_TRUE(parts.contains(name)) << name;
  const std::string& main = parts.at("word/document.xml");
  const std::string& rels_text = parts.at("word/_rels/document.xml.rels");
  const std::string& copied = parts.at("word/diagrams/data1.xml");
  const auto rel_at = copied.find("relId=\"") + 7;
  const std::string drawing_id = copied.substr(rel_at, copied.find('"', rel_at) - rel_at);
  const auto named = rels_text.find("Id=\"" + drawing_id + "\"");
  ASSERT_NE(named, std::string::npos) << rels_text << copied;
  EXPECT_EQ(
      rels_text.substr(named, rels_text.find("/>", named) - named).find("Target=\"diagrams/drawing1.xml\""),
      rels_text.substr(named, rels_text.find("/>", named) - named).rfind("Target="));
  EXPECT_NE(drawing_id, "rId8");
  EXPECT_NE(main.find("name=\"Diagram "), std::string::npos);
}

}  // namespace
}  // namespace scrivlane_docx
