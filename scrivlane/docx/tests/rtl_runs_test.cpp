// Right-to-left text: its language tag, and runs cut by direction with the flag and the language.

#include <gtest/gtest.h>

#include "scrivlane/docx/rtl_runs.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

TEST(RtlRuns, LanguageTagOfTheFirstRightToLeftCharacter) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> tag;
  };
  const Case cases[] = {
      {"abc \xD7\xA9\xD7\x9C", "he-IL"},  // Latin, then Hebrew
      {"\xDC\x90\xD7\xA9", "syr-SY"},     // Syriac, then Hebrew
      {"\xEF\xAD\x8F", "he-IL"},          // U+FB4F
      {"\xEF\xAD\x90", "ar-SA"},          // U+FB50
      {"\xDE\x80", "dv-MV"},              // Thaana
      {"123 ,.!", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rtl_language_tag(c.text), c.tag) << c.text;
}

std::string main_part(const doc::Document& d) {
  const auto parts = write_docx_main(d, PackageKind::Document);
  EXPECT_TRUE(parts);
  for (const auto& p : *parts)
    if (p.name == "word/document.xml")
      return p.bytes;
  return {};
}

doc::Document one_run(std::string text, doc::CharProps props, bool rtl_paragraph = false) {
  doc::Document d = doc::Document::from_text("x");
  auto& para = *d.body.block_mut(0).para();
  para.text = std::move(text);
  para.runs = {doc::Run{para.text.size(), std::move(props)}};
  if (rtl_paragraph)
    para.props.bidi = true;
  return d;
}

TEST(RtlRuns, RightToLeftPiecesAreFlaggedAndGetALanguage) {
  const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
  {
    const std::string xml = main_part(one_run("abc " + hebrew, {}));
    EXPECT_NE(xml.find("<w:t xml:space=\"preserve\">abc </w:t>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<w:rtl/>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("w:bidi=\"he-IL\""), std::string::npos) << xml;
  }
  {
    // A right-to-left language of the run itself is taken letter for letter.
    doc::CharProps props;
    props.lang = "AR-eg";
    const std::string xml = main_part(one_run("\xD8\xB3\xD9\x84", props));
    EXPECT_NE(xml.find("w:bidi=\"AR-eg\""), std::string::npos) << xml;
  }
  {
    // Latin text is never cut, even in a right-to-left paragraph.
    const std::string xml = main_part(one_run("plain text", {}, true));
    EXPECT_EQ(xml.find("<w:rtl/>"), std::string::npos) << xml;
  }
  {
    // A run already flagged is written as it is.
    doc::CharProps props;
    props.rtl = false;
    const std::string xml = main_part(one_run("abc " + hebrew, props));
    EXPECT_EQ(xml.find("w:bidi="), std::string::npos) << xml;
  }
}

}  // namespace
}  // namespace scrivlane_docx
