// The views of formatting in effect: every member written in its place, null where a setting is
// absent, the few members that appear only when present.

#include "scrivlane/engine/json_form/format_views.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lib/json/json.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

std::vector<std::string> keys_of(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& [key, item] : *v.as_object())
    out.push_back(key);
  return out;
}

std::string member(const json::Value& v, std::string_view key) {
  const json::Value* m = v.find(key);
  return m ? json::write(*m) : "<absent>";
}

TEST(InspectView, CharacterPropertiesInEffect) {
  CharFormat plain;
  plain.font = "Calibri";
  plain.fontCs = "Arial";
  EXPECT_EQ(
      json::write(inspect_value(plain)),
      R"({"font":"Calibri","size":11.0,"bold":false,"italic":false,"underline":"none","underlineColor":null,)"
      R"("strike":false,"doubleStrike":false,"color":"Auto","highlight":null,"shading":null,"border":null,)"
      R"("vertAlign":"baseline","caps":false,"smallCaps":false,"hidden":false,"spacing":0.0,"scale":100.0,)"
      R"("position":0.0,"kern":0.0,"ligatures":null,"outline":false,"shadow":false,"emboss":false,"engrave":false,)"
      R"("link":null,"ins":null,"del":null,"fmt":null,"noProof":false,"lang":null,"rtl":false,"cs":false,)"
      R"("fontCs":"Arial","sizeCs":11.0,"boldCs":false,"italicCs":false})");
  EXPECT_EQ(keys_of(inspect_value(plain)).size(), 37u);

  CharFormat red = plain;
  red.color = Rgb{255, 0, 0};
  red.fmtChangeRev = 7;
  red.ins = 3;
  red.fontEa = "MS Mincho";
  red.highlight = Rgb{255, 255, 0};
  red.textEffects = TextEffects{};
  const json::Value v = inspect_value(red);
  EXPECT_EQ(member(v, "color"), R"({"Rgb":[255,0,0]})");
  EXPECT_EQ(member(v, "fmt"), "7");
  EXPECT_EQ(member(v, "ins"), "3");
  EXPECT_EQ(member(v, "highlight"), "[255,255,0]");
  const auto keys = keys_of(v);
  EXPECT_EQ(keys.size(), 39u);
  EXPECT_EQ(keys[25], "textEffects");
  EXPECT_EQ(keys[35], "fontEa");
}

TEST(InspectView, ParagraphPropertiesInEffect) {
  ParaFormat plain;
  plain.style = "Normal";
  const json::Value v = inspect_value(plain);
  const auto keys = keys_of(v);
  ASSERT_EQ(keys.size(), 35u);
  EXPECT_EQ(keys.front(), "style");
  EXPECT_EQ(keys.back(), "indentChars");
  EXPECT_EQ(member(v, "numbering"), "null");
  EXPECT_EQ(member(v, "outlineLevel"), "null");
  EXPECT_EQ(member(v, "tabs"), "[]");
  EXPECT_EQ(member(v, "indentChars"), "[0.0,0.0,0.0]");
  for (const char* key : {"beforeAuto", "afterAuto", "autoSpaceDe", "autoSpaceDn"})
    EXPECT_EQ(std::ranges::count(keys, std::string(key)), 1) << key;
  for (const char* key : {"spaceBeforeAuto", "autoSpaceDE", "numChange", "fmtChange", "indentLeftChars"})
    EXPECT_EQ(std::ranges::count(keys, std::string(key)), 0) << key;

  ParaFormat full = plain;
  full.dropCapFont = "Georgia";
  full.frame = TextFrame{};
  full.numbering = NumRef{};
  full.indentLeftChars = 1.5f;
  full.indentFirstChars = NAN;
  const json::Value w = inspect_value(full);
  const auto full_keys = keys_of(w);
  ASSERT_EQ(full_keys.size(), 37u);
  EXPECT_EQ(full_keys[25], "dropCapFont");
  EXPECT_EQ(full_keys[26], "frame");
  EXPECT_EQ(member(w, "indentChars"), "[1.5,0.0,null]");
  EXPECT_NE(member(w, "numbering"), "null");
}

}  // namespace
}  // namespace scrivlane_engine::json_form
