#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::table_of;

TEST(DocumentNew, OneEmptyParagraphAndDefaults) {
  Document d;
  ASSERT_EQ(d.body.size(), 1u);
  ASSERT_TRUE(d.body[0]->is_para());
  EXPECT_TRUE(d.body[0]->para()->text.empty());
  EXPECT_TRUE(d.parts->empty());
  EXPECT_EQ(d.lastSection->pageW, 612.0f);
  EXPECT_EQ(d.lastSection->pageH, 792.0f);
  EXPECT_EQ(d.lastSection->marginLeft, 72.0f);
  EXPECT_EQ(d.styles->styles.size(), 54u);
  EXPECT_EQ(d.settings->themeColors.size(), 12u);
  EXPECT_EQ(d.settings->defaultTab, 36.0f);
}

TEST(DocumentNew, FromText) {
  struct Case {
    std::string_view text;
    std::vector<std::string> paras;
  };
  const Case cases[] = {
      {"", {""}},
      {"a\r\nb\n", {"a", "b", ""}},
      {"x\r\r", {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Document d = Document::from_text(c.text);
    ASSERT_EQ(d.body.size(), c.paras.size());
    for (std::size_t i = 0; i < c.paras.size(); ++i)
      EXPECT_EQ(d.body[i]->para()->text, c.paras[i]);
  }
}

TEST(DocumentParts, NewIds) {
  Document d;
  EXPECT_EQ(d.insert_story(StoryKind::Header, {}), 1u);
  auto with_ids = [](std::vector<std::uint32_t> ids) {
    Document doc;
    for (auto id : ids)
      doc.parts.mut()[id] = Part{};
    return doc;
  };
  EXPECT_EQ(with_ids({1, 2, 7}).insert_story(StoryKind::Footer, {}), 8u);
  EXPECT_EQ(with_ids({2, 0xFFFFFFFF}).insert_story(StoryKind::Footer, {}), 1u);
  EXPECT_EQ(with_ids({1, 2, 3, 0xFFFFFFFF}).insert_story(StoryKind::Footer, {}), 4u);
  Document empty_part;
  auto id = empty_part.insert_story(StoryKind::Comment, {});
  ASSERT_TRUE(id);
  EXPECT_EQ(empty_part.parts->at(*id).blocks.size(), 1u);
}

TEST(DocumentMedia, DeduplicatesAndNames) {
  Document d;
  EXPECT_EQ(d.add_media({1, 2, 3}, "png"), "image1.png");
  EXPECT_EQ(d.add_media({1, 2, 3}, "png"), "image1.png");
  EXPECT_EQ(d.media->size(), 1u);
  EXPECT_EQ(d.add_media({4}, "png"), "image2.png");
  Document gap;
  gap.media.mut()["image2.png"] =
      std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{9});
  EXPECT_EQ(gap.add_media({5}, "png"), "image3.png");
}

TEST(DocumentCustomProps, CaseInsensitiveUpdate) {
  Document d;
  d.set_custom_prop("CLIENT", "a");
  d.set_custom_prop("Client", "b");
  ASSERT_EQ(d.customProps->size(), 1u);
  EXPECT_EQ(d.customProps->at(0).name, "CLIENT");
  EXPECT_EQ(d.customProps->at(0).value, "b");
  d.remove_custom_prop("client");
  EXPECT_TRUE(d.customProps->empty());
}

TEST(DocumentRepair, EnsureParagraphs) {
  Document d;
  Table t = Table::with_size(1, 3, 300);
  t.rows[0].cells[0].blocks = BlockList{};
  Table inner = Table::with_size(1, 1, 100);
  inner.rows[0].cells[0].blocks = BlockList{};
  t.rows[0].cells[1].blocks = BlockList{make_block(std::move(inner))};
  d.body = BlockList{make_block(std::move(t))};
  d.parts.mut()[1] = Part{StoryKind::Header, BlockList{}, {}};
  d.parts.mut()[2] = Part{StoryKind::Header, BlockList{make_block(Table::with_size(1, 1, 10))}, {}};
  d.ensure_paragraphs();
  ASSERT_EQ(d.body.size(), 2u);
  EXPECT_TRUE(d.body[1]->is_para());
  const Table& fixed = *d.body[0]->table();
  EXPECT_EQ(fixed.rows[0].cells[0].blocks.size(), 1u);
  ASSERT_EQ(fixed.rows[0].cells[1].blocks.size(), 2u);
  EXPECT_TRUE(fixed.rows[0].cells[1].blocks[0]->table()->rows[0].cells[0].blocks.empty());
  EXPECT_EQ(d.parts->at(1).blocks.size(), 1u);
  EXPECT_TRUE(d.parts->at(2).blocks.back()->is_table());
}

TEST(DocumentWalk, ParagraphsInDocumentOrder) {
  Block t = table_of(2, 2);
  std::vector<std::string> seen;
  t.for_each_paragraph([&](const Paragraph& p) { seen.push_back(p.text); });
  EXPECT_EQ(seen, (std::vector<std::string>{"c00", "c01", "c10", "c11"}));
  std::string text;
  Blocks::plain_text(BlockList{make_block(std::move(t))}, text, 0, TextMode::Plain);
  EXPECT_EQ(text, "c00\tc01\nc10\tc11\n");
}

TEST(CopyOnWrite, SnapshotKeepsTableAndParagraph) {
  Document d = Document::from_text("before");
  ASSERT_TRUE(d.insert_block(StoryRef::body(), BlockPath{1}, table_of(2, 2)));
  const Document snapshot = d;
  auto p = d.paragraph_at_checked(StoryRef::body(), BlockPath{1, 1, 0, 0});
  ASSERT_TRUE(p);
  ASSERT_TRUE((*p)->insert_text(0, "new ", {}));
  EXPECT_EQ(snapshot.paragraph_at(StoryRef::body(), BlockPath{1, 1, 0, 0})->text, "c10");
  EXPECT_EQ(d.paragraph_at(StoryRef::body(), BlockPath{1, 1, 0, 0})->text, "new c10");
  // Untouched blocks are still the very same records.
  EXPECT_TRUE(d.body[0].same(snapshot.body[0]));
  EXPECT_FALSE(d.body[1].same(snapshot.body[1]));
  const Table& now = *d.body[1]->table();
  const Table& then = *snapshot.body[1]->table();
  EXPECT_TRUE(now.rows[0].cells[0].blocks[0].same(then.rows[0].cells[0].blocks[0]));
  EXPECT_TRUE(now.rows[1].cells[1].blocks[0].same(then.rows[1].cells[1].blocks[0]));
  EXPECT_FALSE(now.rows[1].cells[0].blocks[0].same(then.rows[1].cells[0].blocks[0]));
  EXPECT_TRUE(d.styles.same(snapshot.styles));
  EXPECT_NE(d, snapshot);
}

TEST(Sections, ListingAndGoverning) {
  Document d = Document::from_text("a\nb\nc\nd\ne");
  SectionProps first;
  first.pageW = 100;
  first.headers.default_ = 1;
  first.headers.first = 2;
  first.footers.default_ = 3;
  first.footers.first = 4;
  d.body.block_mut(1).para()->section = first;
  d.lastSection.mut().headers.default_ = 5;
  auto sections = d.sections();
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].first, 1u);
  EXPECT_EQ(sections[1].first, 4u);
  EXPECT_EQ(d.section_index_for(1), 0u);
  EXPECT_EQ(d.section_index_for(2), 1u);
  EXPECT_EQ(d.section_index_for(9), 0u);
  EXPECT_EQ(d.section_props_for(0).pageW, 100.0f);
  EXPECT_EQ(d.section_props_for(9).pageW, 612.0f);
  ASSERT_TRUE(d.remove_section_break(1));
  EXPECT_FALSE(d.remove_section_break(1));
  EXPECT_EQ(d.lastSection->headers.default_, 5u);
  EXPECT_EQ(d.lastSection->headers.first, 2u);
  EXPECT_EQ(d.lastSection->footers.default_, 3u);
  EXPECT_EQ(d.lastSection->footers.first, 4u);
}

TEST(Sections, ColumnLayoutAndNotes) {
  SectionProps s;
  s.columns.count = 2;
  s.columns.space = 36;
  EXPECT_EQ(s.column_layout(), (std::vector<std::pair<float, float>>{{0, 216}, {252, 216}}));
  s.rtl = true;
  EXPECT_EQ(s.column_layout(), (std::vector<std::pair<float, float>>{{252, 216}, {0, 216}}));
  s.rtl = false;
  s.columns.count = 0;
  EXPECT_EQ(s.column_layout(), (std::vector<std::pair<float, float>>{{0, 468}}));
  s.columns.count = 100;
  auto many = s.column_layout();
  EXPECT_EQ(many.size(), 45u);
  EXPECT_EQ(many[0].second, 18.0f);
  Document d;
  SectionProps notes;
  notes.endnotePr.pos = NotePos::BeneathText;
  notes.footnotePr.numStart = 0;
  EXPECT_EQ(d.effective_note_props(notes, NoteKind::Endnote).pos, NotePos::DocEnd);
  EXPECT_EQ(d.effective_note_props(notes, NoteKind::Footnote).numStart, 1u);
}

}  // namespace
}  // namespace scrivlane_doc
