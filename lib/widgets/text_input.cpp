#include "lib/widgets/text_input.h"

#include <algorithm>
#include <cmath>

#include "lib/ui/system.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/button.h"
#include "lib/widgets/focus.h"
#include "lib/widgets/paragraphs.h"
#include "lib/widgets/text_offsets.h"
#include "lib/widgets/theme.h"

namespace widgets {
namespace {

using Weak = ui::WeakEntity<InputState>;

void edit_weak(const Weak& weak, ui::App& app, const std::function<void(InputState&)>& f) {
  (void)weak.update(app, [&](InputState& s, ui::Context<InputState>& cx) {
    const auto revision = s.revision();
    f(s);
    if (s.revision() != revision)
      cx.emit(InputChanged{s.value()});
    cx.notify();
  });
}

// The byte offset of the text under `p` (window coordinates), from the last layout.
std::size_t offset_at(const InputState& s, ui::Point p) {
  if (!s.layout)
    return s.value().size();
  return s.value_offset(s.layout->index_for_point(p - s.layout_origin));
}

// The platform's input method and typed text reach the state through here.
class Bridge final : public ui::InputHandler {
 public:
  Bridge(Weak state, ui::App& app) : state_(std::move(state)), app_(app) {}
  std::optional<ui::Utf16Range> selected_text_range() override {
    return read([](const InputState& s) {
      const auto r = s.to_utf16(s.selected_range());
      return ui::Utf16Range{r.start, r.end};
    });
  }
  std::optional<ui::Utf16Range> marked_text_range() override {
    auto r = read([](const InputState& s) -> std::optional<ui::Utf16Range> {
      if (!s.marked_range())
        return std::nullopt;
      const auto u = s.to_utf16(*s.marked_range());
      return ui::Utf16Range{u.start, u.end};
    });
    return r ? *r : std::nullopt;
  }
  std::string text_for_range(ui::Utf16Range r) override {
    return read([&](const InputState& s) { return s.text_for_utf16({r.start, r.end}); }).value_or("");
  }
  void replace_text_in_range(std::optional<ui::Utf16Range> r, std::string_view text) override {
    edit_weak(state_, app_, [&](InputState& s) { s.replace_utf16(convert(r), text); });
  }
  void replace_and_mark_text_in_range(std::optional<ui::Utf16Range> r,
                                      std::string_view text,
                                      std::optional<ui::Utf16Range> selected) override {
    edit_weak(state_, app_,
              [&](InputState& s) { s.replace_and_mark_utf16(convert(r), text, convert(selected)); });
  }
  void unmark_text() override {
    edit_weak(state_, app_, [](InputState& s) { s.unmark(); });
  }
  std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range r) override {
    auto b = read([&](const InputState& s) -> std::optional<ui::Bounds> {
      if (!s.layout)
        return std::nullopt;
      const auto bytes = s.from_utf16({r.start, r.end});
      const ui::Point a = s.layout->position_for_index(s.display_offset(bytes.start));
      const ui::Point z = s.layout->position_for_index(s.display_offset(bytes.end));
      const float w = a.y == z.y ? std::max(0.f, z.x - a.x) : 0.f;
      return ui::Bounds{s.layout_origin + a, {w, s.layout->line_height()}};
    });
    return b ? *b : std::nullopt;
  }
  std::optional<std::size_t> character_index_for_point(ui::Point p) override {
    return read([&](const InputState& s) { return s.to_utf16({offset_at(s, p), 0}).start; });
  }

