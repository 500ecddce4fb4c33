#include "scrivlane/docx/wordml2003/reader.h"

#include <gtest/gtest.h>

#include "peer_text.h"
#include "scrivlane/docx/flat_opc.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using testing::slurp;

const std::string kW2003 = "http://schemas.microsoft.com/office/word/2003/wordml";

TEST(WordXml2003, PeerDocumentReadsWhole) {
  const std::string bytes = slurp("tests/fixtures/lo_review_2003.xml");
  ASSERT_EQ(detect_xml_document_kind(bytes), XmlDocumentKind::WordXml2003);
  auto d = read_flat_opc(bytes);
  ASSERT_TRUE(d) << d.error().text();
  EXPECT_EQ(testing::peer_text(*d),
            "Budget review\n"
            "The plan has bold and blue italic words.1\n"
            "Costs rose this year.\n"
            "Added new text here and old words kept the rest.\n"
            // The peer writes the link's run inside another run, which holds no text of its own.
            "Bookmarked sentence. See .i\n"
            "    1. First step\n"
            "    2. Second step\n"
            "Item and year\nTotal\nPaper\n2024\n"
            "Author: Ada Brook, title: Review copy.\n");
  EXPECT_EQ(d->comments->size(), 2u);
  std::size_t notes = 0;
  for (const auto& [id, part] : *d->parts)
    notes += part.kind == doc::StoryKind::Footnote || part.kind == doc::StoryKind::Endnote;
  EXPECT_EQ(notes, 2u);
  ASSERT_TRUE(d->lastSection->headers.default_);
  EXPECT_EQ(d->story_text(doc::StoryRef::part(*d->lastSection->headers.default_), doc::TextMode::Plain),
            "Budget review header");
  EXPECT_EQ(d->core->title, "Review copy");
}

std::string word2003(const std::string& body, const std::string& extra = "") {
  return "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"" + kW2003 +
         "\" xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\""
         " xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\" xmlns:v=\"urn:schemas-microsoft-com:vml\""
         " xmlns:o=\"urn:schemas-microsoft-com:office:office\">" +
         extra + "<w:body>" + body + "</w:body></w:wordDocument>";
}

TEST(WordXml2003, PackageOfAnEmptyDocument) {
  auto p = wordml2003::to_package(word2003(""));
  ASSERT_TRUE(p) << p.error().text();
  std::vector<std::string> names;
  for (const auto& [n, b] : p->parts())
    names.push_back(n);
  EXPECT_EQ(names,
            (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                      "word/document.xml", "word/styles.xml"}));
  auto wrong = wordml2003::to_package("<w:document xmlns:w=\"" + kW2003 + "\"/>");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().text(), "not a Word document: root element is w:document");
}

TEST(WordXml2003, NotesSectionsPicturesListsAndNames) {
  const std::string png = "iVBORw0KGgo=";  // the PNG signature
  auto p = wordml2003::to_package(word2003(
      "<wx:sect><w:p><w:pPr><w:listPr><w:ilfo w:val=\"1\"/><w:ilvl w:val=\"0\"/></w:listPr></w:pPr>"
      "<w:r><w:footnote><w:p><w:r><w:t>one</w:t></w:r></w:p></w:footnote></w:r>"
      "<w:r><w:endnote><w:p><w:r><w:t>two</w:t></w:r></w:p></w:endnote></w:r>"
      "<w:r><w:pict><w:binData w:name=\"wordml://a.png\">" +
          png +
          "</w:binData>"
          "<v:shape><v:imagedata src=\"wordml://a.png\"/></v:shape></w:pict></w:r>"
          "<w:hlink w:dest=\"http://x/\"><w:r><w:t>l</w:t></w:r></w:hlink><w:hlink "
          "w:dest=\"http://x/\"/></w:p>"
          "<w:sectPr><w:hdr w:type=\"first\"><w:p/></w:hdr><w:hdr><w:p/></w:hdr><w:ftr><w:p/></w:ftr>"
          "<w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr></wx:sect>",
      "<w:lists><w:list w:ilfo=\"1\"><w:ilst w:val=\"0\"/></w:list><w:listDef w:listDefId=\"0\"><w:plt "
      "w:val=\"HybridMultilevel\"/>"
      "<w:lvl w:ilvl=\"0\"><w:nfc w:val=\" 23 \"/><w:lvlText w:val=\"-\"/><w:pPr><w:ind "
      "w:first-line=\"0\"/></w:pPr></w:lvl>"
      "</w:listDef></w:lists>"));
  ASSERT_TRUE(p) << p.error().text();
  const auto text = [&](std::string_view name) {
    const auto b = p->part(name);
    return b ? *b : std::string("(none)");
  };
  const std::string document = text("word/document.xml");
  EXPECT_NE(document.find("<w:footnoteReference w:id=\"1\"/>"), std::string::npos);
  EXPECT_NE(document.find("<w:endnoteReference w:id=\"2\"/>"), std::string::npos);
  EXPECT_NE(document.find("<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>"),
            std::string::npos);
  EXPECT_NE(document.find("<w:headerReference w:type=\"first\""), std::string::npos);
  EXPECT_EQ(document.find("wx:"), std::string::npos);
  EXPECT_EQ(text("word/media/image1.png"), "\x89PNG\r\n\x1A\n");
  EXPECT_NE(text("word/header1.xml"), "(none)");
  EXPECT_NE(text("word/header2.xml"), "(none)");
  EXPECT_NE(text("word/footer3.xml"), "(none)");
  const std::string numbering = text("word/numbering.xml");
  EXPECT_LT(numbering.find("w:abstractNum "), numbering.find("<w:num "));
  EXPECT_NE(numbering.find("<w:numFmt w:val=\"bullet\"/>"), std::string::npos);
  EXPECT_NE(numbering.find("w:firstLine=\"0\""), std::string::npos);
  EXPECT_NE(numbering.find("<w:multiLevelType w:val=\"hybridMultilevel\"/>"), std::string::npos);
  // One relationship for the two links to the same place.
  const std::string rels = text("word/_rels/document.xml.rels");
  EXPECT_EQ(rels.find("http://x/"), rels.rfind("http://x/"));
  EXPECT_EQ(wordml2003::convert_name("w:a--b"), "w:aB");
  EXPECT_EQ(wordml2003::convert_name("w:line-rule"), "w:lineRule");
  EXPECT_EQ(wordml2003::convert_name("w:vmerge"), "w:vMerge");
  EXPECT_EQ(wordml2003::convert_name("v:line-rule"), "v:line-rule");
}

}  // namespace
}  // namespace scrivlane_docx
