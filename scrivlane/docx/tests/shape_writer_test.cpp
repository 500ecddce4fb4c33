// Shapes saved and opened again: every property the shape reader takes (turn, corners, connector
// ends, outlines, fills, effects, custom geometry, text-box body, warp, linked chains) comes back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
namespace fs = std::filesystem;

const std::string kNs =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\""
    " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\"";

std::string drawing(const std::string& uri, const std::string& body, const std::string& frame = "") {
  return "<w:r><w:drawing>" +
         (frame.empty()
              ? "<wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"s\"/>"
              : frame) +
         "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/" + uri + "\">" +
         body + "</a:graphicData></a:graphic>" + (frame.empty() ? "</wp:inline>" : "</wp:anchor>") +
         "</w:drawing></w:r>";
}

doc::Document open(const std::string& runs) {
  std::vector<testing::ForgedEntry> entries = {testing::stored(
      "word/document.xml", "<w:document" + kNs + "><w:body><w:p>" + runs + "</w:p></w:body></w:document>")};
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : doc::Document();
}

doc::Document save_and_open(const doc::Document& d) {
  auto bytes = write_docx_package(d, PackageKind::Document);
  EXPECT_TRUE(bytes);
  auto back = bytes ? read_docx_package(*bytes)
                    : DocxResult<doc::Document>(std::unexpected(DocxError::malformed("")));
  EXPECT_TRUE(back);
  return back ? std::move(*back) : doc::Document();
}

const std::vector<doc::InlineObject>& objects(const doc::Document& d) {
  static const std::vector<doc::InlineObject> none;
  return d.body.empty() || !d.body[0]->para() ? none : d.body[0]->para()->objects;
}

// The text-box bodies and blocks a shape shows, by the order of the shapes (story ids may differ).
std::vector<doc::Part> text_boxes(const doc::Document& d, const std::vector<doc::InlineObject>& objs) {
  std::vector<doc::Part> out;
  for (const auto& o : objs)
    if (const auto* s = o.get_if<doc::Shape>(); s && s->story)
      out.push_back(d.parts->at(*s->story));
  return out;
}

std::vector<doc::InlineObject> without_story_ids(std::vector<doc::InlineObject> objs) {
  for (auto& o : objs)
    if (auto* s = o.get_if<doc::Shape>())
      s->story = s->story ? std::optional<std::uint32_t>(0) : std::nullopt;
  return objs;
}

std::string names_of_differences(const doc::Shape& a, const doc::Shape& b) {
  std::string out;
  const std::pair<const char*, bool> same[] = {{"kind", a.kind == b.kind},
                                               {"size", a.w == b.w && a.h == b.h},
                                               {"fill", a.fill == b.fill},
                                               {"stroke", a.stroke == b.stroke},
                                               {"width", a.stroke_width == b.stroke_width},
                                               {"float", a.float_ == b.float_},
                                               {"freeform", a.freeform == b.freeform},
                                               {"effects", a.effects == b.effects},
                                               {"extra", a.extra == b.extra}};
  for (const auto& [name, equal] : same)
    if (!equal)
      out += std::string(" ") + name;
  return out;
}

void expect_same_shapes(const doc::Document& a, const doc::Document& b) {
  const auto& oa = objects(a);
  const auto& ob = objects(b);
  ASSERT_EQ(oa.size(), ob.size());
  const auto sa = without_story_ids(oa), sb = without_story_ids(ob);
  for (std::size_t i = 0; i < sa.size(); ++i) {
    const auto* x = sa[i].get_if<doc::Shape>();
    const auto* y = sb[i].get_if<doc::Shape>();
    EXPECT_TRUE(sa[i] == sb[i]) << "object " << i << (x && y ? names_of_differences(*x, *y) : " kind");
  }
  EXPECT_TRUE(text_boxes(a, oa) == text_boxes(b, ob));
}

std::string wsp(const std::string& props, const std::string& rest = "<wps:bodyPr/>") {
  return "<wps:wsp><wps:cNvSpPr/><wps:spPr>" + props + "</wps:spPr>" + rest + "</wps:wsp>";
}

const std::string kRed = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";

