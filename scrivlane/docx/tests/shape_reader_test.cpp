// DrawingML shapes: fills stated, taken from the group or from the theme's fill styles, outlines,
// dashes, arrows, corners and turns, on small documents written for the test.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "read_body.h"
#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

const std::string kNs =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";
const std::string kRt = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Accent 1 is blue; the first fill style is the style's colour, the second a gradient of it, the
// third no fill.
const std::string kTheme =
    "<a:theme" + kNs +
    "><a:themeElements><a:clrScheme name=\"t\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr "
    "val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"111111\"/></a:dk2><a:lt2><a:srgbClr "
    "val=\"EEEEEE\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"0000FF\"/></a:accent1></a:clrScheme><a:fmtScheme "
    "name=\"f\"><a:fillStyleLst><a:solidFill><a:schemeClr "
    "val=\"phClr\"/></a:solidFill><a:gradFill><a:gsLst><a:gs "
    "pos=\"0\"><a:schemeClr val=\"phClr\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr "
    "val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"5400000\"/></a:gradFill><a:noFill/></a:fillStyleLst>"
    "<a:bgFillStyleLst><a:solidFill><a:srgbClr "
    "val=\"00FF00\"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme>"
    "</a:themeElements></a:theme>";

doc::Document read_shape_document(const std::string& shape) {
  std::map<std::string, std::string> parts;
  parts["word/document.xml"] =
      "<w:document" + kNs +
      "><w:body><w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"1\" "
      "name=\"s\"/><a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
      "wordprocessingShape\">" +
      shape + "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p></w:body></w:document>";
  parts["word/theme/theme1.xml"] = kTheme;
  parts["word/_rels/document.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rT\" Type=\"" +
      kRt + "theme\" Target=\"theme/theme1.xml\"/></Relationships>";
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [n, b] : parts)
    entries.push_back(testing::stored(n, b));
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : doc::Document();
}

const doc::Shape* first_shape(const doc::Document& d) {
  if (d.body.empty() || !d.body[0]->para() || d.body[0]->para()->objects.empty())
    return nullptr;
  return d.body[0]->para()->objects[0].get_if<doc::Shape>();
}

doc::Shape read_shape_xml(const std::string& shape) {
  const auto d = read_shape_document(shape);
  const auto* s = first_shape(d);
  EXPECT_TRUE(s);
  return s ? *s : doc::Shape{};
}

std::string wsp(const std::string& props, const std::string& style = "", const std::string& extra = "") {
  return "<wps:wsp>" + extra + "<wps:spPr>" + props + "</wps:spPr>" + style + "<wps:bodyPr/></wps:wsp>";
}

std::string style(int fill_idx, int line_idx = 0) {
  return "<wps:style><a:lnRef idx=\"" + std::to_string(line_idx) +
         "\"><a:srgbClr val=\"FF0000\"/></a:lnRef><a:fillRef idx=\"" + std::to_string(fill_idx) +
         "\"><a:schemeClr val=\"accent1\"/></a:fillRef><a:effectRef idx=\"0\"><a:srgbClr "
         "val=\"000000\"/></a:effectRef><a:fontRef idx=\"minor\"/></wps:style>";
}

std::optional<doc::Rgb> solid(const doc::Shape& s) {
  if (!s.fill || !std::holds_alternative<doc::FillSolid>(*s.fill))
    return std::nullopt;
  return std::get<doc::FillSolid>(*s.fill).color;
}

const doc::Rgb kBlue{0, 0, 255}, kRed{255, 0, 0}, kGreen{0, 255, 0};

