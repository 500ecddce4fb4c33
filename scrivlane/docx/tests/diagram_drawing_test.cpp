// SmartArt drawing parts shown as graphic items: scaling into the frame, groups and their limits.

#include "scrivlane/docx/diagram_drawing.h"

#include <gtest/gtest.h>

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

const std::string kNs =
    " xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

std::string sp(long x, long y, long cx, long cy, std::string extra = "", bool ext = true) {
  return "<dsp:sp><dsp:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/>" +
         (ext ? "<a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>" : "") +
         "</a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr "
         "val=\"FF0000\"/></a:solidFill></dsp:spPr>" +
         extra + "</dsp:sp>";
}

std::vector<doc::GraphicItem> draw(const std::string& tree, float w, float h, MediaHook media = {}) {
  if (!media)
    media = [](std::string_view) { return std::string(); };
  auto root = parse_xml_tree("<dsp:drawing" + kNs + "><dsp:spTree>" + tree + "</dsp:spTree></dsp:drawing>");
  EXPECT_TRUE(root) << root.error().text();
  return root ? read_diagram_drawing(*root, {}, w, h, media) : std::vector<doc::GraphicItem>{};
}

std::vector<std::array<float, 4>> rects(const std::vector<doc::GraphicItem>& items) {
  std::vector<std::array<float, 4>> out;
  for (const auto& i : items)
    if (const auto* s = std::get_if<doc::GraphicShape>(&i))
      out.push_back(s->rect);
  return out;
}

TEST(DiagramDrawing, ShrunkToFitItsFrameNeverEnlarged) {
  const std::string shape = sp(0, 0, 2'000'000, 1'000'000);
  struct Case {
    float w, h, scale;
  };
  const Case cases[] = {{100, 100, 0.635f}, {400, 400, 1}, {0, 50, 0.5f * 1'270'000 / 1'000'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    const auto r = rects(draw(shape, c.w, c.h));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_NEAR(r[0][2], 2'000'000 / 12700.0 * c.scale, 1e-3);
  }
  const auto tall = rects(draw(sp(0, 0, 100, 1'270'000), 0, 50));
  ASSERT_EQ(tall.size(), 1u);
  EXPECT_NEAR(tall[0][3], 50, 1e-3) << "a frame of width 0 and height 50 scales by 0.5";
}

TEST(DiagramDrawing, ShapesWithoutABoxAndDeepGroupsAreLeftOut) {
  EXPECT_EQ(rects(draw(sp(0, 0, 10, 10) + sp(0, 0, 10, 10, "", false), 100, 100)).size(), 1u);
  const auto group = [](std::string inner, std::string ch_cx) {
    return "<dsp:grpSp><dsp:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"200\" cy=\"200\"/>"
           "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"" +
           ch_cx + "\" cy=\"100\"/></a:xfrm></dsp:grpSpPr>" + inner + "</dsp:grpSp>";
  };
  const auto flat = rects(draw(group(sp(0, 0, 100, 100), "0"), 1000, 1000));
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_NEAR(flat[0][2], 100 / 12700.0, 1e-6) << "a child extent of 0 scales by 1";
  EXPECT_NEAR(flat[0][3], 200 / 12700.0, 1e-6);
  std::string nested = sp(0, 0, 10, 10);
  for (int i = 0; i < 9; ++i)
    nested = group(nested, "100");
  EXPECT_TRUE(rects(draw(nested, 1000, 1000)).empty()) << "the ninth level is not entered";
  std::string eight = sp(0, 0, 10, 10);
  for (int i = 0; i < 8; ++i)
    eight = group(eight, "100");
  EXPECT_EQ(rects(draw(eight, 1000, 1000)).size(), 1u);
}

TEST(DiagramDrawing, TextAndPictures) {
  const auto items = draw(
      sp(0, 0, 1'270'000, 1'270'000,
         "<dsp:txBody><a:bodyPr lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\"/><a:p><a:pPr algn=\"l\"/><a:r>"
         "<a:rPr sz=\"1200\"><a:latin typeface=\"Aptos\"/></a:rPr><a:t>Plan</a:t></a:r></a:p></dsp:txBody>") +
          "<dsp:sp><dsp:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></a:xfrm>"
          "<a:blipFill><a:blip r:embed=\"rId3\"/></a:blipFill></dsp:spPr></dsp:sp>",
      200, 200, [](std::string_view id) { return id == "rId3" ? std::string("image1.png") : std::string(); });
  const doc::GraphicText* text = nullptr;
  const doc::GraphicImage* image = nullptr;
  for (const auto& i : items) {
    if (const auto* t = std::get_if<doc::GraphicText>(&i))
      text = t;
    if (const auto* p = std::get_if<doc::GraphicImage>(&i))
      image = p;
  }
  ASSERT_TRUE(text && image);
  EXPECT_EQ(text->text, "Plan");
  EXPECT_EQ(text->size, 12);
  EXPECT_EQ(text->align, doc::HAlign::Left);
  EXPECT_EQ(text->font, "Aptos");
  EXPECT_EQ(image->media, "image1.png");
  EXPECT_TRUE(draw("", 100, 100).empty());
}

// One shape of the given preset, 127,000 EMU (10 points) square unless sized, at the origin.
std::vector<doc::GraphicItem> preset(std::string_view prst,
                                     std::string xfrm_attrs = "",
                                     std::string guides = "",
                                     long cx = 127'000,
                                     long cy = 127'000) {
  return draw(
      "<dsp:sp><dsp:spPr><a:xfrm" + xfrm_attrs + "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
          std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm><a:prstGeom prst=\"" +
          std::string(prst) + "\"><a:avLst>" + guides +
          "</a:avLst></a:prstGeom><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></dsp:spPr></dsp:sp>",
      1000, 1000);
}

std::vector<std::array<float, 2>> points(const std::vector<doc::GraphicItem>& items, bool* closed = nullptr) {
  std::vector<std::array<float, 2>> out;
  if (items.size() != 1 || !std::holds_alternative<doc::GraphicPath>(items[0]))
    return out;
  const auto& path = std::get<doc::GraphicPath>(items[0]);
  for (const auto& seg : path.segs) {
    if (const auto* m = std::get_if<doc::PathMove>(&seg))
      out.push_back(m->p);
    else if (const auto* l = std::get_if<doc::PathLine>(&seg))
      out.push_back(l->p);
  }
  if (closed)
    *closed = std::holds_alternative<doc::PathClose>(path.segs.back());
  return out;
}

void expect_points(const std::vector<std::array<float, 2>>& got,
                   const std::vector<std::array<float, 2>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-3) << "point " << i;
    EXPECT_NEAR(got[i][1], want[i][1], 1e-3) << "point " << i;
  }
}