 private:
  static std::optional<TextRange> convert(std::optional<ui::Utf16Range> r) {
    if (!r)
      return std::nullopt;
    return TextRange{r->start, r->end};
  }
  template <class F>
  auto read(F&& f) -> std::optional<std::invoke_result_t<F, const InputState&>> {
    auto e = state_.upgrade();
    if (!e)
      return std::nullopt;
    return f(e->read(app_));
  }
  Weak state_;
  ui::App& app_;
};

struct Colors {
  ui::Rgba text, placeholder, selection, caret;
};

// The caret of a focused input blinks, and shows steadily again from the
// start of a blink whenever the input gains focus, the caret moves or the text
// changes, so that it is never hidden while the user types.
struct Blink {
  std::size_t head = 0;
  std::uint64_t revision = 0;
  bool focused = false;
  ui::Clock::time_point since;
  // Alive while the input is drawn; the timer that redraws it checks it.
  std::shared_ptr<bool> pending = std::make_shared<bool>(false);
};

bool caret_shown(ui::Window& window, ui::App& app, const InputState& s, bool focused) {
  auto& blink =
      window.element_state<Blink>(0x63617265742d626cULL ^ s.focus_handle().id(), [] { return Blink{}; });
  const ui::Clock::time_point now = window.now();
  if (!focused) {
    blink.focused = false;
    return false;
  }
  if (!blink.focused || blink.head != s.head() || blink.revision != s.revision()) {
    blink.focused = true;
    blink.head = s.head();
    blink.revision = s.revision();
    blink.since = now;
  }
  const auto half = kCaretBlinkHalf;
  const auto phases = (now - blink.since) / half;
  if (!*blink.pending) {
    *blink.pending = true;
    const auto next = blink.since + (phases + 1) * half;
    std::weak_ptr<bool> alive = blink.pending;
    app.dispatcher().post_after(next - now, [alive, handle = window.handle(), &app] {
      if (auto flag = alive.lock()) {
        *flag = false;
        (void)app.update_window(handle, [](ui::Window& w, ui::App&) { w.refresh(); });
      }
    });
  }
  return phases % 2 == 0;
}

// The text of the input: laid out and drawn with its selection, pre-edit
// underline and caret, scrolled to keep the caret in view.
class EditorText final : public ui::Element {
 public:
  EditorText(ui::Entity<InputState> state, Colors colors) : state_(std::move(state)), colors_(colors) {}

  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override {
    multi_ = state_.read(app).is_multi_line();
    const float line = window.text_style().line_height_px();
    ui::LayoutStyle style;
    style.flex_grow = 1;
    style.flex_shrink = 1;
    style.min_width = ui::px(0);
    // The full height of the box; a single line is centred in it when painted.
    style.align_self = ui::Align::Stretch;
    style.min_height = ui::px(line);
    return window.layout_engine().request_layout(style, {});
  }

  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App&) override {
    hitbox_ = window.insert_hitbox(bounds);
  }

  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override {
    window.set_cursor_style(ui::CursorStyle::IBeam, hitbox_);
    const ui::TextStyle& ts = window.text_style();
    const bool focused = state_.read(app).focus_handle().is_focused(window);
    const bool show_caret = caret_shown(window, app, state_.read(app), focused);
    state_.update(app, [&](InputState& s, ui::Context<InputState>&) {
      const bool placeholder = s.value().empty();
      const ui::TextRun run{0,
                            ui::Font{ts.family, ts.size, ts.weight, ts.italic},
                            colors_.text,
                            std::nullopt,
                            std::nullopt,
                            std::nullopt,
                            1};
      ui::TextLayoutRequest req;
      const bool whole = !multi_ || placeholder;  // laid out as one text (a text area by paragraphs)
      if (whole)
        req.text = placeholder ? s.placeholder() : s.display_text();
      req.runs.push_back(run);
      req.runs[0].len = req.text.size();
      if (placeholder)
        req.runs[0].color = colors_.placeholder;
      req.line_height = ts.line_height_px();
      if (multi_)
        req.wrap_width = bounds.size.width;
      else
        req.nowrap = true;
      // What is drawn, and what the caret, the pointer and the input method measure.
      std::shared_ptr<const ui::ShapedText> drawn, text_layout;
      std::shared_ptr<const Paragraphs> paras;
      if (multi_ && !placeholder) {
        paras = Paragraphs::layout(window.text_system(), s.value(), run, bounds.size.width, req.line_height,
                                   s.paragraphs);
        s.paragraphs = paras;
        text_layout = paras;
      } else {
        drawn = window.text_system().layout(req);
        if (placeholder) {
          // The caret and the input method still work on the empty text.
          req.text.clear();
          req.runs[0].len = 0;
          text_layout = window.text_system().layout(req);
        } else {
          text_layout = drawn;
        }
      }

      const ui::Point caret = text_layout->position_for_index(s.display_offset(s.head()));
      const float line = text_layout->line_height();
      if (multi_) {
        const float view = bounds.size.height;
        if (caret.y + s.scroll.y < 0)
          s.scroll.y = -caret.y;
        if (caret.y + line + s.scroll.y > view)
          s.scroll.y = view - caret.y - line;
        s.scroll.y = std::clamp(s.scroll.y, std::min(0.f, view - text_layout->size().height), 0.f);
        s.scroll.x = 0;
      } else {
        const float view = bounds.size.width - 2;
        if (caret.x + s.scroll.x > view)
          s.scroll.x = view - caret.x;
        if (caret.x + s.scroll.x < 0)
          s.scroll.x = -caret.x;
        s.scroll.x = std::clamp(s.scroll.x, std::min(0.f, view - text_layout->size().width), 0.f);
        s.scroll.y = 0;
      }
      const float centre = multi_ ? 0.f : std::max(0.f, (bounds.size.height - line) / 2);
      const ui::Point origin = bounds.origin + s.scroll + ui::Point{0, centre};
      s.layout = text_layout;
      s.layout_origin = origin;

      window.push_clip(bounds);
      const auto sel = s.selected_range();
      if (!sel.empty()) {
        for (const auto& r : range_rects(*text_layout, s.display_offset(sel.start), s.display_offset(sel.end),
                                         bounds.size.width))
          window.paint_quad({r.offset(origin), {}, colors_.selection, {}, {}});
      }
      if (paras) {
        const auto [first, last] = paras->visible(-s.scroll.y, -s.scroll.y + bounds.size.height);
        for (std::size_t i = first; i < last; ++i)
          window.paint_text(paras->paras()[i].shaped, origin + ui::Point{0, paras->paras()[i].top});
      } else {
        window.paint_text(drawn, origin);
      }
      if (auto marked = s.marked_range()) {
        for (const auto& r : range_rects(*text_layout, s.display_offset(marked->start),
                                         s.display_offset(marked->end), bounds.size.width))
          window.paint_quad({ui::Bounds{{r.left(), r.bottom() - 1.5f}, {r.size.width, 1.f}}.offset(origin),
                             {},
                             colors_.text,
                             {},
                             {}});
      }
      if (show_caret) {
        window.paint_quad({ui::Bounds{origin + caret, {1.5f, line}}, {}, colors_.caret, {}, {}});
      }
      window.pop_clip();
    });
    if (focused)
      window.handle_input(state_.read(app).focus_handle(), std::make_shared<Bridge>(state_.downgrade(), app));
    register_pointer(window);
  }

