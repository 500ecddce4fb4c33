// A table of contents saved in the form word processors build it: wrapped in its content control,
// its field begun at the first entry and ended after the last.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "round_trip.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace fs = std::filesystem;
namespace doc = scrivlane_doc;

// A paragraph of a style holding a text and, when given, a complete field after it.
doc::BlockRef para(std::string_view style,
                   std::string_view text,
                   std::string_view field = "",
                   std::string_view result = "") {
  doc::Paragraph p;
  if (!style.empty())
    p.props.style = std::string(style);
  (void)p.insert_text(0, text, {});
  if (!field.empty())
    (void)p.insert_object(p.text.size(),
                          doc::InlineObject(doc::Field{std::string(field), std::string(result)}), {});
  return doc::make_block(std::move(p));
}

std::string body_of(const doc::Document& d) {
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  if (parts)
    for (const auto& p : *parts)
      if (p.name == "word/document.xml") {
        const auto start = p.bytes.find("<w:body>");
        return p.bytes.substr(start, p.bytes.find("</w:body>") - start);
      }
  return {};
}

TEST(TocWriter, TheFieldSpansTheEntriesInsideItsControl) {
  doc::Document d = doc::Document::from_text("");
  d.body = {para("TOCHeading", "Contents", "TOC \\o \"1-3\" \\h"), para("TOC1", "First"),
            para("TOC2", "Second"), para("TOC1", "Third"), para("", "Body")};
  const std::string body = body_of(d);
  const std::string open =
      "<w:body><w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of "
      "Contents\"/><w:docPartUnique/>"
      "</w:docPartObj></w:sdtPr><w:sdtContent><w:p><w:pPr><w:pStyle w:val=\"TOCHeading\"/></w:pPr>";
  EXPECT_TRUE(body.starts_with(open)) << body;
  // The heading keeps its text and no field; the first entry begins the field.
  const auto heading_end = body.find("</w:p>");
  EXPECT_EQ(body.substr(0, heading_end).find("fldChar"), std::string::npos);
  const auto first = body.find("<w:pStyle w:val=\"TOC1\"/>");
  const auto begin = body.find("<w:fldChar w:fldCharType=\"begin\"/>");
  const auto instr =
      body.find("<w:instrText xml:space=\"preserve\"> TOC \\o &quot;1-3&quot; \\h </w:instrText>");
  const auto text = body.find(">First<");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_LT(first, begin);
  EXPECT_LT(begin, instr);
  EXPECT_LT(instr, text);
  EXPECT_EQ(body.find("<w:fldChar", instr), body.find("<w:fldChar w:fldCharType=\"separate\"/>"));
  // The last entry ends it, and the control closes right after.
  EXPECT_NE(body.find(">Third</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p></w:sdtContent>"
                      "</w:sdt><w:p>"),
            std::string::npos)
      << body;

  auto back = read_docx_package(*write_docx_package(d, PackageKind::Document));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->body == d.body) << testing::first_difference(d.body, back->body);
}

TEST(TocWriter, NoFieldNoControl) {
  struct Case {
    const char* name;
    doc::BlockList body;
  };
  const Case cases[] = {
      {"entries without a field", {para("TOCHeading", "Contents"), para("TOC1", "First")}},
      {"a field without entries", {para("", "Contents", "TOC \\o"), para("Normal", "Body")}},
      {"a field with a result", {para("", "Contents", "TOC \\o", "old entries"), para("TOC1", "First")}},
      {"another field", {para("", "Contents", "PAGE"), para("TOC1", "First")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Document d;
    d.body = c.body;
    EXPECT_EQ(body_of(d).find("w:sdt"), std::string::npos);
  }
}

// The peer's table of contents opens, saves and opens again equal, and the peer reads our file to
// the same text as its own.
TEST(TocWriter, PeerTableOfContentsTravelsThroughASave) {
  const fs::path file = "tests/fixtures/toc/lo_toc.docx";
  auto original = read_docx_package(testing::slurp(file));
  ASSERT_TRUE(original) << original.error().text();
  auto saved = write_docx_package(*original, PackageKind::Document);
  ASSERT_TRUE(saved);
  auto back = read_docx_package(*saved);
  ASSERT_TRUE(back) << back.error().text();
  testing::expect_same_document(*original, *back);

  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice is not installed: skipped";
  const auto dir = fs::temp_directory_path() / ("docx_toc_" + std::to_string(::getpid()));
  fs::create_directories(dir / "ours");
  fs::copy_file(file, dir / "peer.docx");
  std::ofstream(dir / "ours" / "peer.docx", std::ios::binary) << *saved;
  for (const std::string folder : {".", "ours"}) {
    const std::string cmd = "cd '" + (dir / folder).string() + "' && soffice -env:UserInstallation=file://" +
                            dir.string() +
                            "/profile --headless --convert-to 'txt:Text (encoded):UTF8' --outdir out " +
                            "peer.docx >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  const std::string peer = testing::slurp(dir / "out" / "peer.txt");
  EXPECT_NE(peer.find("Alpha"), std::string::npos);
  EXPECT_EQ(testing::slurp(dir / "ours" / "out" / "peer.txt"), peer);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scrivlane_docx
