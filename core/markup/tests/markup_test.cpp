#include <gtest/gtest.h>

#include "core/markup/markup.h"

namespace {

using namespace core_markup;
using S = MarkupStyle;

MarkupSpan span(std::string text, S style = S::Plain) {
  return {std::move(text), std::nullopt, style};
}
MarkupSpan linked(std::string text, std::string target, S style) {
  return {std::move(text), std::move(target), style};
}

std::string show(const std::vector<MarkupSpan>& spans) {
  std::string out;
  for (const auto& s : spans) {
    out += "[" + std::to_string(static_cast<int>(s.style)) + ":" + s.text;
    if (s.target)
      out += "->" + *s.target;
    out += "]";
  }
  return out;
}

TEST(ParseInline, BuildsTheSpansOfEachConstruct) {
  struct Case {
    std::string text;
    std::vector<MarkupSpan> spans;
  };
  const Case cases[] = {
      {"", {}},
      {"plain text", {span("plain text")}},
      {"a *bold* b", {span("a "), span("bold", S::Bold), span(" b")}},
      {"**bold**", {span("**bold**")}},
      {"x*y* z", {span("x*y* z")}},
      {"_a *b*_", {span("a ", S::Italic), span("b", S::BoldItalic)}},
      {"*a _b_*", {span("a ", S::Bold), span("b", S::BoldItalic)}},
      {"~gone~", {span("gone", S::Strike)}},
      {"~a *b*~", {span("a ", S::Strike), span("b", S::Strike)}},
      {"`a *b* c`", {span("a *b* c", S::Code)}},
      {"x`code`y", {span("x"), span("code", S::Code), span("y")}},
      {"*a *", {span("*a *")}},
      {"* a*", {span("* a*")}},
      {"*a\nb*", {span("*a\nb*")}},
      {"*ab", {span("*ab")}},
      {"*a*", {span("a", S::Bold)}},
      {"*a", {span("*a")}},
      {"see www.example.com.",
       {span("see "), linked("www.example.com", "https://www.example.com", S::Link), span(".")}},
      {"(https://a.b/c?d=1)!",
       {span("("), linked("https://a.b/c?d=1", "https://a.b/c?d=1", S::Link), span(")!")}},
      {"xhttp://a.b", {span("xhttp://a.b")}},
      {"<https://a.b> x", {linked("https://a.b", "https://a.b", S::Link), span(" x")}},
      {"<b>", {span("<b>")}},
      {"<https://a b>", {span("<https://a b>")}},
      {"< https://a b>", {span("< "), linked("https://a", "https://a", S::Link), span(" b>")}},
      {"[site](https://a.b)", {linked("site", "https://a.b", S::Link)}},
      {"[site](ftp://a.b)", {span("[site](ftp://a.b)")}},
      {"[](https://a.b)", {span("[]("), linked("https://a.b", "https://a.b", S::Link), span(")")}},
      {"[@Ema](mention:42)", {linked("@Ema", "42", S::Mention)}},
      {"[Ema](mention:42)", {span("[Ema](mention:42)")}},
      {"[@Ema](mention:)", {span("["), span("@Ema", S::Mention), span("](mention:)")}},
      {"[@Ema](mention:4 2)", {span("["), span("@Ema", S::Mention), span("](mention:4 2)")}},
      {"hi :smile: there", {span("hi "), span("smile", S::Emoji), span(" there")}},
      {":a-b_c1:", {span("a-b_c1", S::Emoji)}},
      {":" + std::string(33, 'a') + ":", {span(std::string(33, 'a'), S::Emoji)}},
      {"a:smile:", {span("a:smile:")}},
      {"::", {span("::")}},
      {"ask @ema.", {span("ask "), span("@ema.", S::Mention)}},
      {"mail a@b", {span("mail a@b")}},
      {"@ alone", {span("@ alone")}},
      {"@Žofie!", {span("@Žofie", S::Mention), span("!")}},
      {"*see [x](https://a.b)*", {span("see ", S::Bold), linked("x", "https://a.b", S::Bold)}},
      {"*@ema :ok:*", {span("@ema", S::Bold), span(" ", S::Bold), span("ok", S::Bold)}},
      {"\"*q*\"", {span("\""), span("q", S::Bold), span("\"")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto spans = parse_inline(c.text);
    EXPECT_EQ(spans, c.spans) << show(spans);
  }
}

TEST(ParseInline, AShortNameOf34CharactersStaysText) {
  auto text = ":" + std::string(34, 'a') + ":";
  EXPECT_EQ(parse_inline(text), std::vector{span(text)});
}

TEST(ParseInline, TakesTheOuterStyle) {
  EXPECT_EQ(parse_inline("a _b_", S::Bold), (std::vector{span("a ", S::Bold), span("b", S::BoldItalic)}));
  EXPECT_EQ(parse_inline("a `b`", S::Italic), (std::vector{span("a ", S::Italic), span("b", S::Italic)}));
}

// Lines of openers that never close stay text; the searches behind them are shared, so such a
// line parses in time linear in its length (bench/markup measures it).
TEST(ParseInline, LinesOfUnclosedOpenersStayText) {
  auto repeat = [](std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += part;
    return out;
  };
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {repeat(" *a", 4), "[0: *a *a *a *a]"},
      {repeat(" *a", 2) + "*", "[0: ][1:a *a]"},
      {repeat("[a](", 3) + ")", "[0:[a]([a]([a]()]"},
      {repeat("< ", 3) + ">", "[0:< < < >]"},
      {"<http://a( <http://b>", "[0:<http://a( ][7:http://b->http://b]"},
      {"[x](http://a [y](http://b)", "[0:[x](][7:http://a->http://a][0: ][7:y->http://b]"},
      {"[@a](mention: x) [@b](mention:7)", "[0:[][6:@a][0:](mention: x) ][6:@b->7]"},
      {"_a *b_ c*", "[2:a *b][0: c*]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(show(parse_inline(c.text)), c.shown);
  }
}

TEST(LooksLikeUrl, NeedsASchemeOrWwwAndNoSpace) {
  struct Case {
    std::string_view text;
    bool url;
  };
  const Case cases[] = {
      {"www.", true},         {"http://", true},           {"https://a.b/c", true}, {"ftp://a.b", false},
      {"https://a b", false}, {"https://a\u00a0b", false}, {"HTTPS://a.b", false},  {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(looks_like_url(c.text), c.url);
  }
}

TEST(Parse, SplitsLinesIntoBlocks) {
  struct Case {
    std::string_view text;
    std::vector<MarkupBlock> blocks;
  };
  const Case cases[] = {
      {"", {Blank{}}},
      {"a\n", {Paragraph{{span("a")}}, Blank{}}},
      {"a\r\nb\r\n", {Paragraph{{span("a\r")}}, Paragraph{{span("b\r")}}, Blank{}}},
      {"  indented", {Paragraph{{span("  indented")}}}},
      {"  - item", {ListItem{"•", {span("item")}, false}}},
      {"* item", {ListItem{"•", {span("item")}, false}}},
      {"• item", {ListItem{"•", {span("item")}, false}}},
      {"-item", {Paragraph{{span("-item")}}}},
      {"12. twelve", {ListItem{"12.", {span("twelve")}, true}}},
      {"3) three", {ListItem{"3.", {span("three")}, true}}},
      {"1234. year", {Paragraph{{span("1234. year")}}}},
      {"1.x", {Paragraph{{span("1.x")}}}},
      {"> quoted *b*", {Quote{{span("quoted "), span("b", S::Bold)}}}},
      {">tight", {Quote{{span("tight")}}}},
      {">", {Quote{{}}}},
      {">> twice", {Quote{{span("> twice")}}}},
      {"   ", {Blank{}}},
      {"```cpp \nint *a* = 1;\n  x\n```\nafter",
       {Code{"cpp", "int *a* = 1;\n  x"}, Paragraph{{span("after")}}}},
      {"```\nopen\nto the end", {Code{"", "open\nto the end"}}},
      {"``` \n```", {Code{"", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text), c.blocks);
  }
}

}  // namespace
