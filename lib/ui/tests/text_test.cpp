#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lib/ui/tests/gui.h"
#include "lib/ui/text.h"

namespace {

TEST(Utf16Offsets, MapBothWaysAndSnapInsideCharacters) {
  struct Case {
    std::string text;
    std::vector<std::size_t> utf16_of_byte;  // for each byte offset 0..size
    std::vector<std::size_t> byte_of_utf16;  // for each UTF-16 offset 0..size
  };
  const Case cases[] = {
      {"ab", {0, 1, 2}, {0, 1, 2}},
      {"\xC3\xA9x", {0, 0, 1, 2}, {0, 2, 3}},  // é: two bytes, one unit
      {"\xE2\x82\xAC", {0, 0, 0, 1}, {0, 3}},  // €: three bytes, one unit
      {"a\xF0\x9F\x98\x80"
       "b",
       {0, 1, 1, 1, 1, 3, 4},
       {0, 1, 1, 5, 6}},                // 😀: four bytes, a surrogate pair
      {"\xFFz", {0, 1, 2}, {0, 1, 2}},  // a stray byte reads as one character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ui::Utf16Map map(c.text);
    std::vector<std::size_t> to16, to8;
    for (std::size_t b = 0; b <= c.text.size(); ++b)
      to16.push_back(map.utf16_of(b));
    for (std::size_t u = 0; u <= map.utf16_size(); ++u)
      to8.push_back(map.byte_of(u));
    EXPECT_EQ(to16, c.utf16_of_byte);
    EXPECT_EQ(to8, c.byte_of_utf16);
    EXPECT_EQ(map.byte_of(1000), c.text.size());  // out of range: the end
  }
}

TEST(TextBoundaries, GraphemesAndWords) {
  // e + combining acute, the Czech flag, a family joined by zero-width joiners.
  const std::string marks = "e\xCC\x81x";
  EXPECT_EQ(ui::next_grapheme(marks, 0), 3u);
  EXPECT_EQ(ui::prev_grapheme(marks, 3), 0u);
  const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xBF!";
  EXPECT_EQ(ui::next_grapheme(flag, 0), 8u);
  const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
  EXPECT_EQ(ui::next_grapheme(family, 0), family.size());
  EXPECT_EQ(ui::prev_grapheme(family, family.size()), 0u);

  const std::string s = "Hello, wide  world";
  //                     0    5 7   11   16..18
  EXPECT_EQ(ui::next_word_end(s, 0), 5u);
  EXPECT_EQ(ui::next_word_end(s, 5), 11u);  // skips ", "
  EXPECT_EQ(ui::next_word_end(s, 11), 18u);
  EXPECT_EQ(ui::prev_word_start(s, 18), 13u);
  EXPECT_EQ(ui::prev_word_start(s, 13), 7u);
  EXPECT_EQ(ui::prev_word_start(s, 6), 0u);
  EXPECT_EQ(ui::word_at(s, 8), (std::pair<std::size_t, std::size_t>{7, 11}));
  EXPECT_EQ(ui::word_at(s, 11), (std::pair<std::size_t, std::size_t>{7, 11}));   // at a word's end
  EXPECT_EQ(ui::word_at(s, 12), (std::pair<std::size_t, std::size_t>{12, 12}));  // between words
  const std::string czech = "Příliš žluťoučký kůň";
  EXPECT_EQ(ui::word_at(czech, 12), (std::pair<std::size_t, std::size_t>{10, 23}));
}

struct Shaped : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  ui::TextSystem system;
  std::shared_ptr<const ui::ShapedText> shape(std::string text,
                                              std::optional<float> width,
                                              ui::TextAlign align = ui::TextAlign::Start,
                                              std::vector<ui::InlineBox> boxes = {}) {
    ui::TextLayoutRequest r;
    r.text = std::move(text);
    ui::TextRun run;
    run.len = r.text.size();
    run.font = ui::Font{"DejaVu Sans", 13, 400, false};
    run.color = ui::black();
    r.runs = {run};
    r.line_height = 18;
    r.wrap_width = width;
    r.align = align;
    r.inline_boxes = std::move(boxes);
    return system.layout(r);
  }
};

