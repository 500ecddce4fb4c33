// Reading legacy VML: style properties, rotation, and the text watermark of a header.

#include <gtest/gtest.h>

#include <string>

#include "scrivlane/docx/vml.h"
#include "scrivlane/docx/vml_objects.h"
#include "scrivlane/docx/xml_tree.h"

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

const std::string kVmlNs =
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:w10=\"urn:schemas-microsoft-com:office:word\""
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

XmlElement pict(const std::string& inner) {
  auto e = parse_xml_tree("<pict" + kVmlNs + ">" + inner + "</pict>");
  EXPECT_TRUE(e);
  return e ? *e : XmlElement{};
}

// The shape the last drawing element of a picture becomes, read alone.
std::optional<doc::Shape> simple(const std::string& inner) {
  const XmlElement p = pict(inner);
  const XmlElement* shape = nullptr;
  p.for_each_child([&](const XmlElement& c) {
    if (c.name != "v:shapetype")
      shape = &c;
  });
  const Package package;
  DocxReader r(package);
  const auto obj = shape ? vml::read_vml_shape(r, p, *shape, {}) : std::nullopt;
  if (const auto* s = obj ? obj->get_if<doc::Shape>() : nullptr)
    return *s;
  return std::nullopt;
}

std::optional<doc::Rgb> solid(const std::optional<doc::Shape>& s) {
  if (!s || !s->fill || !std::holds_alternative<doc::FillSolid>(*s->fill))
    return std::nullopt;
  return std::get<doc::FillSolid>(*s->fill).color;
}

