// What the main reader and the story reader make of the peers' packages, checked field by field.

#include <gtest/gtest.h>

#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

using testing::slurp;

doc::Document open(std::string_view name) {
  auto d = read_docx_package(slurp(std::filesystem::path("tests/fixtures") / name));
  EXPECT_TRUE(d) << (d ? "" : d.error().text());
  return d ? std::move(*d) : doc::Document();
}

const doc::Paragraph& para(const doc::Document& d, std::size_t i) {
  return *d.body[i]->para();
}

template <class T>
std::vector<const T*> objects_of(const doc::Paragraph& p) {
  std::vector<const T*> out;
  for (const auto& o : p.objects)
    if (const T* t = o.get_if<T>())
      out.push_back(t);
  return out;
}

// The character properties at the first byte of `needle` in the paragraph.
const doc::CharProps& props_of(const doc::Paragraph& p, std::string_view needle) {
  const auto at = p.text.find(needle);
  EXPECT_NE(at, std::string::npos) << needle;
  // The properties of the character after the offset.
  return p.props_at(at == std::string::npos ? 0 : at + 1);
}

std::string story_text(const doc::Document& d, std::uint32_t id) {
  return d.story_text(doc::StoryRef::part(id), doc::TextMode::Plain);
}

TEST(LibreOfficePackage, ReviewCopyReadsWhole) {
  const auto d = open("lo_review.docx");
  EXPECT_EQ(d.core->title, "Review copy");
  EXPECT_EQ(d.core->subject, "Budget");
  ASSERT_EQ(d.customProps->size(), 1u);
  EXPECT_EQ((*d.customProps)[0], (doc::CustomProp{"Project", "lpwstr", "Heron"}));

  // Styles and runs.
  const auto* heading = d.styles->get("Heading1");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->chr.bold, true);
  EXPECT_EQ(heading->chr.size, 16.0f);
  const auto& first = para(d, 1);
  EXPECT_EQ(props_of(first, "bold").bold, true);
  EXPECT_EQ(props_of(first, "blue").italic, true);
  EXPECT_EQ(props_of(first, "blue").color, doc::DocColor(doc::Rgb{0x1F, 0x4E, 0x79}));

  // Notes: the reference points at a story holding the note's text.
  const auto notes = objects_of<doc::NoteRef>(first);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->kind, doc::NoteKind::Footnote);
  EXPECT_EQ(story_text(d, notes[0]->id), "\tA footnote on the plan.");
  const auto endnotes = objects_of<doc::NoteRef>(para(d, 4));
  ASSERT_EQ(endnotes.size(), 1u);
  EXPECT_EQ(endnotes[0]->kind, doc::NoteKind::Endnote);
  EXPECT_EQ(story_text(d, endnotes[0]->id), "\tAn endnote at the back.");

  // Comments and their ranges.
  ASSERT_EQ(d.comments->size(), 2u);
  const auto& c0 = d.comments->at(0);
  EXPECT_EQ(c0.author, "Ada Brook");
  EXPECT_EQ(story_text(d, c0.part), "Check these costs.");
  EXPECT_EQ(d.comments->at(1).author, "Ben Cole");
  const auto& costs = para(d, 2);
  ASSERT_EQ(objects_of<doc::CommentStart>(costs).size(), 1u);
  EXPECT_EQ(objects_of<doc::CommentEnd>(costs).size(), 2u);

  // Tracked changes.
  const auto& changed = para(d, 3);
  const auto& inserted = props_of(changed, "new text");
  const auto& deleted = props_of(changed, "old words");
  ASSERT_TRUE(inserted.ins && deleted.del);
  EXPECT_EQ((*d.revisions)[*inserted.ins].kind, doc::RevisionKind::Insert);
  EXPECT_EQ((*d.revisions)[*inserted.ins].author, "Ada Brook");
  EXPECT_EQ((*d.revisions)[*deleted.del].kind, doc::RevisionKind::Delete);

  // Bookmarks and links.
  const auto& marked = para(d, 4);
  ASSERT_EQ(objects_of<doc::BookmarkStart>(marked).size(), 1u);
  EXPECT_EQ(objects_of<doc::BookmarkStart>(marked)[0]->name, "target");
  EXPECT_EQ(objects_of<doc::BookmarkEnd>(marked)[0]->name, "target");
  EXPECT_EQ(props_of(marked, "the budget site").link, "https://example.org/budget");

  // Lists.
  const auto& step = para(d, 5);
  ASSERT_TRUE(step.props.numbering);
  doc::ListCounters counters;
  const auto label =
      d.numbering->label_text(counters, step.props.numbering->num, step.props.numbering->level);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->first, "1.");

  // The table with a cell spanning two columns and one spanning two rows.
  const doc::Table* table = nullptr;
  for (const auto& b : d.body)
    if (b->table())
      table = b->table();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[0].cells[0].props.span, 2u);
  EXPECT_EQ(table->rows[0].cells[1].props.vmerge, doc::VMerge::Restart);
  EXPECT_EQ(table->rows[1].cells[2].props.vmerge, doc::VMerge::Continue);

  // Fields keep their results.
  const auto fields = objects_of<doc::Field>(*d.body.back()->para());
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0]->instr, "USERNAME");
  EXPECT_EQ(fields[0]->result, "Ada Brook");
  EXPECT_EQ(fields[1]->instr, "TITLE");

  // Header and footer stories of the section.
  ASSERT_TRUE(d.lastSection->headers.default_ && d.lastSection->footers.default_);
  EXPECT_EQ(story_text(d, *d.lastSection->headers.default_), "Budget review header");
  const auto& footer = d.parts->at(*d.lastSection->footers.default_);
  const auto page = objects_of<doc::Field>(*footer.blocks.front()->para());
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0]->instr, "PAGE");
  EXPECT_NEAR(d.lastSection->pageW, 595.3f, 0.1f);
  EXPECT_NEAR(d.lastSection->marginLeft, 70.9f, 0.1f);
}

