#include "scrivlane/docx/wordml2003/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "peer_text.h"
#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"
#include "test_files.h"

namespace scrivlane_docx::wordml2003 {
namespace {

namespace doc = scrivlane_doc;
namespace fs = std::filesystem;
using scrivlane_docx::testing::slurp;

constexpr std::string_view kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application "
    "progid=\"Word.Document\"?>\n";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The element of an OOXML snippet, its prefixes declared as a written part declares them.
XmlElement tree(std::string_view xml) {
  std::string wrapped = "<root";
  for (const auto& [name, uri] : root_namespaces())
    wrapped += " " + name + "=\"" + uri + "\"";
  wrapped += ">" + std::string(xml) + "</root>";
  auto parsed = parse_xml_tree(wrapped);
  EXPECT_TRUE(parsed) << parsed.error().text();
  for (auto& c : parsed->children)
    if (auto* e = std::get_if<XmlElement>(&c.value))
      return std::move(*e);
  return {};
}

std::string serialise(const Nodes& nodes) {
  std::string out;
  for (const auto& n : nodes) {
    if (const auto* t = n.text())
      append_escaped(out, *t);
    else
      n.element()->write_xml(out, 0);
  }
  return out;
}

std::string rewrite(WordmlContext& ctx, std::string_view xml, const Relationships& rels = {}) {
  return serialise(export_element(ctx, tree(xml), rels, "w:body", 2));
}

std::string rewrite(std::string_view xml, const Relationships& rels = {}) {
  Package empty;
  WordmlContext ctx(empty);
  return rewrite(ctx, xml, rels);
}

TEST(Wordml2003Names, ElementAndAttributeConversion) {
  struct Case {
    std::string_view source, expected;
  };
  const Case cases[] = {
      {R"(<w:rFonts w:ascii="A" w:hAnsi="B" w:eastAsia="C" w:cs="D" w:hint="eastAsia" w:asciiTheme="minorHAnsi"/>)",
       R"(<w:rFonts w:ascii="A" w:h-ansi="B" w:fareast="C" w:cs="D" w:hint="eastAsia"/>)"},
      {R"(<w:p w:rsidR="00A1" w:RSIDRPR="1" w:rsi="x" w14:paraId="1A"><w:r><w:t xml:space="preserve" xml:lang="cs"> a</w:t></w:r></w:p>)",
       R"(<w:p w:rsi="x"><w:r><w:t xml:space="preserve"> a</w:t></w:r></w:p>)"},
      {R"(<w:color w:val="FF0000" w:themeColor="accent1" w:themeTint="99"/>)",
       R"(<w:color w:val="FF0000"/>)"},
      {R"(<w:b w:val="true"/>)", R"(<w:b w:val="on"/>)"},
      {R"(<w:b w:val="True"/>)", R"(<w:b w:val="True"/>)"},
      {R"(<w:bCs w:val="0"/>)", R"(<w:b-cs w:val="off"/>)"},
      {R"(<w:u w:val="0"/>)", R"(<w:u w:val="0"/>)"},
      {R"(<w:szCs w:val="24"/>)", R"(<w:sz-cs w:val="24"/>)"},
      {R"(<w:ind w:firstLine="720" w:hangingChars="1"/>)",
       R"(<w:ind w:first-line="720" w:hanging-chars="1"/>)"},
      {R"(<w:style w:type="paragraph" w:default="1" w:customStyle="false" w:styleId="N"/>)",
       R"(<w:style w:type="paragraph" w:default="on" w:customStyle="off" w:styleId="N"/>)"},
      {R"(<w:tblLook w:val="04A0" w:firstRow="1"/>)", R"(<w:tblLook w:val="04A0"/>)"},
      {R"(<w:tblLook w:firstRow="1"/>)", ""},
      {R"(<w:pict><v:shape style="width:1pt" o:spid="s1" r:id="rId1" id="x"/></w:pict>)",
       R"(<w:pict><v:shape style="width:1pt" o:spid="s1" id="x"/></w:pict>)"},
      {R"(<w:jc style="x" w:val="center"/>)", R"(<w:jc w:val="center"/>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(rewrite(c.source), c.expected);
  }
  EXPECT_EQ(export_name("o:spt"), "o:spt");
  EXPECT_EQ(export_name(""), "");
  EXPECT_EQ(export_name("w:vMerge"), "w:vmerge");
}

TEST(Wordml2003Names, ListPropertiesAndNumberFormats) {
  Package empty;
  WordmlContext ctx(empty);
  EXPECT_EQ(serialise(export_element(ctx, tree(R"(<w:numPr><w:numId w:val="3"/><w:ins w:id="1"/></w:numPr>)"),
                                     {}, "w:pPr", 4)),
            R"(<w:listPr><w:ilfo w:val="3"/></w:listPr>)");
  EXPECT_EQ(
      export_num_pr(tree(R"(<w:numPr><w:ilvl w:val="2"/><w:ilvl w:val="5"/><w:numId w:val="7"/></w:numPr>)"))
          .to_xml(),
      R"(<w:listPr><w:ilvl w:val="2"/><w:ilfo w:val="7"/></w:listPr>)");
  const std::pair<std::string_view, std::string_view> formats[] = {
      {R"(<w:numFmt w:val="upperRoman"/>)", "1"},
      {R"(<w:numFmt w:val="bullet" w:format="x"/>)", "23"},
      {R"(<w:numFmt w:val="none"/>)", "255"},
      {R"(<w:numFmt w:val="decimalEnclosedCircleChinese"/>)", "0"},
      {R"(<w:numFmt/>)", "0"},
  };
  for (const auto& [source, code] : formats)
    EXPECT_EQ(export_num_fmt(tree(source)).to_xml(), "<w:nfc w:val=\"" + std::string(code) + "\"/>")
        << source;
  // Outside a level a number format is an ordinary element, and not one Word 2003 knows.
  EXPECT_EQ(rewrite(R"(<w:numFmt w:val="bullet"/>)"), "");
}

TEST(Wordml2003Rewriter, ElementsByKind) {
  Relationships rels;
  rels.list.push_back({"rId1", kRel + "hyperlink", "https://example.com/a?b&c", true});
  rels.list.push_back({"rId2", kRel + "styles", "word/styles.xml", false});
  struct Case {
    std::string_view name, source, expected;
  };
  const Case cases[] = {
      {"block control unwrapped",
       R"(<w:sdt><w:sdtPr><w:alias w:val="x"/></w:sdtPr><w:sdtContent><w:p/><w:p/></w:sdtContent></w:sdt>)",
       "<w:p/><w:p/>"},
      {"control without content", R"(<w:sdt><w:sdtPr/></w:sdt>)", ""},
      {"choice alone",
       R"(<mc:AlternateContent><mc:Choice Requires="wps"><w:p/></mc:Choice></mc:AlternateContent>)", ""},
      {"fallback",
       R"(<mc:AlternateContent><mc:Choice Requires="wps"/><mc:Fallback><w:pict/></mc:Fallback></mc:AlternateContent>)",
       "<w:pict/>"},
      {"insertion", R"(<w:ins w:id="4" w:author="Ann" w:date="2024-01-01T00:00:00Z"><w:r/><w:r/></w:ins>)",
       R"(<aml:annotation aml:id="0" aml:author="Ann" aml:createdate="2024-01-01T00:00:00Z" w:type="Word.Insertion"><aml:content><w:r/><w:r/></aml:content></aml:annotation>)"},
      {"empty deletion", R"(<w:moveFrom w:id="4"/>)",
       R"(<aml:annotation aml:id="0" w:type="Word.Deletion"><aml:content/></aml:annotation>)"},
      {"mark in run properties", R"(<w:r><w:rPr><w:ins w:id="1"/><w:b/></w:rPr></w:r>)",
       "<w:r><w:rPr><w:b/></w:rPr></w:r>"},
      {"bookmark without name", R"(<w:bookmarkStart w:id="3"/>)",
       R"(<aml:annotation aml:id="0" w:name="" w:type="Word.Bookmark.Start"/>)"},
      {"bookmark without id", R"(<w:bookmarkStart w:name="a"/>)", ""},
      {"external link",
       R"(<w:hyperlink r:id="rId1" w:anchor="top" w:history="1" w:tooltip="tip"><w:r><w:t>x</w:t></w:r></w:hyperlink>)",
       R"(<w:hlink w:dest="https://example.com/a?b&amp;c" w:bookmark="top" w:screenTip="tip"><w:r><w:t>x</w:t></w:r></w:hlink>)"},
      {"internal link", R"(<w:hyperlink r:id="rId2"/>)", "<w:hlink/>"},
      {"equation", R"(<w:p><m:oMathPara><m:oMath/></m:oMathPara><w:r/></w:p>)", "<w:p><w:r/></w:p>"},
      {"text box text",
       R"(<w:pict><v:shape id="b"><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox></v:shape></w:pict>)",
       R"(<w:pict><v:shape id="b"><v:textbox/></v:shape></w:pict>)"},
      {"unknown word elements", R"(<w:p><w:proofErr/><w:smartTag><w:r/></w:smartTag><w:ptab/><w:r/></w:p>)",
       "<w:p><w:r/></w:p>"},
      {"object", R"(<w:r><w:object><v:shape/></w:object></w:r>)", "<w:r/>"},
      {"chart drawing", R"(<w:r><w:drawing><wp:inline><a:graphic/></wp:inline></w:drawing></w:r>)", "<w:r/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rewrite(c.source, rels), c.expected);
  }
}

TEST(Wordml2003Rewriter, AnnotationIdsAreSharedAndStable) {
  Package empty;
  WordmlContext ctx(empty);
  EXPECT_EQ(rewrite(ctx, R"(<w:ins w:id="0"/>)"),
            R"(<aml:annotation aml:id="0" w:type="Word.Insertion"><aml:content/></aml:annotation>)");
  EXPECT_EQ(rewrite(ctx, R"(<w:bookmarkStart w:id="0" w:name="b"/>)"),
            R"(<aml:annotation aml:id="1" w:name="b" w:type="Word.Bookmark.Start"/>)");
  EXPECT_EQ(rewrite(ctx, R"(<w:del w:id="0"/>)"),
            R"(<aml:annotation aml:id="0" w:type="Word.Deletion"><aml:content/></aml:annotation>)");
  EXPECT_EQ(rewrite(ctx, R"(<w:bookmarkEnd w:id="0"/>)"),
            R"(<aml:annotation aml:id="1" w:type="Word.Bookmark.End"/>)");
  ctx.next_annotation = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(ctx.annotation_id(AnnotationKind::Comment, "a"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ctx.annotation_id(AnnotationKind::Comment, "b"), std::numeric_limits<std::int64_t>::max());
}

TEST(Wordml2003Rewriter, DeepContentIsDropped) {
  // The tree builder refuses this much nesting, so the rewriter is fed a tree built by hand.
  XmlElement root{"w:p", {}, {}};
  XmlElement* at = &root;
  for (int i = 0; i < 300; ++i) {
    at->children.push_back(XmlNode{XmlElement{"w:tc", {}, {}}});
    at = &std::get<XmlElement>(at->children.back().value);
  }
  Package empty;
  WordmlContext ctx(empty);
  const std::string out = serialise(export_element(ctx, root, {}, "w:body", 2));
  std::size_t cells = 0;
  for (std::size_t at_ = out.find("<w:tc"); at_ != std::string::npos; at_ = out.find("<w:tc", at_ + 1))
    ++cells;
  EXPECT_EQ(cells, 254u);
}

Package package_of(std::vector<std::pair<std::string, std::string>> parts) {
  Package p;
  for (auto& [name, bytes] : parts)
    p.insert(name, std::make_shared<const std::string>(std::move(bytes)));
  return p;
}

std::string rels_xml(std::initializer_list<std::tuple<std::string, std::string, std::string>> rels) {
  std::string out =
      R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (const auto& [id, type, target] : rels)
    out += "<Relationship Id=\"" + id + "\" Type=\"" + kRel + type + "\" Target=\"" + target + "\"/>";
  return out + "</Relationships>";
}

std::string part_xml(std::string_view root, std::string_view inner) {
  std::string out = "<" + std::string(root);
  for (const auto& [name, uri] : root_namespaces())
    out += " " + name + "=\"" + uri + "\"";
  return out + ">" + std::string(inner) + "</" + std::string(root) + ">";
}

std::string body_of(std::string_view written) {
  const auto start = written.find("<wx:sect>");
  const auto end = written.rfind("</wx:sect>");
  if (start == std::string_view::npos || end == std::string_view::npos)
    return std::string(written);
  return std::string(written.substr(start + 9, end - start - 9));
}

TEST(Wordml2003Writer, FrameOfADocument) {
  const Package p = package_of({
      {"_rels/.rels", rels_xml({{"rId1", "officeDocument", "word/main.xml"}})},
      {"word/_rels/main.xml.rels",
       rels_xml({{"rId1", "styles", "styles.xml"}, {"rId2", "numbering", "numbering.xml"}})},
      {"word/main.xml",
       part_xml("w:document", "<w:body><w:p><w:r><w:t>Hi</w:t></w:r></w:p><w:sectPr/></w:body>")},
      {"word/styles.xml",
       part_xml(
           "w:styles",
           R"(<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Serif" w:asciiTheme="minorHAnsi"/><w:lang w:val="cs-CZ"/><w:sz w:val="24"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="160"/></w:pPr></w:pPrDefault></w:docDefaults>)"
           R"(<w:latentStyles/><w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:rPr><w:sz w:val="20"/></w:rPr></w:style>)"
           R"(<w:style w:type="paragraph" w:default="0" w:styleId="Other"><w:name w:val="Other"/></w:style>)")},
      {"word/numbering.xml",
       part_xml(
           "w:numbering",
           R"(<w:abstractNum w:abstractNumId="0"><w:nsid w:val="1A2B"/><w:multiLevelType w:val="singleLevel"/><w:tmpl w:val="9"/>)"
           R"(<w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="lowerLetter"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>)"
           R"(<w:abstractNum w:abstractNumId="1"><w:multiLevelType w:val="multilevel"/><w:numStyleLink w:val="S"/></w:abstractNum>)"
           R"(<w:abstractNum><w:nsid w:val="1"/></w:abstractNum>)"
           R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="3"/></w:lvlOverride></w:num>)"
           R"(<w:num w:numId="2"><w:abstractNumId/></w:num>)")},
  });
  doc::CoreProps core;
  core.title = "  Report \u00a0";
  core.subject = "   ";
  core.revision = 7;
  core.created = "2024-05-01T10:00:00Z";
  auto written = write_package(p, core);
  ASSERT_TRUE(written) << written.error().text();
  EXPECT_TRUE(written->starts_with(kProlog));
  EXPECT_EQ(kProlog.size(), 99u);
  const std::string expected =
      std::string(kProlog) +
      R"(<w:wordDocument xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml" xmlns:wx="http://schemas.microsoft.com/office/word/2003/auxHint" xmlns:o="urn:schemas-microsoft-com:office:office" xmlns:v="urn:schemas-microsoft-com:vml" xmlns:w10="urn:schemas-microsoft-com:office:word" xmlns:aml="http://schemas.microsoft.com/aml/2001/core" w:macrosPresent="no" w:embeddedObjPresent="no" w:ocxPresent="no" xml:space="preserve">)"
      R"(<o:DocumentProperties><o:Title>Report</o:Title><o:Revision>7</o:Revision><o:Created>2024-05-01T10:00:00Z</o:Created></o:DocumentProperties>)"
      R"(<w:fonts><w:defaultFonts w:ascii="Liberation Serif"/></w:fonts>)"
      R"(<w:lists><w:listDef w:listDefId="0"><w:lsid w:val="1A2B"/><w:plt w:val="SingleLevel"/><w:lvl w:ilvl="0"><w:start w:val="1"/><w:nfc w:val="4"/><w:lvlText w:val="%1."/></w:lvl></w:listDef>)"
      R"(<w:listDef w:listDefId="1"><w:plt w:val="Multilevel"/><w:listStyleLink w:val="S"/></w:listDef>)"
      R"(<w:list w:ilfo="1"><w:ilst w:val="0"/><w:lvlOverride w:ilvl="0"><w:startOverride w:val="3"/></w:lvlOverride></w:list></w:lists>)"
      R"(<w:styles><w:style w:type="paragraph" w:default="on" w:styleId="Normal"><w:name w:val="Normal"/><w:pPr><w:spacing w:after="160"/></w:pPr><w:rPr><w:rFonts w:ascii="Liberation Serif"/><w:lang w:val="cs-CZ"/><w:sz w:val="20"/></w:rPr></w:style>)"
      R"(<w:style w:type="paragraph" w:default="off" w:styleId="Other"><w:name w:val="Other"/></w:style></w:styles>)"
      R"(<w:docPr><w:view w:val="print"/><w:zoom w:percent="100"/></w:docPr>)"
      R"(<w:body><wx:sect><w:p><w:r><w:t>Hi</w:t></w:r></w:p><w:sectPr/></wx:sect></w:body></w:wordDocument>)";
  EXPECT_EQ(*written, expected);
}

TEST(Wordml2003Writer, PackageWithoutStylesNumberingOrBody) {
  auto written = write_package(Package{}, doc::CoreProps{});
  ASSERT_TRUE(written);
  EXPECT_NE(written->find("<o:DocumentProperties/><w:styles/><w:docPr>"), std::string::npos);
  EXPECT_NE(written->find("<w:body><wx:sect/></w:body>"), std::string::npos);
  const Package broken = package_of({{"word/document.xml", "<w:document"}});
  EXPECT_FALSE(write_package(broken, doc::CoreProps{}));
}

TEST(Wordml2003Writer, NotesCommentsAndPictures) {
  const std::string png = "\x89PNG\r\n\x1a\nfake";
  const Package p = package_of({
      {"word/_rels/document.xml.rels", rels_xml({{"rId1", "footnotes", "footnotes.xml"},
                                                 {"rId2", "comments", "comments.xml"},
                                                 {"rId3", "image", "media/image1.PNG"},
                                                 {"rId4", "image", "media/image2.svg"}})},
      {"word/document.xml",
       part_xml(
           "w:document",
           R"(<w:body><w:p><w:commentRangeStart w:id="5"/><w:r><w:footnoteReference w:id="1"/></w:r><w:r><w:footnoteReference w:id="1"/></w:r><w:commentRangeEnd w:id="5"/>)"
           R"(<w:r><w:commentReference w:id="5"/></w:r><w:r><w:commentReference w:id="5"/></w:r></w:p>)"
           R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="914400" cy="457200"/><wp:docPr id="1" name="p" descr="A cat"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed="rId3"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)"
           R"(<w:r><w:drawing><wp:anchor><wp:extent cx="500000000" cy="1000000"/><a:blip r:embed="rId3"/></wp:anchor></w:drawing></w:r>)"
           R"(<w:r><w:drawing><wp:inline><wp:extent cx="1" cy="1"/><a:blip r:embed="rId4"/></wp:inline></w:drawing></w:r></w:p></w:body>)")},
      {"word/footnotes.xml",
       part_xml(
           "w:footnotes",
           R"(<w:footnote w:type="separator" w:id="1"><w:p/></w:footnote><w:footnote w:id="1"><w:p><w:r><w:t>Note</w:t></w:r><w:r><w:commentReference w:id="5"/></w:r></w:p></w:footnote>)")},
      {"word/comments.xml",
       part_xml(
           "w:comments",
           R"(<w:comment w:id="5" w:author="Eva" w:initials="E" w:date="2024-02-02T00:00:00Z"><w:p><w:r><w:t>Why?</w:t></w:r></w:p></w:comment>)")},
      {"word/media/image1.PNG", png},
      {"word/media/image2.svg", "<svg/>"},
  });
  auto written = write_package(p, doc::CoreProps{});
  ASSERT_TRUE(written) << written.error().text();
  const std::string expected =
      R"(<w:p><aml:annotation aml:id="0" w:type="Word.Comment.Start"/><w:r><w:footnote><w:p><w:r><w:t>Note</w:t></w:r><w:r/></w:p></w:footnote></w:r><w:r><w:footnote/></w:r><aml:annotation aml:id="0" w:type="Word.Comment.End"/>)"
      R"(<w:r><aml:annotation aml:id="0" aml:author="Eva" aml:createdate="2024-02-02T00:00:00Z" w:initials="E" w:type="Word.Comment"><aml:content><w:p><w:r><w:t>Why?</w:t></w:r></w:p></aml:content></aml:annotation></w:r><w:r/></w:p>)"
      R"(<w:p><w:r><w:pict><w:binData w:name="wordml://03000001.png" xml:space="preserve">)" +
      base64_encode(png) +
      R"(</w:binData><v:shape id="_x0000_i1025" style="width:72pt;height:36pt" coordsize="21600,21600" o:spt="75" path="m0,0l0,21600,21600,21600,21600,0xe" filled="f" stroked="f" alt="A cat"><v:imagedata src="wordml://03000001.png" o:title="A cat"/></v:shape></w:pict></w:r>)"
      R"(<w:r><w:pict><v:shape id="_x0000_i1026" style="width:31680pt;height:78.74pt" coordsize="21600,21600" o:spt="75" path="m0,0l0,21600,21600,21600,21600,0xe" filled="f" stroked="f"><v:imagedata src="wordml://03000001.png" o:title=""/></v:shape></w:pict></w:r><w:r/></w:p>)";
  EXPECT_EQ(body_of(*written), expected);
}

TEST(Wordml2003Writer, VmlImageData) {
  const Package p = package_of({{"word/media/a.gif", "GIF89a"}});
  Relationships rels;
  rels.list.push_back({"rId1", kRel + "image", "word/media/a.gif", false});
  rels.list.push_back({"rId2", kRel + "image", "https://example.com/b.gif", true});
  WordmlContext ctx(p);
  EXPECT_EQ(
      rewrite(
          ctx,
          R"(<w:pict><v:shape id="s"><v:imagedata src="old" r:id="rId1" o:title="t"/></v:shape></w:pict>)",
          rels),
      R"(<w:pict><w:binData w:name="wordml://03000001.gif" xml:space="preserve">R0lGODlh</w:binData><v:shape id="s"><v:imagedata o:title="t" src="wordml://03000001.gif"/></v:shape></w:pict>)");
  EXPECT_EQ(rewrite(ctx, R"(<w:pict><v:shape><v:imagedata r:pict="rId1"/></v:shape></w:pict>)", rels),
            R"(<w:pict><v:shape><v:imagedata src="wordml://03000001.gif"/></v:shape></w:pict>)");
  EXPECT_EQ(rewrite(ctx, R"(<w:pict><v:shape><v:imagedata r:id="rId2"/></v:shape></w:pict>)", rels),
            R"(<w:pict><v:shape/></w:pict>)");
}

TEST(Wordml2003Writer, PictureLimit) {
  Package p;
  for (std::size_t i = 0; i <= kMaxPictures; ++i)
    p.insert("word/media/i" + std::to_string(i) + ".png", std::make_shared<const std::string>("x"));
  WordmlContext ctx(p);
  for (std::size_t i = 0; i < kMaxPictures; ++i)
    ASSERT_TRUE(ctx.embed_picture("word/media/i" + std::to_string(i) + ".png"));
  EXPECT_EQ(ctx.embed_picture("word/media/i0.png"), "wordml://03000001.png");
  EXPECT_EQ(ctx.embed_picture("word/media/i1.png"), "wordml://03000002.png");
  EXPECT_FALSE(ctx.embed_picture("word/media/i4096.png"));
  EXPECT_FALSE(ctx.embed_picture("word/media/missing.png"));
  EXPECT_EQ(format_points(0), "0");
  EXPECT_EQ(format_points(36.5), "36.5");
  EXPECT_EQ(format_points(72), "72");
}

TEST(Wordml2003Writer, HeadersAndFootersOnceEachWithinTheByteLimit) {
  const std::string sect_a =
      R"(<w:sectPr><w:headerReference w:type="default" r:id="rIdA"/><w:pgSz w:w="12240"/><w:footnotePr/></w:sectPr>)";
  const std::string sect_b =
      R"(<w:sectPr><w:headerReference r:id="rIdB"/><w:footerReference w:type="first" r:id="rIdM"/></w:sectPr>)";
  const auto para = [](const std::string& sect) { return "<w:p><w:pPr>" + sect + "</w:pPr></w:p>"; };
  const Package p = package_of({
      {"word/_rels/document.xml.rels", rels_xml({{"rIdA", "header", "header1.xml"},
                                                 {"rIdB", "header", "header2.xml"},
                                                 {"rIdM", "footer", "nope.xml"}})},
      {"word/document.xml", part_xml("w:document", "<w:body>" + para(sect_a) + para(sect_a) + para(sect_b) +
                                                       para(sect_a) + "</w:body>")},
      {"word/header1.xml",
       part_xml("w:hdr", R"(<w:p><w:r><w:t>One</w:t></w:r><w:r><w:commentReference w:id="1"/></w:r></w:p>)")},
      {"word/header2.xml", part_xml("w:hdr", R"(<w:p><w:r><w:t>Two</w:t></w:r></w:p>)")},
  });
  auto written = write_package(p, doc::CoreProps{});
  ASSERT_TRUE(written) << written.error().text();
  const std::string one = R"(<w:hdr w:type="odd"><w:p><w:r><w:t>One</w:t></w:r><w:r/></w:p></w:hdr>)";
  const std::string two = R"(<w:hdr w:type="odd"><w:p><w:r><w:t>Two</w:t></w:r></w:p></w:hdr>)";
  EXPECT_EQ(body_of(*written),
            "<w:p><w:pPr><w:sectPr>" + one + R"(<w:pgSz w:w="12240"/></w:sectPr></w:pPr></w:p>)" +
                R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="12240"/></w:sectPr></w:pPr></w:p>)" +
                "<w:p><w:pPr><w:sectPr>" + two + "</w:sectPr></w:pPr></w:p>" + "<w:p><w:pPr><w:sectPr>" +
                one + R"(<w:pgSz w:w="12240"/></w:sectPr></w:pPr></w:p>)");

  const std::string big(40u << 20, ' ');
  const Package heavy = package_of({
      {"word/_rels/document.xml.rels",
       rels_xml({{"rIdA", "header", "header1.xml"}, {"rIdB", "header", "header2.xml"}})},
      {"word/document.xml", part_xml("w:document", "<w:body>" + para(sect_a) + para(sect_b) + "</w:body>")},
      {"word/header1.xml", part_xml("w:hdr", "<w:p/>") + big},
      {"word/header2.xml", part_xml("w:hdr", "<w:p/>") + big},
  });
  auto refused = write_package(heavy, doc::CoreProps{});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "limit exceeded: headers and footers inlined past 67108864 bytes");
}

// A document read from a peer's file comes back from its Word 2003 form with the same text, notes,
// comments, header and properties.
TEST(Wordml2003Writer, RoundTripThroughOurReader) {
  for (const char* file : {"tests/fixtures/lo_review_2003.xml", "tests/fixtures/lo_review.docx",
                           "tests/fixtures/pandoc_notes.docx", "tests/fixtures/python_docx_tables.docx"}) {
    SCOPED_TRACE(file);
    const std::string bytes = slurp(file);
    auto original =
        std::string_view(file).ends_with(".xml") ? read_flat_opc(bytes) : read_docx_package(bytes);
    ASSERT_TRUE(original) << original.error().text();
    auto written = write_document(*original);
    ASSERT_TRUE(written) << written.error().text();
    ASSERT_EQ(detect_xml_document_kind(*written), XmlDocumentKind::WordXml2003);
    auto reread = read_flat_opc(*written);
    ASSERT_TRUE(reread) << reread.error().text();
    EXPECT_EQ(testing::peer_text(*reread), testing::peer_text(*original));
    EXPECT_EQ(reread->comments->size(), original->comments->size());
    EXPECT_EQ(reread->core->title, original->core->title);
    EXPECT_EQ(reread->core->creator, original->core->creator);
  }
}

// A line without its list label: the peer's Word 2003 filter numbers lists its own way.
std::string without_label(std::string_view line) {
  while (line.starts_with(' '))
    line.remove_prefix(1);
  const auto space = line.find(' ');
  if (space != std::string_view::npos) {
    const std::string_view label = line.substr(0, space);
    if (label == "\u2022" || label == "\u25e6" ||
        (!label.empty() && label.back() == '.' &&
         label.find_first_of("0123456789") != std::string_view::npos))
      line.remove_prefix(space + 1);
  }
  return std::string(line);
}

std::vector<std::string> lines_of(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos; at = nl + 1, nl = text.find('\n', at))
    out.push_back(without_label(std::string_view(text).substr(at, nl - at)));
  return out;
}

// The office-suite peer opens what we write, line for line as it exports the original, except for
// what the Word 2003 form leaves out (equations, the endnote number format of the settings) and the
// tracked changes the peer's filter does not take in.
TEST(Wordml2003Writer, PeerReadsOurDocument) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice is not installed: skipped";
  const auto dir = fs::temp_directory_path() / ("wordml2003_write_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct File {
    std::string name;
    std::map<std::size_t, std::string> differs;  // line index to the line the peer gives instead
  };
  const std::vector<File> files = {
      {"lo_review", {{3, "Added here and kept the rest."}, {4, "Bookmarked sentence. See the budget site."}}},
      {"pandoc_notes", {{18, "The flow follows at each station."}}},
      {"python_docx_tables", {}},
  };
  for (const auto& f : files) {
    auto original = read_docx_package(slurp("tests/fixtures/" + f.name + ".docx"));
    ASSERT_TRUE(original);
    auto written = write_document(*original);
    ASSERT_TRUE(written);
    std::ofstream(dir / (f.name + ".xml"), std::ios::binary) << *written;
  }
  const std::string cmd =
      "cd '" + dir.string() + "' && soffice -env:UserInstallation=file://" + dir.string() +
      "/profile --headless --infilter='MS Word 2003 XML' --convert-to 'txt:Text (encoded):UTF8'"
      " --outdir out *.xml >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const auto got = lines_of(slurp(dir / "out" / (f.name + ".txt")));
    auto expected = lines_of(slurp("tests/fixtures/" + f.name + ".expected.txt"));
    for (const auto& [index, line] : f.differs)
      expected.at(index) = line;
    EXPECT_EQ(got, expected);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace scrivlane_docx::wordml2003
