// Parts carried over from the source package: custom XML items and parts of kinds the model does
// not know go back under the main part or the package as the read recorded them; pictures are
// typed by their extension.

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

doc::Bytes bytes(std::string_view s) {
  return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
}

std::map<std::string, std::string> saved_parts(const doc::Document& d) {
  std::map<std::string, std::string> out;
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  if (parts)
    for (const auto& p : *parts)
      out[p.name] = p.bytes;
  return out;
}

// A document that kept a custom XML item with its properties, a people part of the main part, a
// thumbnail of the package and a glossary of its source.
doc::Document document_with_kept_parts(std::string_view custom_roots, std::string_view unmodelled_roots) {
  doc::Document d = doc::Document::from_text("x");
  Manifest manifest;
  manifest["customXml/item1.xml"].content_type = "application/xml";
  manifest["customXml/item1.xml"].relationships.list.push_back(
      {"rId1", std::string(kRel) + "customXmlProps", "customXml/itemProps1.xml", false});
  manifest["customXml/itemProps1.xml"].content_type =
      "application/vnd.openxmlformats-officedocument.customXmlProperties+xml";
  manifest["word/people.xml"].content_type =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.people+xml";
  manifest["docProps/thumbnail.jpeg"].content_type = "image/jpeg";
  manifest["word/glossary/document.xml"].content_type =
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml";
  auto& kept = d.passthrough.mut();
  kept[std::string(kEmbeddedPartsName)] = bytes(write_field_lines(manifest));
  kept["customXml/item1.xml"] = bytes("<root/>");
  kept["customXml/itemProps1.xml"] = bytes("<props/>");
  kept["word/people.xml"] = bytes("<people/>");
  kept["docProps/thumbnail.jpeg"] = bytes("JPEG");
  kept["word/glossary/document.xml"] = bytes("<w:glossaryDocument/>");
  if (!custom_roots.empty())
    kept[std::string(kCustomXmlRoots)] = bytes(custom_roots);
  if (!unmodelled_roots.empty())
    kept[std::string(kUnmodelledRoots)] = bytes(unmodelled_roots);
  return d;
}