TEST(PandocPackage, NotesListsTablesPicturesAndEquations) {
  const auto d = open("pandoc_notes.docx");
  EXPECT_EQ(d.core->title, "Field Notes");
  EXPECT_EQ(d.core->creator, "Ema Lind");
  // The theme's fonts and colours replace the defaults.
  EXPECT_NE(d.settings->themeName, "Lane");
  EXPECT_EQ(d.settings->themeColors.size(), 12u);
  std::size_t pictures = 0, equations = 0, display = 0, links = 0;
  for (const auto& b : d.body) {
    const auto* p = b->para();
    if (!p)
      continue;
    for (const auto& o : p->objects) {
      if (const auto* img = o.get_if<doc::Image>()) {
        ++pictures;
        EXPECT_TRUE(d.media->contains(img->media));
        EXPECT_GT(img->w, 0);
      }
      if (const auto* eq = o.get_if<doc::Equation>()) {
        ++(eq->display ? display : equations);
        EXPECT_TRUE(eq->math.omml.starts_with("<m:oMath>")) << eq->math.omml;
        EXPECT_FALSE(eq->math.nodes.empty());
        EXPECT_FALSE(eq->linear.empty());
      }
    }
    for (const auto& r : p->runs)
      if (r.props.link)
        ++links;
  }
  EXPECT_EQ(pictures, 1u);
  EXPECT_EQ(equations, 1u);
  EXPECT_EQ(display, 1u);
  EXPECT_GE(links, 1u);
  std::size_t footnotes = 0;
  for (const auto& [id, part] : *d.parts)
    footnotes += part.kind == doc::StoryKind::Footnote;
  EXPECT_EQ(footnotes, 2u);
  EXPECT_TRUE(d.footnoteSeparators->separator.has_value());
}

