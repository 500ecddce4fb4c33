// The debug text of model values and the glossary fingerprint made from it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "read_body.h"
#include "scrivlane/docx/debug_text.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using testing::read_body;

TEST(DebugText, TextsAreQuotedAndEscaped) {
  const std::pair<std::string, std::string_view> cases[] = {
      {"plain", R"("plain")"},
      {"say \"hi\" and 'bye'", R"("say \"hi\" and 'bye'")"},
      {"line\nnext\ttab\r\\", R"("line\nnext\ttab\r\\")"},
      {std::string("nul\0", 4), R"("nul\0")"},
      {"e\xCC\x81", R"("e\u{301}")"},
      {"\xCC\x81start", R"("\u{301}start")"},
      {"no\xC2\xA0"
       "break soft\xC2\xAD"
       "hyphen",
       R"("no\u{a0}break soft\u{ad}hyphen")"},
      {"\xE2\x80\xA8\xE2\x80\x8B\x7F\x01", R"("\u{2028}\u{200b}\u{7f}\u{1}")"},
      {"\xEE\x80\x80 private, \xF0\x9F\x98\x80 emoji, caf\xC3\xA9",
       "\"\\u{e000} private, \xF0\x9F\x98\x80 emoji, caf\xC3\xA9\""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(debug_string(text), expected);
  }
  EXPECT_EQ(debug_string(char32_t{'\''}), R"('\'')");
  EXPECT_EQ(debug_string(char32_t{'"'}), R"('"')");
  EXPECT_EQ(debug_string(char32_t{0x222B}), "'\xE2\x88\xAB'");
  EXPECT_EQ(debug_string(char32_t{0x0302}), R"('\u{302}')");
}

TEST(DebugText, NumbersInShortestForm) {
  const std::pair<double, std::string_view> doubles[] = {
      {0.00001, "1e-5"},
      {0.0001, "0.0001"},
      {1e16, "1e16"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e15, "1000000000000000.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {12.0, "12.0"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {1.5e-5, "1.5e-5"},
      {-2.5e-7, "-2.5e-7"},
      {123456789e20, "1.23456789e28"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const auto& [value, expected] : doubles) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(debug_string(value), expected);
  }
  // 32-bit fields print the shortest digits of their own precision.
  const std::pair<float, std::string_view> floats[] = {
      {0.1f, "0.1"}, {1.15f, "1.15"}, {36.0f, "36.0"}, {0.00001f, "1e-5"}, {-0.5f, "-0.5"}, {3e-4f, "0.0003"},
  };
  for (const auto& [value, expected] : floats) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(debug_string(value), expected);
  }
}

TEST(DebugText, RecordsEnumsOptionsAndLists) {
  EXPECT_EQ(debug_string(doc::TabStop{36, doc::TabAlign::Left, doc::TabLeader::None}),
            "TabStop { pos: 36.0, align: Left, leader: None }");
  EXPECT_EQ(debug_string(doc::DocColor(doc::Rgb{255, 0, 0})), "Rgb(Rgb(255, 0, 0))");
  EXPECT_EQ(debug_string(doc::DocColor(doc::AutoColor{})), "Auto");
  EXPECT_EQ(debug_string(doc::GradStop{50, doc::Rgb{255, 0, 0}, 0}),
            "GradStop { pos: 50.0, color: Rgb(255, 0, 0), transparency: 0.0 }");
  EXPECT_EQ(debug_string(std::vector<std::optional<float>>{1.5f, std::nullopt, std::nullopt, std::nullopt}),
            "[Some(1.5), None, None, None]");
  EXPECT_EQ(debug_string(std::vector<std::optional<float>>{}), "[]");
  EXPECT_EQ(debug_string(doc::LineSpacing{doc::LineRule::Multiple, 1.15f}), "Multiple(1.15)");
  EXPECT_EQ(debug_string(doc::LineSpacing{doc::LineRule::Exactly, 12}), "Exactly(12.0)");
  EXPECT_EQ(debug_string(doc::LineDash{doc::LineDashKind::LongDashDot, {}}), "LongDashDot");
  EXPECT_EQ(debug_string(doc::LineDash{doc::LineDashKind::Custom, {{1, 2}, {3, 4}}}),
            "Custom([(1, 2), (3, 4)])");
  EXPECT_EQ(debug_string(doc::InlineObject(doc::FieldEnd{})), "FieldEnd");
  EXPECT_EQ(debug_string(doc::InlineObject(doc::Field{"PAGE", "3", true})),
            R"(Field { instr: "PAGE", result: "3", locked: true, dirty: false, code: false, form: "" })");
  EXPECT_EQ(debug_string(doc::InlineObject(doc::PositionalTab{})),
            "PositionalTab { align: Left, relative_to: Margin, leader: None }");
  doc::MNode frac = doc::MNode::Frac{doc::MNode::Frac::Kind::Skewed, {doc::MRun::plain("a")}, {}};
  EXPECT_EQ(
      debug_string(frac),
      R"(Frac { kind: Skewed, num: [Run(MRun { text: "a", sty: None, scr: Roman, nor: false, lit: false, )"
      R"(size: None, color: None, font: None, brk: None })], den: [] })");
  doc::ShapeFill gradient = doc::FillGradient{
      std::make_shared<const doc::Gradient>(doc::Gradient{{doc::GradStop{0, doc::Rgb{1, 2, 3}, 0}},
                                                          doc::GradientPath{doc::GradientShape::Rect, {}},
                                                          std::nullopt,
                                                          true,
                                                          3})};
  EXPECT_EQ(debug_string(gradient),
            "Gradient { stops: [GradStop { pos: 0.0, color: Rgb(1, 2, 3), transparency: 0.0 }], kind: Path { "
            "shape: "
            "Rect, focus: [0.0, 0.0, 0.0, 0.0] }, tile: None, rot_with_shape: true, flip: Xy }");
}

// Every field of the property records, by its name, in declared order.
TEST(DebugText, PropertyRecordsNameEveryField) {
  auto unset = [](std::string_view record, std::string_view names) {
    std::string out = std::string(record) + " { ";
    std::size_t start = 0;
    while (start < names.size()) {
      const std::size_t comma = std::min(names.find(',', start), names.size());
      if (start > 0)
        out += ", ";
      out += std::string(names.substr(start, comma - start)) + ": None";
      start = comma + 1;
    }
    return out + " }";
  };
  EXPECT_EQ(
      debug_string(doc::CharProps{}),
      unset(
          "CharProps",
          "style,font,sym_font,size,bold,italic,underline,underline_color,strike,double_strike,color,"
          "highlight,shading,border,vert_align,caps,small_caps,hidden,spacing,scale,position,kern,ligatures,"
          "outline,shadow,emboss,engrave,text_effects,lang,no_proof,rtl,cs,font_cs,font_ea,size_cs,bold_cs,"
          "italic_cs,lang_bidi,lang_ea,east_asian_layout,link,ins,del,fmt_change"));
  EXPECT_EQ(
      debug_string(doc::ParaProps{}),
      unset("ParaProps",
            "style,align,indent_left,indent_right,indent_first,indent_left_chars,indent_right_chars,"
            "indent_first_chars,space_before,space_after,space_before_auto,space_after_auto,line_spacing,"
            "contextual_spacing,mirror_indents,keep_next,keep_lines,page_break_before,widow_control,"
            "outline_level,numbering,tabs,shading,borders,suppress_hyphens,suppress_line_numbers,bidi,"
            "drop_cap,drop_cap_margin,drop_cap_distance,drop_cap_font,frame,kinsoku,word_wrap,"
            "overflow_punct,top_line_punct,auto_space_de,auto_space_dn,num_change,fmt_change,snap_to_grid"));
  EXPECT_EQ(
      debug_string(doc::SectionProps{}),
      "SectionProps { start: NextPage, page_w: 612.0, page_h: 792.0, landscape: false, margin_top: 72.0, "
      "margin_bottom: 72.0, margin_left: 72.0, margin_right: 72.0, header: 36.0, footer: 36.0, gutter: 0.0, "
      "columns: Columns { count: 1, space: 36.0, separator: false, widths: [] }, headers: HeaderSet { "
      "default: None, first: None, even: None }, footers: HeaderSet { default: None, first: None, even: None "
      "}, title_page: false, page_num_start: None, page_num_format: Decimal, page_num_set: false, "
      "line_numbers: None, valign: Top, form_prot: None, page_borders: None, rtl: false, text_direction: "
      "Horizontal, text_direction_set: false, fmt_change: None, doc_grid: None, footnote_pr: NoteProps { "
      "pos: None, num_fmt: None, num_start: None, num_restart: None }, endnote_pr: NoteProps { pos: None, "
      "num_fmt: None, num_start: None, num_restart: None } }");
  doc::CellProps cell;
  cell.partialMargins[0] = 1.5f;
  cell.vmerge = doc::VMerge::Restart;
  EXPECT_EQ(
      debug_string(cell),
      "CellProps { width: None, width_pct: None, span: 1, vmerge: Restart, shading: None, borders: None, "
      "valign: None, margins: None, partial_margins: [Some(1.5), None, None, None], text_direction: "
      "Horizontal, text_direction_set: false, no_wrap: false, hide_mark: false, fmt_change: None }");
  doc::SectionProps numbered;
  numbered.pageNumFormat = doc::NumFmt::decimalEnclosedCircle;
  EXPECT_NE(debug_string(numbered).find("page_num_format: DecimalEnclosedCircle,"), std::string::npos);
}

TEST(GlossaryFingerprint, EmptyListAndBlocks) {
  EXPECT_EQ(debug_string(std::vector<doc::BuildingBlock>{}), "[]");
  EXPECT_EQ(glossary_fingerprint({}), "09612b07b5ecb5a5");

  doc::BuildingBlock b;
  b.name = "Quote \"x\"";
  b.types = {"normal"};
  b.blocks.push_back(doc::make_block(doc::Paragraph::with_text("Hi", {})));
  const std::string text = debug_string(std::vector<doc::BuildingBlock>{b});
  EXPECT_TRUE(
      text.starts_with(R"([BuildingBlock { name: "Quote \"x\"", gallery: "", category: "", )"
                       R"(description: "", guid: "", style: "", types: ["normal"], behaviors: [], )"
                       R"(blocks: [Para(Paragraph { text: "Hi", runs: [Run { len: 2, props: CharProps { )"
                       R"(style: None, )"))
      << text;
  EXPECT_TRUE(text.ends_with(", section: None, rev: 0 })] }]")) << text;

  // A copy, with its paragraphs made afresh, has the same fingerprint; any change of content does not.
  doc::BuildingBlock copy = b;
  copy.blocks = doc::BlockList{doc::make_block(doc::Paragraph::with_text("Hi", {}))};
  EXPECT_EQ(glossary_fingerprint({b}), glossary_fingerprint({copy}));
  EXPECT_EQ(glossary_fingerprint({b}).size(), 16u);
  copy.blocks = doc::BlockList{doc::make_block(doc::Paragraph::with_text("Ho", {}))};
  EXPECT_NE(glossary_fingerprint({b}), glossary_fingerprint({copy}));
}

std::string doc_part(const std::string& pr, const std::string& body) {
  return "<w:docPart><w:docPartPr>" + pr + "</w:docPartPr>" + body + "</w:docPart>";
}

std::string stored_fingerprint(const doc::Document& d) {
  const auto it = d.passthrough->find("scrivlane:glossary.read");
  return it == d.passthrough->end() ? "none" : std::string(it->second->begin(), it->second->end());
}

TEST(GlossaryReader, EntriesKeptDroppedAndFingerprinted) {
  const std::string body = "<w:docPartBody><w:p><w:r><w:t>Text</w:t></w:r></w:p></w:docPartBody>";
  const std::string long_name(1500, 'n');
  const std::string parts =
      doc_part("<w:name/>", body) + doc_part("<w:name w:val=\"Empty\"/>", "<w:docPartBody/>") +
      doc_part("<w:name w:val=\"NoBody\"/>", "") +
      doc_part(
          "<w:name w:val=\"Kept\"/><w:category><w:name w:val=\"General\"/><w:gallery w:val=\"quickParts\"/>"
          "</w:category><w:description w:val=\"d\"/><w:guid w:val=\"{1}\"/><w:style w:val=\"s\"/>"
          "<w:types><w:type w:val=\"normal\"/><w:type w:val=\"bogus\"/><w:type w:val=\"normal\"/></w:types>"
          "<w:behaviors><w:behavior w:val=\"p\"/><w:behavior w:val=\"content\"/></w:behaviors>",
          body) +
      doc_part("<w:name w:val=\"\xC3\xA9" + long_name + "\"/>", body);
  const std::string glossary = "<w:glossaryDocument" + testing::kWordNs + "><w:docParts>" + parts +
                               "</w:docParts></w:glossaryDocument>";
  const std::string rels = testing::rel("x", "glossaryDocument", "http://example.com/g.xml")
                               .insert(20, " TargetMode=\"External\"") +
                           testing::rel("g", "glossaryDocument", "glossary/document.xml");
  const doc::Document d = read_body("<w:p/>", {{"word/glossary/document.xml", glossary}}, rels);
  ASSERT_EQ(d.glossary->size(), 2u);
  const doc::BuildingBlock& kept = d.glossary->front();
  EXPECT_EQ(kept.name, "Kept");
  EXPECT_EQ(kept.gallery, "quickParts");
  EXPECT_EQ(kept.category, "General");
  EXPECT_EQ(kept.description, "d");
  EXPECT_EQ(kept.guid, "{1}");
  EXPECT_EQ(kept.style, "s");
  EXPECT_EQ(kept.types, std::vector<std::string>{"normal"});
  EXPECT_EQ(kept.behaviors, (std::vector<std::string>{"p", "content"}));
  // 1,024 characters, the first of them two bytes long.
  EXPECT_EQ(d.glossary->back().name, "\xC3\xA9" + long_name.substr(0, 1023));
  EXPECT_EQ(stored_fingerprint(d), glossary_fingerprint(*d.glossary));
  // Two reads of one package agree.
  const doc::Document again = read_body("<w:p/>", {{"word/glossary/document.xml", glossary}}, rels);
  EXPECT_EQ(stored_fingerprint(again), stored_fingerprint(d));
}

TEST(GlossaryReader, UnreadableGlossariesCountAsEmpty) {
  const std::string good = "<w:glossaryDocument" + testing::kWordNs + "><w:docParts>" +
                           doc_part("<w:name w:val=\"A\"/>", "<w:docPartBody><w:p/></w:docPartBody>") +
                           "</w:docParts></w:glossaryDocument>";
  const std::string types_head =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/word/glossary/document.xml\" ContentType=\"";
  struct Case {
    std::string_view name;
    std::map<std::string, std::string> parts;
    std::string rels;
    std::string fingerprint;
    std::size_t entries;
  };
  const std::string glossary_rel = testing::rel("g", "glossaryDocument", "glossary/document.xml");
  const std::string empty = glossary_fingerprint({});
  const Case cases[] = {
      {"no relationship", {{"word/glossary/document.xml", good}}, "", "none", 0},
      {"read", {{"word/glossary/document.xml", good}}, glossary_rel, "", 1},
      {"part missing", {}, glossary_rel, empty, 0},
      {"not XML", {{"word/glossary/document.xml", "<w:glossaryDocument"}}, glossary_rel, empty, 0},
      {"wrong root",
       {{"word/glossary/document.xml", "<w:document" + testing::kWordNs + "/>"}},
       glossary_rel,
       empty,
       0},
      {"the main part", {}, testing::rel("g", "glossaryDocument", "Document.XML"), empty, 0},
      {"other content type",
       {{"word/glossary/document.xml", good},
        {"[Content_Types].xml", types_head + "application/xml\"/></Types>"}},
       glossary_rel,
       empty,
       0},
      {"glossary content type",
       {{"word/glossary/document.xml", good},
        {"[Content_Types].xml",
         types_head +
             "application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml\"/></"
             "Types>"}},
       glossary_rel,
       "",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const doc::Document d = read_body("<w:p/>", c.parts, c.rels);
    EXPECT_EQ(d.glossary->size(), c.entries);
    EXPECT_EQ(stored_fingerprint(d),
              c.fingerprint.empty() ? glossary_fingerprint(*d.glossary) : c.fingerprint);
  }
}

}  // namespace
}  // namespace scrivlane_docx
