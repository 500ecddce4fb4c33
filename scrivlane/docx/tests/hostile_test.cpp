// Hostile packages and hostile XML: every mutated file is opened or refused with an error, never
// a crash, a hang or an unbounded allocation (the tests also run under AddressSanitizer).

#include <gtest/gtest.h>

#include "test_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "scrivlane/docx/encryption.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/reader.h"
#include "zip_forge.h"

namespace scrivlane_docx {
namespace {

const std::filesystem::path kFixtures = "tests/fixtures";

using testing::slurp;

std::vector<std::string> fixture_names() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(kFixtures))
    if (e.path().extension() == ".docx")
      out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Opens the bytes every way a user could; the result only has to exist.
void open_all_ways(const std::string& bytes) {
  auto plain = read_docx_package(bytes);
  if (plain) {
    EXPECT_FALSE(plain->body.empty());
  }
  auto with_password = read_docx_package_with_password(bytes, "heron");
  (void)with_password;
}

std::string rezip(const Package& p, const std::map<std::string, std::string>& replaced) {
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [name, bytes] : p.parts()) {
    auto it = replaced.find(name);
    entries.push_back(testing::stored(name, it != replaced.end() ? it->second : *bytes));
  }
  for (const auto& [name, bytes] : replaced)
    if (!p.parts().contains(name))
      entries.push_back(testing::stored(name, bytes));
  return testing::forge_zip(entries);
}

std::string mutate_text(std::string s, std::mt19937& rng) {
  auto pick = [&](std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  static const std::string kInserts[] = {
      "<w:p>",
      "</w:p>",
      "<w:tbl><w:tr><w:tc>",
      "&bogus;",
      "&#0;",
      "&#xD800;",
      "\xFF\xFE",
      "<![CDATA[x]]>",
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>",
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>",
      "<w:bookmarkEnd w:id=\"0\"/>",
      "<w:sdt><w:sdtContent>",
      "<mc:AlternateContent><mc:Choice Requires=\"zz\">",
      "<w:footnoteReference w:id=\"-1\"/>",
      "<w:tc><w:tcPr><w:gridSpan w:val=\"99999999999\"/><w:vMerge/></w:tcPr>",
      "<w:numPr><w:ilvl w:val=\"-5\"/><w:numId w:val=\"4294967296\"/></w:numPr>",
      "<w:sz w:val=\"1e308\"/><w:spacing w:line=\"-nan\" w:lineRule=\"auto\"/>",
      "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>",
  };
  switch (pick(6)) {
    case 0:
      s.resize(pick(s.size() + 1));
      break;
    case 1:
      for (int i = 0; i < 8 && !s.empty(); ++i)
        s[pick(s.size())] ^= static_cast<char>(1 << pick(8));
      break;
    case 2: {
      const std::size_t at = pick(s.size() + 1);
      const std::string& what = kInserts[pick(std::size(kInserts))];
      std::string block;
      for (std::size_t k = pick(400) + 1; k > 0; --k)
        block += what;
      s.insert(at, block);
      break;
    }
    case 3: {
      const std::size_t a = pick(s.size() + 1), b = pick(s.size() + 1);
      s.insert(pick(s.size() + 1), s.substr(std::min(a, b), std::max(a, b) - std::min(a, b)));
      break;
    }
    case 4: {
      const std::size_t a = pick(s.size() + 1), b = pick(s.size() + 1);
      s.erase(std::min(a, b), std::max(a, b) - std::min(a, b));
      break;
    }
    default:
      s.insert(pick(s.size() + 1),
               "<x " + std::string(pick(200000), 'a') + "=\"" + std::string(pick(100000), 'v') + "\"/>");
  }
  return s;
}

TEST(HostilePackages, MutatedContainersOpenOrFail) {
  std::mt19937 rng(20240301);
  for (const auto& name : fixture_names()) {
    const std::string original = slurp(kFixtures / name);
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
      switch (round % 3) {
        case 0:
          bytes.resize(pick(bytes.size()));
          break;
        case 1:
          for (int i = 0; i < 16; ++i)
            bytes[pick(bytes.size())] ^= static_cast<char>(1 << pick(8));
          break;
        default:
          // A forged size or offset in a header field.
          for (int i = 0; i < 4; ++i) {
            const std::size_t at = pick(bytes.size() - 4);
            const std::uint32_t v = static_cast<std::uint32_t>(rng());
            std::memcpy(bytes.data() + at, &v, 4);
          }
      }
      SCOPED_TRACE(name + " round " + std::to_string(round));
      open_all_ways(bytes);
    }
  }
}

