// Section properties, borders, cell and row properties as the story reader takes them, on small
// documents written for the test.

#include <gtest/gtest.h>

#include <functional>

#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

const std::string kW = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

doc::Document read_body(const std::string& body) {
  std::vector<testing::ForgedEntry> entries = {testing::stored(
      "word/document.xml", "<w:document" + kW + "><w:body>" + body + "</w:body></w:document>")};
  auto d = read_docx_package(testing::forge_zip(entries));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : doc::Document();
}

doc::SectionProps section(const std::string& inner) {
  return *read_body("<w:p/><w:sectPr>" + inner + "</w:sectPr>").lastSection;
}

TEST(SectionReader, PageMarginsColumnsAndNumbering) {
  const auto empty = section("");
  EXPECT_EQ(empty, doc::SectionProps{});

  struct Case {
    std::string name, xml;
    std::function<void(const doc::SectionProps&)> check;
  };
  const Case cases[] = {
      {"letter portrait", R"(<w:pgSz w:w="12240" w:h="15840"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.pageW, 612);
         EXPECT_FALSE(s.landscape);
       }},
      {"swapped is landscape", R"(<w:pgSz w:w="15840" w:h="12240"/>)",
       [](const auto& s) { EXPECT_TRUE(s.landscape); }},
      {"orient wins", R"(<w:pgSz w:w="15840" w:h="12240" w:orient="portrait"/>)",
       [](const auto& s) { EXPECT_FALSE(s.landscape); }},
      {"tiny page ignored", R"(<w:pgSz w:w="400"/>)", [](const auto& s) { EXPECT_EQ(s.pageW, 612); }},
      {"negative margin", R"(<w:pgMar w:top="-1440" w:left="40000"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.marginTop, 72);
         EXPECT_EQ(s.marginLeft, 792);
       }},
      {"margins capped before the size", R"(<w:pgMar w:left="40000"/><w:pgSz w:w="28800" w:h="28800"/>)",
       [](const auto& s) { EXPECT_EQ(s.marginLeft, 792); }},
      {"columns", R"(<w:cols w:num="0" w:sep="False"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.columns.count, 1u);
         EXPECT_TRUE(s.columns.separator);
         EXPECT_EQ(s.columns.space, 36);
       }},
      {"many columns", R"(<w:cols w:num="60" w:sep="false" w:space="-5"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.columns.count, 45u);
         EXPECT_FALSE(s.columns.separator);
         EXPECT_EQ(s.columns.space, 0);
       }},
      {"unequal columns",
       R"(<w:cols w:num="2" w:equalWidth="0"><w:col w:w="2000" w:space="100"/><w:col w:w="-3"/><w:col/></w:cols>)",
       [](const auto& s) {
         EXPECT_EQ(s.columns.count, 3u);
         EXPECT_EQ(s.columns.widths, (std::vector<std::pair<float, float>>{{100, 5}, {0, 0}, {0, 0}}));
       }},
      {"line numbers", R"(<w:lnNumType w:start="0" w:countBy="250" w:restart="continuous"/>)",
       [](const auto& s) {
         ASSERT_TRUE(s.lineNumbers);
         EXPECT_EQ(s.lineNumbers->start, 1u);
         EXPECT_EQ(s.lineNumbers->countBy, 100u);
         EXPECT_EQ(s.lineNumbers->restart, doc::LineNumberRestart::Continuous);
       }},
      {"grid", R"(<w:docGrid w:type="lines"/>)",
       [](const auto& s) {
         ASSERT_TRUE(s.docGrid);
         EXPECT_EQ(s.docGrid->type, doc::DocGridType::Lines);
         EXPECT_EQ(s.docGrid->linePitch, 18);
       }},
      {"grid pitch", R"(<w:docGrid w:linePitch="40000" w:charSpace="99999999"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.docGrid->linePitch, 1584);
         EXPECT_EQ(s.docGrid->charSpace, 6488064);
       }},
      {"empty page numbering", R"(<w:pgNumType/>)", [](const auto& s) { EXPECT_TRUE(s.pageNumSet); }},
      {"roman page numbers", R"(<w:pgNumType w:fmt="upperRoman" w:start="-3"/>)",
       [](const auto& s) {
         EXPECT_FALSE(s.pageNumSet);
         EXPECT_EQ(s.pageNumStart, 0u);
         EXPECT_EQ(s.pageNumFormat, doc::NumFmt::upperRoman);
       }},
      {"direction lrTb", R"(<w:textDirection w:val="lrTb"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.textDirection, doc::TextDirection::Horizontal);
         EXPECT_TRUE(s.textDirectionSet);
       }},
      {"direction tbRl", R"(<w:textDirection w:val="tbRl"/>)",
       [](const auto& s) {
         EXPECT_EQ(s.textDirection, doc::TextDirection::Down);
         EXPECT_FALSE(s.textDirectionSet);
       }},
      {"note properties",
       R"(<w:footnotePr><w:numStart w:val="0"/><w:numRestart w:val="eachPage"/><w:pos w:val="top"/><w:numFmt w:val="lowerRoman"/></w:footnotePr>)",
       [](const auto& s) {
         EXPECT_EQ(s.footnotePr.numStart, 1u);
         EXPECT_EQ(s.footnotePr.numRestart, doc::NoteRestart::EachPage);
         EXPECT_EQ(s.footnotePr.pos, std::nullopt);
         EXPECT_EQ(s.footnotePr.numFmt, doc::NumFmt::lowerRoman);
       }},
      {"page borders",
       R"(<w:pgBorders w:offsetFrom="page"><w:top w:val="nil"/><w:end w:val="double" w:sz="96"/></w:pgBorders>)",
       [](const auto& s) {
         ASSERT_TRUE(s.pageBorders);
         ASSERT_TRUE(s.pageBorders->top);
         EXPECT_EQ(s.pageBorders->top->style, doc::BorderStyle::None);
         ASSERT_TRUE(s.pageBorders->right);
         EXPECT_EQ(s.pageBorders->right->style, doc::BorderStyle::Double);
         EXPECT_EQ(s.pageBorders->right->width, 12);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(section(c.xml));
  }
}