TEST(ShapeReader, Fills) {
  struct Case {
    std::string name, xml;
    std::function<void(const doc::Shape&)> check;
  };
  const Case cases[] = {
      {"stated solid with alpha",
       wsp("<a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"75000\"/></a:srgbClr></a:solidFill>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(solid(s), kRed);
         EXPECT_EQ(std::get<doc::FillSolid>(*s.fill).transparency, 25);
       }},
      {"first fill child decides",
       wsp("<a:noFill/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>", style(1)),
       [](const doc::Shape& s) { EXPECT_FALSE(s.fill); }},
      {"theme colour", wsp("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"),
       [](const doc::Shape& s) { EXPECT_EQ(solid(s), kBlue); }},
      {"pattern foreground", wsp("<a:pattFill><a:fgClr><a:srgbClr val=\"FF0000\"/></a:fgClr></a:pattFill>"),
       [](const doc::Shape& s) { EXPECT_EQ(solid(s), kRed); }},
      {"pattern without foreground", wsp("<a:pattFill/>"), [](const doc::Shape& s) { EXPECT_FALSE(s.fill); }},
      {"style's first fill style", wsp("", style(1)),
       [](const doc::Shape& s) { EXPECT_EQ(solid(s), kBlue); }},
      {"style's gradient", wsp("", style(2)),
       [](const doc::Shape& s) {
         ASSERT_TRUE(s.fill && std::holds_alternative<doc::FillGradient>(*s.fill));
         const auto& g = *std::get<doc::FillGradient>(*s.fill).gradient;
         ASSERT_EQ(g.stops.size(), 2u);
         EXPECT_EQ(g.stops[0].color, kBlue);
         EXPECT_EQ(g.stops[1].pos, 100);
         EXPECT_EQ(std::get<doc::GradientLinear>(g.kind).angle, 90);
       }},
      {"style's empty fill style", wsp("", style(3)), [](const doc::Shape& s) { EXPECT_FALSE(s.fill); }},
      {"past the list", wsp("", style(9)), [](const doc::Shape& s) { EXPECT_EQ(solid(s), kBlue); }},
      {"background fill style", wsp("", style(1001)),
       [](const doc::Shape& s) { EXPECT_EQ(solid(s), kGreen); }},
      {"background past the list", wsp("", style(1003)),
       [](const doc::Shape& s) { EXPECT_EQ(solid(s), kBlue); }},
      {"index 0", wsp("", style(0)), [](const doc::Shape& s) { EXPECT_FALSE(s.fill); }},
      {"lines have no fill",
       wsp("<a:prstGeom prst=\"line\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.kind, doc::ShapeKind::Line);
         EXPECT_FALSE(s.fill);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(read_shape_xml(c.xml));
  }
}

TEST(ShapeReader, OutlinesDashesArrowsAndCorners) {
  struct Case {
    std::string name, xml;
    std::function<void(const doc::Shape&)> check;
  };
  const Case cases[] = {
      {"no outline at all", wsp(""),
       [](const doc::Shape& s) {
         EXPECT_FALSE(s.stroke);
         EXPECT_EQ(s.stroke_width, 0);
       }},
      {"solid line without width", wsp("<a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.stroke, kRed);
         EXPECT_EQ(s.stroke_width, 0.75f);
       }},
      {"style's line", wsp("", style(0, 2)),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.stroke, kRed);
         EXPECT_EQ(s.stroke_width, 1);
       }},
      {"no line beats the style", wsp("<a:ln w=\"25400\"><a:noFill/></a:ln>", style(0, 2)),
       [](const doc::Shape& s) {
         EXPECT_FALSE(s.stroke);
         EXPECT_EQ(s.stroke_width, 2);
       }},
      {"wide line", wsp("<a:ln w=\"1905000\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>"),
       [](const doc::Shape& s) { EXPECT_EQ(s.stroke_width, 100); }},
      {"outline gradient",
       wsp("<a:ln><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs><a:gs "
           "pos=\"50000\"><a:srgbClr "
           "val=\"FF0000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr "
           "val=\"FFFFFF\"/></a:gs></a:gsLst></a:gradFill>"
           "<a:prstDash val=\"dash\"/><a:headEnd type=\"triangle\"/><a:tailEnd type=\"none\"/></a:ln>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.stroke, kRed);
         EXPECT_TRUE(s.extra.outlineFill);
         EXPECT_EQ(s.extra.dash.kind, doc::LineDashKind::Dash);
         EXPECT_TRUE(s.extra.arrowStart);
         EXPECT_FALSE(s.extra.arrowEnd);
       }},
      {"custom dash and round cap",
       wsp("<a:ln cap=\"rnd\"><a:custDash><a:ds d=\"300000\" sp=\"100000\"/><a:ds d=\"x\" sp=\"1\"/><a:ds "
           "d=\"50%\" sp=\"25%\"/></a:custDash></a:ln>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.extra.cap, doc::LineCap::Round);
         EXPECT_EQ(s.extra.dash.kind, doc::LineDashKind::Custom);
         EXPECT_EQ(s.extra.dash.custom,
                   (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{300000, 100000}, {50000, 25000}}));
       }},
      {"corner",
       wsp("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
           "70000\"/></a:avLst></a:prstGeom>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.kind, doc::ShapeKind::RoundedRectangle);
         EXPECT_EQ(s.extra.corner, 50000u);
       }},
      {"other rounded shape",
       wsp("<a:prstGeom prst=\"round1Rect\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
           "7\"/></a:avLst></a:prstGeom>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.kind, doc::ShapeKind::RoundedRectangle);
         EXPECT_FALSE(s.extra.corner);
       }},
      {"turned and mirrored", wsp("<a:xfrm rot=\"-5400000\" flipH=\"1\"/><a:prstGeom prst=\"star5\"/>"),
       [](const doc::Shape& s) {
         EXPECT_EQ(s.float_.rot, 270);
         EXPECT_TRUE(s.float_.flipH);
         EXPECT_FALSE(s.float_.flipV);
       }},
      {"text box mark", wsp("<a:prstGeom prst=\"star5\"/>", "", "<wps:cNvSpPr txBox=\"1\"/>"),
       [](const doc::Shape& s) { EXPECT_EQ(s.kind, doc::ShapeKind::TextBox); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(read_shape_xml(c.xml));
  }
}

TEST(ShapeReader, GroupFill) {
  const auto member = [](const std::string& props) {
    return "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"127000\" "
           "cy=\"127000\"/></a:xfrm>" +
           props + "</wps:spPr><wps:bodyPr/></wps:wsp>";
  };
  std::map<std::string, std::string> parts;
  const std::string group =
      "<wpg:wgp><wpg:grpSpPr><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></wpg:grpSpPr>" +
      member("<a:grpFill/>") + member("") + "</wpg:wgp>";
  parts["word/document.xml"] =
      "<w:document" + kNs +
      "><w:body><w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"1\" "
      "name=\"g\"/><a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/"
      "wordprocessingGroup\">" +
      group +
      "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r><w:r><w:drawing><wp:inline><wp:extent "
      "cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"2\" name=\"s\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">" +
      member("<a:grpFill/>") +
      "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p></w:body></w:document>";
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [n, b] : parts)
    entries.push_back(testing::stored(n, b));
  auto d = read_docx_package(testing::forge_zip(entries));
  ASSERT_TRUE(d);
  const auto& objects = d->body[0]->para()->objects;
  ASSERT_EQ(objects.size(), 2u);
  const auto* g = objects[0].get_if<doc::Group>();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->children.size(), 2u);
  EXPECT_EQ(solid(*g->children[0].obj->get_if<doc::Shape>()), kGreen);
  EXPECT_FALSE(g->children[1].obj->get_if<doc::Shape>()->fill);
  // Outside a group the group's fill is no fill.
  EXPECT_FALSE(objects[1].get_if<doc::Shape>()->fill);
}

