#include "zel/app/ui/compose.h"

#include <algorithm>
#include <memory>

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
  cx.notify();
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
  cx.notify();
}

void MessageBox::submit(::ui::Context<MessageBox>& cx) {
  if (blank(text))
    return;
  events::Sent sent;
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
  cx.notify();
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
  return ::ui::div()
      .id("composer")
      .key_context("Composer")
      .track_focus(focus)
      .flex_row()
      .items_center()
      .w_full()
      .min_h(text_size * 2.5f)
      .px(text_size * 0.8f)
      .rounded(text_size * 0.5f)
      .border(1)
      .border_color(focus.is_focused(window) ? ::ui::rgb(0x9CBB52) : ::ui::rgb(0xE3E7DA))
      .bg(::ui::white())
      .cursor(::ui::CursorStyle::IBeam)
      .on_mouse_down(::ui::MouseButton::Left,
                     [focus](const ::ui::MouseDownEvent&, ::ui::Window& w, ::ui::App&) { focus.focus(w); })
      .on_key_down([box](const ::ui::KeyDownEvent& e, ::ui::Window& w, ::ui::App& app) {
        const auto& m = e.keystroke.modifiers;
        if (e.keystroke.key == "enter" && !m.control && !m.alt && !m.platform) {
          w.stop_propagation();
          box.update(app, [&](MessageBox& b, ::ui::Context<MessageBox>& cx) {
            if (m.shift)
              b.replace(std::nullopt, "\n", false, cx);
            else
              b.submit(cx);
          });
        } else if (e.keystroke.key == "backspace" && !m.any()) {
          w.stop_propagation();
          box.update(app, [](MessageBox& b, ::ui::Context<MessageBox>& cx) { b.backspace(cx); });
        }
      })
      .child(::ui::text(empty ? state.placeholder : state.text)
                 .text_size(text_size)
                 .text_color(empty ? ::ui::rgb(0x6B7280) : ::ui::rgb(0x1F2328))
                 .flex_1())
      .child(::ui::canvas(nullptr, [bridge = field.bridge, focus](const ::ui::Bounds& bounds, ::ui::Window& w,
                                                                  ::ui::App&) {
               bridge->field = bounds;
               w.handle_input(focus, bridge);
             }).size(0));
}

}  // namespace zel_app::ui::compose
