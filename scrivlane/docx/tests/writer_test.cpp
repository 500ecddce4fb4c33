#include "scrivlane/docx/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "scrivlane/docx/reader.h"
#include "test_files.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
namespace fs = std::filesystem;
using testing::slurp;

const fs::path kFixtures = "tests/fixtures";

std::vector<fs::path> fixture_documents() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(kFixtures))
    if (entry.path().extension() == ".docx" && !entry.path().stem().string().ends_with("_encrypted"))
      out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Each paragraph's text on a line of its own, through tables, inline objects left out.
std::string paragraph_lines(const doc::Document& d) {
  std::string out;
  for (const auto& ref : d.body)
    ref->for_each_paragraph([&](const doc::Paragraph& p) {
      for (std::size_t i = 0; i < p.text.size(); ++i)
        if (p.text.compare(i, 3, "\xEF\xBF\xBC") == 0)
          i += 2;
        else
          out += p.text[i] == '\v' ? '\n' : p.text[i];
      out += '\n';
    });
  return out;
}

std::vector<std::string> paragraph_styles(const doc::Document& d) {
  std::vector<std::string> out;
  for (const auto& ref : d.body)
    ref->for_each_paragraph([&](const doc::Paragraph& p) {
      const auto* style = p.props.style ? d.styles->get(*p.props.style) : nullptr;
      out.push_back(style ? style->id + "/" + style->name : "-");
    });
  return out;
}

TEST(PackageWriter, FixturesSaveAndOpenWithTheSameParagraphs) {
  const auto files = fixture_documents();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    auto original = read_docx_package(slurp(file));
    ASSERT_TRUE(original) << original.error().text();
    auto saved = write_docx_package(*original, PackageKind::Document);
    ASSERT_TRUE(saved) << saved.error().text();
    EXPECT_EQ(write_docx_package(*original, PackageKind::Document), saved)
        << "the same document, the same bytes";
    auto reopened = read_docx_package(*saved);
    ASSERT_TRUE(reopened) << reopened.error().text();
    EXPECT_EQ(paragraph_lines(*reopened), paragraph_lines(*original));
    EXPECT_EQ(paragraph_styles(*reopened), paragraph_styles(*original));
  }
}

TEST(PackageWriter, TheMainPartsStandFirstWithTheKindsContentType) {
  const doc::Document d = doc::Document::from_text("one");
  struct Case {
    PackageKind kind;
    std::string_view content_type;
  };
  for (const auto& c :
       {Case{PackageKind::Document, "wordprocessingml.document.main+xml"},
        Case{PackageKind::Template, "wordprocessingml.template.main+xml"},
        Case{PackageKind::MacroDocument, "application/vnd.ms-word.document.macroEnabled.main+xml"},
        Case{PackageKind::MacroTemplate, "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"}}) {
    auto parts = write_docx_main(d, c.kind);
    ASSERT_TRUE(parts);
    ASSERT_GE(parts->size(), 4u);
    EXPECT_EQ((*parts)[0].name, "[Content_Types].xml");
    EXPECT_EQ((*parts)[1].name, "_rels/.rels");
    EXPECT_EQ((*parts)[2].name, "word/document.xml");
    EXPECT_EQ((*parts)[3].name, "word/_rels/document.xml.rels");
    EXPECT_NE(
        (*parts)[0].bytes.find(
            std::string("PartName=\"/word/document.xml\" ContentType=\"") +
            (c.content_type.starts_with("app") ? "" : "application/vnd.openxmlformats-officedocument.") +
            std::string(c.content_type)),
        std::string::npos)
        << (*parts)[0].bytes;
  }
}

TEST(PackageWriter, PageBackgroundColour) {
  doc::Document d = doc::Document::from_text("x");
  auto document_part = [&] { return (*write_docx_main(d, PackageKind::Document))[2].bytes; };
  EXPECT_EQ(document_part().find("w:background"), std::string::npos);
  d.settings.mut().pageColor = doc::Rgb{255, 10, 0};
  EXPECT_NE(document_part().find("><w:background w:color=\"FF0A00\"></w:background><w:body>"),
            std::string::npos);
  // A picture whose media is missing is left out; the colour stays.
  d.settings.mut().pagePicture = doc::PagePicture{"missing", "", ""};
  EXPECT_NE(document_part().find("<w:background w:color=\"FF0A00\"></w:background>"), std::string::npos);
}

