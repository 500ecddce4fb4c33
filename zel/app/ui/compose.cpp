#include "zel/app/ui/compose.h"

#include <algorithm>
#include <memory>

#include "core/kit/ui/looks.h"
#include "lib/ui/text.h"

namespace zel_app::ui::compose {

namespace {

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
}

// The window's input method bridge onto one composer; the caret stays at the end of the text.
class Bridge : public ::ui::InputHandler {
 public:
  Bridge(::ui::WeakEntity<MessageBox> box, ::ui::App& app) : box_(std::move(box)), app_(app) {}
  ::ui::Bounds field;  // where the field was last drawn, for the input method's window

  std::optional<::ui::Utf16Range> selected_text_range() override {
    const auto end = size16();
    return ::ui::Utf16Range{end, end};
  }
  std::optional<::ui::Utf16Range> marked_text_range() override {
    const MessageBox* box = read();
    return box ? box->marked : std::nullopt;
  }
  std::string text_for_range(::ui::Utf16Range range) override {
    const MessageBox* box = read();
    if (!box)
      return {};
    const ::ui::Utf16Map map(box->text);
    const auto end = std::min(range.end, map.utf16_size());
    const auto start = std::min(range.start, end);
    return box->text.substr(map.byte_of(start), map.byte_of(end) - map.byte_of(start));
  }
  void replace_text_in_range(std::optional<::ui::Utf16Range> range, std::string_view text) override {
    (void)box_.update(
        app_, [&](MessageBox& box, ::ui::Context<MessageBox>& cx) { box.replace(range, text, false, cx); });
  }
  void replace_and_mark_text_in_range(std::optional<::ui::Utf16Range> range,
                                      std::string_view text,
                                      std::optional<::ui::Utf16Range>) override {
    (void)box_.update(
        app_, [&](MessageBox& box, ::ui::Context<MessageBox>& cx) { box.replace(range, text, true, cx); });
  }
  void unmark_text() override {
    (void)box_.update(app_, [](MessageBox& box, ::ui::Context<MessageBox>&) { box.marked.reset(); });
  }
  std::optional<::ui::Bounds> bounds_for_range(::ui::Utf16Range) override { return field; }
  std::optional<std::size_t> character_index_for_point(::ui::Point) override { return size16(); }

 private:
  const MessageBox* read() const {
    auto box = box_.upgrade();
    return box ? &box->read(app_) : nullptr;
  }
  std::size_t size16() const {
    const MessageBox* box = read();
    return box ? ::ui::Utf16Map(box->text).utf16_size() : 0;
  }

