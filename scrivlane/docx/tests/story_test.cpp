// The story content reader on small documents written for the test: content controls, drawings,
// charts, embedded objects, legacy text boxes, fields and revisions.

#include <gtest/gtest.h>

#include <map>

#include "read_body.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

using testing::read_body;
using testing::rel;
using testing::run;

std::string drawing(std::string graphic, std::string uri, std::string holder = "wp:inline") {
  return "<w:r><w:drawing><" + holder +
         "><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"d\" descr=\"alt text\"/>"
         "<a:graphic><a:graphicData uri=\"" +
         uri + "\">" + graphic + "</a:graphicData></a:graphic></" + holder + "></w:drawing></w:r>";
}

TEST(StoryContent, ContentControlsInlineAndBlock) {
  const auto d = read_body(
      "<w:sdt><w:sdtPr><w:alias w:val=\"Choice\"/><w:tag w:val=\"t1\"/><w:id w:val=\"42\"/>"
      "<w:dropDownList w:lastValue=\"b\"><w:listItem w:displayText=\"Alpha\" w:value=\"a\"/>"
      "<w:listItem w:displayText=\"Beta\" w:value=\"b\"/></w:dropDownList></w:sdtPr>"
      "<w:sdtContent><w:p>" +
      run("Beta") +
      "</w:p></w:sdtContent></w:sdt>"
      "<w:p>" +
      run("Name: ") + "<w:sdt><w:sdtPr><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtContent>" +
      run("  Click here  ") + "</w:sdtContent></w:sdt>" + run(".") + "</w:p>");
  const auto& block = *d.body[0]->para();
  ASSERT_EQ(block.objects.size(), 2u);
  const auto* start = block.objects[0].get_if<doc::ControlStart>();
  ASSERT_TRUE(start);
  EXPECT_TRUE(start->control->block);
  EXPECT_EQ(start->control->title, "Choice");
  EXPECT_EQ(start->control->id, 42);
  const auto* list = std::get_if<doc::ControlDropDown>(&start->control->kind);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[1].display, "Beta");
  EXPECT_TRUE(block.objects[1].is<doc::ControlEnd>());
  EXPECT_EQ(block.plain_text(), "Beta");

  const auto& inline_para = *d.body[1]->para();
  const auto* text_control = inline_para.objects[0].get_if<doc::ControlStart>();
  ASSERT_TRUE(text_control);
  EXPECT_TRUE(std::holds_alternative<doc::ControlText>(text_control->control->kind));
  EXPECT_EQ(text_control->control->placeholderText, "Click here");
  EXPECT_EQ(inline_para.plain_text(), "Name:   Click here  .");
}

