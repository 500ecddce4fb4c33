#include "scrivlane/docx/flat_opc.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "peer_text.h"
#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/package.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kPkg = "http://schemas.microsoft.com/office/2006/xmlPackage";

using testing::slurp;

// The single-file form of a package: XML parts inline (their declaration dropped), the rest base64
// in lines of 76.
std::string flatten(const Package& p) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<pkg:package xmlns:pkg=\"" +
      std::string(kPkg) + "\">";
  for (const auto& [name, bytes] : p.parts()) {
    if (name == "[Content_Types].xml")
      continue;
    const bool xml = name.ends_with(".xml") || name.ends_with(".rels");
    out += "<pkg:part pkg:name=\"/" + escape_attr(name) + "\" pkg:contentType=\"" +
           (name.ends_with(".rels") ? "application/vnd.openxmlformats-package.relationships+xml"
            : name == "word/document.xml"
                ? "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"
                : "application/xml") +
           "\">";
    if (xml) {
      std::string_view body = *bytes;
      if (body.starts_with("<?xml"))
        body.remove_prefix(body.find("?>") + 2);
      out += "<pkg:xmlData>" + std::string(body) + "</pkg:xmlData>";
    } else {
      const std::string b64 = base64_encode(*bytes);
      out += "<pkg:binaryData>";
      for (std::size_t i = 0; i < b64.size(); i += 76)
        out += b64.substr(i, 76) + "\n";
      out += "</pkg:binaryData>";
    }
    out += "</pkg:part>";
  }
  return out + "</pkg:package>";
}

TEST(FlatOpc, ReadsLikeTheZipPackage) {
  for (const char* name : {"lo_review.docx", "pandoc_notes.docx", "python_docx_tables.docx"}) {
    SCOPED_TRACE(name);
    auto package = Package::from_zip(slurp(std::filesystem::path("tests/fixtures") / name));
    ASSERT_TRUE(package);
    const std::string flat = flatten(*package);
    EXPECT_EQ(detect_xml_document_kind(flat), XmlDocumentKind::FlatPackage);
    auto d = read_flat_opc(flat);
    ASSERT_TRUE(d) << d.error().text();
    std::string expected = slurp(std::filesystem::path("tests/fixtures") /
                                 (std::filesystem::path(name).stem().string() + ".expected.txt"));
    expected.erase(0, 3);
    EXPECT_EQ(testing::peer_text(*d), expected);
  }
}

std::string wrap(std::string parts, std::string root_attrs = "") {
  return "<pkg:package xmlns:pkg=\"" + std::string(kPkg) + "\"" + root_attrs + ">" + parts + "</pkg:package>";
}