TEST(HostilePackages, MutatedPartsOpenOrFail) {
  std::mt19937 rng(7);
  for (const auto& name : fixture_names()) {
    if (name.find("encrypted") != std::string::npos)
      continue;
    auto package = Package::from_zip(slurp(kFixtures / name));
    ASSERT_TRUE(package);
    std::vector<std::string> xml;
    for (const auto& [part, bytes] : package->parts())
      if (part.ends_with(".xml") || part.ends_with(".rels"))
        xml.push_back(part);
    for (int round = 0; round < 80; ++round) {
      const std::string& part = xml[std::uniform_int_distribution<std::size_t>(0, xml.size() - 1)(rng)];
      const std::string target = round % 2 ? std::string("word/document.xml") : part;
      const auto original = package->part(target);
      if (!original)
        continue;
      SCOPED_TRACE(name + " " + target + " round " + std::to_string(round));
      open_all_ways(rezip(*package, {{target, mutate_text(*original, rng)}}));
    }
  }
}

TEST(HostilePackages, RecursiveRelationshipsAreReadOnce) {
  const std::string rels_ns = "http://schemas.openxmlformats.org/package/2006/relationships";
  const std::string rel_type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  auto rel = [&](std::string id, std::string type, std::string target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + rel_type + type + "\" Target=\"" + target + "\"/>";
  };
  const std::string header_ref = "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/></w:sectPr>";
  const std::string document =
      "<w:document xmlns:w=\"" + w + "\" xmlns:r=\"" + r + "\"><w:body><w:p><w:pPr>" + header_ref +
      "</w:pPr><w:r><w:t>body</w:t></w:r></w:p>" + header_ref + "</w:body></w:document>";
  // The header's own paragraph refers back to the header, and its styles part is the document.
  const std::string header = "<w:hdr xmlns:w=\"" + w + "\" xmlns:r=\"" + r + "\"><w:p><w:pPr>" + header_ref +
                             "</w:pPr><w:r><w:t>head</w:t></w:r></w:p></w:hdr>";
  const std::map<std::string, std::string> parts = {
      {"_rels/.rels", "<Relationships xmlns=\"" + rels_ns + "\">" +
                          rel("rId1", "officeDocument", "word/document.xml") + "</Relationships>"},
      {"word/document.xml", document},
      {"word/_rels/document.xml.rels",
       "<Relationships xmlns=\"" + rels_ns + "\">" + rel("rH", "header", "header1.xml") +
           rel("rS", "styles", "document.xml") + rel("rN", "numbering", "../_rels/.rels") +
           rel("rF", "footnotes", "document.xml") + "</Relationships>"},
      {"word/header1.xml", header},
      {"word/_rels/header1.xml.rels",
       "<Relationships xmlns=\"" + rels_ns + "\">" + rel("rH", "header", "header1.xml") + "</Relationships>"},
  };
  std::vector<testing::ForgedEntry> entries;
  for (const auto& [n, b] : parts)
    entries.push_back(testing::stored(n, b));
  auto d = read_docx_package(testing::forge_zip(entries));
  ASSERT_TRUE(d) << d.error().text();
  ASSERT_EQ(d->parts->size(), 1u);
  const auto& [id, story] = *d->parts->begin();
  EXPECT_EQ(d->lastSection->headers.default_, id);
  EXPECT_EQ(d->body.front()->para()->section->headers.default_, id);
}

TEST(HostileXml, MutatedWordXmlOpensOrFails) {
  std::mt19937 rng(2003);
  const std::string original = slurp(kFixtures / "lo_review_2003.xml");
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    auto d = read_flat_opc(mutate_text(original, rng));
    if (d) {
      EXPECT_FALSE(d->body.empty());
    }
  }
}

TEST(HostileXml, RandomBytesAndDeepNesting) {
  std::mt19937 rng(99);
  for (int round = 0; round < 300; ++round) {
    std::string s(std::uniform_int_distribution<std::size_t>(0, 400)(rng), '\0');
    static constexpr std::string_view kAlphabet = "<>/=\"'&;#x:![]-?abw \n\xC3\xA9\xFF";
    for (auto& c : s)
      c = kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(rng)];
    (void)parse_xml_tree(s, {}, round % 2 == 0);
  }
  std::string deep;
  for (int i = 0; i < 100'000; ++i)
    deep += "<a>";
  auto refused = parse_xml_tree(deep);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "limit exceeded: XML nesting too deep");
}

}  // namespace
}  // namespace scrivlane_docx
