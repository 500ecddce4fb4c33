// The settings merge: kept source settings saved again with the model's own in their place.

#include <gtest/gtest.h>

#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/settings_merge.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr std::string_view kHead =
    "<?xml version=\"1.0\"?><w:settings "
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
constexpr std::string_view kTail = "</w:settings>";

std::string settings(std::string_view body, std::string_view head = kHead) {
  return std::string(head) + std::string(body) + std::string(kTail);
}

std::string merged(std::string_view kept, std::string_view built_body) {
  doc::Document d = doc::Document::from_text("x");
  d.passthrough.mut()["scrivlane:settings.orig"] =
      std::make_shared<const std::vector<std::uint8_t>>(kept.begin(), kept.end());
  return merge_settings(d, settings(built_body));
}

// The merged text's content, without the kept root around it.
std::string content(const std::string& text) {
  const auto scan = scan_settings(text);
  return scan ? text.substr(scan->content_begin, scan->content_end - scan->content_begin) : "<unscanned>";
}

TEST(SettingsMerge, ModelSettingsTakeTheirPlacesAndTheRestSurvives) {
  struct Case {
    const char* name;
    std::string kept;
    std::string built;
    std::string expected;  // the merged content; "built" for the writer's own text
  };
  const std::string zoom = "<w:zoom w:percent=\"120\"/>", tab = "<w:defaultTabStop w:val=\"720\"/>",
                    csc = "<w:characterSpacingControl w:val=\"doNotCompress\"/>";
  const Case cases[] = {
      {"rsids kept, zoom and tab stop replaced in kept order",
       settings("<w:defaultTabStop w:val=\"1\"/><w:rsids><w:rsidRoot w:val=\"00A\"/></w:rsids><w:zoom/>"),
       zoom + tab, tab + "<w:rsids><w:rsidRoot w:val=\"00A\"/></w:rsids>" + zoom},
      {"a missing model setting goes before the first later one",
       settings("<w:zoom/><w:proofState w:spelling=\"clean\"/>" + csc + "<w:docVars/>"), zoom + tab + csc,
       zoom + "<w:proofState w:spelling=\"clean\"/>" + tab + csc + "<w:docVars/>"},
      {"a kept template the writer does not write is dropped",
       settings(
           "<w:attachedTemplate r:id=\"rId1\"/><w:docVars><w:docVar w:name=\"a\" w:val=\"b\"/></w:docVars>"),
       zoom, zoom + "<w:docVars><w:docVar w:name=\"a\" w:val=\"b\"/></w:docVars>"},
      {"kept markup naming a relationship is dropped",
       settings("<w:hdrShapeDefaults><o:x r:id=\"rId4\"/></w:hdrShapeDefaults><w:rsids/>"), zoom,
       zoom + "<w:rsids/>"},
      {"kept math properties and background flag stay",
       settings("<w:displayBackgroundShape/><m:mathPr><m:mathFont m:val=\"X\"/></m:mathPr>"),
       "<m:mathPr><m:brkBin m:val=\"after\"/></m:mathPr>",
       "<w:displayBackgroundShape/><m:mathPr><m:mathFont m:val=\"X\"/></m:mathPr>"},
      {"undeclared math prefix gives the writer's own",
       settings("<w:rsids/>", "<w:settings xmlns:w=\"urn:w\">"), "<m:mathPr/>", "built"},
      {"compat children survive with the model's mode",
       settings("<w:compat><w:useFELayout/><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"u\" "
                "w:val=\"14\"/></w:compat>"),
       "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"u\" w:val=\"15\"/></w:compat>",
       "<w:compat><w:useFELayout/><w:compatSetting w:name=\"compatibilityMode\" w:uri=\"u\" "
       "w:val=\"15\"/></w:compat>"},
      {"an empty kept compat gains the mode", settings("<w:compat/><w:rsids/>"),
       "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/></w:compat>",
       "<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/></w:compat><w:rsids/>"},
      {"CDATA gives the writer's own", settings("<w:docVars><![CDATA[x]]></w:docVars>"), zoom, "built"},
      {"a self-closing root gives the writer's own", std::string(kHead.substr(0, kHead.size() - 1)) + "/>",
       zoom, "built"},
      {"an unbalanced end tag gives the writer's own", settings("<w:rsids></w:rsids></w:x>"), zoom, "built"},
      {"comments are skipped", settings("<!-- a > b --><w:rsids/>"), zoom, zoom + "<w:rsids/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = merged(c.kept, c.built);
    if (c.expected == "built") {
      EXPECT_EQ(out, settings(c.built));
    } else {
      EXPECT_EQ(content(out), c.expected);
      EXPECT_TRUE(out.starts_with(c.kept.substr(0, c.kept.find('>', c.kept.find("<w:settings")) + 1)));
    }
  }
}

TEST(SettingsMerge, OnlySettingsTheModelLacksAreKept) {
  struct Case {
    std::string text;
    bool keep;
  };
  const Case cases[] = {
      {settings("<w:zoom/><w:defaultTabStop w:val=\"720\"/>"), false},
      {settings("<w:compat><w:compatSetting w:name=\"compatibilityMode\" w:val=\"15\"/></w:compat>"), false},
      {settings("<w:compat><w:useFELayout/><w:compatSetting w:name=\"compatibilityMode\"/></w:compat>"),
       true},
      {settings("<w:zoom/><w:rsids/>"), true},
      {settings("<w:rsids/>") + "\xFF", false},
      {settings("<w:rsids>"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings_has_unmodelled(c.text), c.keep) << c.text;
  EXPECT_EQ(find_compat_mode("<w:compat><w:x/><w:c w:name=\"compatibilityMode\" w:val=\"1\"/></w:compat>"),
            (std::pair<std::size_t, std::size_t>{16, 59}));
  EXPECT_FALSE(merge_compat("<w:compat>", "<w:c w:name=\"compatibilityMode\"/>"));
}

TEST(SettingsMerge, ASavedDocumentKeepsTheSourceSettings) {
  doc::Document d = doc::Document::from_text("x");
  const std::string kept = settings(
      "<w:zoom w:percent=\"90\"/><w:rsids><w:rsidRoot w:val=\"00C1\"/></w:rsids>"
      "<w:docVars><w:docVar w:name=\"k\" w:val=\"v\"/></w:docVars>");
  d.passthrough.mut()["scrivlane:settings.orig"] =
      std::make_shared<const std::vector<std::uint8_t>>(kept.begin(), kept.end());
  d.settings.mut().defaultTab = 42;
  auto parts = write_docx_main(d, PackageKind::Document);
  ASSERT_TRUE(parts);
  std::string text;
  for (const auto& p : *parts)
    if (p.name == "word/settings.xml")
      text = p.bytes;
  EXPECT_NE(text.find("<w:rsids><w:rsidRoot w:val=\"00C1\"/></w:rsids>"), std::string::npos) << text;
  EXPECT_NE(text.find("<w:defaultTabStop w:val=\"840\"/>"), std::string::npos) << text;
  EXPECT_EQ(text.find("w:percent=\"90\""), std::string::npos) << text;
  auto reopened = read_docx_package(*write_docx_package(d, PackageKind::Document));
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->settings->defaultTab, 42);
  EXPECT_TRUE(reopened->passthrough->contains("scrivlane:settings.orig"));
}

}  // namespace
}  // namespace scrivlane_docx
