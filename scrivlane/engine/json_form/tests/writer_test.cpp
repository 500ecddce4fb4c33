// What the writer puts down: key order, the keys it leaves out and those it writes as null, the
// short forms, and the layout of the pretty text.

#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/engine/json_form/document_json.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

template <class T>
std::string compact(const T& v) {
  return json::write(v);
}

std::vector<std::string> keys_of(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& [key, item] : *v.as_object())
    out.push_back(key);
  return out;
}

TEST(JsonFormWriting, PrettyTextOfAWholeDocument) {
  Document doc = Document::from_text("Hi\tcaf\xC3\xA9");
  auto& parts = doc.parts.mut();
  parts[10] = Part{StoryKind::Footer, BlockList{make_block(Paragraph())}, {}};
  parts[2] = Part{StoryKind::Header, BlockList{make_block(Paragraph())}, {}};
  doc.media.mut()["a"] =
      std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1, 2});
  doc.media.mut()["b"] = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0});
  const std::string text = write_document(doc);
  EXPECT_TRUE(text.starts_with(
      "{\n  \"body\": [\n    {\n      \"kind\": \"para\",\n      \"text\": \"Hi\\tcaf\xC3\xA9\",\n"
      "      \"runs\": [\n        {\n          \"len\": 8\n        }\n      ]\n    }\n  ],\n"))
      << text;
  EXPECT_EQ(text.back(), '}');
  EXPECT_LT(text.find("\"2\": {"), text.find("\"10\": {"));
  EXPECT_NE(text.find("\"a\": \"AAEC\""), std::string::npos);
  EXPECT_NE(text.find("\"b\": \"AA==\""), std::string::npos);
  EXPECT_NE(text.find("\"defaultTab\": 36.0,"), std::string::npos);
  const auto root = json::parse(text);
  EXPECT_EQ(keys_of(*root),
            (std::vector<std::string>{"body", "lastSection", "parts", "styles", "numbering", "comments",
                                      "revisions", "settings", "core", "sources", "customProps", "media"}));
}

