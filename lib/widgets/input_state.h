#pragma once

// The state of a text input or text area: the text, the selection, the input
// method's marked (pre-edit) text, undo and redo, masking and the placeholder.
// Offsets are UTF-8 byte offsets; the input-method side speaks UTF-16.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ui/app.h"
#include "lib/ui/text.h"
#include "lib/ui/window.h"

namespace widgets {

class Paragraphs;

// Emitted after an edit changed the text.
struct InputChanged {
  std::string value;
};

struct TextRange {
  std::size_t start = 0, end = 0;
  bool empty() const { return start == end; }
  bool operator==(const TextRange&) const = default;
};

class InputState {
 public:
  static InputState single_line() { return InputState(false); }
  static InputState multi_line() { return InputState(true); }
  explicit InputState(bool multi_line);

  // Only a single-line input can be masked.
  InputState& masked(bool on = true) {
    masked_ = on && !multi_line_;
    return *this;
  }
  bool is_masked() const { return masked_; }
  bool is_multi_line() const { return multi_line_; }
  void set_placeholder(std::string text) { placeholder_ = std::move(text); }
  const std::string& placeholder() const { return placeholder_; }
  const std::string& value() const { return value_; }
  // Replaces the whole text (not an edit the user can undo); the caret goes to the end.
  void set_value(std::string text);
  const ui::FocusHandle& focus_handle() const { return focus_; }
  // Bumped by every change of the text.
  std::uint64_t revision() const { return revision_; }

  // --- selection: `anchor` stays, `head` moves (the caret)
  std::size_t anchor() const { return anchor_; }
  std::size_t head() const { return head_; }
  TextRange selected_range() const { return {std::min(anchor_, head_), std::max(anchor_, head_)}; }
  std::optional<TextRange> marked_range() const { return marked_; }
  void select(std::size_t anchor, std::size_t head);
  void move_to(std::size_t offset, bool extend);
  void select_all() { select(0, value_.size()); }

  // --- moves (extend: keep the anchor)
  void left(bool extend);
  void right(bool extend);
  void word_left(bool extend);
  void word_right(bool extend);
  void home(bool extend);  // start of the line (of the text when single-line)
  void end(bool extend);

  // --- edits
  // Replaces `range` (the selection when none) by `text`; line feeds are dropped in a single-line input.
  void replace(std::optional<TextRange> range, std::string_view text);
  // Typed text: replaces the marked text, else the selection; successive letters undo together.
  void type(std::string_view text);
  void backspace();
  void delete_forward();
  void delete_word_left();
  void delete_word_right();
  void newline();
  void indent();
  void outdent();
  bool undo();
  bool redo();
  // The text that copy would take: the selection, nothing when masked.
  std::string copy_text() const;

  // --- the input method bridge (UTF-16 offsets)
  TextRange to_utf16(TextRange bytes) const;
  TextRange from_utf16(TextRange units) const;
  std::string text_for_utf16(TextRange units) const;
  void replace_utf16(std::optional<TextRange> units, std::string_view text);
  void replace_and_mark_utf16(std::optional<TextRange> units,
                              std::string_view text,
                              std::optional<TextRange> selected_in_text);
  void unmark() { marked_.reset(); }

  // --- display: what is drawn (bullets when masked) and offsets into it
  std::string display_text() const;
  std::size_t display_offset(std::size_t value_offset) const;
  std::size_t value_offset(std::size_t display_offset) const;

  // Drawing keeps its scroll position and the last layout (for the pointer and the input method) here.
  ui::Point scroll;
  std::shared_ptr<const ui::ShapedText> layout;
  std::shared_ptr<const Paragraphs> paragraphs;  // a text area's layout, reused paragraph by paragraph
  ui::Point layout_origin;                       // window coordinates of the layout's origin
  // Set while the pointer drags a selection.
  bool selecting = false;

 private:
  struct Snapshot {
    std::string value;
    std::size_t anchor, head;
  };
  enum class EditKind { Other, Typing, Composing };
  void record(EditKind kind);
  bool step(std::vector<Snapshot>& from, std::vector<Snapshot>& to);
  void replace_bytes(TextRange r, std::string_view text);
  std::string clean(std::string_view text) const;

  bool multi_line_;
  bool masked_ = false;
  std::string value_;
  std::string placeholder_;
  std::size_t anchor_ = 0, head_ = 0;
  std::optional<TextRange> marked_;
  std::vector<Snapshot> undo_, redo_;
  EditKind last_edit_ = EditKind::Other;
  std::uint64_t revision_ = 0;
  ui::FocusHandle focus_;
};

}  // namespace widgets