TEST(ShapeReader, TextBoxBodyConnectorsAndWarp) {
  struct Case {
    std::string name, body_pr;
    doc::TextBody body;
  };
  doc::TextBody inset_body;
  inset_body.inset = std::array<float, 4>{91440, 45720, 91440, 0};
  doc::TextBody turned;
  turned.vert = doc::TextVert::Stacked;
  turned.anchor = doc::TextAnchor::Center;
  turned.autoFit = true;
  const Case cases[] = {
      {"defaults", R"(<wps:bodyPr lIns="91440" tIns="45720" rIns="91440" bIns="45720"/>)", doc::TextBody{}},
      {"one inset", R"(<wps:bodyPr bIns="0"/>)", inset_body},
      {"vertical", R"(<wps:bodyPr vert="wordArtVertRtl" anchor="dist"><a:spAutoFit/></wps:bodyPr>)", turned},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d =
        read_shape_document("<wps:wsp><wps:spPr/><wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx>" +
                            c.body_pr + "</wps:wsp>");
    const auto* s = first_shape(d);
    ASSERT_TRUE(s && s->story);
    EXPECT_EQ(d.parts->at(*s->story).body, c.body);
  }
  const auto styled = read_shape_document(
      "<wps:wsp><wps:spPr/><wps:style><a:fontRef idx=\"minor\"><a:schemeClr "
      "val=\"accent1\"/></a:fontRef></wps:style>"
      "<wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>");
  ASSERT_TRUE(first_shape(styled) && first_shape(styled)->story);
  EXPECT_EQ(styled.parts->at(*first_shape(styled)->story).body.autoColor, kBlue);

  const auto connector = read_shape_xml(
      "<wps:wsp><wps:cNvCnPr><a:stCxn id=\"0\" idx=\"1\"/><a:endCxn id=\"7\" "
      "idx=\"99\"/></wps:cNvCnPr><wps:spPr><a:prstGeom "
      "prst=\"straightConnector1\"/></wps:spPr><wps:bodyPr><a:prstTxWarp prst=\"textArchUp\"><a:avLst><a:gd "
      "name=\"adj\" fmla=\"val 10800000\"/></a:avLst></a:prstTxWarp></wps:bodyPr></wps:wsp>");
  EXPECT_EQ(connector.kind, doc::ShapeKind::StraightConnector);
  EXPECT_FALSE(connector.extra.start);
  EXPECT_EQ(connector.extra.end, (doc::ConnEnd{7, 64}));
  ASSERT_TRUE(connector.extra.warp);
  EXPECT_EQ(connector.extra.warp->preset, "textArchUp");
  EXPECT_EQ(connector.extra.warp->adj_value("adj"), 10800000);
  EXPECT_FALSE(read_shape_xml(wsp("") + "").extra.warp);
}

