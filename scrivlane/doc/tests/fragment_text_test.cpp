#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::table_of;

Paragraph with_object(std::string_view before, InlineObject object, std::string_view after) {
  Paragraph p = Paragraph::with_text(std::string(before) + std::string(after), {});
  EXPECT_TRUE(p.insert_object(before.size(), std::move(object), {}));
  return p;
}

Paragraph two_equations() {
  Paragraph p;
  EXPECT_TRUE(p.insert_object(0, Equation{}, {}));
  EXPECT_TRUE(p.insert_object(3, Equation{}, {}));
  return p;
}

Equation equation(std::string linear, bool display) {
  Equation e;
  e.linear = std::move(linear);
  e.display = display;
  return e;
}

TEST(FragmentText, LinesBecomeParagraphs) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b", ""}},
      {"x\r\r", {"x"}},
      {"", {""}},
      {"one\n\ntwo", {"one", "", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> from_fragment, from_list;
    for (const Block& b : Fragment::from_text(c.text).blocks)
      from_fragment.push_back(b.para()->text);
    for (const BlockRef& b : text_to_paragraphs(c.text)) {
      from_list.push_back(b->para()->text);
      EXPECT_EQ(b->para()->runs.size(), b->para()->text.empty() ? 0u : 1u);
      EXPECT_EQ(b->para()->mark, CharProps{});
    }
    EXPECT_EQ(from_fragment, c.lines);
    EXPECT_EQ(from_list, c.lines);
    EXPECT_TRUE(Fragment::from_text(c.text).stories.empty());
  }
}

TEST(FragmentText, PlainTextJoinsParagraphs) {
  Fragment f = Fragment::from_text("a\nb");
  EXPECT_EQ(f.plain_text(), "a\nb");
  f.blocks.push_back(table_of(1, 2));
  EXPECT_EQ(f.plain_text(), "a\nb\nc00\tc01");
  EXPECT_EQ(Fragment{}.plain_text(), "");
  EXPECT_EQ(Fragment::from_text("x\n").plain_text(), "x\n");
}

TEST(FragmentText, LoneEquation) {
  const Paragraph eq = with_object("", equation("a/b", true), "");
  const Paragraph blank = Paragraph::with_text(" \t\xC2\xA0\xE3\x80\x80", {});
  struct Case {
    std::string_view name;
    std::vector<Block> blocks;
    bool lone;
  };
  const Case cases[] = {
      {"only the equation", {eq}, true},
      {"blank paragraphs around", {blank, with_object("  ", equation("a/b", true), " "), blank}, true},
      {"a letter beside it", {with_object("x", equation("a/b", true), "")}, false},
      {"two equations in one paragraph", {two_equations()}, false},
      {"two equations in two paragraphs", {eq, eq}, false},
      {"a picture instead", {with_object("", Image{}, "")}, false},
      {"a table after it", {eq, table_of(1, 1)}, false},
      {"a table before it", {table_of(1, 1), eq}, false},
      {"nothing but blanks", {blank}, false},
      {"no blocks", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fragment f;
    f.blocks = c.blocks;
    const auto found = f.lone_equation();
    ASSERT_EQ(found.has_value(), c.lone);
    if (c.lone) {
      EXPECT_EQ(*found, (std::pair<std::string, bool>{"a/b", true}));
    }
  }
}

TEST(FragmentText, SectionPropertiesOfBlocks) {
  Paragraph closing = Paragraph::with_text("end", {});
  SectionProps landscape;
  landscape.landscape = true;
  closing.section = landscape;
  const BlockList blocks{make_block(closing), make_block(table_of(1, 1)),
                         make_block(Paragraph::with_text("p", {}))};
  const auto found = collect_section_props(blocks, 0, blocks.size());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].landscape);
}

}  // namespace
}  // namespace scrivlane_doc
