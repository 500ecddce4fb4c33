// Saved packages refer only to relationships they hold: every relationship id in every saved part
// is listed in that part's relationships, and every internal target is a part of the package.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

namespace fs = std::filesystem;
namespace doc = scrivlane_doc;

// "part: id" for each reference that its part's relationships do not resolve.
std::vector<std::string> dangling_references(std::string_view zip) {
  std::vector<std::string> out;
  auto package = Package::from_zip(zip);
  EXPECT_TRUE(package);
  if (!package)
    return {"unreadable package"};
  for (const auto& [name, bytes] : package->parts()) {
    if (!name.ends_with(".xml") || name.find("_rels/") != std::string::npos || name == "[Content_Types].xml")
      continue;
    auto tree = package->xml_part(name);
    if (!tree || !*tree)
      continue;
    const Relationships rels = read_rels(*package, name);
    for (const auto& id : relationship_ids(**tree)) {
      const Relationship* rel = rels.by_id(id);
      if (!rel)
        out.push_back(name + ": " + id);
      else if (!rel->external && !package->part(rel->target))
        out.push_back(name + ": " + id + " -> " + rel->target);
    }
  }
  return out;
}

const std::string kNs =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

// Legacy VML the model keeps as markup: a group of WordArt and a rectangle, both filled with pictures.
std::string kept_vml_package() {
  const std::string document =
      "<w:document" + kNs +
      "><w:body><w:p><w:r><w:t>before</w:t></w:r><w:r><w:pict><v:group style=\"width:200pt;height:100pt\" "
      "coordsize=\"200,100\"><v:shape style=\"position:absolute;left:0;top:0;width:100;height:100\" "
      "path=\"m0,0l100,0,100,100xe\" o:connecttype=\"custom\"><v:fill r:id=\"rId7\" o:title=\"pattern\" "
      "type=\"frame\"/><v:textpath string=\"word\"/></v:shape><v:rect "
      "style=\"position:absolute;left:100;top:0;width:100;height:100\"><v:fill o:relid=\"rId8\" "
      "type=\"tile\"/></v:rect></v:group></w:pict></w:r><w:r><w:t>after</w:t></w:r></w:p></w:body>"
      "</w:document>";
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "image\" Target=\"media/fill.png\"/><Relationship Id=\"rId8\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"media/picture.png\"/></Relationships>";
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  return testing::forge_zip(
      {testing::stored("word/document.xml", document), testing::stored("word/_rels/document.xml.rels", rels),
       testing::stored("word/media/fill.png", png), testing::stored("word/media/picture.png", png)});
}

TEST(SavedRelationships, EveryReferenceResolves) {
  std::vector<std::pair<std::string, std::string>> inputs = {{"kept VML", kept_vml_package()}};
  for (const char* folder : {"tests/fixtures", "tests/corpus"})
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".docx" && !entry.path().stem().string().ends_with("_encrypted"))
        inputs.emplace_back(entry.path().string(), testing::slurp(entry.path()));
  ASSERT_GT(inputs.size(), 30u);
  for (const auto& [name, bytes] : inputs) {
    SCOPED_TRACE(name);
    auto d = read_docx_package(bytes);
    ASSERT_TRUE(d) << d.error().text();
    auto saved = write_docx_package(*d, PackageKind::Document);
    ASSERT_TRUE(saved);
    EXPECT_EQ(dangling_references(*saved), std::vector<std::string>{});
  }
}

TEST(SavedRelationships, KeptVmlStaysWithItsTextAndWithoutItsReferences) {
  auto d = read_docx_package(kept_vml_package());
  ASSERT_TRUE(d);
  const auto& objects = d->body[0]->para()->objects;
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_TRUE(objects[0].is<doc::Opaque>());
  const auto parts = write_docx_main(*d, PackageKind::Document);
  ASSERT_TRUE(parts);
  for (const auto& p : *parts)
    if (p.name == "word/document.xml") {
      EXPECT_NE(p.bytes.find("<v:group"), std::string::npos);
      EXPECT_NE(p.bytes.find("<v:textpath string=\"word\"/>"), std::string::npos);
      EXPECT_EQ(p.bytes.find("rId7"), std::string::npos);
      EXPECT_EQ(p.bytes.find("rId8"), std::string::npos);
    }
}

// The office-suite peer converts the saved file; a package with a broken reference fails there.
TEST(SavedRelationships, PeerConvertsTheSavedKeptVml) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice is not installed: skipped";
  const auto dir = fs::temp_directory_path() / ("docx_rels_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto d = read_docx_package(kept_vml_package());
  ASSERT_TRUE(d);
  std::ofstream(dir / "kept.docx", std::ios::binary) << *write_docx_package(*d, PackageKind::Document);
  const std::string cmd = "cd '" + dir.string() + "' && soffice -env:UserInstallation=file://" +
                          dir.string() +
                          "/profile --headless --convert-to pdf --outdir out kept.docx >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_GT(fs::file_size(dir / "out" / "kept.pdf"), 0u);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scrivlane_docx