const doc::Table& only_table(const doc::Document& d) {
  for (const auto& b : d.body)
    if (const auto* t = b->table())
      return *t;
  static const doc::Table none;
  ADD_FAILURE() << "no table";
  return none;
}

TEST(TableReader, CellAndRowProperties) {
  const auto d = read_body(
      R"(<w:tbl><w:tr><w:trPr><w:trHeight w:val="-300"/><w:wBefore w:w="720" w:type="dxa"/><w:wAfter w:w="50" w:type="pct"/><w:gridBefore w:val="99"/></w:trPr>)"
      R"(<w:tc><w:tcPr><w:tcW w:w="2500" w:type="pct"/><w:hMerge w:val="restart"/><w:vAlign w:val="both"/><w:tcMar><w:top w:w="40000"/><w:start w:w="-20"/></w:tcMar>)"
      R"(<w:tcBorders><w:bottom w:val="single"/><w:insideH w:val="thinThickSmallGap" w:color="#FF0000" w:space="40"/></w:tcBorders></w:tcPr><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc>)"
      R"(<w:tc><w:tcPr><w:hMerge/><w:gridSpan w:val="2"/></w:tcPr><w:p><w:r><w:t>B</w:t></w:r></w:p></w:tc>)"
      R"(<w:tc><w:tcPr><w:tcW w:w="50%" w:type="pct"/><w:tcW w:w="0" w:type="dxa"/><w:gridSpan w:val="100"/><w:vMerge/></w:tcPr><w:p/></w:tc></w:tr>)"
      R"(<w:tr><w:trPr><w:trHeight w:val="300" w:hRule="EXACT"/></w:trPr><w:tc><w:tcPr><w:hMerge/><w:tcW w:w="6000" w:type="pct"/></w:tcPr><w:p/></w:tc></w:tr></w:tbl><w:p/>)");
  const auto& t = only_table(d);
  ASSERT_EQ(t.rows.size(), 2u);
  const auto& row = t.rows[0];
  EXPECT_EQ(row.props.height, 15);
  EXPECT_EQ(row.props.heightRule, doc::HeightRule::AtLeast);
  EXPECT_EQ(row.props.wBefore, 36);
  EXPECT_EQ(row.props.wAfter, std::nullopt);
  EXPECT_EQ(row.props.gridBefore, 63u);
  ASSERT_EQ(row.cells.size(), 2u);
  const auto& a = row.cells[0].props;
  EXPECT_EQ(a.span, 3u);
  EXPECT_EQ(a.widthPct, 50);
  EXPECT_EQ(a.valign, doc::VAlignCell::Top);
  EXPECT_EQ(a.margins, std::nullopt);
  EXPECT_EQ(a.partialMargins[0], 1584);
  EXPECT_EQ(a.partialMargins[1], 0);
  ASSERT_TRUE(a.borders && a.borders->bottom && a.borders->between);
  EXPECT_EQ(*a.borders->bottom, (doc::Border{doc::BorderStyle::Single, 0.5f, std::nullopt, 0}));
  EXPECT_EQ(*a.borders->between, (doc::Border{doc::BorderStyle::Single, 0.5f, doc::Rgb{255, 0, 0}, 31}));
  EXPECT_EQ(d.story_text(doc::StoryRef::body(), doc::TextMode::Plain).find('B'), std::string::npos);
  const auto& c = row.cells[1].props;
  EXPECT_EQ(c.widthPct, 50);
  EXPECT_EQ(c.width, std::nullopt);
  EXPECT_EQ(c.span, 63u);
  EXPECT_EQ(c.vmerge, doc::VMerge::Continue);
  const auto& second = t.rows[1];
  EXPECT_EQ(second.props.heightRule, doc::HeightRule::Exact);
  ASSERT_EQ(second.cells.size(), 1u);
  EXPECT_EQ(second.cells[0].props.widthPct, 100);
}

}  // namespace
}  // namespace scrivlane_docx
