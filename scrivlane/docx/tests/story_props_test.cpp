// Ruby text, table properties, table styles and the style-id map, on small documents written for the
// test.

#include <gtest/gtest.h>

#include <map>

#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
const std::string kRt = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

doc::Document read_with(const std::string& body,
                        const std::string& styles = "",
                        const std::string& settings = "",
                        std::map<std::string, std::string> parts = {},
                        std::string rels = "") {
  parts["word/document.xml"] = "<w:document" + kW + "><w:body>" + body + "</w:body></w:document>";
  if (!styles.empty()) {
    parts["word/styles.xml"] = "<w:styles" + kW + ">" + styles + "</w:styles>";
    rels = "<Relationship Id=\"rId1\" Type=\"" + kRt + "styles\" Target=\"styles.xml\"/>";
  }
  if (!settings.empty()) {
    parts["word/settings.xml"] = "<w:settings" + kW + ">" + settings + "</w:settings>";
    rels += "<Relationship Id=\"rId2\" Type=\"" + kRt + "settings\" Target=\"settings.xml\"/>";
  }
  parts["word/_rels/document.xml.rels"] =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
      "</Relationships>";
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [n, b] : parts)
    entries.push_back(testing::stored(n, b));
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : doc::Document();
}

std::string ruby(std::string pr, std::string base, std::string text) {
  return "<w:p><w:r><w:ruby>" + pr + "<w:rt><w:r>" + text + "</w:r></w:rt><w:rubyBase><w:r>" + base +
         "</w:r></w:rubyBase></w:ruby></w:r></w:p>";
}

TEST(RubyReader, SizesRaiseAndProperties) {
  struct Case {
    std::string label, xml;
    float size, raise, base_size;
  };
  const Case cases[] = {
      {"base size from hpsBaseText",
       ruby("<w:rubyPr><w:hpsBaseText w:val=\"24\"/></w:rubyPr>", "<w:t>漢</w:t>", "<w:t>かん</w:t>"), 6,
       0.2f * 6 + 0.8f * 12, 12},
      {"no sizes at all", ruby("", "<w:t>a</w:t>", "<w:t>b</w:t>"), 5, 5, 0},
      {"half a point is the lower limit",
       ruby("<w:rubyPr><w:hps w:val=\"1\"/></w:rubyPr>", "<w:t>a</w:t>", "<w:t>b</w:t>"), 1, 0.2f + 0.8f, 0},
      {"raise of zero",
       ruby("<w:rubyPr><w:hpsRaise w:val=\"0\"/></w:rubyPr>", "<w:t>a</w:t>", "<w:t>b</w:t>"), 5, 0, 0},
      {"negative raise falls back",
       ruby("<w:rubyPr><w:hpsRaise w:val=\"-4\"/></w:rubyPr>", "<w:t>a</w:t>", "<w:t>b</w:t>"), 5, 5, 0},
      {"sizes from the runs",
       ruby("", "<w:rPr><w:sz w:val=\"40\"/></w:rPr><w:t>a</w:t>",
            "<w:rPr><w:sz w:val=\"16\"/></w:rPr><w:t>b</w:t>"),
       8, 0.2f * 8 + 0.8f * 20, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto d = read_with(c.xml);
    const auto& p = *d.body[0]->para();
    ASSERT_EQ(p.objects.size(), 1u);
    const auto* r = p.objects[0].get_if<doc::Ruby>();
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->size, c.size);
    EXPECT_FLOAT_EQ(r->raise, c.raise);
    EXPECT_FLOAT_EQ(r->base_size, c.base_size);
  }
  const auto d = read_with(
      ruby("<w:rubyPr><w:rubyAlign w:val=\"left\"/><w:lid w:val=\"ja-JP\"/></w:rubyPr>",
           "<w:rPr><w:rFonts w:ascii=\"MS Mincho\"/><w:color w:val=\"FF0000\"/></w:rPr><w:t>漢\t字</w:t>",
           "<w:rPr><w:rFonts w:ascii=\"MS Mincho\"/><w:color w:val=\"FF0000\"/><w:b/></w:rPr><w:t>かん</w:t>"
           "<w:tab/><w:t>じ</w:t>"));
  const auto* r = d.body[0]->para()->objects[0].get_if<doc::Ruby>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->base, "漢 字");
  EXPECT_EQ(r->ruby, "かんじ");
  EXPECT_EQ(r->align, doc::RubyAlign::Left);
  EXPECT_EQ(r->lang, "ja-JP");
  ASSERT_TRUE(r->props);
  EXPECT_FALSE(r->props->font) << "the same font as the base is not repeated";
  EXPECT_FALSE(r->props->color);
  EXPECT_EQ(r->props->bold, true);
}