TEST(CarriedParts, RootsGoBackWhereTheReadFoundThem) {
  const std::string custom = std::string("D\t") + std::string(kRel) + "customXml\tcustomXml/item1.xml\n" +
                             "P\t" + std::string(kRel) + "customXml\tcustomXml/item1.xml\n" +
                             // not a custom XML relationship, too many fields, too few
                             "D\t" + std::string(kRel) + "image\tword/people.xml\n" + "D\t" +
                             std::string(kRel) + "customXml\tcustomXml/item1.xml\textra\n" + "D\tcustomXml\n";
  const std::string unmodelled =
      std::string("D\thttp://schemas.microsoft.com/office/2011/relationships/people\tword/people.xml\r\n") +
      "P\thttp://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail\tdocProps/"
      "thumbnail.jpeg\n" +
      "D\t" + std::string(kRel) + "glossaryDocument\tword/glossary/document.xml\n" + "D\t" +
      std::string(kRel) + "image\tword/missing.png\n";
  const auto parts = saved_parts(document_with_kept_parts(custom, unmodelled));
  const std::string& document_rels = parts.at("word/_rels/document.xml.rels");
  const std::string& package_rels = parts.at("_rels/.rels");
  EXPECT_NE(document_rels.find("customXml\" Target=\"../customXml/item1.xml\"/>"), std::string::npos)
      << document_rels;
  EXPECT_NE(document_rels.find("people\" Target=\"people.xml\"/>"), std::string::npos);
  EXPECT_EQ(document_rels.find("missing.png"), std::string::npos);
  EXPECT_EQ(document_rels.find("image\""), std::string::npos);
  // Carried package relationships come first and take the lowest ids.
  EXPECT_NE(package_rels.find("<Relationship Id=\"rId1\" Type=\"" + std::string(kRel) +
                              "customXml\" Target=\"customXml/item1.xml\"/>"),
            std::string::npos)
      << package_rels;
  EXPECT_NE(package_rels.find("thumbnail\" Target=\"docProps/thumbnail.jpeg\"/>"), std::string::npos);
  EXPECT_NE(package_rels.find("officeDocument\" Target=\"word/document.xml\"/>"), std::string::npos);
  // One copy of the item, with its properties part.
  EXPECT_EQ(parts.at("customXml/item1.xml"), "<root/>");
  EXPECT_EQ(parts.at("customXml/itemProps1.xml"), "<props/>");
  EXPECT_EQ(parts.count("customXml/item2.xml"), 0u);
  EXPECT_EQ(parts.at("word/people.xml"), "<people/>");
  EXPECT_EQ(parts.at("docProps/thumbnail.jpeg"), "JPEG");
  // The source's glossary goes back, under a name of its own, while the model writes none.
  EXPECT_NE(document_rels.find("glossaryDocument\" Target=\"glossary/document_2.xml\"/>"), std::string::npos);
  EXPECT_EQ(parts.at("word/glossary/document_2.xml"), "<w:glossaryDocument/>");
  EXPECT_NE(parts.at("[Content_Types].xml").find("PartName=\"/word/people.xml\""), std::string::npos);

  auto with_own = document_with_kept_parts(custom, unmodelled);
  doc::BuildingBlock block;
  block.name = "Signature";
  with_own.glossary.mut().push_back(std::move(block));
  const auto own = saved_parts(with_own);
  EXPECT_EQ(own.count("word/glossary/document_2.xml"), 0u);
  EXPECT_EQ(own.at("word/_rels/document.xml.rels").find("document_2"), std::string::npos);
  EXPECT_EQ(own.count("word/glossary/document.xml"), 1u);
}

TEST(CarriedParts, WithoutRecordsOnlyUnreachedCustomXmlItemsGoBack) {
  const auto parts = saved_parts(document_with_kept_parts("", ""));
  const std::string& document_rels = parts.at("word/_rels/document.xml.rels");
  EXPECT_NE(document_rels.find("Target=\"../customXml/item1.xml\""), std::string::npos) << document_rels;
  EXPECT_EQ(document_rels.find("itemProps1"), std::string::npos);
  EXPECT_EQ(parts.count("word/people.xml"), 0u);
  EXPECT_EQ(parts.count("docProps/thumbnail.jpeg"), 0u);
}

TEST(CarriedParts, PicturesAreTypedByTheirExtension) {
  doc::Document d = doc::Document::from_text("x");
  std::vector<doc::InlineObject> pictures;
  for (const std::string_view ext : {"png", "jpg", "JPG"}) {
    doc::Image image;
    image.media = d.add_media({1, 2, static_cast<std::uint8_t>(ext[0])}, ext);
    image.w = image.h = 10;
    pictures.emplace_back(std::move(image));
  }
  // A picture nothing shows is not written.
  d.add_media({9}, "gif");
  for (auto& p : pictures)
    ASSERT_TRUE(d.insert_object(d.story_start(doc::StoryRef::body()), std::move(p), {}));
  const auto parts = saved_parts(d);
  const std::string& types = parts.at("[Content_Types].xml");
  EXPECT_NE(
      types.find(
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
          "Extension=\"xml\" ContentType=\"application/xml\"/><Default Extension=\"jpg\" "
          "ContentType=\"image/jpeg\"/><Default Extension=\"png\" ContentType=\"image/png\"/><Override"),
      std::string::npos)
      << types;
  EXPECT_EQ(types.find("/word/media/"), std::string::npos);
  EXPECT_EQ(types.find("gif"), std::string::npos);
  std::size_t media = 0;
  for (const auto& [name, b] : parts)
    media += name.starts_with("word/media/");
  EXPECT_EQ(media, 3u);
}

}  // namespace
}  // namespace scrivlane_docx