TEST(PackageWriter, AddPartPutsItsRelationshipsFirst) {
  std::vector<OutputPart> parts;
  std::vector<ContentTypeOverride> overrides;
  add_part(parts, overrides, "word/header1.xml", "<h/>", "type/h", {});
  Relationships rels;
  rels.add("t", "media/image1.png", false);
  add_part(parts, overrides, "word/header2.xml", "<h/>", "type/h", std::move(rels));
  Relationships root;
  root.add("t", "x", false);
  add_part(parts, overrides, "item.xml", "<i/>", "type/i", std::move(root));
  std::vector<std::string> names;
  for (const auto& p : parts)
    names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"word/header1.xml", "word/_rels/header2.xml.rels",
                                             "word/header2.xml", "_rels/item.xml.rels", "item.xml"}));
  ASSERT_EQ(overrides.size(), 3u);
  EXPECT_EQ(overrides[1].part_name, "/word/header2.xml");
}

std::string part_named(const std::vector<OutputPart>& parts, std::string_view name) {
  for (const auto& p : parts)
    if (p.name == name)
      return p.bytes;
  return "(none)";
}

doc::Bytes bytes_of(std::string_view s) {
  return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
}

TEST(DocumentProperties, CoreAppAndCustomParts) {
  doc::Document d = doc::Document::from_text("two words");
  const std::string core_start =
      "<cp:coreProperties "
      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  auto parts = *write_docx_main(d, PackageKind::Document);
  EXPECT_EQ(part_named(parts, "docProps/core.xml"),
            std::string(xml_declaration()) + core_start + "</cp:coreProperties>");
  EXPECT_EQ(part_named(parts, "docProps/custom.xml"), "(none)");
  EXPECT_EQ(part_named(parts, "_rels/.rels").find("custom-properties"), std::string::npos);
  const std::string app = part_named(parts, "docProps/app.xml");
  EXPECT_NE(app.find("<Application>ScrivLane</Application><Words>2</Words><Paragraphs>1</Paragraphs>"
                     "<DocSecurity>0</DocSecurity></Properties>"),
            std::string::npos)
      << app;

  auto& core = d.core.mut();
  core.title = "a < b & c";
  core.description = "line\none";
  core.creator = core.lastModifiedBy = "Ann";
  core.revision = 4294967295u;
  core.created = "2024-01-02T03:04:05Z";
  d.settings.mut().removePersonalInfo = true;
  d.passthrough.mut()["scrivlane:app.kept"] = bytes_of(
      "Company\tAcme\nTemplate\tNormal.dotm\r\ncompany\tx\nCompany\nManager\tBob\nHyperlinkBase\ta\tb\n"
      "x\ty\nx\ty\nSharedDoc\tfalse");
  d.customProps.mut() = {{"Client", "lpwstr", "Acme"}, {"Odd", "bad<kind", "v"}};
  parts = *write_docx_main(d, PackageKind::Document);
  EXPECT_EQ(part_named(parts, "docProps/core.xml"),
            std::string(xml_declaration()) + core_start +
                "<dc:title>a &lt; b &amp; c</dc:title><dc:description>line&#10;one</dc:description>"
                "<cp:revision>4294967295</cp:revision>"
                "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-01-02T03:04:05Z</dcterms:created>"
                "</cp:coreProperties>");
  // Only the first eight lines count; names in another case, lines without a tab and personal
  // names are left out.
  EXPECT_NE(part_named(parts, "docProps/app.xml")
                .find("<DocSecurity>0</DocSecurity><Template>Normal.dotm</Template>"
                      "<HyperlinkBase>a&#9;b</HyperlinkBase></Properties>"),
            std::string::npos)
      << part_named(parts, "docProps/app.xml");
  const std::string custom = part_named(parts, "docProps/custom.xml");
  EXPECT_NE(
      custom.find(
          "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Client\">"
          "<vt:lpwstr>Acme</vt:lpwstr></property><property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" "
          "pid=\"3\" name=\"Odd\"><vt:lpwstr>v</vt:lpwstr></property>"),
      std::string::npos)
      << custom;
  EXPECT_NE(part_named(parts, "_rels/.rels")
                .find("Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/custom-properties\" Target=\"docProps/custom.xml\""),
            std::string::npos);
  auto reopened = read_docx_package(*zip_parts(parts));
  ASSERT_TRUE(reopened) << reopened.error().text();
  EXPECT_EQ(reopened->core->title, "a < b & c");
  EXPECT_EQ(reopened->core->description, "line\none");
  EXPECT_EQ(reopened->customProps->size(), 2u);
}

std::string without_bom(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF"))
    text.erase(0, 3);
  return text;
}