TEST(StoryContent, PicturesShapesGroupsAndCharts) {
  const std::string pic =
      "<pic:pic><pic:nvPicPr/><pic:blipFill><a:blip r:embed=\"rImg\"/></pic:blipFill><pic:spPr/></pic:pic>";
  const std::string shape =
      "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"127000\" cy=\"127000\"/></a:xfrm>"
      "<a:prstGeom prst=\"ellipse\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></wps:spPr>"
      "<wps:txbx><w:txbxContent><w:p>" +
      run("In the box") + "</w:p></w:txbxContent></wps:txbx></wps:wsp>";
  const std::string group =
      "<wpg:wgp><wpg:grpSpPr><a:xfrm><a:chExt cx=\"254000\" cy=\"254000\"/></a:xfrm></wpg:grpSpPr>" + shape +
      "<pic:pic><pic:blipFill><a:blip r:embed=\"rImg\"/></pic:blipFill><pic:spPr><a:xfrm>"
      "<a:off x=\"127000\" y=\"0\"/><a:ext cx=\"127000\" "
      "cy=\"127000\"/></a:xfrm></pic:spPr></pic:pic></wpg:wgp>";
  const std::string chart_part =
      "<c:chartSpace" + testing::kWordNs +
      "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>Depths</a:t></a:r></a:p></c:rich></c:tx></c:title>"
      "<c:plotArea><c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
      "<c:ser><c:tx><c:strRef><c:strCache><c:pt "
      "idx=\"0\"><c:v>Depth</c:v></c:pt></c:strCache></c:strRef></c:tx>"
      "<c:cat><c:strRef><c:strCache><c:pt idx=\"0\"><c:v>A</c:v></c:pt><c:pt "
      "idx=\"1\"><c:v>B</c:v></c:pt></c:strCache></c:strRef></c:cat>"
      "<c:val><c:numRef><c:numCache><c:pt idx=\"0\"><c:v>1.5</c:v></c:pt><c:pt "
      "idx=\"1\"><c:v>3</c:v></c:pt></c:numCache></c:numRef></c:val>"
      "</c:ser></c:barChart></c:plotArea><c:legend><c:legendPos "
      "val=\"b\"/></c:legend></c:chart></c:chartSpace>";
  const auto d = read_body(
      "<w:p>" + drawing(pic, "http://schemas.openxmlformats.org/drawingml/2006/picture") +
          drawing(shape, "http://schemas.microsoft.com/office/word/2010/wordprocessingShape", "wp:anchor") +
          drawing(group, "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup") +
          drawing("<c:chart r:id=\"rChart\"/>", "http://schemas.openxmlformats.org/drawingml/2006/chart") +
          drawing("<c:chart r:id=\"rChart\"/>", "http://schemas.openxmlformats.org/drawingml/2006/chart") +
          "</w:p>",
      {{"word/media/image1.png", "\x89PNG fake"}, {"word/charts/chart1.xml", chart_part}},
      rel("rImg", "image", "media/image1.png") + rel("rChart", "chart", "charts/chart1.xml"));
  const auto& p = *d.body[0]->para();
  ASSERT_EQ(p.objects.size(), 5u);
  const auto* image = p.objects[0].get_if<doc::Image>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->w, 100.0f);
  EXPECT_EQ(image->h, 50.0f);
  EXPECT_EQ(image->alt, "alt text");
  ASSERT_TRUE(d.media->contains(image->media));
  EXPECT_EQ(std::string(d.media->at(image->media)->begin(), d.media->at(image->media)->end()),
            "\x89PNG fake");

  const auto* shape_obj = p.objects[1].get_if<doc::Shape>();
  ASSERT_TRUE(shape_obj);
  EXPECT_EQ(shape_obj->kind, doc::ShapeKind::Ellipse);
  EXPECT_NE(shape_obj->float_.wrap, doc::WrapType::Inline);
  ASSERT_TRUE(shape_obj->story);
  EXPECT_EQ(d.story_text(doc::StoryRef::part(*shape_obj->story), doc::TextMode::Plain), "In the box");

  const auto* group_obj = p.objects[2].get_if<doc::Group>();
  ASSERT_TRUE(group_obj);
  ASSERT_EQ(group_obj->children.size(), 2u);
  EXPECT_EQ(group_obj->children[1].x, 10.0f);
  EXPECT_TRUE(group_obj->children[1].obj->is<doc::Image>());

  const auto* chart = p.objects[3].get_if<doc::GraphicObj>();
  ASSERT_TRUE(chart && chart->graphic && chart->graphic->chart);
  const auto& spec = *chart->graphic->chart;
  EXPECT_EQ(spec.type, doc::ChartKind::Column);
  EXPECT_EQ(spec.title, "Depths");
  EXPECT_EQ(spec.categories, (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(spec.series.size(), 1u);
  EXPECT_EQ(spec.series[0].name, "Depth");
  EXPECT_EQ(spec.series[0].values, (std::vector<std::optional<double>>{1.5, 3.0}));
  ASSERT_TRUE(chart->graphic->source);
  ASSERT_EQ(chart->graphic->source->refs.size(), 1u);
  EXPECT_EQ(chart->graphic->source->refs[0].target, "word/charts/chart1.xml");
  // The same chart at the same size is drawn once and shown twice.
  const auto* again = p.objects[4].get_if<doc::GraphicObj>();
  ASSERT_TRUE(again && again->graphic);
  EXPECT_FALSE(again->graphic->items.empty());
  EXPECT_EQ(*again->graphic, *chart->graphic);
}

TEST(StoryContent, EmbeddedObjectsAndLegacyTextBoxes) {
  const auto d = read_body(
      "<w:p><w:r><w:object><v:shape style=\"width:72pt;height:36pt\"><v:imagedata r:id=\"rPrev\"/></v:shape>"
      "<o:OLEObject ProgID=\"Excel.Sheet.12\" r:id=\"rOle\"/></w:object></w:r>"
      "<w:r><w:pict><v:shape style=\"width:144pt;height:72pt\"><v:textbox><w:txbxContent><w:p>" +
          run("Old box") +
          "</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>"
          "<w:r><w:pict><v:polyline points=\"0,0 10,10\"/></w:pict></w:r></w:p>",
      {{"word/media/image1.emf", "emf"}, {"word/embeddings/sheet.xlsx", "PK"}},
      rel("rPrev", "image", "media/image1.emf") + rel("rOle", "package", "embeddings/sheet.xlsx"));
  const auto& p = *d.body[0]->para();
  ASSERT_EQ(p.objects.size(), 3u);
  const auto* object = p.objects[0].get_if<doc::Image>();
  ASSERT_TRUE(object && object->ole);
  EXPECT_EQ(object->w, 72.0f);
  EXPECT_TRUE(object->ole->xml.starts_with("<w:object>"));
  ASSERT_EQ(object->ole->refs.size(), 2u);
  EXPECT_EQ(object->ole->refs[1].target, "word/embeddings/sheet.xlsx");
  const auto* box = p.objects[1].get_if<doc::Shape>();
  ASSERT_TRUE(box && box->story);
  EXPECT_EQ(box->kind, doc::ShapeKind::TextBox);
  EXPECT_EQ(d.story_text(doc::StoryRef::part(*box->story), doc::TextMode::Plain), "Old box");
  const auto* kept = p.objects[2].get_if<doc::Opaque>();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->format, "vml");
}

