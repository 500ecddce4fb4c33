// The VBA project: kept with its related parts, written back only into macro-enabled packages.

#include <gtest/gtest.h>

#include <map>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

scrivlane_doc::Bytes bytes(std::string_view s) {
  return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
}

doc::Document with_project(std::string_view related) {
  doc::Document d = doc::Document::from_text("x");
  auto& kept = d.passthrough.mut();
  kept["word/vbaProject.bin"] = bytes("VBA project");
  kept["word/vbaData.xml"] =
      bytes("<wne:vbaSuppData xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>");
  kept["word/a:b/x.bin"] = bytes("colon");
  if (!related.empty())
    kept["scrivlane:vbaProject.related"] = bytes(related);
  return d;
}

std::map<std::string, std::string> parts_of(const doc::Document& d, PackageKind kind) {
  std::map<std::string, std::string> out;
  const auto parts = write_docx_main(d, kind);
  EXPECT_TRUE(parts);
  for (const auto& p : *parts)
    out[p.name] = p.bytes;
  return out;
}

constexpr std::string_view kData = "http://schemas.microsoft.com/office/2006/relationships/wordVbaData";

TEST(VbaProject, OnlyMacroPackagesCarryIt) {
  const std::string related =
      std::string(kData) + "\tword/vbaData.xml\tapplication/vnd.ms-word.vbaData+xml\n" + std::string(kData) +
      "\tword/vbaData.xml\tapplication/vnd.ms-word.vbaData+xml\r\n" +
      "t\tword/a:b/x.bin\tapplication/octet-stream\n" + "t\tword/styles.xml\tx\n" +
      "t\tword/document.xml\tx\n" + "t\tword/missing.bin\tx\n" + "t\tword/vbaData.xml\tx\textra\n" +
      "t\tother/x.bin\tx\n";
  const doc::Document d = with_project(related);
  for (const auto kind : {PackageKind::Document, PackageKind::Template}) {
    const auto parts = parts_of(d, kind);
    EXPECT_FALSE(parts.contains("word/vbaProject.bin"));
    EXPECT_FALSE(parts.contains("word/vbaData.xml"));
    EXPECT_EQ(parts.at("word/_rels/document.xml.rels").find("vbaProject"), std::string::npos);
  }
  const auto parts = parts_of(d, PackageKind::MacroDocument);
  EXPECT_EQ(parts.at("word/vbaProject.bin"), "VBA project");
  EXPECT_TRUE(parts.contains("word/vbaData.xml"));
  EXPECT_EQ(parts.at("word/a:b/x.bin"), "colon");
  const std::string& rels = parts.at("word/_rels/vbaProject.bin.rels");
  // One relationship per used line: the same part twice, and a colon in the first segment guarded.
  EXPECT_NE(rels.find("Id=\"rId1\" Type=\"" + std::string(kData) + "\" Target=\"vbaData.xml\""),
            std::string::npos);
  EXPECT_NE(rels.find("Id=\"rId2\" Type=\"" + std::string(kData) + "\" Target=\"vbaData.xml\""),
            std::string::npos);
  EXPECT_NE(rels.find("Id=\"rId3\" Type=\"t\" Target=\"./a:b/x.bin\""), std::string::npos);
  EXPECT_EQ(rels.find("rId4"), std::string::npos) << rels;
  EXPECT_NE(parts.at("word/_rels/document.xml.rels")
                .find("Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
                      "Target=\"vbaProject.bin\""),
            std::string::npos);
  EXPECT_NE(
      parts.at("[Content_Types].xml")
          .find("PartName=\"/word/vbaProject.bin\" ContentType=\"application/vnd.ms-office.vbaProject\""),
      std::string::npos);
  // The related parts come before the project's relationships and the project itself.
  const auto ordered = write_docx_main(d, PackageKind::MacroTemplate);
  ASSERT_TRUE(ordered);
  std::vector<std::string> names;
  for (const auto& p : *ordered)
    names.push_back(p.name);
  const auto at = [&](std::string_view n) {
    return std::find(names.begin(), names.end(), n) - names.begin();
  };
  EXPECT_LT(at("word/vbaData.xml"), at("word/_rels/vbaProject.bin.rels"));
  EXPECT_LT(at("word/_rels/vbaProject.bin.rels"), at("word/vbaProject.bin"));
}

TEST(VbaProject, KeptThroughASaveOfAMacroDocument) {
  const doc::Document d =
      with_project(std::string(kData) + "\tword/vbaData.xml\tapplication/vnd.ms-word.vbaData+xml\n");
  auto saved = write_docx_package(d, PackageKind::MacroDocument);
  ASSERT_TRUE(saved);
  auto reopened = read_docx_package(*saved);
  ASSERT_TRUE(reopened);
  for (const char* key : {"word/vbaProject.bin", "word/vbaData.xml", "scrivlane:vbaProject.related"}) {
    const auto it = reopened->passthrough->find(key);
    ASSERT_NE(it, reopened->passthrough->end()) << key;
    EXPECT_TRUE(*it->second == *d.passthrough->at(key)) << key;
  }
  // An empty project is no project.
  doc::Document empty = doc::Document::from_text("x");
  empty.passthrough.mut()["word/vbaProject.bin"] = bytes("");
  EXPECT_FALSE(parts_of(empty, PackageKind::MacroDocument).contains("word/vbaProject.bin"));
}

}  // namespace
}  // namespace scrivlane_docx