TEST(ShapeReader, EffectsAndCustomGeometry) {
  const auto shadowed = read_shape_xml(
      wsp("<a:effectLst><a:glow rad=\"63500\"><a:srgbClr val=\"FF0000\"><a:alpha "
          "val=\"60000\"/></a:srgbClr></a:glow>"
          "<a:outerShdw blurRad=\"50800\" dist=\"38100\" dir=\"2700000\" rotWithShape=\"0\"><a:prstClr "
          "val=\"black\"/></a:outerShdw><a:softEdge rad=\"12700\"/></a:effectLst>"));
  ASSERT_TRUE(shadowed.effects.shadow);
  EXPECT_EQ(shadowed.effects.shadow->blur, 4);
  EXPECT_EQ(shadowed.effects.shadow->distance, 3);
  EXPECT_EQ(shadowed.effects.shadow->angle, 45);
  EXPECT_FALSE(shadowed.effects.shadow->rotWithShape);
  ASSERT_TRUE(shadowed.effects.glow);
  EXPECT_EQ(shadowed.effects.glow->size, 5);
  EXPECT_EQ(shadowed.effects.glow->color, kRed);
  EXPECT_EQ(shadowed.effects.glow->transparency, 40);
  EXPECT_EQ(shadowed.effects.softEdge, 1);

  // The drawing is 10 points square; the path's own size is 100 units.
  const auto free =
      read_shape_xml(wsp("<a:custGeom><a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" "
                         "y=\"0\"/></a:moveTo><a:lnTo><a:pt "
                         "x=\"100\" y=\"0\"/></a:lnTo><a:cubicBezTo><a:pt x=\"100\" y=\"50\"/><a:pt x=\"50\" "
                         "y=\"100\"/><a:pt x=\"0\" "
                         "y=\"100\"/></a:cubicBezTo><a:close/></a:path><a:path><a:moveTo><a:pt x=\"1\" "
                         "y=\"1\"/></a:moveTo></a:path>"
                         "</a:pathLst></a:custGeom><a:ln><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha "
                         "val=\"50000\"/></a:srgbClr>"
                         "</a:solidFill></a:ln>"));
  EXPECT_EQ(free.kind, doc::ShapeKind::Freeform);
  ASSERT_TRUE(free.freeform);
  EXPECT_EQ(free.freeform->alpha, 0.5f);
  ASSERT_EQ(free.freeform->paths.size(), 1u);
  const auto& path = free.freeform->paths[0];
  EXPECT_TRUE(path.closed);
  ASSERT_EQ(path.pts.size(), 18u);
  EXPECT_EQ(path.pts[1], (std::array<float, 2>{10, 0}));
  EXPECT_EQ(path.pts.back(), (std::array<float, 2>{0, 10}));
  EXPECT_FALSE(read_shape_xml(wsp("<a:custGeom><a:pathLst/></a:custGeom>")).freeform);
}

