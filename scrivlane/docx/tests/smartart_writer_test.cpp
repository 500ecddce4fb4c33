// SmartArt graphics saved: the laid-out shapes of each layout, the fitted font size, the drawing,
// layout, quick-style and colour parts, and the five parts of a graphic in a saved package.

#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/docx/package.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/smartart.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using L = doc::SmartArtLayout;
using C = doc::SmartArtColors;

doc::SmartArtSpec graphic(L layout, C colors, std::vector<std::pair<std::string, std::uint8_t>> items) {
  doc::SmartArtSpec s;
  s.layout = layout;
  s.colors = colors;
  for (auto& [text, level] : items)
    s.items.push_back({std::move(text), level});
  return s;
}

doc::SmartArtSpec items_of(L layout, std::size_t n, C colors = C::Accent1) {
  std::vector<std::pair<std::string, std::uint8_t>> items;
  for (std::size_t i = 0; i < n; ++i)
    items.emplace_back("Item " + std::to_string(i + 1), 0);
  return graphic(layout, colors, items);
}

std::uint64_t accent_of(const smartart::ShapeFill& f) {
  const auto* a = std::get_if<smartart::AccentFill>(&f);
  return a ? a->accent : 0;
}

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++n;
  return n;
}

TEST(SmartArtLayouts, BasicListChoosesTheColumnsWithTheLargestBoxes) {
  const auto shapes = smartart::layout_shapes(items_of(L::BasicList, 3), 432, 252);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_NEAR(shapes[0].cx, 170.1, 1e-3);
  EXPECT_NEAR(shapes[0].cy, 113.4, 1e-3);
  EXPECT_NEAR(shapes[0].y, 6.93, 1e-3);
  EXPECT_NEAR(shapes[0].x, 37.395, 1e-3);
  EXPECT_NEAR(shapes[2].x, 130.95, 1e-3);  // the last row is centred too
  EXPECT_EQ(shapes[0].preset, "rect");
  EXPECT_NEAR(shapes[0].text_x, shapes[0].x + 0.06f * shapes[0].cx, 1e-3);
  EXPECT_TRUE(std::holds_alternative<smartart::LightFill>(shapes[0].line));
}