  ::ui::WeakEntity<MessageBox> box_;
  ::ui::App& app_;
};

bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The trigger before the caret (the end of the text) and the word typed after it: "@", "!" and ":"
// at the start of a word, "/" at the start of the text (its query may hold a space).
std::optional<Shortlist> find_trigger(const std::string& text) {
  if (!text.empty() && text[0] == '/') {
    if (std::none_of(text.begin(), text.end(), [](char c) { return c == '\n'; }))
      return Shortlist{"/", text.substr(1), 0, {}, 0};
  }
  for (std::size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (is_space(c))
      return std::nullopt;
    if ((c == '@' || c == '!' || c == ':') && (i == 0 || is_space(text[i - 1])))
      return Shortlist{std::string(1, c), text.substr(i + 1), i, {}, 0};
  }
  return std::nullopt;
}

std::size_t last_line_start(const std::string& text) {
  const auto newline = text.rfind('\n');
  return newline == std::string::npos ? 0 : newline + 1;
}

// Where the word before the end starts; the end itself when the text ends in white space.
std::size_t last_word_start(const std::string& text) {
  std::size_t at = text.size();
  while (at > 0 && !is_space(text[at - 1]))
    --at;
  return at;
}

// "- ", "> " or "12. " at the start of a line: its length, else 0.
std::size_t block_prefix(std::string_view line) {
  if (line.starts_with("- ") || line.starts_with("> ") || line.starts_with("* "))
    return 2;
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
    ++digits;
  return digits > 0 && line.substr(digits).starts_with(". ") ? digits + 2 : 0;
}

// The number after the previous line's, when that line is a numbered item.
std::string next_number(const std::string& text, std::size_t line_start) {
  if (line_start == 0)
    return "1. ";
  const std::string_view before(text.data(), line_start - 1);
  const auto newline = before.rfind('\n');
  const std::string_view previous = before.substr(newline == std::string_view::npos ? 0 : newline + 1);
  const std::size_t prefix = block_prefix(previous);
  if (prefix < 3 || previous[prefix - 2] != '.')
    return "1. ";
  return std::to_string(std::stoll(std::string(previous.substr(0, prefix - 2))) + 1) + ". ";
}

void toggle_inline(std::string& text, char mark) {
  const std::string_view line = std::string_view(text).substr(last_line_start(text));
  if (std::count(line.begin(), line.end(), mark) % 2 == 1) {
    text.push_back(mark);
    return;
  }
  const std::size_t word = last_word_start(text);
  if (word < text.size())
    text.insert(word, 1, mark);
  text.push_back(mark);
}

void toggle_prefix(std::string& text, Format format) {
  const std::size_t start = last_line_start(text);
  const std::string_view line = std::string_view(text).substr(start);
  const std::size_t existing = block_prefix(line);
  const std::string wanted = format == Format::Quote    ? "> "
                             : format == Format::Bullet ? "- "
                                                        : next_number(text, start);
  const bool same =
      existing > 0 && (format == Format::Numbered ? line[existing - 2] == '.' : line.substr(0, 2) == wanted);
  text.erase(start, existing);
  if (!same)
    text.insert(start, wanted);
}

void toggle_fence(std::string& text) {
  std::size_t fences = 0;
  for (std::size_t at = 0; at <= text.size();) {
    const auto end = std::min(text.find('\n', at), text.size());
    if (std::string_view(text).substr(at, end - at).starts_with("```"))
      ++fences;
    at = end + 1;
  }
  const bool line_empty = last_line_start(text) == text.size();
  if (fences % 2 == 1)
    text += line_empty ? "```" : "\n```";
  else
    text += line_empty ? "```\n" : "\n```\n";
}

// A web address before the caret becomes a link to itself; another word becomes a link's label
// whose address is typed next, closed by ")".
void make_link(std::string& text) {
  const std::size_t start = last_word_start(text);
  const std::string word = text.substr(start);
  if (word.empty()) {
    text += "[";
  } else if (word.starts_with("https://") || word.starts_with("http://") || word.starts_with("www.")) {
    text.replace(start, std::string::npos, "[" + word + "](" + word + ")");
  } else {
    text.replace(start, std::string::npos, "[" + word + "](");
  }
}

::ui::Rgba colour(core_ui::looks::Token token) {
  return core_ui::looks::to_rgba(core_ui::looks::resolve(token));
}

// The list above the field; a click takes an entry.
::ui::AnyElement shortlist_view(const ::ui::Entity<MessageBox>& box, const Shortlist& list, float unit) {
  using core_ui::looks::Token;
  auto panel = ::ui::div()
                   .id("shortlist")
                   .absolute()
                   .left(0)
                   .bottom(unit * 36)
                   .w(unit * 320)
                   .flex_col()
                   .p(unit * 4)
                   .rounded(unit * 8)
                   .bg(colour(Token::Raised))
                   .border(1)
                   .border_color(colour(Token::Line))
                   .shadow({::ui::rgba(0x00000026), {0, 4 * unit}, 14 * unit, 0});
  const std::size_t shown = std::min<std::size_t>(list.entries.size(), 8);
  for (std::size_t i = 0; i < shown; ++i) {
    const ShortlistEntry& entry = list.entries[i];
    const bool lit = i == list.highlighted;
    panel.child(
        ::ui::div()
            .id(::ui::ElementId("shortlist-entry", i))
            .flex_row()
            .items_center()
            .gap(unit * 8)
            .px(unit * 8)
            .py(unit * 4)
            .rounded(unit * 6)
            .cursor_pointer()
            .when(lit, [](auto& d) { d.bg(colour(Token::AccentSoft)); })
            .on_mouse_down(::ui::MouseButton::Left,
                           [box, i](const ::ui::MouseDownEvent&, ::ui::Window& w, ::ui::App& app) {
                             w.prevent_default();
                             box.update(app,
                                        [&](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.take(i, cx); });
                           })
            .when(entry.mark < 2,
                  [&](auto& d) {
                    auto dot = ::ui::div().size(unit * 8).rounded_full().flex_none();
                    if (entry.mark == 1)
                      dot.bg(colour(Token::Available));
                    else
                      dot.border(1).border_color(colour(Token::Offline));
                    d.child(std::move(dot));
                  })
            .child(::ui::text(entry.label).text_size(unit * 13).font_weight(lit ? 600 : 400).flex_none())
            .child(
                ::ui::text(entry.hint).text_size(unit * 12).text_color(colour(Token::TextMuted)).flex_none())
            .child(::ui::div().flex_1().min_w(0).child(::ui::text(entry.detail.value_or(""))
                                                           .text_size(unit * 12)
                                                           .text_color(colour(Token::TextMuted))
                                                           .truncate())));
  }
  return panel;
}

// The bridge lives as long as the window keeps the field's state.
struct FieldState {
  std::shared_ptr<Bridge> bridge;
};

}  // namespace