TEST(JsonFormWriting, KeysLeftOutAndWrittenAsNull) {
  struct Case {
    std::string got, want;
  };
  Float placed;
  placed.alt.decorative = true;
  placed.rot = NAN;
  TableProps rtl;
  rtl.bidiVisual = true;
  Style plain;
  plain.id = "Normal";
  Watermark mark{"DRAFT", "Aptos", Rgb{1, 2, 3}, true, false, std::array<float, 2>{400, 100}};
  Equation equation{"x", true, {}};
  Ruby ruby{"b", "r", RubyAlign::Center, 10, 5, 10, "", Box<CharProps>(CharProps{})};
  const Case cases[] = {
      {compact(Paragraph()), R"({"text":"","runs":[]})"},
      {compact(Float{}),
       R"({"wrap":"inline","hRel":"column","vRel":"paragraph","x":0.0,"y":0.0,"dist":0.0,"distTop":0.0,)"
       R"("distBottom":0.0,"effect":[0.0,0.0,0.0,0.0]})"},
      {compact(placed),
       R"({"wrap":"inline","hRel":"column","vRel":"paragraph","x":0.0,"y":0.0,"dist":0.0,"distTop":0.0,)"
       R"("distBottom":0.0,"effect":[0.0,0.0,0.0,0.0],"rot":null,"alt":{"decorative":true}})"},
      {compact(TableProps{}),
       R"({"style":null,"width":null,"widthPct":null,"align":null,"indent":null,"borders":null,)"
       R"("cellMargins":null,"fixed":false,"look":{"headerRow":false,"totalRow":false,)"
       R"("bandedRows":false,"firstColumn":false,"lastColumn":false,"bandedColumns":false},)"
       R"("shading":null,"caption":null})"},
      {compact(rtl).substr(compact(rtl).size() - 19), R"(,"bidiVisual":true})"},
      {compact(plain),
       R"({"id":"Normal","name":"","kind":"paragraph","basedOn":null,"next":null,"linked":null,)"
       R"("para":{},"chr":{},"priority":null,"quick":false,"hidden":false,"builtin":false,"table":null})"},
      {compact(mark),
       R"({"text":"DRAFT","font":"Aptos","color":[1,2,3],"diagonal":true,"semitransparent":false,)"
       R"("size":[400.0,100.0]})"},
      {compact(Comment{}),
       R"({"author":"","initials":"","date":"","parent":null,"resolved":false,"part":0})"},
      {compact(Revision{RevisionKind::Format, "a", "d", std::nullopt}),
       R"({"kind":"format","author":"a","date":"d"})"},
      {compact(Zoom{120, std::nullopt}), R"({"percent":120,"fit":null})"},
      {compact(equation), R"({"linear":"x","display":true})"},
      {compact(InlineObject(ruby)),
       R"({"type":"ruby","base":"b","ruby":"r","align":"center","size":10.0,"raise":5.0,)"
       R"("base_size":10.0})"},
      {compact(InlineObject(Field{"PAGE", "1", false, false, false, ""})),
       R"({"type":"field","instr":"PAGE","result":"1","locked":false})"},
      {compact(InlineObject(FieldEnd{})), R"({"type":"fieldEnd"})"},
      {compact(ControlWrap{}), R"({"open":[],"close":0})"},
      {compact(Level{}).size() > 0 ? std::to_string(keys_of(to_value(Level{})).size()) : "", "11"},
      {std::to_string(keys_of(to_value(SectionProps{})).size()), "22"},
      {compact(NoteProps{}), "{}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.got, c.want);
}

TEST(JsonFormWriting, ValueFormsTakeTheirShortForms) {
  CharProps red;
  red.color = DocColor{Rgb{255, 0, 0}};
  red.underlineColor = Rgb{255, 0, 0};
  red.size = NAN;
  CharProps automatic;
  automatic.color = DocColor{AutoColor{}};
  automatic.bold = false;
  const auto gradient = std::make_shared<const Gradient>(
      Gradient{{GradStop{0, Rgb{}, 0}}, GradientLinear{90, false}, std::nullopt, false, 3});
  const std::pair<std::string, std::string> cases[] = {
      {compact(red), R"({"size":null,"underlineColor":[255,0,0],"color":{"Rgb":[255,0,0]}})"},
      {compact(automatic), R"({"bold":false,"color":"Auto"})"},
      {compact(ShapeFill{FillSolid{Rgb{255, 0, 0}, 0}}), "[255,0,0]"},
      {compact(ShapeFill{FillSolid{Rgb{255, 0, 0}, 50}}),
       R"({"type":"solid","color":[255,0,0],"transparency":50.0})"},
      {compact(ShapeFill{FillSolid{Rgb{}, NAN}}), R"({"type":"solid","color":[0,0,0],"transparency":null})"},
      {compact(ShapeFill{FillGradient{gradient}}),
       R"({"type":"gradient","stops":[{"pos":0.0,"color":[0,0,0],"transparency":0.0}],)"
       R"("kind":{"type":"linear","angle":90.0,"scaled":false},"rotWithShape":false,"flip":"xy"})"},
      {compact(LineDash{LineDashKind::Custom, {{3, 1}}}), R"({"custom":[[3,1]]})"},
      {compact(LineDash{LineDashKind::LongDashDot, {}}), R"("longDashDot")"},
      {compact(std::vector<PathSeg>{PathMove{{0, 0}}, PathClose{}}), R"([{"move":[0.0,0.0]},"close"])"},
      {compact(StoryRef::part(7)), R"({"part":7})"},
      {compact(Pos{StoryRef::body(), BlockPath{2}, 5}), R"({"story":"body","path":[2],"off":5})"},
      {compact(PageVAlign::Justify), R"("justify")"},
      {compact(12.5f), "12.5"},
  };
  for (const auto& [got, want] : cases)
    EXPECT_EQ(got, want);
  CharProps small;
  small.size = 0.1f;
  EXPECT_EQ(json::write(to_value(small)), R"({"size":0.10000000149011612})");
  EXPECT_EQ(to_text(LineDash{LineDashKind::Custom, {{3, 1}}}),
            "{\n  \"custom\": [\n    [\n      3,\n      1\n    ]\n  ]\n}");
}

}  // namespace
}  // namespace scrivlane_engine::json_form