TEST(SmartArtLayouts, ShapesByLayout) {
  struct Case {
    const char* name;
    doc::SmartArtSpec spec;
    float w, h;
    std::size_t shapes;
    std::vector<std::string_view> presets;  // the first ones, in drawing order
  };
  const Case cases[] = {
      {"no top-level items", graphic(L::BasicList, C::Accent1, {{"a", 1}}), 100, 100, 0, {}},
      {"too small", items_of(L::Process, 2), 0.5f, 100, 0, {}},
      {"process of one", items_of(L::Process, 1), 200, 100, 1, {"roundRect"}},
      {"process of three", items_of(L::Process, 3), 300, 100, 5, {"rightArrow", "rightArrow", "roundRect"}},
      {"pyramid", items_of(L::Pyramid, 3), 100, 90, 3, {"triangle", "trapezoid", "trapezoid"}},
      {"matrix of five", items_of(L::Matrix, 5), 300, 200, 5, {"roundRect"}},
      {"cycle of one", items_of(L::Cycle, 1), 300, 300, 1, {"ellipse"}},
      {"cycle of two", items_of(L::Cycle, 2), 300, 300, 4, {"rightArrow", "rightArrow", "ellipse"}},
      {"radial alone", items_of(L::Radial, 1), 300, 300, 1, {"ellipse"}},
      {"radial of three spokes",
       graphic(L::Radial, C::Accent1, {{"c", 0}, {"a", 1}, {"b", 1}, {"d", 0}}),
       300,
       300,
       7,
       {"line", "line", "line", "ellipse"}},
      {"venn of three", items_of(L::Venn, 3), 300, 300, 9, {"ellipse", "ellipse", "ellipse", "ellipse"}},
      {"hierarchy",
       graphic(L::Hierarchy, C::Accent1, {{"r", 0}, {"a", 1}, {"b", 1}}),
       300,
       200,
       7,
       {"line", "line", "line", "line", "roundRect"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shapes = smartart::layout_shapes(c.spec, c.w, c.h);
    ASSERT_EQ(shapes.size(), c.shapes);
    for (std::size_t i = 0; i < c.presets.size(); ++i)
      EXPECT_EQ(shapes[i].preset, c.presets[i]) << i;
  }
}

TEST(SmartArtLayouts, GeometryOfTheWorkedCases) {
  // Process of one: a box the full width, centred vertically.
  auto one = smartart::layout_shapes(items_of(L::Process, 1), 200, 100);
  EXPECT_NEAR(one[0].cx, 200, 1e-3);
  EXPECT_NEAR(one[0].cy, 90, 1e-3);
  EXPECT_NEAR(one[0].y, 5, 1e-3);
  // Pyramid tier 1 of three in 100 × 90.
  auto tiers = smartart::layout_shapes(items_of(L::Pyramid, 3), 100, 90);
  ASSERT_TRUE(tiers[1].adjust);
  EXPECT_EQ(*tiers[1].adjust, 55556);
  EXPECT_FALSE(tiers[0].adjust);
  // Matrix of five: three columns, the second row's squares at columns 0 and 1.
  auto grid = smartart::layout_shapes(items_of(L::Matrix, 5), 300, 200);
  EXPECT_NEAR(grid[3].x, grid[0].x, 1e-3);
  EXPECT_NEAR(grid[4].x, grid[1].x, 1e-3);
  EXPECT_GT(grid[3].y, grid[0].y);
  // Cycle of two on 300 × 300: circles of 96, arrows 64.8 long and 24 thick, turned 90 and 270.
  auto ring = smartart::layout_shapes(items_of(L::Cycle, 2), 300, 300);
  EXPECT_NEAR(ring[0].cx, 64.8, 1e-3);
  EXPECT_NEAR(ring[0].cy, 24, 1e-3);
  EXPECT_NEAR(ring[0].rotation, 90, 1e-3);
  EXPECT_NEAR(ring[1].rotation, 270, 1e-3);
  EXPECT_NEAR(ring[2].cx, 96, 1e-3);
  EXPECT_EQ(std::get<smartart::AccentFill>(ring[0].fill).tint, 60000u);
  EXPECT_TRUE(std::holds_alternative<smartart::NoFill>(ring[0].line));
  // Venn of two: side by side, radius S / 3.5, translucent fills then outlines then dark labels.
  auto venn = smartart::layout_shapes(items_of(L::Venn, 2), 350, 350);
  EXPECT_NEAR(venn[0].cx, 200, 1e-3);
  EXPECT_LT(venn[0].x, venn[1].x);
  EXPECT_TRUE(venn[0].has_alpha);
  EXPECT_EQ(venn[0].alpha, 60000u);
  EXPECT_TRUE(std::holds_alternative<smartart::NoFill>(venn[2].fill));
  EXPECT_NEAR(venn[2].line_width, 1.5, 1e-6);
  EXPECT_TRUE(venn[4].dark_text);
  // Hierarchy: a root of three leaves and one of a single leaf; the first root sits at 3/8 of W.
  auto tree = smartart::layout_shapes(
      graphic(L::Hierarchy, C::Accent1, {{"r", 0}, {"a", 1}, {"b", 1}, {"c", 1}, {"s", 0}, {"d", 1}}), 400,
      200);
  const auto& root = tree[tree.size() - 6];
  EXPECT_NEAR(root.x + root.cx / 2, 150, 1e-3);
  for (const auto& s : tree)
    EXPECT_FALSE(s.flip_h);
}

TEST(SmartArtLayouts, ColoursFollowTheScheme) {
  auto colourful = smartart::layout_shapes(items_of(L::BasicList, 7, C::Colorful), 400, 400);
  EXPECT_EQ(accent_of(colourful[0].fill), 1u);
  EXPECT_EQ(accent_of(colourful[5].fill), 6u);
  EXPECT_EQ(accent_of(colourful[6].fill), 1u);
  for (const auto& s : smartart::layout_shapes(items_of(L::BasicList, 7, C::Accent3), 400, 400))
    EXPECT_EQ(accent_of(s.fill), 3u);
  // Radial with the colourful scheme: the centre takes accent 1 and the spokes continue from 2.
  auto radial =
      smartart::layout_shapes(graphic(L::Radial, C::Colorful, {{"c", 0}, {"a", 1}, {"b", 1}}), 300, 300);
  EXPECT_EQ(accent_of(radial[2].fill), 1u);
  EXPECT_EQ(accent_of(radial[3].fill), 2u);
  EXPECT_EQ(accent_of(radial[4].fill), 3u);
}

TEST(SmartArtLayouts, SubItemsBecomeBulletLinesOfTheirItem) {
  const auto spec = graphic(L::BasicList, C::Accent1, {{"A", 0}, {"a1", 1}, {"a2", 2}, {"B", 0}, {"b1", 1}});
  const auto lines = smartart::shape_text_lines(spec.items, spec.items.size(), 0, true);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], (smartart::ShapeTextLine{"\xE2\x80\xA2 a1", true}));
  EXPECT_EQ(lines[2].text, "\xE2\x80\xA2 a2");
  EXPECT_EQ(smartart::shape_text_lines(spec.items, spec.items.size(), 3, true).size(), 2u);
  EXPECT_EQ(smartart::shape_text_lines(spec.items, spec.items.size(), 0, false).size(), 1u);
  EXPECT_EQ(smartart::shape_text_lines(spec.items, spec.items.size(), 9, true),
            (std::vector<smartart::ShapeTextLine>{{"", false}}));
}