TEST(StoryContent, FieldsAcrossRunsAndRevisions) {
  auto fld = [](std::string type) { return "<w:r><w:fldChar w:fldCharType=\"" + type + "\"/></w:r>"; };
  auto instr = [](std::string text) {
    return "<w:r><w:instrText xml:space=\"preserve\">" + text + "</w:instrText></w:r>";
  };
  const auto d =
      read_body("<w:p>" + fld("begin") + instr(" PAGE ") + fld("separate") + run("7") + fld("end") +
                "</w:p>"
                "<w:p>" +
                fld("begin") + instr("HYPERLINK \\l \"top\"") + fld("separate") + run("Go up") + fld("end") +
                "</w:p>"
                "<w:p>" +
                fld("begin") + instr("TOC \\o") + fld("separate") + run("Entry") + "</w:p><w:p>" +
                run("More") + fld("end") +
                "</w:p>"
                "<w:p><w:ins w:author=\"A\" w:date=\"d1\">" +
                run("new") + "</w:ins><w:ins w:author=\"A\" w:date=\"d1\">" + run("er") +
                "</w:ins><w:del w:author=\"A\" w:date=\"d1\"><w:r><w:delText>gone</w:delText></w:r></w:del>"
                "<w:moveFromRangeStart w:id=\"1\" w:name=\"m1\"/><w:moveFrom w:author=\"B\">" +
                run("moved") +
                "</w:moveFrom><w:moveFromRangeEnd w:id=\"1\"/></w:p>"
                "<w:p><w:fldSimple w:instr=\" DATE \">" +
                run("today") + "</w:fldSimple></w:p>");
  const auto& page = *d.body[0]->para();
  ASSERT_EQ(page.objects.size(), 1u);
  EXPECT_EQ(page.objects[0].get_if<doc::Field>()->instr, "PAGE");
  EXPECT_EQ(page.objects[0].get_if<doc::Field>()->result, "7");
  const auto& link = *d.body[1]->para();
  EXPECT_TRUE(link.objects.empty());
  EXPECT_EQ(link.text, "Go up");
  EXPECT_EQ(link.runs[0].props.link, "#top");
  const auto& toc = *d.body[2]->para();
  ASSERT_TRUE(toc.objects[0].is<doc::FieldStart>());
  EXPECT_EQ(toc.objects[0].get_if<doc::FieldStart>()->instr, "TOC \\o");
  EXPECT_TRUE(d.body[3]->para()->objects.back().is<doc::FieldEnd>());
  const auto& changed = *d.body[4]->para();
  EXPECT_EQ(changed.plain_text(), "newergonemoved");
  // Equal insertions share one revision; the move carries its range's name.
  ASSERT_EQ(d.revisions->size(), 3u);
  EXPECT_EQ(changed.runs[0].props.ins, 0u);
  EXPECT_EQ(changed.runs[0].len, 5u);
  EXPECT_EQ((*d.revisions)[2].move_name, "m1");
  EXPECT_EQ((*d.revisions)[2].kind, doc::RevisionKind::Delete);
  const auto& simple = *d.body[5]->para();
  EXPECT_EQ(simple.objects[0].get_if<doc::Field>()->instr, "DATE");
  EXPECT_EQ(simple.objects[0].get_if<doc::Field>()->result, "today");
}

}  // namespace
}  // namespace scrivlane_docx