TEST(ShapeWriter, WhatTheReaderTakesComesBack) {
  struct Case {
    std::string name, xml;
  };
  const Case cases[] = {
      {"turned and mirrored",
       wsp("<a:xfrm rot=\"5400000\" flipH=\"1\" flipV=\"1\"><a:off x=\"0\" y=\"0\"/>"
           "<a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm><a:prstGeom prst=\"star5\"/>" +
           kRed)},
      {"rounded corner", wsp("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
                             "21000\"/></a:avLst></a:prstGeom>" +
                             kRed)},
      {"connector ends, arrows, dash and cap",
       "<wps:wsp><wps:cNvCnPr><a:stCxn id=\"4\" idx=\"2\"/><a:endCxn id=\"7\" idx=\"0\"/></wps:cNvCnPr>"
       "<wps:spPr><a:prstGeom prst=\"bentConnector3\"/><a:ln w=\"19050\" cap=\"sq\">" +
           kRed +
           "<a:prstDash val=\"lgDashDot\"/><a:headEnd type=\"triangle\"/><a:tailEnd "
           "type=\"arrow\"/></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>"},
      {"custom dash", wsp("<a:ln w=\"12700\">" + kRed +
                          "<a:custDash><a:ds d=\"300000\" sp=\"100000\"/><a:ds d=\"50000\" "
                          "sp=\"25000\"/></a:custDash></a:ln>")},
      {"no outline but a cap and a width", wsp("<a:ln w=\"25400\" cap=\"rnd\"><a:noFill/></a:ln>")},
      {"outline gradient",
       wsp("<a:ln w=\"38100\"><a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs><a:gs "
           "pos=\"50000\"><a:srgbClr val=\"FF0000\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr "
           "val=\"FFFFFF\"/></a:gs></a:gsLst><a:lin ang=\"2700000\" scaled=\"0\"/></a:gradFill></a:ln>")},
      {"transparent solid fill", wsp("<a:solidFill><a:srgbClr val=\"00FF00\"><a:alpha "
                                     "val=\"35000\"/></a:srgbClr></a:solidFill>")},
      {"linear gradient with stops between the ends",
       wsp("<a:gradFill flip=\"y\" rotWithShape=\"1\"><a:gsLst><a:gs pos=\"0\"><a:srgbClr "
           "val=\"FF0000\"><a:alpha "
           "val=\"40000\"/></a:srgbClr></a:gs><a:gs pos=\"37500\"><a:srgbClr val=\"00FF00\"/></a:gs><a:gs "
           "pos=\"100000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst><a:lin ang=\"2730000\" "
           "scaled=\"1\"/><a:tileRect l=\"-5000\" t=\"0\" r=\"12500\" b=\"0\"/></a:gradFill>")},
      {"path gradient",
       wsp("<a:gradFill><a:gsLst><a:gs pos=\"25000\"><a:srgbClr val=\"FFFF00\"/></a:gs><a:gs "
           "pos=\"80000\"><a:srgbClr val=\"0000FF\"/></a:gs></a:gsLst><a:path "
           "path=\"rect\"><a:fillToRect l=\"50000\" t=\"25000\" r=\"50000\" "
           "b=\"75000\"/></a:path></a:gradFill>")},
      {"effects",
       wsp(kRed + "<a:effectLst><a:glow rad=\"63500\"><a:srgbClr val=\"FF0000\"><a:alpha "
                  "val=\"60000\"/></a:srgbClr></a:glow><a:outerShdw blurRad=\"50800\" dist=\"38100\" "
                  "dir=\"2700000\" rotWithShape=\"0\"><a:srgbClr val=\"202020\"><a:alpha "
                  "val=\"50000\"/></a:srgbClr></a:outerShdw><a:softEdge rad=\"12700\"/></a:effectLst>")},
      {"custom geometry",
       wsp("<a:custGeom><a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
           "<a:lnTo><a:pt x=\"100\" y=\"0\"/></a:lnTo><a:lnTo><a:pt x=\"50\" y=\"100\"/></a:lnTo><a:close/>"
           "</a:path></a:pathLst></a:custGeom>" +
           kRed + "<a:ln w=\"12700\">" + kRed + "</a:ln>")},
      {"text box body",
       "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr/><wps:style><a:lnRef idx=\"0\"><a:srgbClr "
       "val=\"000000\"/></a:lnRef><a:fillRef idx=\"0\"><a:srgbClr val=\"000000\"/></a:fillRef><a:effectRef "
       "idx=\"0\"><a:srgbClr val=\"000000\"/></a:effectRef><a:fontRef idx=\"minor\"><a:srgbClr "
       "val=\"3366CC\"/></a:fontRef></wps:style><wps:txbx><w:txbxContent><w:p><w:r><w:t>inside</w:t></w:r>"
       "</w:p></w:txbxContent></wps:txbx><wps:bodyPr vert=\"vert270\" anchor=\"b\" lIns=\"0\" tIns=\"12700\" "
       "rIns=\"91440\" bIns=\"45720\"><a:spAutoFit/></wps:bodyPr></wps:wsp>"},
      {"stacked centred text",
       "<wps:wsp><wps:cNvSpPr "
       "txBox=\"1\"/><wps:spPr/><wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx>"
       "<wps:bodyPr vert=\"wordArtVert\" anchor=\"ctr\"/></wps:wsp>"},
      {"warp", wsp("",
                   "<wps:bodyPr><a:prstTxWarp prst=\"textArchUp\"><a:avLst><a:gd name=\"adj\" fmla=\"val "
                   "10800000\"/></a:avLst></a:prstTxWarp></wps:bodyPr>")},
  };
  std::string all;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto original = open(drawing("wordprocessingShape", c.xml));
    ASSERT_EQ(objects(original).size(), 1u);
    const auto back = save_and_open(original);
    expect_same_shapes(original, back);
    all += drawing("wordprocessingShape", c.xml);
  }

  // The office-suite peer lays out every one of them from our file.
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice is not installed: skipped";
  const auto dir = fs::temp_directory_path() / ("docx_shapes_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "shapes.docx", std::ios::binary)
      << *write_docx_package(open(all), PackageKind::Document);
  const std::string cmd = "cd '" + dir.string() + "' && soffice -env:UserInstallation=file://" +
                          dir.string() +
                          "/profile --headless --convert-to pdf --outdir out shapes.docx >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_GT(fs::file_size(dir / "out" / "shapes.pdf"), 1000u);
  fs::remove_all(dir);
}