TEST(SmartArtDrawing, FontFittingShrinksByHalfPointsToFive) {
  smartart::SmartArtShape roomy;
  roomy.lines = {{"Short", false}};
  roomy.text_w = roomy.text_h = 500;
  EXPECT_EQ(smartart::fit_font_size({roomy}), 24);
  smartart::SmartArtShape narrow = roomy;
  narrow.text_w = 10 * 0.55f * 12;  // a word of ten characters fits at 12 pt at most
  narrow.lines = {{"Tenletters", false}};
  EXPECT_EQ(smartart::fit_font_size({roomy, narrow}), 12);
  smartart::SmartArtShape hopeless = roomy;
  hopeless.lines = {{std::string(400, 'x'), false}};
  EXPECT_EQ(smartart::fit_font_size({hopeless}), 5);
  EXPECT_EQ(smartart::fit_font_size({}), 24);
}

TEST(SmartArtDrawing, WrapTextFillsLinesGreedily) {
  EXPECT_EQ(wrap_text("aa bb cc", 10, 5.5f * 5, 10), (std::vector<std::string>{"aa bb", "cc"}));
  EXPECT_EQ(wrap_text("  ", 10, 100, 10), std::vector<std::string>{});
  EXPECT_EQ(wrap_text("a b c", 10, 0, 10), (std::vector<std::string>{"a b c"}));
  EXPECT_EQ(wrap_text("aaaa bbbb cccc", 10, 1, 2), (std::vector<std::string>{"aaaa", "bbbb"}));
  EXPECT_EQ(wrap_text("a\xC2\xA0z", 10, 100, 10), (std::vector<std::string>{"a z"}));
}