TEST(DiagramDrawing, PresetGeometry) {
  // Kinds the model draws stay shapes; turned ones that look the same turned keep their kind.
  for (const auto& [prst, kind] :
       {std::pair{"rect", doc::ShapeKind::Rectangle}, std::pair{"cube", doc::ShapeKind::Rectangle},
        std::pair{"roundRect", doc::ShapeKind::RoundedRectangle}, std::pair{"star5", doc::ShapeKind::Star}}) {
    SCOPED_TRACE(prst);
    const auto items = preset(prst);
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(std::holds_alternative<doc::GraphicShape>(items[0]));
    EXPECT_EQ(std::get<doc::GraphicShape>(items[0]).kind, kind);
  }
  const auto ellipse = preset("ellipse", " rot=\"5400000\" flipH=\"1\"");
  ASSERT_EQ(ellipse.size(), 1u);
  EXPECT_EQ(std::get<doc::GraphicShape>(ellipse[0]).kind, doc::ShapeKind::Ellipse);

  // A turned box is its corners turned about the centre: a quarter turn takes the top left corner
  // to the top right.
  expect_points(points(preset("rect", " rot=\"5400000\"")), {{10, 0}, {10, 10}, {0, 10}, {0, 0}});
  expect_points(points(preset("rect", " rot=\"-16200000\"")), {{10, 0}, {10, 10}, {0, 10}, {0, 0}});
  expect_points(points(preset("triangle", " flipV=\"true\"")), {{5, 10}, {10, 0}, {0, 0}});
  expect_points(points(preset("triangle", " flipV=\"yes\"")), {});
  bool closed = true;
  expect_points(points(preset("line"), &closed), {{0, 0}, {10, 10}});
  EXPECT_FALSE(closed);
  expect_points(points(preset("chevron", "", "<a:gd name=\"adj\" fmla=\"val 20000\"/>")),
                {{0, 0}, {8, 0}, {10, 5}, {8, 10}, {0, 10}, {2, 5}});
  expect_points(points(preset("chevron", "", "<a:gd name=\"adj\" fmla=\"20000\"/>")),
                {{0, 0}, {5, 0}, {10, 5}, {5, 10}, {0, 10}, {5, 5}});
  expect_points(points(preset("leftArrow", "", "", 254'000, 127'000)),
                {{20, 2.5f}, {5, 2.5f}, {5, 0}, {0, 5}, {5, 10}, {5, 7.5f}, {20, 7.5f}});
  expect_points(points(preset("downArrow")),
                {{2.5f, 0}, {2.5f, 5}, {0, 5}, {5, 10}, {10, 5}, {7.5f, 5}, {7.5f, 0}});
  expect_points(points(preset("hexagon")), {{0, 5}, {2.5f, 0}, {7.5f, 0}, {10, 5}, {7.5f, 10}, {2.5f, 10}});
  EXPECT_EQ(points(preset("roundRect", " rot=\"60000\"")).size(), 28u);
  EXPECT_EQ(points(preset("pie")).size(), 38u);
  EXPECT_EQ(points(preset("blockArc")).size(), 74u);
  const auto pie = points(preset("pie"));
  ASSERT_EQ(pie.size(), 38u);
  expect_points({pie[0], pie[1], pie[37]}, {{5, 5}, {10, 5}, {5, 0}});
}

}  // namespace
}  // namespace scrivlane_docx
