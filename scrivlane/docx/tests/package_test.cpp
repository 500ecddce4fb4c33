#include "scrivlane/docx/package.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "warnings.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

using testing::deflated;
using testing::forge_zip;
using testing::stored;

using testing::Warnings;

std::string text_of(const PartBytes& b) {
  return b ? *b : std::string("(none)");
}

TEST(ZipPackage, EntryCountLimitComesBeforeAnyEntryIsRead) {
  std::vector<testing::ForgedEntry> entries;
  for (int i = 0; i < 20'000; ++i)
    entries.push_back(stored("p" + std::to_string(i), ""));
  auto ok = Package::from_zip(forge_zip(entries));
  ASSERT_TRUE(ok) << ok.error().text();
  EXPECT_EQ(ok->size(), 20'000u);
  entries.push_back(stored("one-more", ""));
  auto refused = Package::from_zip(forge_zip(entries));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "limit exceeded: 20001 zip entries");
}

TEST(ZipPackage, DeclaredAndActualSizesAreCapped) {
  auto declared = [](std::uint32_t size) {
    auto e = stored("a.xml", "small");
    e.size = size;
    return Package::from_zip(forge_zip({e}));
  };
  auto over = declared(268'435'457);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().text(), "limit exceeded: part a.xml declares 268435457 bytes");
  // At the limit the declaration passes; the entry's real bytes then fail their check.
  Warnings w;
  auto at = declared(268'435'456);
  ASSERT_TRUE(at) << at.error().text();
  EXPECT_FALSE(at->part("a.xml"));
  ASSERT_EQ(w.take().size(), 1u);

  // Ten bytes declared, 300 MiB inflated: refused after at most one byte past the limit.
  testing::ForgedEntry bomb;
  bomb.name = "word/document.xml";
  bomb.method = 8;
  bomb.data = testing::deflated_zeros(300ull << 20);
  bomb.size = 10;
  bomb.true_size = 10;
  bomb.crc = 0;
  auto refused = Package::from_zip(forge_zip({bomb}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(),
            "limit exceeded: part word/document.xml decompresses past the size limit");
}

TEST(ZipPackage, NamesDirectoriesAndDuplicates) {
  Warnings w;
  auto p = Package::from_zip(forge_zip({stored("word/", ""), stored("word\\", ""), stored("//a.xml", "first"),
                                        stored("/word/document.xml", "doc"), deflated("a.xml", "second")}));
  ASSERT_TRUE(p) << p.error().text();
  EXPECT_EQ(p->size(), 2u);
  EXPECT_EQ(text_of(p->part("a.xml")), "second");
  EXPECT_EQ(text_of(p->part("//word/document.xml")), "doc");
  EXPECT_EQ(text_of(p->part("WORD/Document.XML")), "doc");
  EXPECT_EQ(text_of(p->part("word\\document.xml")), "(none)");
  EXPECT_TRUE(w.take().empty());
}

TEST(ZipPackage, UnreadableEntriesAreLoggedAndLeftOut) {
  Warnings w;
  auto locked = stored("secret.xml", "x");
  locked.flags = 1;  // encrypted
  auto damaged = deflated("broken.xml", std::string(1000, 'q'));
  damaged.data[damaged.data.size() / 2] ^= 0x5A;
  auto wrong_crc = stored("crc.xml", "abc");
  wrong_crc.crc = 1;
  auto odd_method = stored("odd.xml", "abc");
  odd_method.method = 12;  // bzip2
  auto p = Package::from_zip(forge_zip({locked, damaged, wrong_crc, odd_method, stored("good.xml", "fine")}));
  ASSERT_TRUE(p) << p.error().text();
  EXPECT_EQ(p->size(), 1u);
  EXPECT_EQ(text_of(p->part("good.xml")), "fine");
  const auto warnings = w.take();
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_TRUE(warnings[0].starts_with("docx: skipping unreadable zip entry 0: ")) << warnings[0];
  EXPECT_TRUE(warnings[3].starts_with("docx: skipping unreadable zip entry 3: ")) << warnings[3];
  EXPECT_TRUE(warnings[2].starts_with("docx: zip entry crc.xml unreadable: ")) << warnings[2];
}

TEST(ZipPackage, NotAZip) {
  for (std::string_view bytes :
       {std::string_view(""), std::string_view("PK\x03\x04junk"), std::string_view("hello")}) {
    auto p = Package::from_zip(bytes);
    ASSERT_FALSE(p);
    EXPECT_TRUE(p.error().text().starts_with("not a valid zip package: ")) << p.error().text();
  }
  auto empty = Package::from_zip(forge_zip({}));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->size(), 0u);
}

