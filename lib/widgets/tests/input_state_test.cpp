#include "lib/widgets/input_state.h"

#include <gtest/gtest.h>

#include "lib/widgets/text_offsets.h"

namespace {

using widgets::InputState;
using widgets::TextRange;

InputState with(std::string text, bool multi = false) {
  InputState s(multi);
  s.set_value(std::move(text));
  return s;
}

TEST(TextOffsets, MovesByCharacterAndWord) {
  using namespace widgets::text;
  const std::string s = "Žluťoučký kůň, úpěl!";
  EXPECT_EQ(next_char(s, 0), 2u);
  EXPECT_EQ(prev_char(s, 2), 0u);
  EXPECT_EQ(next_word(s, 0), std::string("Žluťoučký").size());
  EXPECT_EQ(next_word(s, std::string("Žluťoučký").size()), std::string("Žluťoučký kůň").size());
  EXPECT_EQ(next_word(s, std::string("Žluťoučký kůň").size()), std::string("Žluťoučký kůň,").size());
  EXPECT_EQ(prev_word(s, s.size()), s.size() - 1);
  EXPECT_EQ(prev_word(s, s.size() - 1), std::string("Žluťoučký kůň, ").size());
  EXPECT_EQ(word_at(s, 3), (Span{0, std::string("Žluťoučký").size()}));
  EXPECT_EQ(word_at(s, s.size()), (Span{s.size() - 1, s.size()}));
  EXPECT_EQ(line_at("ab\ncd\nef", 4), (Span{3, 5}));
}

TEST(TextOffsets, Utf16OffsetsAtTheInputMethodBridge) {
  using namespace widgets::text;
  const std::string s = "a😀ž";  // 1 + 4 + 2 bytes; 1 + 2 + 1 units
  EXPECT_EQ(utf16_length(s), 4u);
  EXPECT_EQ(utf16_from_utf8(s, 5), 3u);
  EXPECT_EQ(utf8_from_utf16(s, 3), 5u);
  // Inside the surrogate pair: the boundary before.
  EXPECT_EQ(utf8_from_utf16(s, 2), 1u);
  EXPECT_EQ(utf8_from_utf16(s, 99), s.size());
}

TEST(InputState, TypingMovingAndDeleting) {
  InputState s(false);
  for (auto c : {"H", "e", "l", "l", "o"})
    s.type(c);
  s.type(" ");
  s.type("světe");
  EXPECT_EQ(s.value(), "Hello světe");
  s.word_left(false);
  EXPECT_EQ(s.head(), 6u);
  s.word_right(true);
  EXPECT_EQ(s.selected_range(), (TextRange{6, s.value().size()}));
  s.backspace();
  EXPECT_EQ(s.value(), "Hello ");
  s.delete_word_left();
  EXPECT_EQ(s.value(), "");
  s.set_value("ab");
  s.home(false);
  s.delete_forward();
  EXPECT_EQ(s.value(), "b");
  s.end(false);
  s.left(true);
  EXPECT_EQ(s.copy_text(), "b");
}

TEST(InputState, SingleLineDropsLineFeedsAndControlCharacters) {
  InputState s = with("ab");
  s.select_all();
  s.type("\r");  // Enter produces a control character: nothing happens
  EXPECT_EQ(s.value(), "ab");
  s.replace(std::nullopt, "x\ny\tz");
  EXPECT_EQ(s.value(), "xyz");
  InputState area = with("", true);
  area.replace(std::nullopt, "x\r\ny\tz");
  EXPECT_EQ(area.value(), "x\ny\tz");
}

TEST(InputState, UndoJoinsTypedLettersUntilASpace) {
  InputState s(false);
  for (auto c : {"a", "b", " ", "c", "d"})
    s.type(c);
  ASSERT_EQ(s.value(), "ab cd");
  EXPECT_TRUE(s.undo());
  EXPECT_EQ(s.value(), "ab ");
  EXPECT_TRUE(s.undo());
  EXPECT_EQ(s.value(), "ab");
  EXPECT_TRUE(s.undo());
  EXPECT_EQ(s.value(), "");
  EXPECT_FALSE(s.undo());
  EXPECT_TRUE(s.redo());
  EXPECT_TRUE(s.redo());
  EXPECT_EQ(s.value(), "ab ");
  // A caret move starts a new step; a new edit drops the redo steps.
  s.left(false);
  s.type("x");
  EXPECT_FALSE(s.redo());
  EXPECT_EQ(s.value(), "abx ");
  s.undo();
  EXPECT_EQ(s.value(), "ab ");
}

TEST(InputState, CompositionShowsPreEditAndCommitReplacesIt) {
  InputState s = with("ab");
  s.move_to(1, false);
  // Pre-edit grows as the user types into the input method (UTF-16 offsets).
  s.replace_and_mark_utf16(std::nullopt, "k", TextRange{1, 1});
  s.replace_and_mark_utf16(std::nullopt, "ka", TextRange{2, 2});
  EXPECT_EQ(s.value(), "akab");
  EXPECT_EQ(s.marked_range(), (TextRange{1, 3}));
  EXPECT_EQ(s.head(), 3u);
  // The commit replaces the marked text.
  s.replace_utf16(s.to_utf16(*s.marked_range()), "か");
  EXPECT_EQ(s.value(), "aかb");
  EXPECT_FALSE(s.marked_range());
  EXPECT_EQ(s.head(), 4u);
  // One undo step takes the whole composition back.
  s.undo();
  EXPECT_EQ(s.value(), "ab");
  // An empty pre-edit ends the composition and removes its text.
  s.replace_and_mark_utf16(std::nullopt, "x", std::nullopt);
  s.replace_and_mark_utf16(std::nullopt, "", std::nullopt);
  EXPECT_EQ(s.value(), "ab");
  EXPECT_FALSE(s.marked_range());
}

TEST(InputState, BridgeOffsetsAreUtf16) {
  InputState s = with("😀ab");
  s.select(4, 5);
  EXPECT_EQ(s.to_utf16(s.selected_range()), (TextRange{2, 3}));
  EXPECT_EQ(s.text_for_utf16({0, 3}), "😀a");
  s.replace_utf16(TextRange{2, 4}, "Z");
  EXPECT_EQ(s.value(), "😀Z");
}

TEST(InputState, MaskingHidesTheTextFromCopyAndTheInputMethod) {
  InputState s = with("tajné");
  s.masked();
  s.select_all();
  EXPECT_EQ(s.copy_text(), "");
  EXPECT_EQ(s.text_for_utf16({0, 5}), "*****");
  EXPECT_EQ(s.display_text(), "•••••");
  EXPECT_EQ(s.display_offset(s.value().size()), 15u);
  EXPECT_EQ(s.value_offset(15), s.value().size());
  // Word moves do not reveal where words end.
  s.move_to(2, false);
  s.word_right(false);
  EXPECT_EQ(s.head(), s.value().size());
}

TEST(InputState, IndentAndOutdentTheTouchedLines) {
  InputState s = with("one\ntwo\nthree", true);
  s.select(1, 5);
  s.indent();
  EXPECT_EQ(s.value(), "    one\n    two\nthree");
  s.outdent();
  EXPECT_EQ(s.value(), "one\ntwo\nthree");
  s.move_to(0, false);
  s.indent();
  EXPECT_EQ(s.value(), "    one\ntwo\nthree");
  InputState line = with("x");
  line.indent();
  EXPECT_EQ(line.value(), "x");
}

}  // namespace
