// The small package-level pieces: the embedded-parts manifest, relative part paths, the
// editing-protection hash, custom properties, bibliography sources and the single-file writer.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <mutex>

#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/bibliography.h"
#include "scrivlane/docx/custom_props.h"
#include "scrivlane/docx/drawingml_values.h"
#include "scrivlane/docx/embedded_fonts.h"
#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/protection.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "warnings.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

using testing::Warnings;

XmlElement tree(std::string_view xml) {
  auto root = parse_xml_tree(xml);
  EXPECT_TRUE(root) << root.error().text();
  return root ? std::move(*root) : XmlElement{};
}

TEST(Manifest, ReadsPartLinesThenTheirRelationships) {
  const Manifest m = parse_field_lines(
      "R\tearly.xml\trId1\tt\tx\tI\n"  // its part line comes later: ignored
      "P\tearly.xml\tapplication/xml\r\n"
      "P\tearly.xml\ttext/second\n"  // the first part line wins
      "R\tearly.xml\trId1\ttype\tprops.xml\tE\n"
      "R\tearly.xml\trId1\ttype\tother.xml\tE\n"  // the first id wins
      "R\tearly.xml\trId2\ttype\tb.xml\te\n"      // only "E" is external
      "R\tearly.xml\trId3\ttype\tc\td.xml\tE\n"   // seven fields
      "p\tlower.xml\tx\n"
      "\n"
      "P\tlast.xml\t\xff");
  ASSERT_EQ(m.size(), 2u);
  const auto& early = m.at("early.xml");
  EXPECT_EQ(early.content_type, "application/xml");
  const std::vector<Relationship> rels = {{"rId1", "type", "props.xml", true},
                                          {"rId2", "type", "b.xml", false}};
  EXPECT_EQ(early.relationships.list, rels);
  EXPECT_EQ(m.at("last.xml").content_type, "\xEF\xBF\xBD");
  EXPECT_TRUE(parse_field_lines("").empty());
}