TEST(Vml, SimpleShapes) {
  const auto rect = simple(R"(<v:rect style="width:100pt;height:50pt"/>)");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->kind, doc::ShapeKind::Rectangle);
  EXPECT_EQ(rect->w, 100);
  EXPECT_EQ(rect->h, 50);
  EXPECT_EQ(rect->stroke, (doc::Rgb{0, 0, 0}));
  EXPECT_EQ(rect->stroke_width, 0.75f);
  EXPECT_EQ(solid(rect), (doc::Rgb{255, 255, 255}));
  EXPECT_EQ(rect->float_.wrap, doc::WrapType::Inline);

  EXPECT_FALSE(simple(R"(<v:rect stroked="f" filled="f"/>)"));
  const auto unstroked = simple(R"(<v:rect stroked="f"/>)");
  ASSERT_TRUE(unstroked);
  EXPECT_FALSE(unstroked->stroke);
  EXPECT_TRUE(unstroked->fill);

  const auto line = simple(R"(<v:line from="10pt,20pt" to="0,0"/>)");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->kind, doc::ShapeKind::Line);
  EXPECT_EQ(line->w, 10);
  EXPECT_EQ(line->h, 20);
  EXPECT_TRUE(line->float_.flipH && line->float_.flipV);
  EXPECT_FALSE(line->fill);
  EXPECT_FALSE(simple(R"(<v:line from="10pt,20pt" to="0,0" stroked="false"/>)"));

  EXPECT_EQ(simple(R"(<v:rect strokeweight="500pt"/>)")->stroke_width, 100);
  EXPECT_EQ(simple(R"(<v:rect strokeweight="thick"/>)")->stroke_width, 0.75f);
  EXPECT_EQ(simple(R"(<v:rect style="width:20000pt"/>)")->w, 14400);

  // A shape takes its kind from its type; an unknown type draws nothing, except as a text box.
  const auto oval =
      simple(R"(<v:shapetype id="_x0000_t3" o:spt="3" strokecolor="red"/><v:shape type="#_x0000_t3"/>)");
  ASSERT_TRUE(oval);
  EXPECT_EQ(oval->kind, doc::ShapeKind::Ellipse);
  EXPECT_EQ(oval->stroke, (doc::Rgb{255, 0, 0}));
  EXPECT_FALSE(simple(R"(<v:shape type="#_x0000_t75"/>)"));
  EXPECT_EQ(simple(R"(<v:shape type="#_x0000_t202"/>)")->kind, doc::ShapeKind::TextBox);
  const std::string text = "<v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox>";
  EXPECT_EQ(simple(R"(<v:shape type="#_x0000_t75">)" + text + "</v:shape>")->kind, doc::ShapeKind::TextBox);
  EXPECT_EQ(simple("<v:oval>" + text + "</v:oval>")->kind, doc::ShapeKind::Ellipse);
  EXPECT_FALSE(simple(R"(<v:polyline points="0,0 1,1"/>)"));
  EXPECT_EQ(simple(R"(<v:shape path="m0,0l10,10e"/>)")->kind, doc::ShapeKind::Freeform);
  EXPECT_FALSE(simple(R"(<v:shape path="m0,0l10,10e nf ns"/>)"));
  EXPECT_FALSE(simple(R"(<v:shape path="m@1,0l10,10e"/>)"));
}

TEST(Vml, Fills) {
  struct Case {
    std::string name, xml;
    std::optional<doc::Rgb> colour;
    float transparency;
  };
  const doc::Rgb white{255, 255, 255}, red{255, 0, 0};
  const Case cases[] = {
      {"default", R"(<v:rect/>)", white, 0},
      {"not a colour", R"(<v:rect fillcolor="none"/>)", std::nullopt, 0},
      {"half opaque", R"(<v:rect fillcolor="red"><v:fill opacity=".5"/></v:rect>)", red, 50},
      {"fixed point opacity", R"(<v:rect fillcolor="red"><v:fill opacity="32768f"/></v:rect>)", red, 50},
      {"fill switched off", R"(<v:rect fillcolor="red"><v:fill on="false"/></v:rect>)", std::nullopt, 0},
      {"fill colour wins", R"(<v:rect fillcolor="red"><v:fill color="white"/></v:rect>)", white, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = simple(c.xml);
    ASSERT_TRUE(s);
    EXPECT_EQ(solid(s), c.colour);
    if (c.colour)
      EXPECT_EQ(std::get<doc::FillSolid>(*s->fill).transparency, c.transparency);
  }
  const auto stops = [](const std::string& fill) {
    const auto s = simple("<v:rect fillcolor=\"red\">" + fill + "</v:rect>");
    EXPECT_TRUE(s && s->fill && std::holds_alternative<doc::FillGradient>(*s->fill));
    return std::get<doc::FillGradient>(*s->fill).gradient;
  };
  const auto two = stops(R"(<v:fill type="gradient" color2="blue" focus="100%" angle="30"/>)");
  ASSERT_EQ(two->stops.size(), 2u);
  EXPECT_EQ(two->stops[0].color, red);
  EXPECT_EQ(two->stops[1].pos, 100);
  EXPECT_EQ(std::get<doc::GradientLinear>(two->kind).angle, 60);
  const auto three = stops(R"(<v:fill type="gradient" color2="blue" focus="-50%"/>)");
  ASSERT_EQ(three->stops.size(), 3u);
  EXPECT_EQ(three->stops[1].pos, 50);
  EXPECT_EQ(three->stops[1].color, red);
  const auto radial = stops(R"(<v:fill type="gradientRadial" colors="0 red;1 blue;x green"/>)");
  ASSERT_EQ(radial->stops.size(), 2u);
  EXPECT_EQ(std::get<doc::GradientPath>(radial->kind).focus, (std::array<float, 4>{50, 50, 50, 50}));
}

TEST(Vml, Placement) {
  const auto placed = simple(
      R"(<v:rect style="position:absolute;margin-left:10pt;left:5pt;margin-top:2pt;z-index:-3;mso-position-horizontal:center;mso-position-horizontal-relative:page;mso-position-vertical-relative:line;mso-wrap-distance-left:4pt;mso-wrap-distance-right:9pt;rotation:90;flip:y"><w10:wrap type="Square" side="LEFT"/></v:rect>)");
  ASSERT_TRUE(placed);
  const auto& f = placed->float_;
  EXPECT_EQ(f.x, 15);
  EXPECT_EQ(f.y, 2);
  EXPECT_EQ(f.hAlign, doc::PosAlign::Center);
  EXPECT_EQ(f.hRel, doc::RelFrom::Page);
  EXPECT_EQ(f.vRel, doc::RelFrom::Line);
  EXPECT_EQ(f.dist, 9);
  EXPECT_EQ(f.wrap, doc::WrapType::Square);
  EXPECT_EQ(f.wrapText, doc::WrapSide::Left);
  EXPECT_EQ(f.rot, 90);
  EXPECT_TRUE(f.flipV);
  const auto behind = simple(R"(<v:rect style="position:absolute;z-index:-3"/>)");
  EXPECT_EQ(behind->float_.wrap, doc::WrapType::BehindText);
  EXPECT_EQ(simple(R"(<v:rect style="position:absolute"/>)")->float_.wrap, doc::WrapType::InFrontOfText);
}

}  // namespace
}  // namespace scrivlane_docx
