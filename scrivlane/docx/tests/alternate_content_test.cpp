// Alternate content around drawings: ink and extended charts kept with both branches and shown by
// their fallback picture, ink inside groups, and the turn of a drawing canvas.

#include <gtest/gtest.h>

#include <string>

#include "read_body.h"
#include "scrivlane/docx/debug_text.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using testing::read_body;
using testing::rel;

const std::string kTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Override PartName=\"/word/ink/ink1.xml\" ContentType=\"application/inkml+xml\"/>"
    "<Override PartName=\"/word/ink/plain.xml\" ContentType=\"application/xml\"/></Types>";
const std::map<std::string, std::string> kParts = {{"[Content_Types].xml", kTypes},
                                                   {"word/ink/ink1.xml", "<ink/>"},
                                                   {"word/ink/plain.xml", "<ink/>"},
                                                   {"word/media/ink.png", "png"}};
const std::string kRels = rel("rInk", "customXml", "ink/ink1.xml") +
                          rel("rPlain", "customXml", "ink/plain.xml") + rel("rImg", "image", "media/ink.png");

std::string ink_drawing(const std::string& id) {
  return "<w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"127000\"/><wp:docPr id=\"1\" name=\"Ink 1\"/>"
         "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\">"
         "<w14:contentPart r:id=\"" +
         id + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

std::string picture_drawing() {
  return "<w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"127000\"/><wp:docPr id=\"2\" name=\"P\" "
         "descr=\"chart picture\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip "
         "r:embed=\"rImg\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

const std::string kVmlPicture =
    "<w:pict><v:shape style=\"width:20pt;height:10pt\"><v:imagedata r:id=\"rImg\"/>"
    "</v:shape></w:pict>";

std::vector<doc::InlineObject> run_objects(const std::string& run_content) {
  const doc::Document d = read_body("<w:p><w:r>" + run_content + "</w:r></w:p>", kParts, kRels);
  return d.body[0]->para()->objects;
}

std::string alternate(const std::string& requires_, const std::string& choice, const std::string& fallback) {
  return "<mc:AlternateContent><mc:Choice Requires=\"" + requires_ + "\">" + choice + "</mc:Choice>" +
         (fallback.empty() ? "" : "<mc:Fallback>" + fallback + "</mc:Fallback>") + "</mc:AlternateContent>";
}

TEST(AlternateContent, InkKeepsBothBranchesAndShowsItsFallback) {
  const auto both = run_objects(alternate("wpi", ink_drawing("rInk"), kVmlPicture));
  ASSERT_EQ(both.size(), 1u);
  const auto* ink = both[0].get_if<doc::GraphicObj>();
  ASSERT_TRUE(ink && ink->graphic);
  EXPECT_EQ(ink->graphic->kind, doc::GraphicKind::Ink);
  ASSERT_EQ(ink->graphic->items.size(), 1u);
  const auto& shown = std::get<doc::GraphicImage>(ink->graphic->items[0]);
  EXPECT_FALSE(shown.media.empty());
  EXPECT_EQ(shown.rect, (std::array<float, 4>{0, 0, 20, 10}));
  ASSERT_TRUE(ink->graphic->source);
  EXPECT_TRUE(ink->graphic->source->xml.starts_with("<mc:AlternateContent><mc:Choice Requires=\"wpi\">"));
  EXPECT_NE(ink->graphic->source->xml.find("<mc:Fallback><w:pict>"), std::string::npos);

  // Ink that cannot be read gives its fallback picture; ink without a fallback keeps its graphic.
  const auto unread = run_objects(alternate("wpi", ink_drawing("rPlain"), kVmlPicture));
  ASSERT_EQ(unread.size(), 1u);
  EXPECT_TRUE(unread[0].is<doc::Image>());
  const auto alone = run_objects(alternate("wpi", ink_drawing("rInk"), ""));
  ASSERT_EQ(alone.size(), 1u);
  const auto* bare = alone[0].get_if<doc::GraphicObj>();
  ASSERT_TRUE(bare && bare->graphic->source);
  EXPECT_TRUE(bare->graphic->source->xml.starts_with("<a:graphic>"));
}

TEST(AlternateContent, ExtendedChartShownByItsFallbackPicture) {
  const std::string chartex =
      "<w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"127000\"/><wp:docPr id=\"3\" "
      "name=\"C\"/><a:graphic>"
      "<a:graphicData uri=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chart "
      "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" r:id=\"rImg\"/></a:graphicData>"
      "</a:graphic></wp:inline></w:drawing>";
  const auto chart = run_objects(alternate("cx1", chartex, picture_drawing()));
  ASSERT_EQ(chart.size(), 1u);
  const auto* g = chart[0].get_if<doc::GraphicObj>();
  ASSERT_TRUE(g && g->graphic && g->graphic->source);
  EXPECT_EQ(g->graphic->kind, doc::GraphicKind::Chart);
  EXPECT_EQ(g->w, 20);
  EXPECT_EQ(g->alt, "chart picture");
  ASSERT_EQ(g->graphic->items.size(), 1u);
  EXPECT_TRUE(g->graphic->source->xml.starts_with("<mc:AlternateContent><mc:Choice Requires=\"cx1\">"));

  // A fallback that is no picture: the branch the reader chooses is read as usual.
  const auto shape =
      run_objects(alternate("cx1", chartex, "<w:pict><v:rect style=\"width:5pt;height:5pt\"/></w:pict>"));
  ASSERT_EQ(shape.size(), 1u);
  EXPECT_TRUE(shape[0].is<doc::Shape>());
  // A namespace the reader does not know: no chart.
  const auto unknown = run_objects(alternate("zz", chartex, picture_drawing()));
  ASSERT_EQ(unknown.size(), 1u);
  EXPECT_TRUE(unknown[0].is<doc::Image>());
}

std::string group_drawing(const std::string& members) {
  return "<w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"1270000\"/><wp:docPr id=\"4\" name=\"G\"/>"
         "<a:graphic><a:graphicData "
         "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\">"
         "<wpg:wgp><wpg:grpSpPr/>" +
         members + "</wpg:wgp></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

std::string content_part(const std::string& id) {
  return "<w14:contentPart r:id=\"" + id +
         "\"><w14:nvContentPartPr><w14:cNvPr id=\"5\" name=\"Ink 5\" descr=\"a "
         "stroke\"/></w14:nvContentPartPr>"
         "<w14:xfrm rot=\"5400000\" flipV=\"1\"><a:off x=\"127000\" y=\"254000\"/><a:ext cx=\"381000\" "
         "cy=\"508000\"/></w14:xfrm></w14:contentPart>";
}

TEST(AlternateContent, InkMembersOfGroups) {
  const std::string pic =
      "<pic:pic><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" "
      "cy=\"12700\"/></a:xfrm></pic:spPr>"
      "<pic:blipFill><a:blip r:embed=\"rImg\"/></pic:blipFill></pic:pic>";
  const auto objects =
      run_objects(group_drawing(content_part("rInk") + alternate("wpi", content_part("rInk"), pic) +
                                alternate("wpi", content_part("rPlain"), pic)));
  ASSERT_EQ(objects.size(), 1u);
  const auto* g = objects[0].get_if<doc::Group>();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->children.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const doc::GroupChild& member = g->children[i];
    EXPECT_EQ(member.x, 10);
    EXPECT_EQ(member.y, 20);
    const auto* ink = member.obj->get_if<doc::GraphicObj>();
    ASSERT_TRUE(ink && ink->graphic && ink->graphic->source);
    EXPECT_EQ(ink->w, 30);
    EXPECT_EQ(ink->h, 40);
    EXPECT_EQ(ink->float_.rot, 90);
    EXPECT_TRUE(ink->float_.flipV);
    EXPECT_EQ(ink->alt, "a stroke");
    const auto& shown = std::get<doc::GraphicImage>(ink->graphic->items.at(0));
    EXPECT_EQ(shown.rect, (std::array<float, 4>{0, 0, 30, 40}));
    EXPECT_EQ(shown.media.empty(), i == 0);
  }
  EXPECT_TRUE(
      g->children[0].obj->get_if<doc::GraphicObj>()->graphic->source->xml.starts_with("<w14:contentPart"));
  EXPECT_TRUE(g->children[1].obj->get_if<doc::GraphicObj>()->graphic->source->xml.starts_with(
      "<mc:AlternateContent>"));
  // Ink that cannot be read falls back to the picture.
  EXPECT_TRUE(g->children[2].obj->is<doc::Image>());
}

TEST(AlternateContent, CanvasTurnReadFromItsExtensionAndSavedAgain) {
  const std::string canvas =
      "<w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"1270000\"/><wp:docPr id=\"6\" name=\"Canvas\"/>"
      "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\">"
      "<wpc:wpc><wpc:bg/><wpc:whole/><wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"127000\" "
      "cy=\"127000\"/></a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr "
      "val=\"FF0000\"/></a:solidFill>"
      "</wps:spPr><wps:bodyPr/></wps:wsp><wpc:extLst><a:ext uri=\"urn:scrivlane:canvas-xfrm\"><a:xfrm "
      "rot=\"5400000\" flipH=\"1\"/></a:ext></wpc:extLst></wpc:wpc></a:graphicData></a:graphic></wp:inline>"
      "</w:drawing>";
  const doc::Document d = read_body("<w:p><w:r>" + canvas + "</w:r></w:p>");
  const auto* g = d.body[0]->para()->objects.at(0).get_if<doc::Group>();
  ASSERT_TRUE(g && g->canvas);
  EXPECT_EQ(g->float_.rot, 90);
  EXPECT_TRUE(g->float_.flipH);
  EXPECT_FALSE(g->float_.flipV);
  auto saved = write_docx_package(d, PackageKind::Document);
  ASSERT_TRUE(saved);
  auto again = read_docx_package(*saved);
  ASSERT_TRUE(again);
  EXPECT_EQ(debug_string(again->body[0]->para()->objects.at(0)),
            debug_string(d.body[0]->para()->objects.at(0)));
}

}  // namespace
}  // namespace scrivlane_docx