TEST(RubyReader, EmptyPartsAndLongBase) {
  const auto plain = read_with(ruby("", "<w:t>base</w:t>", ""));
  EXPECT_EQ(plain.body[0]->para()->text, "base");
  EXPECT_TRUE(plain.body[0]->para()->objects.empty());
  const auto nothing = read_with(ruby("", "", "<w:t>r</w:t>"));
  EXPECT_EQ(nothing.body[0]->para()->text, "");
  const auto long_base = read_with(ruby("", "<w:t>" + std::string(5000, 'x') + "</w:t>", "<w:t>r</w:t>"));
  EXPECT_EQ(long_base.body[0]->para()->objects[0].get_if<doc::Ruby>()->base.size(), 4096u);
}

std::string table(std::string tbl_pr, std::string cell_pr = "") {
  return "<w:tbl><w:tblPr>" + tbl_pr +
         "</w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>" + "<w:tcPr>" + cell_pr +
         "</w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>";
}

const doc::Table& first_table(const doc::Document& d) {
  return *d.body[0]->table();
}

TEST(TableProps, WidthLookFloatAndMargins) {
  struct WidthCase {
    std::string w;
    std::optional<float> width, pct;
  };
  const WidthCase widths[] = {
      {"<w:tblW w:type=\"pct\" w:w=\"2500\"/>", std::nullopt, 50},
      {"<w:tblW w:type=\"pct\" w:w=\"50%\"/>", std::nullopt, 50},
      {"<w:tblW w:type=\"pct\" w:w=\"80000\"/>", std::nullopt, 1000},
      {"<w:tblW w:type=\"dxa\" w:w=\"0\"/>", std::nullopt, std::nullopt},
      {"<w:tblW w:type=\"auto\" w:w=\"100\"/>", std::nullopt, std::nullopt},
      {"<w:tblW w:w=\"200\"/>", 10, std::nullopt},
  };
  for (const auto& c : widths) {
    SCOPED_TRACE(c.w);
    const auto d = read_with(table(c.w));
    EXPECT_EQ(first_table(d).props.width, c.width);
    EXPECT_EQ(first_table(d).props.widthPct, c.pct);
  }
  struct LookCase {
    std::string xml;
    doc::TableLook look;
  };
  const LookCase looks[] = {
      {"", {true, false, true, true, false, false}},
      {"<w:tblLook w:val=\"0600\"/>", {false, false, false, false, false, false}},
      {"<w:tblLook w:val=\"zz\"/>", {true, false, true, true, false, false}},
      {"<w:tblLook w:val=\"04A0\" w:firstRow=\"0\"/>", {false, false, true, true, false, false}},
      {"<w:tblLook w:firstRow=\"1\" w:lastRow=\"1\" w:noHBand=\"1\" w:noVBand=\"0\"/>",
       {true, true, false, true, false, true}},
  };
  for (const auto& c : looks) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(first_table(read_with(table(c.xml))).props.look, c.look);
  }
  const auto d = read_with(
      table("<w:tblOverlap w:val=\"never\"/><w:tblpPr w:tblpX=\"1000000\" w:leftFromText=\"-100\" "
            "w:topFromText=\"144\" w:horzAnchor=\"page\" w:tblpYSpec=\"inline\" w:tblpXSpec=\"center\"/>"
            "<w:tblCellMar><w:start w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar>"
            "<w:tblCaption w:val=\"" +
                std::string(12'000, 'c') + "\"/>",
            "<w:tcMar><w:top w:w=\"20\"/><w:left w:w=\"40\"/></w:tcMar>"));
  const auto& t = first_table(d);
  ASSERT_TRUE(t.props.float_);
  EXPECT_TRUE(t.props.float_->overlap) << "tblOverlap before the position is ignored";
  EXPECT_EQ(t.props.float_->x, 14400) << "every measure is first limited to 14400 points";
  EXPECT_EQ(t.props.float_->hRel, doc::RelFrom::Page);
  EXPECT_EQ(t.props.float_->hAlign, doc::PosAlign::Center);
  EXPECT_FALSE(t.props.float_->vAlign);
  EXPECT_EQ(t.props.float_->dist, (std::array<float, 4>{0, 7.2f, 0, 0}));
  EXPECT_EQ(t.props.cellMargins, (doc::Margins{0, 5.4f, 0, 0}));
  EXPECT_EQ(t.props.caption->size(), 10'000u);
  const auto& cell = t.rows[0].cells[0].props;
  EXPECT_FALSE(cell.margins);
  EXPECT_EQ(cell.partialMargins, (std::array<std::optional<float>, 4>{1, 2, std::nullopt, std::nullopt}));
  EXPECT_FALSE(
      first_table(read_with(table("<w:tblpPr/><w:tblOverlap w:val=\"never\"/>"))).props.float_->overlap);
}

std::string style(std::string type, std::string id, std::string inner, std::string attrs = "") {
  return "<w:style w:type=\"" + type + "\" w:styleId=\"" + id + "\"" + attrs + ">" + inner + "</w:style>";
}

TEST(TableStyles, PartsAndWholeTableMerge) {
  std::string unknown_parts;
  for (int i = 0; i < 64; ++i)
    unknown_parts += "<w:tblStylePr w:type=\"nope\"/>";
  const auto d = read_with(
      "<w:p/>",
      style("table", "Plain", "<w:name w:val=\"Plain\"/><w:pPr><w:jc w:val=\"left\"/></w:pPr>") +
          style("table", "Grid",
                "<w:name w:val=\"Grid\"/><w:pPr><w:jc w:val=\"left\"/><w:spacing w:after=\"100\"/></w:pPr>"
                "<w:rPr><w:i/></w:rPr><w:tblPr><w:tblStyleRowBandSize w:val=\"5000\"/>"
                "<w:tblStyleColBandSize w:val=\"x\"/><w:tblBorders/></w:tblPr>"
                "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:i/></w:rPr></w:tblStylePr>"
                "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val=\"clear\" "
                "w:fill=\"00FF00\"/></w:tcPr></w:tblStylePr>"
                "<w:tblStylePr w:type=\"wholeTable\"><w:pPr><w:jc "
                "w:val=\"center\"/></w:pPr><w:rPr><w:b/></w:rPr>"
                "<w:tcPr><w:vAlign w:val=\"center\"/></w:tcPr></w:tblStylePr>") +
          style("table", "Many",
                "<w:name w:val=\"Many\"/>" + unknown_parts +
                    "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr>") +
          style("paragraph", "P", "<w:tblStylePr w:type=\"firstRow\"><w:rPr><w:b/></w:rPr></w:tblStylePr>"));
  const auto* plain = d.styles->get("Plain");
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->table);
  const auto* grid = d.styles->get("Grid");
  ASSERT_TRUE(grid && grid->table);
  EXPECT_EQ(grid->table->bandSize, 1000u);
  EXPECT_FALSE(grid->table->colBandSize);
  ASSERT_TRUE(grid->table->borders);
  EXPECT_EQ(*grid->table->borders, doc::Borders{});
  EXPECT_EQ(grid->table->headerChr.bold, true);
  EXPECT_FALSE(grid->table->headerChr.italic) << "the later firstRow part replaces the earlier";
  EXPECT_EQ(grid->table->headerFill, (doc::Rgb{0, 255, 0}));
  EXPECT_EQ(grid->para.align, doc::Align::Center);
  EXPECT_TRUE(grid->para.spaceAfter) << "fields the whole-table part leaves unset stay";
  EXPECT_EQ(grid->chr.bold, true);
  EXPECT_EQ(grid->chr.italic, true);
  ASSERT_TRUE(grid->table->regions.contains(doc::TableRegion::WholeTable));
  doc::PartFormat only_valign;
  only_valign.vAlign = doc::VAlignCell::Center;
  EXPECT_EQ(grid->table->regions.at(doc::TableRegion::WholeTable), only_valign);
  EXPECT_FALSE(d.styles->get("Many")->table) << "a 65th conditional part is never read";
  EXPECT_FALSE(d.styles->get("P")->table);
}