TEST_F(Shaped, LinesCoverTheTextAndRangesGiveOneRectPerLine) {
  const std::string text = "one two three four five six seven eight nine ten";
  auto t = shape(text, 120);
  const auto lines = t->lines();
  ASSERT_GE(lines.size(), 3u);
  std::size_t at = 0;
  for (const auto& l : lines) {
    EXPECT_EQ(l.start, at);
    EXPECT_EQ(l.height, 18);
    at = l.end;
  }
  EXPECT_EQ(at, text.size());
  EXPECT_EQ(t->line_of(0), 0u);
  EXPECT_EQ(t->line_of(lines[1].start), 1u);
  EXPECT_EQ(t->line_of(text.size()), lines.size() - 1);
  // From the middle of line 0 to the middle of line 1: two rectangles.
  const auto rects = t->rects_for_range(2, lines[1].start + 2);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].top(), 0);
  EXPECT_EQ(rects[1].top(), 18);
  EXPECT_NEAR(rects[0].left(), t->position_for_index(2).x, 0.01);
  EXPECT_GT(rects[1].size.width, 0);
}

TEST_F(Shaped, WrappedLinesAlign) {
  const std::string text = "aligned lines of text that wrap in the box";
  for (auto [align, where] : {std::pair(ui::TextAlign::Start, 0.f), std::pair(ui::TextAlign::Center, 0.5f),
                              std::pair(ui::TextAlign::End, 1.f)}) {
    SCOPED_TRACE(static_cast<int>(align));
    auto t = shape(text, 150, align);
    for (const auto& l : t->lines())
      EXPECT_NEAR(l.left, (150 - l.width) * where, 1);
  }
  // Justified: every line but the last fills the width.
  auto t = shape(text, 150, ui::TextAlign::Justify);
  const auto lines = t->lines();
  ASSERT_GE(lines.size(), 2u);
  const auto first = t->rects_for_range(lines[0].start, lines[0].end - 1);  // without the space it ends in
  EXPECT_NEAR(first[0].right(), 150, 1.5);
}

TEST_F(Shaped, InlineBoxesFlowWrapAndGrowTheirLine) {
  // Two boxes: a small emoji-sized one and a tall one late in the text.
  const std::string text = "hi \xEF\xBF\xBC there, a long run of words \xEF\xBF\xBC end";
  auto t = shape(text, 160, ui::TextAlign::Start, {ui::InlineBox{{16, 16}}, ui::InlineBox{{40, 30}}});
  const auto boxes = t->inline_box_bounds();
  ASSERT_EQ(boxes.size(), 2u);
  const auto lines = t->lines();
  const std::size_t first_line = t->line_of(3), second_line = t->line_of(text.find("\xEF\xBF\xBC", 4));
  EXPECT_EQ(first_line, 0u);
  EXPECT_GT(second_line, 0u);
  EXPECT_NEAR(boxes[0].size.width, 16, 0.01);
  EXPECT_NEAR(boxes[0].left(), t->position_for_index(3).x, 0.5);
  EXPECT_NEAR(boxes[0].top(), 1, 0.01);  // centred on an 18 px line
  // The box is as wide as asked: the next word starts after it.
  EXPECT_NEAR(t->position_for_index(6).x - t->position_for_index(3).x, 16, 0.5);
  EXPECT_EQ(lines[second_line].height, 30);
  EXPECT_EQ(boxes[1].top(), lines[second_line].top);
  EXPECT_FLOAT_EQ(t->size().height, 18.f * static_cast<float>(lines.size() - 1) + 30);
}

TEST(Fonts, RegisteredFromMemoryByTheirFamilies) {
  ui_test::gui_app();
  const std::vector<std::uint8_t> junk(64, 7);
  EXPECT_TRUE(ui::TextSystem::register_font(junk).empty());
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  if (!in)
    GTEST_SKIP() << "no DejaVu Sans Mono file";
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(ui::TextSystem::register_font(bytes), (std::vector<std::string>{"DejaVu Sans Mono"}));
}

}  // namespace
