#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "scrivlane/doc/props.h"

namespace scrivlane_doc {
namespace {

TEST(CharPropsOverlay, UnsetChangesNothingAndOntoEmptyCopies) {
  CharProps base;
  base.bold = true;
  base.font = "Aptos";
  base.style = "Strong";
  CharProps copy = base;
  copy.overlay(CharProps{});
  EXPECT_EQ(copy, base);
  CharProps empty;
  empty.overlay(base);
  EXPECT_EQ(empty, base);
}

TEST(CharPropsOverlay, SetFieldsReplaceIncludingStyle) {
  CharProps target;
  target.style = "Emphasis";
  target.bold = true;
  CharProps other;
  other.style = "Strong";
  other.bold = false;
  target.overlay(other);
  EXPECT_EQ(target.style, "Strong");
  EXPECT_EQ(target.bold, false);
}

TEST(CharPropsOverlay, TextEffectsMergePartByPart) {
  CharProps other;
  other.textEffects.emplace().glow = Glow{Rgb{1, 2, 3}, 4, 5};
  CharProps with_fill;
  with_fill.textEffects.emplace().fill = TextFill{TextFillSolid{Rgb{9, 9, 9}, 0}};
  with_fill.overlay(other);
  ASSERT_TRUE(with_fill.textEffects);
  EXPECT_TRUE(with_fill.textEffects->fill);
  EXPECT_TRUE(with_fill.textEffects->glow);
  CharProps bare;
  bare.overlay(other);
  ASSERT_TRUE(bare.textEffects);
  EXPECT_FALSE(bare.textEffects->fill);
  EXPECT_TRUE(bare.textEffects->glow);
}

TEST(ParaPropsOverlay, TabsReplacedWholeAndRecordedChangesKept) {
  ParaProps target;
  target.tabs = std::vector<TabStop>{{36, TabAlign::Left, TabLeader::None}};
  target.numChange = NumChange{7, "old"};
  ParaProps other;
  other.tabs = std::vector<TabStop>{};
  other.numChange = NumChange{8, "new"};
  other.fmtChange = PropChange<ParaProps>{3, ParaProps{}};
  target.overlay(other);
  ASSERT_TRUE(target.tabs);
  EXPECT_TRUE(target.tabs->empty());
  ASSERT_TRUE(target.numChange);
  EXPECT_EQ(target.numChange->rev, 7u);
  EXPECT_FALSE(target.fmtChange);
}

TEST(CharPropsEquality, NaNNeverEqualAndRevisionMarksCount) {
  CharProps a, b;
  a.size = NAN;
  b.size = NAN;
  EXPECT_NE(a, b);
  CharProps c, d;
  c.ins = 1;
  EXPECT_NE(c, d);
  EXPECT_FALSE(c.is_empty());
  CharProps link;
  link.link = "#x";
  EXPECT_FALSE(link.is_empty());
  EXPECT_TRUE(CharProps{}.is_empty());
}

TEST(CharPropsEquality, RecordedChangeComparesDeeply) {
  CharProps a, b;
  a.fmtChange = PropChange<CharProps>{1, CharProps{}};
  b.fmtChange = PropChange<CharProps>{1, CharProps{}};
  EXPECT_EQ(a, b);
  b.fmtChange->old.bold = true;
  EXPECT_NE(a, b);
  CharProps copy = a;  // deep copy
  a.fmtChange->old.italic = true;
  EXPECT_NE(copy, a);
}

TEST(CharPropsHelpers, WithoutLinkKeepsOtherStyles) {
  CharProps hyper;
  hyper.style = "Hyperlink";
  EXPECT_EQ(hyper.without_link().style, "Hyperlink");  // no link: style stays
  hyper.link = "http://x";
  EXPECT_FALSE(hyper.without_link().style);
  EXPECT_FALSE(hyper.without_link().link);
  CharProps other_case;
  other_case.style = "hyperlink";
  other_case.link = "http://x";
  EXPECT_EQ(other_case.without_link().style, "hyperlink");
}

TEST(CharPropsHelpers, StripMatchingAndKeepNonFormatting) {
  CharProps ruby;
  ruby.font = "A";
  ruby.size = 6;
  ruby.bold = true;
  CharProps base;
  base.font = "A";
  base.size = 12;
  CharProps stripped = CharProps(ruby).strip_matching(base);
  EXPECT_FALSE(stripped.font);
  EXPECT_EQ(stripped.size, 6.0f);
  EXPECT_EQ(stripped.bold, true);

  CharProps run;
  run.symFont = "Symbol";
  run.link = "#a";
  run.bold = true;
  run.ins = 4;
  CharProps kept = run.keep_non_formatting();
  EXPECT_EQ(kept.symFont, "Symbol");
  EXPECT_EQ(kept.link, "#a");
  EXPECT_EQ(kept.ins, 4u);
  EXPECT_FALSE(kept.bold);
  CharProps clean = run.clone_without_change();
  EXPECT_FALSE(clean.link);
  EXPECT_FALSE(clean.ins);
  EXPECT_EQ(clean.bold, true);
}

TEST(ColourParsing, HexAndAuto) {
  struct Case {
    std::string_view text;
    std::optional<Rgb> rgb;
  };
  const Case cases[] = {
      {"  #aBcDeF  ", Rgb{0xAB, 0xCD, 0xEF}},
      {"FF0000", Rgb{0xFF, 0, 0}},
      {"12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"", std::nullopt},
      {"##123456", std::nullopt},
      {"+12345", std::nullopt},
      {"\u3000#000000", Rgb{0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_hex_colour(c.text), c.rgb);
  }
  EXPECT_EQ(format_hex_colour((Rgb{10, 255, 1})), "0AFF01");
  EXPECT_EQ(parse_colour_or_auto("AUTO"), DocColor{AutoColor{}});
  EXPECT_EQ(parse_colour_or_auto("AutoMatic"), DocColor{AutoColor{}});
  EXPECT_EQ(parse_colour_or_auto(" auto"), std::nullopt);
  EXPECT_EQ(parse_colour_or_auto("00ff00"), (DocColor{Rgb{0, 0xFF, 0}}));
}

TEST(NameParsing, UnderlineBorderRubyDirection) {
  EXPECT_EQ(parse_underline("doubleWave"), Underline::Single);
  EXPECT_EQ(parse_underline("wavyDouble"), Underline::DoubleWave);
  EXPECT_EQ(parse_underline("dashLongHeavy"), Underline::Dash);
  EXPECT_EQ(parse_underline(""), Underline::Single);
  EXPECT_EQ(parse_border_style("single"), BorderStyle::Single);
  EXPECT_EQ(parse_border_style(""), BorderStyle::Single);
  EXPECT_EQ(parse_border_style("nil"), BorderStyle::None);
  EXPECT_EQ(parse_border_style("doubleWave"), BorderStyle::Wave);
  using R = RubyAlign;
  const std::pair<std::string_view, R> ruby[] = {{"center", R::Center},
                                                 {"distributeLetter", R::DistributeLetter},
                                                 {"distributeSpace", R::DistributeSpace},
                                                 {"left", R::Left},
                                                 {"right", R::Right},
                                                 {"rightVertical", R::RightVertical}};
  for (const auto& [name, value] : ruby)
    EXPECT_EQ(parse_ruby_align(name), value) << name;
  EXPECT_EQ(parse_ruby_align(" left"), std::nullopt);
  EXPECT_EQ(parse_ruby_align("Center"), std::nullopt);
  EXPECT_EQ(parse_text_direction(""), TextDirection::Horizontal);
  EXPECT_EQ(parse_text_direction("TBRL"), TextDirection::Horizontal);
  EXPECT_EQ(parse_text_direction("tbRlV"), TextDirection::Down);
  EXPECT_EQ(parse_text_direction("btLr"), TextDirection::Up);
}

TEST(FieldList, DeclaresEveryFieldOnceInOrder) {
  std::vector<std::string_view> names;
  for_each_field<CharProps>([&](auto f) { names.push_back(f.name); });
  ASSERT_EQ(names.size(), 44u);
  EXPECT_EQ(names.front(), "style");
  EXPECT_EQ(names[27], "textEffects");
  EXPECT_EQ(names.back(), "fmtChange");
  std::size_t para_fields = 0;
  for_each_field<ParaProps>([&](auto) { ++para_fields; });
  EXPECT_EQ(para_fields, 41u);
}

}  // namespace
}  // namespace scrivlane_doc