// Several shapes in one paragraph; the objects in their order.
std::vector<doc::InlineObject> read_shapes(const std::vector<std::string>& shapes, doc::Document& out) {
  std::string runs;
  for (const auto& shape : shapes)
    runs +=
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"1\" name=\"s\"/>"
        "<a:graphic><a:graphicData "
        "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">" +
        shape + "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  std::vector<testing::ForgedEntry> entries = {testing::stored(
      "word/document.xml", "<w:document" + kNs + "><w:body><w:p>" + runs + "</w:p></w:body></w:document>")};
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d);
  if (!d)
    return {};
  out = std::move(*d);
  return out.body[0]->para()->objects;
}

TEST(ShapeReader, LinkedTextBoxChains) {
  const auto linked = [](const std::string& id, const std::string& seq) {
    return "<wps:wsp><wps:spPr/><wps:linkedTxbx id=\"" + id + "\" seq=\"" + seq +
           "\"/><wps:bodyPr/></wps:wsp>";
  };
  const auto first = [](const std::string& id) {
    return "<wps:wsp><wps:spPr/><wps:txbx id=\"" + id +
           "\"><w:txbxContent><w:p/></w:txbxContent></wps:txbx>"
           "<wps:bodyPr/></wps:wsp>";
  };
  doc::Document d;
  const auto objects = read_shapes({linked("7", "1"), first("7"), linked("7", "2"), linked("8", "1"),
                                    first("9"), linked("7", "-1"), linked("7", "2")},
                                   d);
  ASSERT_EQ(objects.size(), 7u);
  std::vector<std::optional<std::uint32_t>> stories;
  for (const auto& o : objects)
    stories.push_back(o.get_if<doc::Shape>()->story);
  ASSERT_TRUE(stories[0] && stories[1] && stories[2] && stories[3] && stories[4] && stories[6]);
  EXPECT_FALSE(stories[5]) << "a negative sequence number links nothing";
  const auto next = [&](std::optional<std::uint32_t> story) { return d.parts->at(*story).body.next; };
  EXPECT_EQ(next(stories[1]), stories[0]);
  EXPECT_EQ(next(stories[0]), stories[2]);
  EXPECT_FALSE(next(stories[2]));
  EXPECT_FALSE(next(stories[3])) << "a chain without its first box is not linked";
  EXPECT_FALSE(next(stories[4]));
  EXPECT_FALSE(next(stories[6])) << "a repeated place in a chain keeps the first box met";
}

doc::InlineObject read_pict(const std::string& vml) {
  std::vector<testing::ForgedEntry> entries = {
      testing::stored("word/document.xml", "<w:document" + kNs + "><w:body><w:p><w:r><w:pict>" + vml +
                                               "</w:pict></w:r></w:p></w:body></w:document>")};
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d);
  if (!d || d->body[0]->para()->objects.empty())
    return doc::InlineObject(doc::Opaque{});
  return d->body[0]->para()->objects[0];
}