TEST(PythonDocxPackage, MergedCellsHeaderAndStyleLists) {
  const auto d = open("python_docx_tables.docx");
  EXPECT_EQ(d.core->title, "Inventory");
  EXPECT_EQ(d.core->creator, "Ada Brook");
  const doc::Table* t = nullptr;
  for (const auto& b : d.body)
    if (b->table())
      t = b->table();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->props.style, "TableGrid");
  EXPECT_EQ(t->grid.size(), 3u);
  EXPECT_EQ(t->rows[0].cells.size(), 2u);
  EXPECT_EQ(t->rows[0].cells[0].props.span, 2u);
  EXPECT_EQ(t->rows[1].cells[2].props.vmerge, doc::VMerge::Restart);
  EXPECT_EQ(t->rows[2].cells[2].props.vmerge, doc::VMerge::Continue);
  ASSERT_TRUE(d.lastSection->headers.default_);
  EXPECT_EQ(story_text(d, *d.lastSection->headers.default_), "Inventory header");
  // The bullets come from the paragraph style.
  const auto* bullet = d.styles->get("ListBullet");
  ASSERT_TRUE(bullet);
  ASSERT_TRUE(bullet->para.numbering);
  EXPECT_EQ(d.numbering->level(bullet->para.numbering->num, 0)->format, doc::NumFmt::bullet);
  const auto& rich = para(d, 1);
  EXPECT_EQ(props_of(rich, "italic").size, 14.0f);
  EXPECT_EQ(props_of(rich, "bold").bold, true);
}

// Word's form of comment replies, glossary and custom XML parts, written for the test.
TEST(CraftedPackage, RepliesGlossaryAndKeptParts) {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::string w14 = "http://schemas.microsoft.com/office/word/2010/wordml";
  const std::string w15 = "http://schemas.microsoft.com/office/word/2012/wordml";
  const std::string rt = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string rels_ns = "http://schemas.openxmlformats.org/package/2006/relationships";
  auto rel = [&](std::string id, std::string type, std::string target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + type + "\" Target=\"" + target + "\"/>";
  };
  auto comment = [&](std::string id, std::string author, std::string para_id, std::string text) {
    return "<w:comment w:id=\"" + id + "\" w:author=\"" + author + "\"><w:p w14:paraId=\"" + para_id +
           "\"><w:r><w:t>" + text + "</w:t></w:r></w:p></w:comment>";
  };
  const std::map<std::string, std::string> parts = {
      {"_rels/.rels", "<Relationships xmlns=\"" + rels_ns + "\">" +
                          rel("r1", rt + "officeDocument", "word/document.xml") + "</Relationships>"},
      {"word/document.xml", "<w:document xmlns:w=\"" + w +
                                "\"><w:body><w:p><w:commentRangeStart w:id=\"7\"/><w:r><w:t>Costs</w:t></w:r>"
                                "<w:commentRangeEnd w:id=\"7\"/><w:r><w:commentReference "
                                "w:id=\"7\"/></w:r><w:r><w:commentReference w:id=\"9\"/></w:r>"
                                "</w:p></w:body></w:document>"},
      {"word/_rels/document.xml.rels",
       "<Relationships xmlns=\"" + rels_ns + "\">" + rel("c", rt + "comments", "comments.xml") +
           rel("x", "http://schemas.microsoft.com/office/2011/relationships/commentsExtended",
               "commentsExtended.xml") +
           rel("g", rt + "glossaryDocument", "glossary/document.xml") +
           rel("k", rt + "customXml", "../customXml/item1.xml") + "</Relationships>"},
      {"word/comments.xml", "<w:comments xmlns:w=\"" + w + "\" xmlns:w14=\"" + w14 + "\">" +
                                comment("7", "Ada", "00000001", "Check") +
                                comment("9", "Ben", "00000002", "Done") + "</w:comments>"},
      {"word/commentsExtended.xml",
       "<w15:commentsEx xmlns:w15=\"" + w15 +
           "\"><w15:commentEx w15:paraId=\"00000001\" w15:done=\"1\"/>"
           "<w15:commentEx w15:paraId=\"00000002\" w15:paraIdParent=\"00000001\"/></w15:commentsEx>"},
      {"word/glossary/document.xml",
       "<w:glossaryDocument xmlns:w=\"" + w +
           "\"><w:docParts><w:docPart><w:docPartPr><w:name w:val=\"Greeting\"/>"
           "<w:category><w:name w:val=\"General\"/><w:gallery w:val=\"autoTxt\"/></w:category></w:docPartPr>"
           "<w:docPartBody><w:p><w:r><w:t>Dear "
           "reader,</w:t></w:r></w:p></w:docPartBody></w:docPart></w:docParts></w:glossaryDocument>"},
      {"customXml/item1.xml", "<data>kept</data>"},
      {"customXml/_rels/item1.xml.rels", "<Relationships xmlns=\"" + rels_ns + "\">" +
                                             rel("p", rt + "customXmlProps", "itemProps1.xml") +
                                             "</Relationships>"},
      {"customXml/itemProps1.xml", "<props/>"},
  };
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [n, b] : parts)
    entries.push_back(testing::stored(n, b));
  auto d = read_docx_package(testing::forge_zip(entries));
  ASSERT_TRUE(d) << d.error().text();
  ASSERT_EQ(d->comments->size(), 2u);
  EXPECT_TRUE(d->comments->at(0).resolved);
  EXPECT_EQ(d->comments->at(1).parent, 0u);
  EXPECT_EQ(d->comments->at(1).author, "Ben");
  // A comment without a range end ends at its reference mark.
  EXPECT_EQ(objects_of<doc::CommentEnd>(*d->body[0]->para()).size(), 2u);

  ASSERT_EQ(d->glossary->size(), 1u);
  const auto& block = d->glossary->front();
  EXPECT_EQ(block.name, "Greeting");
  EXPECT_EQ(block.gallery, "autoTxt");
  EXPECT_EQ(block.category, "General");
  EXPECT_EQ(block.blocks.front()->para()->text, "Dear reader,");

  ASSERT_TRUE(d->passthrough->contains("customXml/item1.xml"));
  ASSERT_TRUE(d->passthrough->contains("customXml/itemProps1.xml"));
  const auto& manifest = *d->passthrough->at("scrivlane:embedded.parts");
  const std::string text(manifest.begin(), manifest.end());
  EXPECT_NE(text.find("P\tcustomXml/item1.xml\t"), std::string::npos) << text;
  EXPECT_NE(text.find("R\tcustomXml/item1.xml\tp\t"), std::string::npos) << text;
}