 private:
  // Rectangles (relative to the text's origin) covering [from, to) line by line.
  static std::vector<ui::Bounds> range_rects(const ui::ShapedText& t,
                                             std::size_t from,
                                             std::size_t to,
                                             float width) {
    std::vector<ui::Bounds> out;
    const ui::Point a = t.position_for_index(from), z = t.position_for_index(to);
    const float line = t.line_height();
    if (a.y == z.y) {
      out.push_back({a, {z.x - a.x, line}});
      return out;
    }
    out.push_back({a, {std::max(4.f, width - a.x), line}});
    for (float y = a.y + line; y < z.y - line / 2; y += line)
      out.push_back({{0, y}, {width, line}});
    out.push_back({{0, z.y}, {z.x, line}});
    return out;
  }

  void register_pointer(ui::Window& window) {
    const Weak weak = state_.downgrade();
    const ui::Hitbox hb = hitbox_;
    using P = ui::DispatchPhase;
    window.on_mouse_event<ui::MouseDownEvent>(
        [weak, hb](const ui::MouseDownEvent& e, P p, ui::Window& w, ui::App& a) {
          if (p != P::Bubble || e.button != ui::MouseButton::Left || !hb.is_hovered(w))
            return;
          edit_weak(weak, a, [&](InputState& s) {
            s.focus_handle().focus(w);
            const std::size_t at = offset_at(s, e.position);
            if (e.click_count == 2 && !s.is_masked()) {
              const auto word = text::word_at(s.value(), at);
              s.select(word.start, word.end);
            } else if (e.click_count >= 3) {
              const auto line =
                  s.is_multi_line() ? text::line_at(s.value(), at) : text::Span{0, s.value().size()};
              s.select(line.start, line.end);
            } else {
              s.move_to(at, e.modifiers.shift);
              s.selecting = true;
            }
          });
          w.stop_propagation();
        });
    // The drag follows the pointer anywhere in the window until the button is released.
    window.on_mouse_event<ui::MouseMoveEvent>(
        [weak](const ui::MouseMoveEvent& e, P p, ui::Window&, ui::App& a) {
          if (p != P::Capture || e.pressed_button != ui::MouseButton::Left)
            return;
          auto entity = weak.upgrade();
          if (!entity || !entity->read(a).selecting)
            return;
          edit_weak(weak, a, [&](InputState& s) { s.move_to(offset_at(s, e.position), true); });
        });
    window.on_mouse_event<ui::MouseUpEvent>([weak](const ui::MouseUpEvent&, P p, ui::Window&, ui::App& a) {
      if (p != P::Capture)
        return;
      auto entity = weak.upgrade();
      if (!entity || !entity->read(a).selecting)
        return;
      (void)weak.update(a, [](InputState& s, ui::Context<InputState>&) { s.selecting = false; });
    });
  }

