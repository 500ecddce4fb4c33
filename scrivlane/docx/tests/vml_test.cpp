// Reading legacy VML: style properties, rotation, and the text watermark of a header.

#include <gtest/gtest.h>

#include <string>

#include "scrivlane/docx/vml.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

TEST(Vml, StyleValuesMatchNamesInAnyCaseAndSkipItemsWithoutColon) {
  const std::string_view style = "position:absolute; Z-INDEX: -5 ;width;margin-left:9pt";
  EXPECT_EQ(vml::style_value(style, "z-index"), "-5");
  EXPECT_EQ(vml::style_value(style, "margin-left"), "9pt");
  EXPECT_FALSE(vml::style_value(style, "width"));
}

TEST(Vml, RotationAndFlip) {
  struct Case {
    const char* style;
    float rotation;
    bool flipH, flipV;
  };
  const Case cases[] = {{"rotation:5898240fd", 90, false, false},
                        {"rotation:-90", 270, false, false},
                        {"rotation:abc", 0, false, false},
                        {"rotation:720;flip:xy", 0, true, true},
                        {"flip:y", 0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    const auto r = vml::rotation_flip(c.style);
    EXPECT_FLOAT_EQ(r.rotation, c.rotation);
    EXPECT_EQ(r.flipH, c.flipH);
    EXPECT_EQ(r.flipV, c.flipV);
  }
}

std::optional<doc::Watermark> watermark_of(const std::string& shape) {
  auto tree = parse_xml_tree(
      "<v:shape xmlns:v=\"urn:schemas-microsoft-com:vml\" "
      "xmlns:o=\"urn:schemas-microsoft-com:office:office\" " +
      shape + "</v:shape>");
  EXPECT_TRUE(tree);
  return tree ? vml::read_watermark(*tree) : std::nullopt;
}

TEST(Vml, TextWatermark) {
  const std::string path =
      "<v:fill opacity=\".5\"/><v:textpath style=\"font-family:&quot;Calibri&quot;\" "
      "string=\"CONFIDENTIAL\"/>";
  auto mark = watermark_of("id=\"PowerPlusWaterMarkObject357\" style=\"width:300pt;height:60pt\">" + path);
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->text, "CONFIDENTIAL");
  EXPECT_EQ(mark->font, "Calibri");
  EXPECT_TRUE(mark->color == (doc::Rgb{0xC0, 0xC0, 0xC0}));
  EXPECT_TRUE(mark->semitransparent);
  EXPECT_FALSE(mark->diagonal);
  EXPECT_TRUE(mark->size == (std::array<float, 2>{300, 60}));

  // Not marked and not centred: an ordinary shape.
  EXPECT_FALSE(watermark_of("id=\"shape1\">" + path));
  // Centred and absolute counts without the mark; a turned one is diagonal, the fill colour is kept.
  mark = watermark_of(
      "id=\"s\" fillcolor=\"#f00\" style=\"position:absolute;mso-position-horizontal:center;"
      "mso-position-vertical:CENTER;rotation:315\"><v:textpath string=\"" +
      std::string(250, 'a') + "\"/>");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->text.size(), 200u);
  EXPECT_EQ(mark->font, "Aptos");
  EXPECT_TRUE(mark->color == (doc::Rgb{255, 0, 0}));
  EXPECT_TRUE(mark->diagonal);
  EXPECT_FALSE(mark->size);
  // A switched-off text path or a blank text is no watermark.
  EXPECT_FALSE(watermark_of("id=\"PowerPlusWaterMarkObject1\"><v:textpath on=\"f\" string=\"X\"/>"));
  EXPECT_FALSE(watermark_of("id=\"PowerPlusWaterMarkObject1\"><v:textpath string=\"  \"/>"));
}

}  // namespace
}  // namespace scrivlane_docx