TEST(MainReader, RefusesWhatIsNoWordDocument) {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  auto read = [](std::map<std::string, std::string> parts) {
    std::vector<testing::ForgedEntry> entries;
    for (const auto& [n, b] : parts)
      entries.push_back(testing::stored(n, b));
    auto d = read_docx_package(testing::forge_zip(entries));
    return d ? std::string("ok") : d.error().text();
  };
  EXPECT_EQ(read({{"a.txt", "x"}}), "missing part: word/document.xml");
  EXPECT_EQ(read({{"word/document.xml", "<w:glossaryDocument xmlns:w=\"" + w + "\"/>"}}),
            "not a Word document: root element is w:glossaryDocument");
  EXPECT_EQ(
      read({{"word/document.xml", "<w:document xmlns:w=\"" + w + "\"/><w:document xmlns:w=\"" + w + "\"/>"}}),
      "malformed XML: more than one root element");
  // A missing styles part keeps the built-in sheet; an empty body still has a paragraph.
  std::vector<testing::ForgedEntry> entries = {
      testing::stored("word/document.xml", "<w:document xmlns:w=\"" + w + "\"><w:body/></w:document>")};
  auto d = read_docx_package(testing::forge_zip(entries));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->body.size(), 1u);
  EXPECT_TRUE(d->styles->get("Normal"));
  EXPECT_EQ(d->settings->compatMode, 12u);
}

}  // namespace
}  // namespace scrivlane_docx