TEST(FlatOpc, ErrorsAndLimits) {
  struct Case {
    std::string xml, error;
  };
  const std::string doc_part =
      "<pkg:part "
      "pkg:name=\"/word/document.xml\"><pkg:xmlData><w:document><w:body/></w:document></pkg:xmlData></"
      "pkg:part>";
  std::string deep = "<pkg:part pkg:name=\"/a.xml\"><pkg:xmlData>";
  for (int i = 0; i < 258; ++i)
    deep += "<a>";
  std::string many;
  for (int i = 0; i < 20'001; ++i)
    many += "<x/>";
  const Case cases[] = {
      {"<package xmlns=\"urn:other\"/>", "not a Word XML document"},
      {"<wordDocument/>", "not a Word XML document"},
      {wrap("<pkg:part pkg:name=\"\"><pkg:xmlData><a/></pkg:xmlData></pkg:part><pkg:part pkg:name=\"/b\"/>"),
       "not a Word document: the Flat OPC package has no parts"},
      {wrap("<pkg:part pkg:name=\"/a.bin\"><pkg:binaryData>QU=JD</pkg:binaryData></pkg:part>"),
       "malformed XML: part /a.bin has invalid base64 data"},
      {wrap("<pkg:part pkg:name=\"/a.bin\"><pkg:binaryData>QU&amp;</pkg:binaryData></pkg:part>"),
       "malformed XML: part /a.bin has invalid base64 data"},
      {wrap(deep), "limit exceeded: XML nesting too deep"},
      {wrap(many), "limit exceeded: more than 20000 parts"},
      {wrap(doc_part + "<pkg:part pkg:name=\"/x\"><pkg:xmlData><a></b></pkg:xmlData></pkg:part>")
           .substr(0, 10000),
       "malformed XML: end tag </b> does not match its start tag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 120));
    auto d = read_flat_opc(c.xml);
    ASSERT_FALSE(d);
    EXPECT_TRUE(d.error().text().starts_with(c.error)) << d.error().text();
  }
}

TEST(FlatOpc, DeclarationsReachThePartsRootAndBase64IsLenientWithSpace) {
  const std::string w = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
  const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const std::string png = base64_encode("\x89PNG fake picture bytes");
  std::string broken;
  for (std::size_t i = 0; i < png.size(); ++i)
    broken += std::string(1, png[i]) + (i % 5 == 0 ? "\r\n\t " : "");
  const std::string flat =
      "\xEF\xBB\xBF" + wrap("<pkg:part pkg:name=\"//word/document.xml\" xmlns:r=\"" + r +
                                "\"><pkg:xmlData><?xml version=\"1.0\"?>\n<!-- c -->\n"
                                "<w:document><w:body><w:p><w:r><w:t>Hi &amp; bye</w:t></w:r></w:p>"
                                "</w:body></w:document></pkg:xmlData></pkg:part>"
                                "<pkg:part pkg:name=\"/word/media/a.png\" pkg:contentType=\"image/png\">"
                                "<pkg:binaryData>" +
                                broken + "</pkg:binaryData></pkg:part>",
                            " xmlns:w=\"" + w + "\"");
  auto d = read_flat_opc(flat);
  ASSERT_TRUE(d) << d.error().text();
  EXPECT_EQ(d->body.front()->para()->text, "Hi & bye");

  // UTF-16 reads like UTF-8.
  std::string utf16 = "\xFF\xFE";
  for (const char c : flat.substr(3)) {
    utf16 += c;
    utf16 += '\0';
  }
  auto again = read_flat_opc(utf16);
  ASSERT_TRUE(again) << again.error().text();
  EXPECT_EQ(again->body.front()->para()->text, "Hi & bye");
}

TEST(XmlDocumentKinds, FirstElementDecides) {
  const std::string w2003 = "http://schemas.microsoft.com/office/word/2003/wordml";
  std::string comments;
  for (int i = 0; i < 10'000; ++i)
    comments += "<!--c-->";
  struct Case {
    std::string xml;
    XmlDocumentKind kind;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- x --><w:wordDocument xmlns:w=\"" + w2003 + "\"/>",
       XmlDocumentKind::WordXml2003},
      {"<q:wordDocument xmlns:q=\"" + w2003 + "\"/>", XmlDocumentKind::WordXml2003},
      {"<wordDocument/>", XmlDocumentKind::Other},
      {"<package xmlns=\"" + w2003 + "\"/>", XmlDocumentKind::Other},
      {comments + "<pkg:package xmlns:pkg=\"" + std::string(kPkg) + "\"/>", XmlDocumentKind::Other},
      {"<pkg:package xmlns:pkg=\"" + std::string(kPkg) + "\"", XmlDocumentKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml.substr(0, 80));
    EXPECT_EQ(detect_xml_document_kind(c.xml), c.kind);
  }
  EXPECT_EQ(package_kind_from_extension("DotM"), PackageKind::MacroTemplate);
  EXPECT_EQ(package_kind_from_extension("xml"), std::nullopt);
  EXPECT_EQ(package_kind_from_extension(""), std::nullopt);
}

}  // namespace
}  // namespace scrivlane_docx