TEST(ShapeWriter, GroupMembersKeepTheirTurnAndLook) {
  const std::string group =
      "<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1270000\" "
      "cy=\"635000\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1270000\" "
      "cy=\"635000\"/></a:xfrm></wpg:grpSpPr>"
      "<wps:wsp><wps:cNvPr id=\"5\" name=\"a\"/><wps:cNvSpPr/><wps:spPr><a:xfrm rot=\"1800000\"><a:off "
      "x=\"127000\" y=\"254000\"/><a:ext cx=\"381000\" cy=\"254000\"/></a:xfrm><a:prstGeom "
      "prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 30000\"/></a:avLst></a:prstGeom>" +
      kRed +
      "<a:effectLst><a:softEdge rad=\"25400\"/></a:effectLst></wps:spPr><wps:bodyPr/></wps:wsp>"
      "</wpg:wgp>";
  const auto original = open(drawing("wordprocessingGroup", group));
  ASSERT_EQ(objects(original).size(), 1u);
  const auto* g = objects(original)[0].get_if<doc::Group>();
  ASSERT_TRUE(g && g->children.size() == 1);
  const auto back = save_and_open(original);
  ASSERT_EQ(objects(back).size(), 1u);
  EXPECT_TRUE(objects(back)[0] == objects(original)[0]);
}

TEST(ShapeWriter, LinkedTextBoxChainsComeBack) {
  const auto box = [](const std::string& text) {
    return "<wps:wsp><wps:cNvSpPr txBox=\"1\"/><wps:spPr/>" + text + "<wps:bodyPr/></wps:wsp>";
  };
  const auto original = open(
      drawing(
          "wordprocessingShape",
          box("<wps:txbx id=\"3\"><w:txbxContent><w:p><w:r><w:t>flows on</w:t></w:r></w:p></w:txbxContent>"
              "</wps:txbx>")) +
      drawing("wordprocessingShape", box("<wps:linkedTxbx id=\"3\" seq=\"1\"/>")) +
      drawing("wordprocessingShape", box("<wps:linkedTxbx id=\"3\" seq=\"2\"/>")));
  const auto& objs = objects(original);
  ASSERT_EQ(objs.size(), 3u);
  const auto first = *objs[0].get_if<doc::Shape>()->story;
  ASSERT_TRUE(original.parts->at(first).body.next);

  const auto saved = write_docx_main(original, PackageKind::Document);
  ASSERT_TRUE(saved);
  for (const auto& p : *saved)
    if (p.name == "word/document.xml") {
      EXPECT_NE(p.bytes.find("<wps:txbx id=\"1\">"), std::string::npos);
      EXPECT_NE(p.bytes.find("<wps:linkedTxbx id=\"1\" seq=\"2\"/>"), std::string::npos);
    }
  const auto back = save_and_open(original);
  expect_same_shapes(original, back);
  const auto& back_objs = objects(back);
  ASSERT_EQ(back_objs.size(), 3u);
  const auto story = [&](std::size_t i) { return *back_objs[i].get_if<doc::Shape>()->story; };
  EXPECT_EQ(back.parts->at(story(0)).body.next, story(1));
  EXPECT_EQ(back.parts->at(story(1)).body.next, story(2));
}

}  // namespace
}  // namespace scrivlane_docx