void MessageBox::replace(std::optional<::ui::Utf16Range> range,
                         std::string_view typed,
                         bool mark,
                         ::ui::Context<MessageBox>& cx) {
  const ::ui::Utf16Map map(text);
  const auto size = map.utf16_size();
  ::ui::Utf16Range r = range ? *range : marked.value_or(::ui::Utf16Range{size, size});
  r.end = std::min(r.end, size);
  r.start = std::min(r.start, r.end);
  const auto start = map.byte_of(r.start);
  text.replace(start, map.byte_of(r.end) - start, typed);
  marked.reset();
  if (mark && !typed.empty()) {
    const auto begin = map.utf16_of(start);
    marked = ::ui::Utf16Range{begin, begin + ::ui::Utf16Map(typed).utf16_size()};
  }
  cx.emit(events::Pen{events::Typing{composer}});
  refresh_shortlist();
  cx.notify();
}

void MessageBox::refresh_shortlist() {
  auto found = marked ? std::nullopt : find_trigger(text);
  if (!found || !provider) {
    shortlist.reset();
    return;
  }
  found->entries = provider(found->trigger, found->query);
  if (found->entries.empty()) {
    shortlist.reset();
    return;
  }
  if (shortlist && shortlist->trigger == found->trigger && shortlist->at == found->at)
    found->highlighted = std::min(shortlist->highlighted, found->entries.size() - 1);
  shortlist = std::move(found);
}

void MessageBox::take(std::size_t entry, ::ui::Context<MessageBox>& cx) {
  if (!shortlist || entry >= shortlist->entries.size())
    return;
  const ShortlistEntry& chosen = shortlist->entries[entry];
  std::string written = chosen.insert;
  if (chosen.mention) {
    // A plain field keeps the "@" so the mention stays visible and can be found again when sent.
    written = "@" + chosen.insert;
    mentions.push_back(*chosen.mention);
  }
  text.replace(shortlist->at, std::string::npos, written);
  shortlist.reset();
  marked.reset();
  cx.notify();
}

void MessageBox::move_highlight(int step, ::ui::Context<MessageBox>& cx) {
  if (!shortlist)
    return;
  const auto count = static_cast<long>(shortlist->entries.size());
  const long next = (static_cast<long>(shortlist->highlighted) + step % count + count) % count;
  shortlist->highlighted = static_cast<std::size_t>(next);
  cx.notify();
}

void MessageBox::close_shortlist(::ui::Context<MessageBox>& cx) {
  shortlist.reset();
  cx.notify();
}

void MessageBox::insert(std::string_view typed, ::ui::Context<MessageBox>& cx) {
  replace(std::nullopt, typed, false, cx);
}

void MessageBox::backspace(::ui::Context<MessageBox>& cx) {
  if (text.empty())
    return;
  // Back over one whole character: its continuation bytes and its lead byte.
  auto end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  text.erase(end);
  marked.reset();
  refresh_shortlist();
  cx.notify();
}

void MessageBox::submit(::ui::Context<MessageBox>& cx) {
  if (composer == kNoteEditor)
    return;
  if (shortlist) {
    take(shortlist->highlighted, cx);
    return;
  }
  if (blank(text))
    return;
  events::Sent sent;
  for (auto& mention : mentions) {
    if (text.find("@" + mention.second) != std::string::npos &&
        std::find(sent.mentions.begin(), sent.mentions.end(), mention) == sent.mentions.end())
      sent.mentions.push_back(std::move(mention));
  }
  mentions.clear();
  sent.text = std::move(text);
  sent.composer = composer;
  text.clear();
  marked.reset();
  cx.emit(events::Pen{std::move(sent)});
  cx.notify();
}

void MessageBox::set_text(std::string replacement, ::ui::Context<MessageBox>& cx) {
  text = std::move(replacement);
  marked.reset();
  shortlist.reset();
  mentions.clear();
  cx.notify();
}

NameResolver empty_resolver() {
  return [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
}

NameResolver map_resolver(std::map<std::string, std::string> table) {
  return [table = std::move(table)](std::string_view name) -> std::optional<std::string> {
    if (table.empty())
      return std::nullopt;
    auto found = table.find(std::string(name));
    return found == table.end() ? std::nullopt : std::optional(found->second);
  };
}

void MessageBox::set_text(std::string replacement,
                          const NameResolver& resolve,
                          ::ui::Context<MessageBox>& cx) {
  if (replacement != text)
    set_texts.push_back(text);
  set_text(std::move(replacement), cx);
  // A name runs over at most three words ("@Ana Maria Costa"); the longest one known wins.
  for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + 1)) {
    if (at > 0 && !is_space(text[at - 1]))
      continue;
    std::vector<std::size_t> ends;
    for (std::size_t end = at + 1; ends.size() < 3 && end < text.size();) {
      while (end < text.size() && !is_space(text[end]))
        ++end;
      if (end > at + 1)
        ends.push_back(end);
      if (end >= text.size() || text[end] != ' ')
        break;
      ++end;
    }
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
      std::string name = text.substr(at + 1, *end - at - 1);
      if (auto id = resolve(name)) {
        mentions.emplace_back(std::move(*id), std::move(name));
        break;
      }
    }
  }
}