TEST(VmlGroups, MembersInTheGroupsCoordinates) {
  const auto top = read_pict(
      R"(<v:group style="position:absolute;width:100pt;height:50pt" coordsize="1000,1000" coordorigin="-500,-500">)"
      R"(<v:rect style="left:0;top:0;width:100;height:100"/>)"
      R"(<v:group style="left:10;top:0;width:100;height:100" coordsize="200,200"><v:oval style="left:0;top:20;width:50;height:50" strokecolor="red"/></v:group>)"
      R"(</v:group>)");
  const auto* g = top.get_if<doc::Group>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->w, 100);
  EXPECT_EQ(g->ch_w, 1000);
  EXPECT_EQ(g->float_.wrap, doc::WrapType::InFrontOfText);
  ASSERT_EQ(g->children.size(), 2u);
  EXPECT_EQ(g->children[0].x, 500);
  EXPECT_EQ(g->children[0].y, 500);
  const auto* rect = g->children[0].obj->get_if<doc::Shape>();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->w, 100);
  EXPECT_EQ(rect->float_.wrap, doc::WrapType::Inline);
  // The nested group halves its members and moves them by its own left.
  EXPECT_EQ(g->children[1].x, 510);
  EXPECT_EQ(g->children[1].y, 510);
  const auto* oval = g->children[1].obj->get_if<doc::Shape>();
  ASSERT_TRUE(oval);
  EXPECT_EQ(oval->kind, doc::ShapeKind::Ellipse);
  EXPECT_EQ(oval->w, 25);

  const auto plain =
      read_pict(R"(<v:group style="width:100pt;height:50pt"><v:rect style="width:10;height:10"/></v:group>)");
  ASSERT_TRUE(plain.get_if<doc::Group>());
  EXPECT_EQ(plain.get_if<doc::Group>()->ch_w, 100);
  EXPECT_EQ(plain.get_if<doc::Group>()->ch_h, 50);

  // A member that cannot be drawn keeps the whole group as it was written.
  const auto kept = read_pict(
      R"(<v:group style="width:10pt;height:10pt"><v:rect/><v:polyline points="0,0 1,1"/></v:group>)");
  ASSERT_TRUE(kept.get_if<doc::Opaque>());
  EXPECT_EQ(kept.get_if<doc::Opaque>()->format, "vml");
}

// Drawing-object ids survive only on shapes that a connector points to, in groups too.
TEST(ShapeReader, ObjectIdsKeptWhereConnectorsPoint) {
  const auto drawing = [](int id, const std::string& graphic, const std::string& uri) {
    return "<w:r><w:drawing><wp:inline><wp:extent cx=\"127000\" cy=\"127000\"/><wp:docPr id=\"" +
           std::to_string(id) + "\" name=\"d\"/><a:graphic><a:graphicData uri=\"" + uri + "\">" + graphic +
           "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  };
  const std::string shape_uri = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
  const std::string group_uri = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
  const std::string rect = "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:bodyPr/></wps:wsp>";
  const std::string connector =
      "<wps:wsp><wps:cNvCnPr><a:stCxn id=\"5\" idx=\"1\"/><a:endCxn id=\"12\" idx=\"99\"/></wps:cNvCnPr>"
      "<wps:spPr><a:prstGeom prst=\"straightConnector1\"/></wps:spPr><wps:bodyPr/></wps:wsp>";
  const auto member = [&](int id) {
    return "<wps:wsp><wps:cNvPr id=\"" + std::to_string(id) +
           "\" name=\"m\"/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" "
           "cy=\"12700\"/></a:xfrm><a:prstGeom prst=\"rect\"/></wps:spPr><wps:bodyPr/></wps:wsp>";
  };
  const std::string group = "<wpg:wgp><wpg:grpSpPr/>" + member(11) + member(12) + "</wpg:wgp>";
  const doc::Document d =
      testing::read_body("<w:p>" + drawing(5, rect, shape_uri) + drawing(6, rect, shape_uri) +
                         drawing(7, connector, shape_uri) + drawing(8, group, group_uri) + "</w:p>");
  const auto& objects = d.body[0]->para()->objects;
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].get_if<doc::Shape>()->extra.id, 5u);
  EXPECT_EQ(objects[1].get_if<doc::Shape>()->extra.id, 0u);
  const doc::ShapeExtra& ends = objects[2].get_if<doc::Shape>()->extra;
  EXPECT_EQ(ends.id, 0u);
  EXPECT_EQ(ends.start, (doc::ConnEnd{5, 1}));
  EXPECT_EQ(ends.end, (doc::ConnEnd{12, 64}));
  const auto& members = objects[3].get_if<doc::Group>()->children;
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].obj->get_if<doc::Shape>()->extra.id, 0u);
  EXPECT_EQ(members[1].obj->get_if<doc::Shape>()->extra.id, 12u);
}

}  // namespace
}  // namespace scrivlane_docx
