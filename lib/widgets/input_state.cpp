#include "lib/widgets/input_state.h"

#include <algorithm>

#include "lib/widgets/text_offsets.h"

namespace widgets {
namespace {

constexpr std::string_view kBullet = "\u2022";
constexpr std::size_t kUndoDepth = 200;
constexpr std::string_view kIndent = "    ";

}  // namespace

InputState::InputState(bool multi_line) : multi_line_(multi_line) {
  focus_.tab_stop();
}

void InputState::set_value(std::string text) {
  value_ = clean(text);
  anchor_ = head_ = value_.size();
  marked_.reset();
  last_edit_ = EditKind::Other;
  ++revision_;
}

void InputState::select(std::size_t anchor, std::size_t head) {
  anchor_ = std::min(anchor, value_.size());
  head_ = std::min(head, value_.size());
  last_edit_ = EditKind::Other;
}

void InputState::move_to(std::size_t offset, bool extend) {
  select(extend ? anchor_ : offset, offset);
}

void InputState::left(bool extend) {
  const auto sel = selected_range();
  if (!extend && !sel.empty())
    return select(sel.start, sel.start);
  move_to(text::prev_char(value_, head_), extend);
}

void InputState::right(bool extend) {
  const auto sel = selected_range();
  if (!extend && !sel.empty())
    return select(sel.end, sel.end);
  move_to(text::next_char(value_, head_), extend);
}

void InputState::word_left(bool extend) {
  move_to(masked_ ? 0 : text::prev_word(value_, head_), extend);
}

void InputState::word_right(bool extend) {
  move_to(masked_ ? value_.size() : text::next_word(value_, head_), extend);
}

void InputState::home(bool extend) {
  move_to(text::line_at(value_, head_).start, extend);
}
void InputState::end(bool extend) {
  move_to(text::line_at(value_, head_).end, extend);
}

std::string InputState::clean(std::string_view text) const {
  // Control characters never enter the text; a text area keeps line feeds and tabs.
  std::string out(text);
  std::erase_if(out, [this](char c) {
    const auto b = static_cast<unsigned char>(c);
    if (multi_line_ && (c == '\n' || c == '\t'))
      return false;
    return b < 0x20 || b == 0x7F;
  });
  return out;
}

void InputState::record(EditKind kind) {
  // Letters typed one after another, and the steps of one composition, undo as one.
  const bool joins = kind != EditKind::Other && kind == last_edit_;
  if (!joins) {
    undo_.push_back({value_, anchor_, head_});
    if (undo_.size() > kUndoDepth)
      undo_.erase(undo_.begin());
  }
  redo_.clear();
  last_edit_ = kind;
}

void InputState::replace_bytes(TextRange r, std::string_view text) {
  r.end = std::min(r.end, value_.size());
  r.start = std::min(r.start, r.end);
  value_.replace(r.start, r.end - r.start, text);
  anchor_ = head_ = r.start + text.size();
  ++revision_;
}

void InputState::replace(std::optional<TextRange> range, std::string_view text) {
  record(EditKind::Other);
  replace_bytes(range.value_or(selected_range()), clean(text));
  marked_.reset();
}

void InputState::type(std::string_view raw) {
  const std::string text = clean(raw);
  // A key that produced only a control character (Enter in a single-line input) edits nothing.
  if (text.empty() && !raw.empty())
    return;
  const bool ends_word = text.empty() || text.find_first_of(" \t\n") != std::string::npos;
  // A commit ends the composition it belongs to: one undo step for both.
  record(marked_                                  ? EditKind::Composing
         : ends_word || !selected_range().empty() ? EditKind::Other
                                                  : EditKind::Typing);
  const bool committed = marked_.has_value();
  replace_bytes(marked_.value_or(selected_range()), text);
  marked_.reset();
  // The next letter starts a new undo step after a space or a composition.
  if (ends_word || committed)
    last_edit_ = EditKind::Other;
}

void InputState::backspace() {
  auto r = selected_range();
  if (r.empty())
    r.start = text::prev_char(value_, r.end);
  if (r.empty())
    return;
  replace(r, "");
}

void InputState::delete_forward() {
  auto r = selected_range();
  if (r.empty())
    r.end = text::next_char(value_, r.start);
  if (r.empty())
    return;
  replace(r, "");
}

void InputState::delete_word_left() {
  auto r = selected_range();
  if (r.empty())
    r.start = masked_ ? 0 : text::prev_word(value_, r.end);
  if (!r.empty())
    replace(r, "");
}

void InputState::delete_word_right() {
  auto r = selected_range();
  if (r.empty())
    r.end = masked_ ? value_.size() : text::next_word(value_, r.start);
  if (!r.empty())
    replace(r, "");
}

void InputState::newline() {
  if (multi_line_)
    replace(std::nullopt, "\n");
}

void InputState::indent() {
  if (!multi_line_)
    return;
  const auto sel = selected_range();
  if (sel.empty())
    return replace(std::nullopt, kIndent);
  record(EditKind::Other);
  // Every line the selection touches moves right; inserted from the last so offsets hold.
  std::vector<std::size_t> starts{text::line_at(value_, sel.start).start};
  for (auto at = value_.find('\n', starts.back()); at != std::string::npos && at < sel.end;
       at = value_.find('\n', at + 1))
    starts.push_back(at + 1);
  for (auto it = starts.rbegin(); it != starts.rend(); ++it)
    value_.insert(*it, kIndent);
  anchor_ = starts.front();
  head_ = sel.end + starts.size() * kIndent.size();
  ++revision_;
}

void InputState::outdent() {
  if (!multi_line_)
    return;
  const auto sel = selected_range();
  record(EditKind::Other);
  std::size_t at = text::line_at(value_, sel.start).start, end = sel.end;
  const std::size_t first = at;
  bool changed = false;
  for (;;) {
    std::size_t n = 0;
    while (n < kIndent.size() && at + n < value_.size() && value_[at + n] == ' ')
      ++n;
    if (n == 0 && at < value_.size() && value_[at] == '\t')
      n = 1;
    if (n > 0) {
      value_.erase(at, n);
      end = end >= at + n ? end - n : at;
      changed = true;
    }
    const auto next = value_.find('\n', at);
    if (next == std::string::npos || next >= end)
      break;
    at = next + 1;
  }
  if (!changed) {
    undo_.pop_back();
    return;
  }
  anchor_ = sel.empty() ? end : first;
  head_ = end;
  ++revision_;
}

bool InputState::undo() {
  return step(undo_, redo_);
}
bool InputState::redo() {
  return step(redo_, undo_);
}

// Goes back to the last state of `from`, keeping the present one in `to`.
bool InputState::step(std::vector<Snapshot>& from, std::vector<Snapshot>& to) {
  if (from.empty())
    return false;
  to.push_back({value_, anchor_, head_});
  auto s = std::move(from.back());
  from.pop_back();
  value_ = std::move(s.value);
  anchor_ = s.anchor;
  head_ = s.head;
  marked_.reset();
  last_edit_ = EditKind::Other;
  ++revision_;
  return true;
}

std::string InputState::copy_text() const {
  if (masked_)
    return {};
  const auto r = selected_range();
  return value_.substr(r.start, r.end - r.start);
}

TextRange InputState::to_utf16(TextRange b) const {
  return {text::utf16_from_utf8(value_, b.start), text::utf16_from_utf8(value_, b.end)};
}

TextRange InputState::from_utf16(TextRange u) const {
  return {text::utf8_from_utf16(value_, u.start), text::utf8_from_utf16(value_, u.end)};
}

std::string InputState::text_for_utf16(TextRange units) const {
  const auto r = from_utf16(units);
  if (masked_)
    return std::string(text::char_count(value_.substr(r.start, r.end - r.start)), '*');
  return value_.substr(r.start, r.end > r.start ? r.end - r.start : 0);
}

void InputState::replace_utf16(std::optional<TextRange> units, std::string_view text) {
  if (units && !(marked_ && from_utf16(*units) == *marked_)) {
    record(EditKind::Other);
    replace_bytes(from_utf16(*units), clean(text));
    marked_.reset();
    return;
  }
  type(text);
  last_edit_ = EditKind::Other;
}

void InputState::replace_and_mark_utf16(std::optional<TextRange> units,
                                        std::string_view raw,
                                        std::optional<TextRange> selected_in_text) {
  const std::string text = clean(raw);
  const TextRange r = units ? from_utf16(*units) : marked_.value_or(selected_range());
  record(EditKind::Composing);
  replace_bytes(r, text);
  if (text.empty()) {
    marked_.reset();
  } else {
    marked_ = TextRange{r.start, r.start + text.size()};
  }
  if (selected_in_text) {
    anchor_ = r.start + text::utf8_from_utf16(text, selected_in_text->start);
    head_ = r.start + text::utf8_from_utf16(text, selected_in_text->end);
  }
}

// What is drawn: bullets for a masked text (a text area is never masked).
std::string InputState::display_text() const {
  if (!masked_)
    return value_;
  std::string out;
  const std::size_t n = text::char_count(value_);
  out.reserve(n * kBullet.size());
  for (std::size_t i = 0; i < n; ++i)
    out += kBullet;
  return out;
}

std::size_t InputState::display_offset(std::size_t offset) const {
  offset = std::min(offset, value_.size());
  if (!masked_)
    return offset;
  return text::char_count(std::string_view(value_).substr(0, offset)) * kBullet.size();
}

std::size_t InputState::value_offset(std::size_t display) const {
  if (!masked_)
    return std::min(display, value_.size());
  return text::byte_of_char(value_, display / kBullet.size());
}

}  // namespace widgets