TEST(Manifest, LimitsAndRoundTrip) {
  std::string text;
  for (int i = 0; i < 4'100; ++i)
    text += fmt::format("P\tp{:05}\tt\n", i);
  for (int i = 0; i < 1'030; ++i)
    text += fmt::format("R\tp00000\trId{}\tt\tx\tI\n", i);
  const Manifest m = parse_field_lines(text);
  EXPECT_EQ(m.size(), ManifestLimits::kParts);
  EXPECT_EQ(m.at("p00000").relationships.list.size(), ManifestLimits::kRelationships);

  Manifest small;
  small["word/a.xml"] = {"application/xml",
                         {{{"rId1", "t", "b.xml", false}, {"rId2", "t", "http://x", true}}}};
  small["bad\ttype.xml"] = {"application/xml", {}};
  small["untyped.xml"] = {"", {{{"rId1", "t", "c.xml", false}}}};
  small["word/b.xml"] = {"text/plain", {{{"rId1", "t\nx", "c.xml", false}}}};
  const std::string written = write_field_lines(small);
  EXPECT_EQ(written,
            "P\tword/a.xml\tapplication/xml\nP\tword/b.xml\ttext/plain\n"
            "R\tuntyped.xml\trId1\tt\tc.xml\tI\nR\tword/a.xml\trId1\tt\tb.xml\tI\nR\tword/"
            "a.xml\trId2\tt\thttp://x\tE\n");
  const Manifest back = parse_field_lines(written);
  EXPECT_EQ(back.at("word/a.xml"), small.at("word/a.xml"));
  EXPECT_FALSE(back.contains("untyped.xml"));
}

TEST(RelativePartPath, FromTheSourcesFolder) {
  struct Case {
    std::string_view source, target, expected;
  };
  const Case cases[] = {
      {"word/document.xml", "word/media/image1.png", "media/image1.png"},
      {"word/document.xml", "customXml/item1.xml", "../customXml/item1.xml"},
      {"word/glossary/document.xml", "word/styles.xml", "../styles.xml"},
      {"document.xml", "word/media/a.png", "word/media/a.png"},
      {"word/document.xml", "word/a:b.xml", "./a:b.xml"},
      {"word/document.xml", "word/document.xml", "document.xml"},
      {"/word/document.xml", "/word/x.xml", "x.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(relative_part_path(c.source, c.target), c.expected);
  }
}

ProtectionAttrs legacy_attrs(std::string_view password, std::string_view salt, std::uint32_t spins) {
  const std::string key = legacy_password_key(password);
  const Secret h = protection_hash(HashAlgorithm::Sha1, salt, key, spins);
  return {{"w:cryptAlgorithmClass", "hash"},   {"w:cryptAlgorithmType", "typeAny"},
          {"w:cryptAlgorithmSid", "4"},        {"w:cryptSpinCount", std::to_string(spins)},
          {"w:hash", base64_encode(h.view())}, {"w:salt", base64_encode(salt)}};
}

TEST(ProtectionHash, MadeAttributesCheckTheirPassword) {
  auto attrs = make_protection_attrs("secret", 100'000);
  ASSERT_TRUE(attrs) << attrs.error().text();
  ASSERT_EQ(attrs->size(), 4u);
  EXPECT_EQ((*attrs)[0], (std::pair<std::string, std::string>{"w:algorithmName", "SHA-512"}));
  EXPECT_EQ((*attrs)[3].second, "100000");
  EXPECT_EQ(base64_decode((*attrs)[1].second)->size(), 64u);
  EXPECT_EQ(base64_decode((*attrs)[2].second)->size(), 16u);
  EXPECT_EQ(check_protection_password(*attrs, "secret"), ProtectionCheck::Match);
  EXPECT_EQ(check_protection_password(*attrs, "Secret"), ProtectionCheck::Mismatch);
  EXPECT_NE(make_protection_attrs("secret", 1)->at(2), make_protection_attrs("secret", 1)->at(2))
      << "a new salt each time";
  EXPECT_FALSE(make_protection_attrs("", 1));
}

TEST(ProtectionHash, ChecksBothFormsAndRefusesWhatItCannotVerify) {
  auto modern = *make_protection_attrs("pw", 10);
  auto with = [&](std::string_view name, std::string value) {
    ProtectionAttrs a = modern;
    for (auto& [n, v] : a)
      if (n == name)
        v = value;
    return a;
  };
  const Secret no_spin = protection_hash(HashAlgorithm::Sha512, *base64_decode(modern[2].second), "pw", 0);
  struct Case {
    std::string_view label;
    ProtectionAttrs attrs;
    ProtectionCheck expected;
  };
  const Case cases[] = {
      {"modern", modern, ProtectionCheck::Match},
      {"values are trimmed", with("w:spinCount", " +10 "), ProtectionCheck::Match},
      {"MD5", with("w:algorithmName", "MD5"), ProtectionCheck::Unsupported},
      {"spin count too high", with("w:spinCount", "10000001"), ProtectionCheck::Unsupported},
      {"hash of the wrong length", with("w:hashValue", "AAAA"), ProtectionCheck::Unsupported},
      {"hash not base64", with("w:hashValue", "A A="), ProtectionCheck::Unsupported},
      {"no spin count means none",
       {{"w:algorithmName", "sha512"}, {"w:hashValue", base64_encode(no_spin.view())}, modern[2]},
       ProtectionCheck::Match},
      {"no hash at all", {{"w:enforcement", "1"}}, ProtectionCheck::NoPassword},
      {"legacy", legacy_attrs("pw", "salty", 3), ProtectionCheck::Match},
      {"legacy without salt", legacy_attrs("pw", "", 0), ProtectionCheck::Match},
      {"legacy of another password", legacy_attrs("px", "s", 1), ProtectionCheck::Mismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(check_protection_password(c.attrs, "pw"), c.expected);
  }
  auto legacy = legacy_attrs("pw", "s", 1);
  legacy.emplace_back("w:algIdExt", "0");
  EXPECT_EQ(check_protection_password(legacy, "pw"), ProtectionCheck::Unsupported);
  legacy = legacy_attrs("pw", "s", 1);
  legacy[2].second = "5";
  EXPECT_EQ(check_protection_password(legacy, "pw"), ProtectionCheck::Unsupported);
  legacy = legacy_attrs("pw", "s", 1);
  legacy[0].second = "other";
  EXPECT_EQ(check_protection_password(legacy, "pw"), ProtectionCheck::Unsupported);
}

TEST(ProtectionHash, LegacyKeyOfTheFirstFifteenCharacters) {
  EXPECT_EQ(legacy_password_key(""), "00000000");
  EXPECT_EQ(legacy_password_key("abcdefghijklmnopq"), legacy_password_key("abcdefghijklmnoXYZ"));
  EXPECT_NE(legacy_password_key("abcdefghijklmn"), legacy_password_key("abcdefghijklmX"));
  EXPECT_EQ(legacy_password_key("\xEF\xBB\xBFpassword"), legacy_password_key("password"));
  EXPECT_EQ(legacy_password_key("x").size(), 8u);
  // A character whose low byte is zero gives its high byte.
  EXPECT_EQ(legacy_password_bytes("\xC4\x80"
                                  "a"),
            std::string("\x01"
                        "a"));
}

TEST(CustomProps, TypedValuesAndKeptMarkup) {
  const XmlElement root = tree(
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<property fmtid=\"x\" pid=\"2\" name=\"Client\"><vt:lpwstr>A &amp; B</vt:lpwstr></property>"
      "<property pid=\"3\" name=\"List\"><vt:vector size=\"1\" baseType=\"lpstr\">"
      "<vt:lpstr>x</vt:lpstr></vt:vector></property>"
      "<property name=\"\"><vt:i4>1</vt:i4></property>"
      "<property name=\"Two\"><vt:i4>7<vt:b>8</vt:b></vt:i4><vt:lpwstr>no</vt:lpwstr></property>"
      "<property name=\"Empty\"/></Properties>");
  const std::vector<doc::CustomProp> props = read_custom_props(root);
  const std::vector<doc::CustomProp> expected = {
      {"Client", "lpwstr", "A & B"},
      {"List", "raw", "<vt:vector size=\"1\" baseType=\"lpstr\"><vt:lpstr>x</vt:lpstr></vt:vector>"},
      {"Two", "i4", "7"}};
  EXPECT_EQ(props, expected);

  const std::string written = write_custom_props({{"A", "lpwstr", "x&y\tz"},
                                                  {"", "i4", "1"},
                                                  {"B", "raw", "<vt:i4>"},
                                                  {"C", "LPWSTR", "c"},
                                                  {"D", "raw", props[1].value}});
  EXPECT_EQ(
      written,
      std::string(xml_declaration()) +
          "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
          "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
          "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"A\">"
          "<vt:lpwstr>x&amp;y&#9;z</vt:lpwstr></property>"
          "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"4\" name=\"C\">"
          "<vt:lpwstr>c</vt:lpwstr></property>"
          "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"5\" name=\"D\">" +
          props[1].value + "</property></Properties>");
  EXPECT_EQ(read_custom_props(tree(written))[2], (doc::CustomProp{"D", "raw", props[1].value}));
  // Kept markup that would close the property early is not written.
  EXPECT_EQ(write_custom_props({{"E", "raw", "</property><evil/>"}}).find("evil"), std::string::npos);
}

TEST(CustomProps, OnlyTheFirstTenThousandAreRead) {
  std::string xml = "<Properties>";
  for (int i = 0; i < 10'002; ++i)
    xml += fmt::format("<property name=\"p{}\"><vt:i4 xmlns:vt=\"v\">{}</vt:i4></property>", i, i);
  xml += "</Properties>";
  EXPECT_EQ(read_custom_props(tree(xml)).size(), kMaxCustomProperties);
}

constexpr std::string_view kBib = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

std::string sources_xml(std::string_view body, std::string_view root_attrs = "") {
  return fmt::format("<b:Sources xmlns:b=\"{}\" {}>{}</b:Sources>", kBib, root_attrs, body);
}

TEST(Bibliography, ReadsSourcesWithTheirPeopleAndDates) {
  const auto read = read_bibliography_xml(sources_xml(
      "<b:Source><b:Tag>Kim01</b:Tag><b:SourceType>JournalArticle</b:SourceType>"
      "<b:Author><b:Author><b:NameList>"
      "<b:Person><b:Last>Kim</b:Last><b:First>Ann</b:First><b:Middle>B</b:Middle></b:Person>"
      "<b:Person><b:Last>Lee</b:Last><b:First>Cy</b:First></b:Person>"
      "<b:Person><b:Last>Solo</b:Last></b:Person></b:NameList></b:Author>"
      "<b:Editor><b:NameList><b:Person><b:Last>Ed</b:Last></b:Person></b:NameList></b:Editor></b:Author>"
      "<b:Title>On things</b:Title><b:YearAccessed>2020</b:YearAccessed><b:MonthAccessed>5</b:MonthAccessed>"
      "<b:StandardNumber>ISBN</b:StandardNumber></b:Source>"
      "<b:Source><b:Tag>Kim01</b:Tag><b:Title>dup tag</b:Title></b:Source>"
      "<b:Source><b:SourceType></b:SourceType><b:Title>T</b:Title><b:YearAccessed>2020</b:YearAccessed>"
      "<b:MonthAccessed>5</b:MonthAccessed><b:DayAccessed>7</b:DayAccessed></b:Source>"
      "<b:Source><b:Title>T</b:Title><b:Accessed>today</b:Accessed></b:Source>"
      "<b:Source><b:SourceType>Odd Type</b:SourceType></b:Source>",
      "b:StyleName=\"  " + std::string(70, 'S') + " \""));
  ASSERT_TRUE(read) << read.error().text();
  ASSERT_EQ(read->sources.size(), 2u) << "a repeated tag, a repeated title with the same names and an "
                                         "untitled source without people are dropped";
  const doc::Source& first = read->sources[0];
  EXPECT_EQ(first.kind, "article");
  EXPECT_EQ(first.author, "Kim, Ann B; Lee, Cy; Solo");
  EXPECT_EQ(first.editor, "Ed");
  EXPECT_EQ(first.accessed, "2020-5");
  EXPECT_EQ(first.doi, "ISBN");
  EXPECT_EQ(read->sources[1].kind, "book");
  EXPECT_EQ(read->sources[1].accessed, "2020-5-7");
  EXPECT_EQ(read->style, std::string(64, 'S'));

  EXPECT_EQ(source_kind_from_type(" InternetSite "), "website");
  EXPECT_EQ(source_kind_from_type("journalarticle"), "article");
  EXPECT_EQ(source_kind_from_type("JOURNALARTICLE"), "journalarticle");
  EXPECT_EQ(source_kind_from_type("BookSection"), "bookSection");
}

TEST(Bibliography, RootAndBudget) {
  EXPECT_EQ(read_bibliography_xml("<Sources><Source/></Sources>").error().text(),
            DocxError::not_word("root element is Sources").text());
  const auto as_default = read_bibliography_xml(
      fmt::format("<Sources xmlns=\"{}\" StyleName=\" \"><Source><Tag>a</Tag></Source></Sources>", kBib));
  ASSERT_TRUE(as_default);
  EXPECT_EQ(as_default->sources.size(), 1u);
  EXPECT_FALSE(as_default->style);

  for (const int count : {10'000, 10'001}) {
    SCOPED_TRACE(count);
    std::string body;
    for (int i = 0; i < count; ++i)
      body += fmt::format("<b:Source><b:Tag>t{}</b:Tag></b:Source>", i);
    Warnings warnings;
    const auto read = read_bibliography_xml(sources_xml(body));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sources.size(), 10'000u);
    EXPECT_EQ(warnings.take().size(), count > 10'000 ? 1u : 0u);
  }
}

std::string docx_with(std::vector<OutputPart> extra, std::string document_rels = "") {
  std::vector<OutputPart> parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml",
       "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
       "<w:body><w:p><w:r><w:t>x</w:t></w:r></w:p></w:body></w:document>"},
      {"word/_rels/document.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           document_rels + "</Relationships>"},
  };
  parts.insert(parts.end(), extra.begin(), extra.end());
  return *zip_parts(parts);
}

TEST(Bibliography, PackagePartsFoundByRelationshipAndUsualNames) {
  const std::string custom_xml =
      "<Relationship Id=\"rId9\" TargetMode=\"External\" Type=\"http://schemas.openxmlformats.org/"
      "officeDocument/2006/relationships/customXml\" Target=\"http://x/item.xml\"/>"
      "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
      "relationships/customXml\" Target=\"../customXml/item1.xml\"/>";
  const auto read = read_docx_package(docx_with(
      {{"customXml/item1.xml", sources_xml("<b:Source><b:Tag>a</b:Tag></b:Source>", "StyleName=\"APA\"")},
       {"customXml/item2.xml", "<ds:datastoreItem xmlns:ds=\"urn:x\"/>"},
       {"customXml/item3.xml", sources_xml("<b:Source><b:Tag>a</b:Tag></b:Source><b:Source><b:Tag>b</b:Tag>"
                                           "</b:Source>",
                                           "StyleName=\"MLA\"")},
       {"customXml/item17.xml", sources_xml("<b:Source><b:Tag>c</b:Tag></b:Source>")}},
      custom_xml));
  ASSERT_TRUE(read) << read.error().text();
  ASSERT_EQ(read->sources->size(), 2u);
  EXPECT_EQ((*read->sources)[0].tag, "a");
  EXPECT_EQ((*read->sources)[1].tag, "b");
  EXPECT_EQ(read->settings->bibStyle, "APA");
  // The kept custom XML part is listed in the manifest.
  const auto manifest_bytes = read->passthrough->at(std::string(kEmbeddedPartsName));
  const Manifest m = parse_field_lines(std::string(manifest_bytes->begin(), manifest_bytes->end()));
  EXPECT_EQ(m.at("customXml/item1.xml").content_type, "application/xml");
}

std::string font_rel(std::string id, std::string target, bool external = false) {
  return "<Relationship Id=\"" + id +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/font\" Target=\"" +
         target + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

TEST(EmbeddedFonts, KeptFontTableFilesAreDeobfuscated) {
  const std::string font_bytes = "0123456789abcdefghijklmnopqrstuvwxyz";  // 36 bytes
  const std::string guid = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
  std::string table =
      "<w:fonts xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<w:font w:name=\"Serif One\"><w:family w:val=\"roman\"/>"
      "<w:embedRegular r:id=\"rId1\" w:fontKey=\"" +
      guid +
      "\"/><w:embedBold r:id=\"rId2\"/><w:embedItalic r:id=\"rId3\" w:fontKey=\"{0011}\"/>"
      "<w:embedBoldItalic r:id=\"rId4\"/><w:embedBoldItalic r:id=\"rId9\"/></w:font>"
      "<w:font w:name=\"Sans\"><w:family w:val=\"swiss\"/></w:font></w:fonts>";
  Warnings warnings;
  const auto read = read_docx_package(docx_with(
      {{"word/fontTable.xml", table},
       {"word/_rels/fontTable.xml.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
            font_rel("rId1", "fonts/a.odttf") + font_rel("rId2", "fonts/b.odttf") +
            font_rel("rId3", "fonts/a.odttf") + font_rel("rId4", "http://x/f", true) + "</Relationships>"},
       {"word/fonts/a.odttf", font_bytes},
       {"word/fonts/b.odttf", "short"}},
      "<Relationship Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "fontTable\" Target=\"fontTable.xml\"/>"));
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->settings->romanFonts, std::vector<std::string>{"Serif One"});
  const auto fonts = read_embedded_fonts(*read);
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].family, "Serif One");
  const unsigned char key[16] = {0xFF, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88,
                                 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
  std::string expected = font_bytes;
  for (std::size_t i = 0; i < 32; ++i)
    expected[i] = static_cast<char>(static_cast<unsigned char>(expected[i]) ^ key[i % 16]);
  EXPECT_EQ(fonts[0].bytes, expected);
  EXPECT_EQ(fonts[0].bytes.substr(32), "wxyz") << "bytes from the 33rd on stay";
  EXPECT_EQ(fonts[1].bytes, "short") << "no key: the bytes as they are";
  const auto logged = warnings.take();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "docx: embedded font word/fonts/a.odttf has an unreadable key {0011}");
  EXPECT_TRUE(read_embedded_fonts(doc::Document::from_text("x")).empty());
}

TEST(DrawingmlValues, ColoursPointsAndRectangles) {
  const auto written = [](auto f) {
    XmlWriter out;
    f(out);
    return out.str();
  };
  EXPECT_EQ(written([](XmlWriter& o) {
              write_srgb_color(o, {1, 2, 255}, 0);
            }),
            "<a:srgbClr val=\"0102FF\"/>");
  EXPECT_EQ(written([](XmlWriter& o) {
              write_srgb_color(o, {0, 0, 0}, 25);
            }),
            "<a:srgbClr val=\"000000\"><a:alpha val=\"75000\"/></a:srgbClr>");
  EXPECT_EQ(written([](XmlWriter& o) {
              write_srgb_color_alpha(o, {0, 0, 0}, -10);
            }),
            "<a:srgbClr val=\"000000\"><a:alpha val=\"100000\"/></a:srgbClr>");
  EXPECT_EQ(written([](XmlWriter& o) {
              write_srgb_color_alpha(o, {0, 0, 0}, 150);
            }),
            "<a:srgbClr val=\"000000\"><a:alpha val=\"0\"/></a:srgbClr>");
  EXPECT_EQ(written([](XmlWriter& o) { write_point(o, "a:moveTo", 1, 20000); }),
            "<a:moveTo><a:pt x=\"12700\" y=\"182880000\"/></a:moveTo>");
  EXPECT_EQ(rel_rect_attrs(50, 50, 50, 50),
            (XmlWriter::Attrs{{"l", "50000"}, {"t", "50000"}, {"r", "50000"}, {"b", "50000"}}));
}

TEST(FlatOpcWriter, WritesEveryPartInline) {
  doc::Document d = doc::Document::from_text("Hello & bye");
  d.customProps.mut() = {{"K", "lpwstr", "v"}};
  auto flat = write_flat_opc(d);
  ASSERT_TRUE(flat) << flat.error().text();
  const std::string head = std::string(xml_declaration()) + "<?mso-application progid=\"Word.Document\"?>\n";
  ASSERT_EQ(head.size(), 99u);
  EXPECT_TRUE(flat->starts_with(head + "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/"
                                       "xmlPackage\"><pkg:part pkg:name=\"/"))
      << flat->substr(0, 200);
  EXPECT_TRUE(flat->ends_with("</pkg:part></pkg:package>"));
  EXPECT_EQ(flat->find("[Content_Types]"), std::string::npos);
  EXPECT_NE(
      flat->find("<pkg:part pkg:name=\"/word/document.xml\" pkg:contentType=\"application/"
                 "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"><pkg:xmlData><w:"),
      std::string::npos);
  EXPECT_EQ(flat->find("<?xml", 5), std::string::npos) << "declarations of inline parts are dropped";
  const auto parts = *write_docx_main(d, PackageKind::Document);
  std::size_t order = 0;
  for (const auto& part : parts) {
    if (part.name == "[Content_Types].xml")
      continue;
    const auto at = flat->find("pkg:name=\"/" + part.name + "\"");
    ASSERT_NE(at, std::string::npos) << part.name;
    EXPECT_GT(at, order) << part.name << " in the writer's order";
    order = at;
  }
  auto back = read_flat_opc(*flat);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(back->body[0]->para()->text, "Hello & bye");
  EXPECT_EQ(*back->customProps, *d.customProps);
}

}  // namespace
}  // namespace scrivlane_docx