// The office-suite peer reads our package to the same plain text as the original (its own text
// export of each original is committed beside it).
TEST(PackageWriter, PeerReadsOurPackage) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "LibreOffice is not installed: skipped";
  const auto dir = fs::temp_directory_path() / ("docx_write_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::vector<fs::path> files;
  for (const char* folder : {"tests/fixtures", "tests/corpus"})
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".docx" &&
          fs::exists(fs::path(entry.path()).replace_extension(".expected.txt")))
        files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 30u);
  for (const auto& file : files) {
    auto original = read_docx_package(slurp(file));
    ASSERT_TRUE(original);
    auto saved = write_docx_package(*original, PackageKind::Document);
    ASSERT_TRUE(saved);
    std::ofstream(dir / file.filename(), std::ios::binary) << *saved;
  }
  const std::string cmd = "cd '" + dir.string() + "' && soffice -env:UserInstallation=file://" +
                          dir.string() +
                          "/profile --headless --convert-to 'txt:Text (encoded):UTF8' --outdir out *.docx "
                          ">/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const std::string text = without_bom(slurp(dir / "out" / (file.stem().string() + ".txt")));
    EXPECT_EQ(text, without_bom(slurp(fs::path(file).replace_extension(".expected.txt"))));
  }
  fs::remove_all(dir);
}

TEST(SettingsPart, ElementsFollowTheModel) {
  struct Case {
    std::string_view name;
    std::function<void(doc::Settings&)> change;
    std::string_view expected;
  };
  const Case cases[] = {
      {"defaults", [](doc::Settings&) {},
       "<w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl "
       "w:val=\"doNotCompress\"/>"},
      {"zoom clamped",
       [](doc::Settings& s) {
         s.zoom = doc::Zoom{5, std::nullopt};
       },
       "<w:zoom w:percent=\"10\"/>"},
      {"zoom fit",
       [](doc::Settings& s) {
         s.zoom = doc::Zoom{120, doc::ZoomFit::PageWidth};
       },
       "<w:zoom w:val=\"bestFit\" w:percent=\"120\"/>"},
      {"tab raised to a point", [](doc::Settings& s) { s.defaultTab = 0.5f; },
       "<w:defaultTabStop w:val=\"20\"/>"},
      {"moves off", [](doc::Settings& s) { s.trackMoves = false; }, "<w:doNotTrackMoves/>"},
      {"hyphen limit", [](doc::Settings& s) { s.consecutiveHyphenLimit = 100000; },
       "<w:consecutiveHyphenLimit w:val=\"32767\"/>"},
      {"zone", [](doc::Settings& s) { s.hyphenationZone = 18.5f; }, "<w:hyphenationZone w:val=\"370\"/>"},
      {"compat low", [](doc::Settings& s) { s.compatMode = 9; }, "w:val=\"11\"/></w:compat>"},
      {"compat high", [](doc::Settings& s) { s.compatMode = 16; }, "w:val=\"15\"/></w:compat>"},
      {"protection none",
       [](doc::Settings& s) {
         s.protection = "none";
         s.protectHash = {{"w:other", "x"}, {"w:hashValue", "h"}};
       },
       "<w:documentProtection w:enforcement=\"1\" w:hashValue=\"h\"/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Document d = doc::Document::from_text("x");
    c.change(d.settings.mut());
    const std::string part = part_named(*write_docx_main(d, PackageKind::Document), "word/settings.xml");
    EXPECT_NE(part.find(c.expected), std::string::npos) << part;
  }
  // The zone of 18 pt and the grid of 9 pt are the defaults and stay unwritten.
  const std::string plain =
      part_named(*write_docx_main(doc::Document(), PackageKind::Document), "word/settings.xml");
  EXPECT_EQ(plain.find("w:hyphenationZone"), std::string::npos);
  EXPECT_EQ(plain.find("w:drawingGrid"), std::string::npos);
}

TEST(ThemePart, ColoursAndFontsOfTheSettings) {
  doc::Document d;
  auto& s = d.settings.mut();
  s.themeName = "";
  s.themeColors = {{1, 2, 3}};
  s.majorFont = "A & B";
  const std::string theme = part_named(*write_docx_main(d, PackageKind::Document), "word/theme/theme1.xml");
  EXPECT_NE(
      theme.find("<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Lane\">"),
      std::string::npos);
  EXPECT_NE(theme.find("<a:dk1><a:srgbClr val=\"010203\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/>"),
            std::string::npos);
  EXPECT_NE(theme.find("<a:dk2><a:srgbClr val=\"0E2841\"/></a:dk2>"), std::string::npos);
  EXPECT_NE(theme.find("<a:majorFont><a:latin typeface=\"A &amp; B\"/><a:ea typeface=\"\"/>"),
            std::string::npos);
}

}  // namespace
}  // namespace scrivlane_docx