TEST(StyleIdMap, DefaultAndContentsStylesTakeTheEnginesIds) {
  const auto d = read_with(
      "<w:p><w:pPr><w:pStyle w:val=\"Standard\"/></w:pPr></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"Contents1\"/></w:pPr></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"Contents2\"/></w:pPr></w:p>",
      style("paragraph", "Standard", "<w:name w:val=\"Standard\"/>", " w:default=\"1\"") +
          style("paragraph", "Contents1", "<w:name w:val=\"TOC 01\"/><w:basedOn w:val=\"Standard\"/>") +
          style("paragraph", "Contents2", "<w:name w:val=\"toc 2\"/>") +
          style("paragraph", "TOC2", "<w:name w:val=\"Own\"/>") +
          style("paragraph", "Contents10", "<w:name w:val=\"toc 10\"/>") +
          style("paragraph", "Head", "<w:name w:val=\"TOC Heading\"/>"));
  const auto style_of = [&](std::size_t i) { return d.body[i]->para()->props.style.value_or("-"); };
  EXPECT_EQ(style_of(0), "Normal");
  EXPECT_EQ(style_of(1), "TOC1");
  EXPECT_EQ(style_of(2), "Contents2") << "the package's own TOC2 keeps its id";
  const auto* normal = d.styles->get("Normal");
  ASSERT_TRUE(normal);
  EXPECT_FALSE(normal->default_) << "the engine's own default id is the default already";
  EXPECT_EQ(d.styles->get("TOC1")->basedOn, "Normal");
  EXPECT_TRUE(d.styles->get("Contents10"));
  EXPECT_TRUE(d.styles->get("TOCHeading"));

  const auto with_normal =
      read_with("<w:p><w:pPr><w:pStyle w:val=\"Standard\"/></w:pPr></w:p>",
                style("paragraph", "Standard", "<w:name w:val=\"S\"/>", " w:default=\"1\"") +
                    style("paragraph", "Normal", "<w:name w:val=\"N\"/>") +
                    style("paragraph", "Standard", "<w:name w:val=\"Second\"/>"));
  EXPECT_EQ(with_normal.body[0]->para()->props.style, "Standard");
  EXPECT_EQ(with_normal.styles->get("Standard")->name, "Second") << "a repeated id: the later one wins";
  EXPECT_EQ(with_normal.styles->styles[0].id, "Standard") << "at the earlier place";
}