TEST(SmartArtDrawing, PartTextOfTheShapes) {
  const auto spec = graphic(L::Process, C::Accent2, {{"One & two", 0}, {"", 0}, {"sub", 1}});
  const std::string part = smartart::write_drawing_part(spec, 300, 100);
  EXPECT_EQ(part, smartart::write_drawing_part(spec, 300, 100));
  EXPECT_TRUE(part.starts_with(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<dsp:drawing xmlns:dgm="));
  EXPECT_NE(part.find("modelId=\"{5743A57A-0000-4000-8000-000000010000}\""), std::string::npos);
  EXPECT_NE(part.find("<a:t>One &amp; two</a:t>"), std::string::npos);
  EXPECT_NE(part.find("<a:endParaRPr lang=\"en-US\" sz="), std::string::npos);  // the empty item
  EXPECT_NE(part.find("<a:pPr lvl=\"1\" algn=\"l\"><a:buNone/></a:pPr>"), std::string::npos);
  // The arrow has no text and no outline; the boxes have both.
  EXPECT_EQ(count(part, "<dsp:sp "), 3u);
  EXPECT_EQ(count(part, "<dsp:txBody>"), 2u);
  EXPECT_EQ(count(part, "<dsp:txXfrm>"), 2u);
  EXPECT_NE(part.find("<a:schemeClr val=\"accent2\"><a:tint val=\"60000\"/></a:schemeClr>"),
            std::string::npos);
  EXPECT_NE(part.find("<a:ln><a:noFill/></a:ln>"), std::string::npos);
  EXPECT_NE(part.find("<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill></a:ln>"),
            std::string::npos);
  // Empty graphics still make a drawing.
  const std::string empty = smartart::write_drawing_part(graphic(L::Venn, C::Accent1, {}), 300, 100);
  EXPECT_NE(empty.find("<dsp:grpSpPr/></dsp:spTree></dsp:drawing>"), std::string::npos);
}

TEST(SmartArtDrawing, FillsAndRotations) {
  struct Case {
    smartart::ShapeFill fill;
    bool alpha;
    std::string_view xml;
  };
  const Case cases[] = {
      {smartart::NoFill{}, true, "<a:noFill/>"},
      {smartart::LightFill{}, true, "<a:solidFill><a:schemeClr val=\"lt1\"/></a:solidFill>"},
      {smartart::AccentFill{0, std::nullopt}, false,
       "<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"},
      {smartart::AccentFill{9, 40000}, true,
       "<a:solidFill><a:schemeClr val=\"accent6\"><a:tint val=\"40000\"/><a:alpha "
       "val=\"60000\"/></a:schemeClr>"
       "</a:solidFill>"},
  };
  for (const auto& c : cases) {
    XmlWriter out;
    smartart::write_fill(out, c.fill, c.alpha, 60000);
    EXPECT_EQ(out.str(), c.xml);
  }
  // A cycle of three: arrows turned; a display form read through the drawing reader.
  const auto spec = items_of(L::Cycle, 3);
  const std::string part = smartart::write_drawing_part(spec, 300, 300);
  EXPECT_NE(part.find("<a:xfrm rot="), std::string::npos);
  const auto items = smartart::drawing_shapes(spec, {}, 300, 300);
  EXPECT_FALSE(items.empty());
}

TEST(SmartArtParts, LayoutDefinitions) {
  const std::string list = smartart::write_layout_part(L::BasicList);
  EXPECT_NE(list.find("uniqueId=\"urn:microsoft.com/office/officeart/2005/8/layout/default\""),
            std::string::npos);
  EXPECT_NE(list.find("<dgm:title val=\"Basic List\"/>"), std::string::npos);
  EXPECT_NE(list.find("<dgm:shape type=\"rect\" r:blip=\"\"><dgm:adjLst/></dgm:shape>"), std::string::npos);
  EXPECT_NE(list.find("<dgm:presOf axis=\"desc;self\" ptType=\"node;node\" st=\"1;1\" cnt=\"0;1\"/>"),
            std::string::npos);
  EXPECT_NE(list.find("<dgm:alg type=\"snake\"><dgm:param type=\"grDir\" val=\"tL\"/>"), std::string::npos);
  const std::string process = smartart::write_layout_part(L::Process);
  EXPECT_NE(process.find("<dgm:forEach name=\"arrows\" axis=\"followSib\" ptType=\"sibTrans\" cnt=\"1\">"
                         "<dgm:layoutNode name=\"arrow\" styleLbl=\"connector\">"),
            std::string::npos);
  const std::string tree = smartart::write_layout_part(L::Hierarchy);
  EXPECT_NE(tree.find("<dgm:forEach name=\"deeper\" ref=\"branches\"/></dgm:layoutNode></dgm:layoutNode>"),
            std::string::npos);
  EXPECT_NE(smartart::write_layout_part(L::Venn).find("styleLbl=\"venn\""), std::string::npos);
  EXPECT_NE(smartart::write_layout_part(L::Radial).find("<dgm:param type=\"ctrShpMap\" val=\"fNode\"/>"),
            std::string::npos);
  for (const L layout :
       {L::BasicList, L::Process, L::Cycle, L::Hierarchy, L::Pyramid, L::Radial, L::Matrix, L::Venn})
    EXPECT_TRUE(parse_xml_tree(smartart::write_layout_part(layout))) << static_cast<int>(layout);
}

TEST(SmartArtParts, QuickStyleAndColours) {
  const std::string style = smartart::write_style_part();
  EXPECT_EQ(count(style, "<dgm:styleLbl "), 3u);
  EXPECT_NE(style.find("<dgm:desc val=\"\"/>"), std::string::npos);
  EXPECT_NE(style.find("<dgm:styleLbl name=\"venn\">"), std::string::npos);
  EXPECT_EQ(count(style, "<a:schemeClr val=\"tx1\"/>"), 1u);
  const std::string colourful = smartart::write_colors_part(C::Colorful);
  EXPECT_EQ(count(colourful, "<dgm:fillClrLst meth=\"cycle\">"), 3u);
  EXPECT_EQ(count(colourful, "<a:schemeClr val=\"accent6\"/>"), 3u);
  EXPECT_NE(colourful.find("<dgm:title val=\"Colorful\"/>"), std::string::npos);
  const std::string third = smartart::write_colors_part(C::Accent3);
  EXPECT_NE(third.find("uniqueId=\"urn:microsoft.com/office/officeart/2005/8/colors/accent3_2\""),
            std::string::npos);
  EXPECT_NE(third.find("<dgm:fillClrLst meth=\"repeat\"><a:schemeClr val=\"accent3\"/></dgm:fillClrLst>"),
            std::string::npos);
  EXPECT_EQ(count(third, "<dgm:txFillClrLst meth=\"repeat\"><a:schemeClr val=\"tx1\"/>"), 1u);
}

doc::Document with_graphics(const std::vector<doc::SmartArtSpec>& specs) {
  doc::Document d = doc::Document::from_text("x");
  for (const auto& spec : specs) {
    doc::GraphicObj obj;
    obj.w = 300;
    obj.h = 200;
    doc::Graphic g;
    g.kind = doc::GraphicKind::Diagram;
    g.w = 300;
    g.h = 200;
    g.smartArt = spec;
    obj.graphic = std::move(g);
    EXPECT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), doc::InlineObject(obj), {}));
  }
  return d;
}