void MessageBox::format(Format format, ::ui::Context<MessageBox>& cx) {
  marked.reset();
  switch (format) {
    case Format::Bold:
      toggle_inline(text, '*');
      break;
    case Format::Italic:
      toggle_inline(text, '_');
      break;
    case Format::Strike:
      toggle_inline(text, '~');
      break;
    case Format::Code:
      toggle_inline(text, '`');
      break;
    case Format::Quote:
    case Format::Bullet:
    case Format::Numbered:
      toggle_prefix(text, format);
      break;
    case Format::Fence:
      toggle_fence(text);
      break;
    case Format::Link:
      make_link(text);
      break;
  }
  refresh_shortlist();
  cx.notify();
}

void MessageBox::start_pending_task(::ui::App& app) {
  if (!pending)
    return;
  app.defer(std::exchange(pending, nullptr));
}

::ui::AnyElement message_box_view(const ::ui::Entity<MessageBox>& box,
                                  float text_size,
                                  ::ui::Window& window,
                                  ::ui::App& app) {
  const MessageBox& state = box.read(app);
  auto& field =
      window.element_state<FieldState>(window.global_id_of("composer-field"), [] { return FieldState{}; });
  if (!field.bridge)
    field.bridge = std::make_shared<Bridge>(box.downgrade(), app);
  const bool empty = state.text.empty();
  const ::ui::FocusHandle focus = state.focus;
  const float unit = text_size / 14;
  auto view =
      ::ui::div()
          .id("composer")
          .key_context("Composer")
          .track_focus(focus)
          .relative_pos()
          .flex_row()
          .items_center()
          .w_full()
          .min_h(text_size * 1.8f)
          .cursor(::ui::CursorStyle::IBeam)
          .on_mouse_down(::ui::MouseButton::Left, [focus](const ::ui::MouseDownEvent&, ::ui::Window& w,
                                                          ::ui::App&) { focus.focus(w); })
          .on_key_down([box](const ::ui::KeyDownEvent& e, ::ui::Window& w, ::ui::App& app) {
            const auto& m = e.keystroke.modifiers;
            const auto& key = e.keystroke.key;
            const bool listing = box.read(app).shortlist.has_value();
            if (key == "enter" && !m.control && !m.alt && !m.platform) {
              w.stop_propagation();
              box.update(app, [&](MessageBox& b, ::ui::Context<MessageBox>& cx) {
                if (!listing && (m.shift || b.new_line_on_enter || b.composer == kNoteEditor))
                  b.replace(std::nullopt, "\n", false, cx);
                else
                  b.submit(cx);
              });
            } else if (key == "enter" && m.control && !m.shift && !m.alt && !m.platform &&
                       box.read(app).new_line_on_enter) {
              // Reached where no window binding took Ctrl+Enter first.
              w.stop_propagation();
              box.update(app, [](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.submit(cx); });
            } else if (key == "backspace" && !m.any()) {
              w.stop_propagation();
              box.update(app, [](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.backspace(cx); });
            } else if (listing && !m.any() && (key == "up" || key == "down")) {
              w.stop_propagation();
              box.update(app, [&](MessageBox& b, ::ui::Context<MessageBox>& cx) {
                b.move_highlight(key == "up" ? -1 : 1, cx);
              });
            } else if (listing && !m.any() && key == "tab") {
              w.stop_propagation();
              box.update(app, [](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.submit(cx); });
            } else if (listing && !m.any() && key == "escape") {
              w.stop_propagation();
              box.update(app, [](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.close_shortlist(cx); });
            }
          })
          .child(::ui::text(empty ? state.placeholder : state.text)
                     .text_size(text_size)
                     .text_color(core_ui::looks::to_rgba(core_ui::looks::resolve(
                         empty ? core_ui::looks::Token::TextMuted : core_ui::looks::Token::Text)))
                     .flex_1())
          .child(::ui::canvas(nullptr, [bridge = field.bridge, focus](const ::ui::Bounds& bounds,
                                                                      ::ui::Window& w, ::ui::App&) {
                   bridge->field = bounds;
                   w.handle_input(focus, bridge);
                 }).size(0));
  if (state.shortlist)
    view.child(shortlist_view(box, *state.shortlist, unit));
  return view;
}

}  // namespace zel_app::ui::compose
