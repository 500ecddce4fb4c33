// Free paths: VML paths and custom geometry read into free drawings, ink names, and freeform
// shapes and ink strokes saved and read back.

#include <gtest/gtest.h>

#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using Pts = std::vector<std::array<float, 2>>;

TEST(Freeform, VmlPaths) {
  struct Case {
    const char* path;
    const char* size;
    float w;
    std::size_t paths;
    Pts first;
    bool closed;
  };
  const Case cases[] = {
      {"m0,0l100,0,100,100xe", "100,100", 50, 1, {{0, 0}, {50, 0}, {50, 50}}, true},
      {"m0,0l,100", "1000,1000", 1000, 1, {{0, 0}, {0, 100}}, false},
      {"m 10.9,-5.7 l 20,20", "1000,1000", 1000, 1, {{10, -5}, {20, 20}}, false},
      {"m0,0 c0,100,100,100,100,0 e", "100,100", 100, 1, {}, false},
      {"t10,10r5,0", "1000,1000", 1000, 1, {{10, 10}, {15, 10}}, false},
      {"m0,0l1,1nf ns ae1,2,3 al", "1000,1000", 1000, 1, {{0, 0}, {1, 1}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto f = read_vml_freeform(c.path, c.size, std::nullopt, c.w, c.w);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->freeform.paths.size(), c.paths);
    if (!c.first.empty())
      EXPECT_EQ(f->freeform.paths[0].pts, c.first);
    EXPECT_EQ(f->freeform.paths[0].closed, c.closed);
  }
  const auto curve = read_vml_freeform("m0,0 c0,100,100,100,100,0 e", "100,100", std::nullopt, 100, 100);
  ASSERT_EQ(curve->freeform.paths[0].pts.size(), 9u);
  EXPECT_EQ(curve->freeform.paths[0].pts.back(), (std::array<float, 2>{100, 0}));
  const auto flags = read_vml_freeform("m0,0l1,1nf ns", std::nullopt, std::nullopt, 10, 10);
  EXPECT_TRUE(flags->no_fill && flags->no_stroke);
  EXPECT_FALSE(read_vml_freeform("m@1,0l10,10", std::nullopt, std::nullopt, 10, 10));
  EXPECT_FALSE(read_vml_freeform("", std::nullopt, std::nullopt, 10, 10));
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += "m0,0l1,1";
  EXPECT_EQ(read_vml_freeform(many, std::nullopt, std::nullopt, 10, 10)->freeform.paths.size(), 256u);
  // The origin moves the coordinate space.
  const auto moved = read_vml_freeform("m100,100l200,100", "100,100", "100,100", 10, 10);
  EXPECT_EQ(moved->freeform.paths[0].pts, (Pts{{0, 0}, {10, 0}}));
}

TEST(Freeform, InkNames) {
  struct Case {
    std::string_view name;
    std::optional<doc::PenKind> pen;
    std::optional<std::uint32_t> order;
  };
  const Case cases[] = {
      {"Ink pencil 3 #12", doc::PenKind::Pencil, 12},
      {"Ink Highlighter", doc::PenKind::Highlighter, std::nullopt},
      {"ink pen", std::nullopt, std::nullopt},
      {"Ink pen x #a #7", doc::PenKind::Pen, 7},
      {"Ink pen #7", doc::PenKind::Pen, 7},
      {"Ink #7 pen", std::nullopt, std::nullopt},
      {"Ink pen 1 # #+ #- #4294967296 #+5", doc::PenKind::Pen, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ink_pen_from_name(c.name), c.pen) << c.name;
    if (c.pen)
      EXPECT_EQ(ink_order_from_name(c.name), c.order) << c.name;
  }
  doc::Freeform f;
  EXPECT_EQ(shape_name(&f, 3), "Shape 3");
  f.ink = doc::PenKind::Highlighter;
  EXPECT_EQ(shape_name(&f, 3), "Ink Highlighter 3");
  f.order = 9;
  EXPECT_EQ(shape_name(&f, 3), "Ink Highlighter 3 #9");
}

TEST(Freeform, ShapesAndInkReadBackEqual) {
  doc::Freeform drawn;
  drawn.w = 100;
  drawn.h = 50;
  drawn.paths = {{{{0, 0}, {100, 0}, {50, 50}}, true}, {{{10, 10}, {20, 40}}, false}};
  const doc::Freeform ink =
      doc::Freeform::from_stroke(doc::PenKind::Highlighter, 100, 50, {{0, 0}, {40, 20}, {100, 50}});
  for (doc::Freeform f : {drawn, ink}) {
    SCOPED_TRACE(f.ink ? "ink" : "drawn");
    doc::Shape s;
    s.kind = doc::ShapeKind::Freeform;
    s.w = 100;
    s.h = 50;
    s.stroke = doc::Rgb{10, 20, 30};
    s.stroke_width = 2;
    if (f.ink)
      f.order = 4;
    s.freeform = f;
    doc::Document d = doc::Document::from_text("x");
    ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(s), {}));
    auto saved = write_docx_package(d, PackageKind::Document);
    ASSERT_TRUE(saved);
    auto back = read_docx_package(*saved);
    ASSERT_TRUE(back);
    const auto* shape = back->body[0]->para()->objects.at(0).get_if<doc::Shape>();
    ASSERT_TRUE(shape && shape->freeform);
    EXPECT_EQ(shape->kind, doc::ShapeKind::Freeform);
    EXPECT_EQ(shape->freeform->paths, f.paths);
    EXPECT_EQ(shape->freeform->ink, f.ink);
    EXPECT_EQ(shape->freeform->order, f.order);
    EXPECT_NEAR(shape->freeform->alpha, f.alpha, 1e-4);
  }
}

}  // namespace
}  // namespace scrivlane_docx

