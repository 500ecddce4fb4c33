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

}  // namespace
}  // namespace scrivlane_docx