TEST(Shading, FillThemeAndSolidPatterns) {
  struct Case {
    std::string shd;
    std::optional<doc::Rgb> fill;
  };
  const Case cases[] = {
      {"w:val=\"clear\" w:color=\"auto\" w:fill=\"FFFF00\"", doc::Rgb{255, 255, 0}},
      {"w:val=\"solid\" w:color=\"FF0000\" w:fill=\"auto\"", doc::Rgb{255, 0, 0}},
      {"w:val=\"solid\" w:color=\"FF0000\" w:fill=\"00FF00\"", doc::Rgb{0, 255, 0}},
      {"w:val=\"pct50\" w:color=\"FF0000\" w:fill=\"auto\"", std::nullopt},
      {"w:val=\"clear\" w:fill=\"00FF00\" w:themeFill=\"light1\"", doc::Rgb{255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shd);
    const auto d = read_with("<w:p><w:pPr><w:shd " + c.shd + "/></w:pPr></w:p>");
    EXPECT_EQ(d.body[0]->para()->props.shading, c.fill);
  }
}

TEST(ThemeColours, NamesPassThroughTheColourMap) {
  const std::string runs =
      "<w:p><w:r><w:rPr><w:color w:val=\"000000\" w:themeColor=\"text1\"/></w:rPr><w:t>a</w:t></w:r>"
      "<w:r><w:rPr><w:color w:val=\"000000\" w:themeColor=\"dark1\"/></w:rPr><w:t>b</w:t></w:r>"
      "<w:r><w:rPr><w:color w:val=\"000000\" w:themeColor=\"accent1\" w:themeTint=\" +FF\"/></w:rPr>"
      "<w:t>c</w:t></w:r></w:p>";
  const auto color_at = [](const doc::Document& d, std::size_t i) {
    const auto& p = *d.body[0]->para();
    std::size_t at = 0;
    for (const auto& run : p.runs) {
      if (i < at + run.len)
        return run.props.color;
      at += run.len;
    }
    return decltype(p.runs[0].props.color){};
  };
  const auto plain = read_with(runs);
  const auto& theme = plain.settings->themeColors;
  ASSERT_GE(theme.size(), 12u);
  EXPECT_EQ(color_at(plain, 0), color_at(plain, 1)) << "text1 is dark1 without a map";
  const auto swapped =
      read_with(runs, "", "<w:clrSchemeMapping w:bg1=\"dark1\" w:t1=\"light1\" w:accent1=\"bogus\"/>");
  EXPECT_NE(color_at(swapped, 0), color_at(swapped, 1)) << "text1 maps onto light1";
  EXPECT_EQ(color_at(swapped, 0),
            color_at(read_with("<w:p><w:r><w:rPr><w:color w:val=\"000000\" "
                               "w:themeColor=\"light1\"/></w:rPr><w:t>a</w:t></w:r></w:p>"),
                     0));
  EXPECT_EQ(color_at(swapped, 2), color_at(plain, 2)) << "an unknown value leaves its slot";
}

TEST(InkDrawings, KeptInkPartsBecomeInkGraphics) {
  const auto ink = [](std::string content_type) {
    const std::string drawing =
        "<w:p><w:r><w:drawing><wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
        "wordprocessingDrawing\"><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"Ink 1\" "
        "descr=\"a stroke\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingInk\">"
        "<w14:contentPart xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rId7\">"
        "<w14:xfrm rot=\"-5400000\" flipH=\"1\"/></w14:contentPart></a:graphicData></a:graphic></wp:inline>"
        "</w:drawing></w:r></w:p>";
    return read_with(drawing, "", "",
                     {{"[Content_Types].xml",
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Override PartName=\"/word/ink/ink1.xml\" ContentType=\"" +
                           content_type + "\"/></Types>"},
                      {"word/ink/ink1.xml", "<inkml:ink xmlns:inkml=\"http://www.w3.org/2003/InkML\"/>"}},
                     "<Relationship Id=\"rId7\" Type=\"" + kRt + "customXml\" Target=\"ink/ink1.xml\"/>");
  };
  const auto d = ink("application/inkml+xml");
  const auto& p = *d.body[0]->para();
  ASSERT_EQ(p.objects.size(), 1u);
  const auto* g = p.objects[0].get_if<doc::GraphicObj>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->graphic->kind, doc::GraphicKind::Ink);
  EXPECT_EQ(g->alt, "a stroke");
  EXPECT_FLOAT_EQ(g->float_.rot, 270);
  EXPECT_TRUE(g->float_.flipH);
  ASSERT_EQ(g->graphic->items.size(), 1u);
  EXPECT_TRUE(g->graphic->source);
  EXPECT_TRUE(ink("application/xml").body[0]->para()->objects.empty()) << "only InkML parts are ink";
}

}  // namespace
}  // namespace scrivlane_docx