namespace scrivlane_docx {
namespace {

TEST(Decorative, MarkedByTheExtension) {
  const auto parse = [](std::string_view inner) {
    return parse_xml_tree(
        std::string("<a:extLst xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                    "xmlns:adec=\"http://schemas.microsoft.com/office/drawing/2017/decorative\">") +
        std::string(inner) + "</a:extLst>");
  };
  const std::string uri = "<a:ext uri=\"{C183D7F6-B498-43B3-948B-1728B52AA6E4}\">";
  struct Case {
    std::string inner;
    bool decorative;
  };
  const Case cases[] = {
      {uri + "<adec:decorative val=\"1\"/></a:ext>", true},
      {uri + "<adec:decorative val=\"0\"/></a:ext>", false},
      {uri + "<adec:decorative/></a:ext>", false},
      {"<a:ext uri=\"{c183d7f6-b498-43b3-948b-1728b52aa6e4}\"><adec:decorative val=\"1\"/></a:ext>", false},
      {uri + "<adec:decorative val=\"0\"/></a:ext>" + uri + "<adec:decorative val=\"1\"/></a:ext>", true},
  };
  for (const auto& c : cases) {
    const auto tree = parse(c.inner);
    ASSERT_TRUE(tree);
    EXPECT_EQ(find_decorative(&*tree), c.decorative) << c.inner;
  }
  EXPECT_FALSE(find_decorative(nullptr));
  // A decorative picture keeps its mark through a save.
  doc::Document d = doc::Document::from_text("x");
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "x";
  d.media.mut()["p.png"] = std::make_shared<const std::vector<std::uint8_t>>(png.begin(), png.end());
  doc::Image image;
  image.media = "p.png";
  image.w = image.h = 10;
  image.float_.alt.decorative = true;
  ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(image), {}));
  auto back = read_docx_package(*write_docx_package(d, PackageKind::Document));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->body[0]->para()->objects.at(0).get_if<doc::Image>()->float_.alt.decorative);
}

}  // namespace
}  // namespace scrivlane_docx

namespace scrivlane_docx {
namespace {

// A VML shape drawn along its own path opens as a free drawing with its colours, and saves as one.
TEST(Freeform, VmlShapeOpensAsAFreeDrawing) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
      "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:v=\"urn:schemas-microsoft-com:vml\"><w:body><w:p><w:r><w:pict><v:shape "
      "style=\"width:50pt;height:50pt\" coordsize=\"100,100\" path=\"m0,0l100,0,100,100xe\" "
      "fillcolor=\"#ff0000\" strokecolor=\"#0000ff\" strokeweight=\"2pt\"/></w:pict></w:r></w:p></w:body>"
      "</w:document>";
  const std::vector<OutputPart> parts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Override PartName=\"/word/document.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></"
       "Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\"?><Relationships "
       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
       "officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", document}};
  auto d = read_docx_package(*zip_parts(parts));
  ASSERT_TRUE(d);
  const auto* s = d->body[0]->para()->objects.at(0).get_if<doc::Shape>();
  ASSERT_TRUE(s && s->freeform);
  EXPECT_EQ(s->freeform->paths.at(0).pts, (Pts{{0, 0}, {50, 0}, {50, 50}}));
  EXPECT_TRUE(s->freeform->paths[0].closed);
  EXPECT_EQ(s->stroke, (doc::Rgb{0, 0, 255}));
  EXPECT_EQ(s->stroke_width, 2);
  ASSERT_TRUE(s->fill);
  auto again = read_docx_package(*write_docx_package(*d, PackageKind::Document));
  ASSERT_TRUE(again);
  const auto* back = again->body[0]->para()->objects.at(0).get_if<doc::Shape>();
  ASSERT_TRUE(back && back->freeform);
  EXPECT_EQ(back->freeform->paths, s->freeform->paths);
}

}  // namespace
}  // namespace scrivlane_docx