  ui::Entity<InputState> state_;
  Colors colors_;
  bool multi_ = false;
  ui::Hitbox hitbox_;
};

template <class A>
void bind(ui::Div& d, const ui::Entity<InputState>& state, void (*op)(InputState&)) {
  const Weak weak = state.downgrade();
  d.on_action<A>([weak, op](const A&, ui::Window&, ui::App& app) { edit_weak(weak, app, op); });
}

void move_vertically(InputState& s, float lines, bool extend) {
  if (!s.layout)
    return;
  const ui::Point at = s.layout->position_for_index(s.display_offset(s.head()));
  const float line = s.layout->line_height();
  const float y = at.y + line / 2 + lines * line;
  if (y < 0)
    return s.move_to(0, extend);
  if (y > s.layout->size().height)
    return s.move_to(s.value().size(), extend);
  s.move_to(s.value_offset(s.layout->index_for_point({at.x, y})), extend);
}

}  // namespace

void edit_input(const ui::Entity<InputState>& state,
                ui::App& app,
                const std::function<void(InputState&)>& f) {
  edit_weak(state.downgrade(), app, f);
}

ui::AnyElement TextInput::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const InputState& s = state_.read(app);
  const bool multi = s.is_multi_line();
  const ui::FocusHandle focus = s.focus_handle();
  const bool focused = focus.is_focused(window);
  remember_focusable(window, focus);
  const float h = multi ? height_.value_or(140.f) : Button::height(size_);

  auto root = ui::div()
                  .flex_row()
                  .gap(6)
                  .px(size_ == ControlSize::Small || size_ == ControlSize::XSmall ? 6 : 10)
                  .py(multi ? 6.f : 0.f)
                  .h(h)
                  .min_w(0)
                  .rounded(t.radius)
                  .text_color(t.color(ThemeColor::Foreground))
                  .text_size(size_ == ControlSize::Small || size_ == ControlSize::XSmall ? t.font_size - 2
                                                                                         : t.font_size)
                  .font_family(t.font_family)
                  .overflow_hidden()
                  .cursor(ui::CursorStyle::IBeam)
                  .role(ui::Role::TextField)
                  .accessible_name(s.placeholder())
                  .disabled(disabled_)
                  .accessible_text({s.value(), s.head(), s.anchor(), multi, disabled_, s.is_masked()});
  if (appearance_) {
    root.border(1)
        .border_color(focused ? t.color(ThemeColor::Ring) : t.color(ThemeColor::InputBorder))
        .bg(t.derived.input_background);
  }
  if (multi)
    root.items_start();
  else
    root.items_center();
  if (disabled_) {
    root.opacity(0.5f);
  } else {
    root.key_context(multi ? "Input multiline" : "Input").track_focus(focus);
    const Weak weak = state_.downgrade();
    root.on_mouse_down(ui::MouseButton::Left, [weak](const ui::MouseDownEvent&, ui::Window& w, ui::App& a) {
      // A press on the padding focuses and puts the caret at the end.
      edit_weak(weak, a, [&](InputState& st) {
        if (!st.focus_handle().is_focused(w))
          st.move_to(st.value().size(), false);
        st.focus_handle().focus(w);
      });
    });
    using namespace input;
    bind<Backspace>(root, state_, [](InputState& st) { st.backspace(); });
    bind<Delete>(root, state_, [](InputState& st) { st.delete_forward(); });
    bind<DeleteWordLeft>(root, state_, [](InputState& st) { st.delete_word_left(); });
    bind<DeleteWordRight>(root, state_, [](InputState& st) { st.delete_word_right(); });
    bind<Left>(root, state_, [](InputState& st) { st.left(false); });
    bind<Right>(root, state_, [](InputState& st) { st.right(false); });
    bind<SelectLeft>(root, state_, [](InputState& st) { st.left(true); });
    bind<SelectRight>(root, state_, [](InputState& st) { st.right(true); });
    bind<WordLeft>(root, state_, [](InputState& st) { st.word_left(false); });
    bind<WordRight>(root, state_, [](InputState& st) { st.word_right(false); });
    bind<SelectWordLeft>(root, state_, [](InputState& st) { st.word_left(true); });
    bind<SelectWordRight>(root, state_, [](InputState& st) { st.word_right(true); });
    bind<Home>(root, state_, [](InputState& st) { st.home(false); });
    bind<End>(root, state_, [](InputState& st) { st.end(false); });
    bind<SelectToHome>(root, state_, [](InputState& st) { st.home(true); });
    bind<SelectToEnd>(root, state_, [](InputState& st) { st.end(true); });
    bind<Up>(root, state_, [](InputState& st) { move_vertically(st, -1, false); });
    bind<Down>(root, state_, [](InputState& st) { move_vertically(st, 1, false); });
    bind<SelectUp>(root, state_, [](InputState& st) { move_vertically(st, -1, true); });
    bind<SelectDown>(root, state_, [](InputState& st) { move_vertically(st, 1, true); });
    bind<SelectAll>(root, state_, [](InputState& st) { st.select_all(); });
    bind<Undo>(root, state_, [](InputState& st) { st.undo(); });
    bind<Redo>(root, state_, [](InputState& st) { st.redo(); });
    bind<Newline>(root, state_, [](InputState& st) { st.newline(); });
    bind<Indent>(root, state_, [](InputState& st) { st.indent(); });
    bind<Outdent>(root, state_, [](InputState& st) { st.outdent(); });
    bind<Copy>(root, state_, [](InputState& st) {
      if (auto text = st.copy_text(); !text.empty())
        ui::write_clipboard_text(text);
    });
    bind<Cut>(root, state_, [](InputState& st) {
      if (auto text = st.copy_text(); !text.empty()) {
        ui::write_clipboard_text(text);
        st.replace(std::nullopt, "");
      }
    });
    bind<Paste>(root, state_, [](InputState& st) {
      for (const auto& entry : ui::read_clipboard()) {
        if (const auto* text = std::get_if<std::string>(&entry.value))
          return st.replace(std::nullopt, *text);
      }
    });
  }
  if (!prefix_.empty())
    root.child(std::move(prefix_));
  const ui::Rgba text = t.color(ThemeColor::Foreground);
  root.child(EditorText(state_, {text, t.color(ThemeColor::MutedForeground),
                                 t.color(ThemeColor::SelectionBackground), t.color(ThemeColor::Caret)}));
  root.refine(refine_);
  return root;
}

}  // namespace widgets