TEST(PackageParts, CaseFoldingFindsTheFirstInNameOrder) {
  Package p;
  p.insert("word/Document.xml", std::make_shared<const std::string>("upper"));
  p.insert("word/document.xml", std::make_shared<const std::string>("lower"));
  p.insert("", std::make_shared<const std::string>("empty"));
  p.insert("a\xC3\x84.xml", std::make_shared<const std::string>("umlaut"));
  EXPECT_EQ(text_of(p.part("word/document.xml")), "lower");
  EXPECT_EQ(text_of(p.part("word/Document.xml")), "upper");
  EXPECT_EQ(text_of(p.part("WORD/DOCUMENT.XML")), "upper");
  EXPECT_EQ(text_of(p.part("")), "empty");
  EXPECT_EQ(text_of(p.part("a\xC3\xA4.xml")), "(none)");
  EXPECT_EQ(text_of(Package().part("x")), "(none)");
}

TEST(Relationships, TargetsResolveAgainstTheirSource) {
  struct Case {
    std::string_view source, target, resolved;
  };
  const Case cases[] = {
      {"word/document.xml", "media/image1.png", "word/media/image1.png"},
      {"word/document.xml", "../customXml/item1.xml", "customXml/item1.xml"},
      {"word/document.xml", "/word/styles.xml", "word/styles.xml"},
      {"word/document.xml", "./styles.xml", "word/styles.xml"},
      {"", "word/document.xml", "word/document.xml"},
      {"", "/word/document.xml", "word/document.xml"},
      {"word/document.xml", "media//a.png", "word/media/a.png"},
      {"word/document.xml", "../../../x.xml", "x.xml"},
      {"word/document.xml", "styles.xml#frag", "word/styles.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target));
    EXPECT_EQ(resolve_target(c.source, c.target), c.resolved);
  }
  EXPECT_EQ(rels_part_name("word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(rels_part_name(""), "_rels/.rels");
  EXPECT_EQ(rels_part_name("a.xml"), "_rels/a.xml.rels");
}

TEST(Relationships, ReadsModesAndSkipsWhatItCannotUse) {
  Package p;
  p.insert("word/_rels/document.xml.rels",
           std::make_shared<const std::string>(
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"r1\" Type=\"t\" Target=\"http://x/#a\" TargetMode=\"external\"/>"
               "<Relationship Id=\"r2\" Target=\"a.xml#b\" TargetMode=\"Internal\"/>"
               "<relationship Id=\"r3\" Target=\"b.xml\"/>"
               "<Relationship Target=\"c.xml\"/>"
               "<Relationship Id=\"r2\" Target=\"d.xml\"/>"
               "</Relationships>"));
  const auto rels = read_rels(p, "word/document.xml");
  ASSERT_EQ(rels.list.size(), 3u);
  EXPECT_EQ(rels.list[0], (Relationship{"r1", "t", "http://x/#a", true}));
  EXPECT_EQ(rels.list[1], (Relationship{"r2", "", "word/a.xml", false}));
  EXPECT_EQ(rels.by_id("r2")->target, "word/a.xml");

  Warnings w;
  p.insert("_rels/.rels", std::make_shared<const std::string>("<Relationships><Relationship Id=\"x\""));
  EXPECT_TRUE(read_rels(p, "").list.empty());
  const auto warnings = w.take();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("docx: ignoring unreadable relationships _rels/.rels: malformed XML: "))
      << warnings[0];
}

TEST(ContentTypes, OverridesThenDefaultsByExtension) {
  Package p;
  p.insert("[Content_Types].xml",
           std::make_shared<const std::string>(
               "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"PNG\" ContentType=\"image/png\"/>"
               "<Override PartName=\"/word/document.xml\" ContentType=\"main\"/>"
               "<Override PartName=\"/word/document.xml\" ContentType=\"second\"/>"
               "<Default PartName=\"/odd.xml\" ContentType=\"odd\"/>"
               "</Types>"));
  const auto types = ContentTypes::read(p);
  EXPECT_EQ(types.content_type_of("/WORD/document.XML"), "main");
  EXPECT_EQ(types.content_type_of("word/media/a.png"), "image/png");
  EXPECT_EQ(types.content_type_of("word/media/a.PNG"), "image/png");
  EXPECT_EQ(types.content_type_of("noext"), std::nullopt);
  EXPECT_EQ(types.content_type_of("odd.xml"), std::nullopt);
}

}  // namespace
}  // namespace scrivlane_docx