TEST(SmartArtFrame, TwoGraphicsSaveFivePartsEachAndReadBackEditable) {
  const auto first = graphic(L::Hierarchy, C::Colorful, {{"Top & co", 0}, {"Left", 1}, {"Right", 1}});
  const auto second = items_of(L::Venn, 3, C::Accent5);
  const doc::Document d = with_graphics({first, second});
  auto parts = write_docx_main(d, PackageKind::Document);
  ASSERT_TRUE(parts);
  std::map<std::string, std::string> by_name;
  for (const auto& p : *parts)
    by_name[p.name] = p.bytes;
  for (const char* name :
       {"word/diagrams/data1.xml", "word/diagrams/layout1.xml", "word/diagrams/quickStyle1.xml",
        "word/diagrams/colors1.xml", "word/diagrams/drawing1.xml", "word/diagrams/data2.xml",
        "word/diagrams/drawing2.xml"})
    EXPECT_TRUE(by_name.contains(name)) << name;
  EXPECT_FALSE(by_name.contains("word/diagrams/_rels/data1.xml.rels"));
  const std::string& types = by_name.at("[Content_Types].xml");
  EXPECT_NE(types.find("<Override PartName=\"/word/diagrams/drawing2.xml\" "
                       "ContentType=\"application/vnd.ms-office.drawingml.diagramDrawing+xml\"/>"),
            std::string::npos);
  // The drawing's relationship comes first and is named by the data part, not by the frame.
  const std::string& rels = by_name.at("word/_rels/document.xml.rels");
  const std::string& main = by_name.at("word/document.xml");
  const auto frame = main.find("<dgm:relIds ");
  ASSERT_NE(frame, std::string::npos);
  const std::string ids = main.substr(frame, main.find("/>", frame) - frame);
  const auto id_of = [&](std::string_view attr) {
    const auto at = ids.find(std::string(attr) + "=\"") + attr.size() + 2;
    return ids.substr(at, ids.find('"', at) - at);
  };
  const auto target_of = [&](const std::string& id) {
    const auto at = rels.find("Id=\"" + id + "\"");
    const auto t = rels.find("Target=\"", at) + 8;
    return rels.substr(t, rels.find('"', t) - t);
  };
  EXPECT_EQ(target_of(id_of("r:dm")), "diagrams/data1.xml");
  EXPECT_EQ(target_of(id_of("r:lo")), "diagrams/layout1.xml");
  EXPECT_EQ(target_of(id_of("r:qs")), "diagrams/quickStyle1.xml");
  EXPECT_EQ(target_of(id_of("r:cs")), "diagrams/colors1.xml");
  EXPECT_NE(ids.find("r:dm=\"rId2\" r:lo=\"rId3\" r:qs=\"rId4\" r:cs=\"rId5\""), std::string::npos) << ids;
  const std::string& data = by_name.at("word/diagrams/data1.xml");
  const auto rel_at = data.find("relId=\"") + 7;
  EXPECT_EQ(target_of(data.substr(rel_at, data.find('"', rel_at) - rel_at)), "diagrams/drawing1.xml");
  EXPECT_NE(main.find("name=\"Diagram "), std::string::npos);

  auto saved = write_docx_package(d, PackageKind::Document);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, *write_docx_package(d, PackageKind::Document));
  auto reopened = read_docx_package(*saved);
  ASSERT_TRUE(reopened);
  const auto& objects = reopened->body[0]->para()->objects;
  ASSERT_EQ(objects.size(), 2u);
  std::vector<doc::SmartArtSpec> back;
  for (const auto& o : objects) {
    const auto* g = o.get_if<doc::GraphicObj>();
    ASSERT_TRUE(g && g->graphic && g->graphic->smartArt);
    EXPECT_FALSE(g->graphic->items.empty());
    back.push_back(*g->graphic->smartArt);
  }
  // Objects inserted at the story start stand in reverse order.
  EXPECT_TRUE(back[0] == second);
  EXPECT_TRUE(back[1] == first);
  // Saved again, the graphics are the same.
  auto again = read_docx_package(*write_docx_package(*reopened, PackageKind::Document));
  ASSERT_TRUE(again);
  EXPECT_TRUE(*again->body[0]->para()->objects[1].get_if<doc::GraphicObj>()->graphic->smartArt == first);
}

TEST(SmartArtFrame, EveryLayoutReadsBackEqual) {
  for (const L layout :
       {L::BasicList, L::Process, L::Cycle, L::Hierarchy, L::Pyramid, L::Radial, L::Matrix, L::Venn}) {
    SCOPED_TRACE(static_cast<int>(layout));
    auto spec = doc::SmartArtSpec::sample(layout);
    spec.colors = C::Accent4;
    auto reopened = read_docx_package(*write_docx_package(with_graphics({spec}), PackageKind::Document));
    ASSERT_TRUE(reopened);
    const auto* g = reopened->body[0]->para()->objects.at(0).get_if<doc::GraphicObj>();
    ASSERT_TRUE(g && g->graphic && g->graphic->smartArt);
    EXPECT_TRUE(*g->graphic->smartArt == spec);
    EXPECT_EQ(g->w, 300);
  }
}

}  // namespace
}  // namespace scrivlane_docx
