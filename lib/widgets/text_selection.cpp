#include "lib/widgets/text_selection.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "lib/ui/system.h"
#include "lib/widgets/text_offsets.h"

namespace widgets {
namespace {

struct Pos {
  ui::EntityId id = 0;
  std::size_t offset = 0;
  bool operator==(const Pos&) const = default;
};

enum class Unit : std::uint8_t { Character, Word, Paragraph };

struct Participant {
  ui::Entity<SelectableTextState> state;
  std::vector<ui::Bounds> rects;
  ui::Hitbox hitbox;
  std::uint64_t key = 0;
  std::uint64_t scope = 0;
  // Known from paint on.
  std::shared_ptr<const ui::ShapedText> layout;
  ui::Bounds bounds;
  std::string text;
};

// A window's selection. Anchor and focus name their texts by entity, so a
// selection survives scrolling; texts are ordered by their latest reading-order key.
struct WindowSelection {
  std::uint64_t frame = 0;
  std::vector<Participant> drawn;                          // this frame's, in registration order
  std::unordered_map<ui::EntityId, std::size_t> drawn_at;  // where in `drawn` each text is
  bool listening = false;                                  // this frame's window-wide listeners are installed
  std::unordered_map<ui::EntityId, std::uint64_t> keys;
  std::unordered_map<ui::EntityId, std::uint64_t> scopes;
  std::optional<std::uint64_t> scope;
  std::optional<Pos> anchor, focus;
  // With words or paragraphs, the unit the gesture started on.
  Unit unit = Unit::Character;
  SelectionRange anchor_unit;
  bool dragging = false;

  std::uint64_t key_of(ui::EntityId id) const {
    auto it = keys.find(id);
    return it == keys.end() ? 0 : it->second;
  }
  bool before(const Pos& a, const Pos& b) const {
    const auto ka = key_of(a.id), kb = key_of(b.id);
    return ka != kb ? ka < kb : (a.id != b.id ? a.id < b.id : a.offset < b.offset);
  }
  bool selected() const { return anchor && focus && !(*anchor == *focus); }
  std::pair<Pos, Pos> ordered() const {
    return before(*focus, *anchor) ? std::pair{*focus, *anchor} : std::pair{*anchor, *focus};
  }
  const Participant* find(ui::EntityId id) const { return const_cast<WindowSelection*>(this)->find(id); }
  Participant* find(ui::EntityId id) {
    auto it = drawn_at.find(id);
    return it == drawn_at.end() ? nullptr : &drawn[it->second];
  }
  // The drawn texts of a scope in reading order.
  std::vector<const Participant*> in_scope(std::uint64_t s) const {
    std::vector<const Participant*> out;
    for (const auto& p : drawn) {
      if (p.scope == s && p.layout)
        out.push_back(&p);
    }
    std::ranges::stable_sort(out, {}, &Participant::key);
    return out;
  }
  void clear() {
    anchor.reset();
    focus.reset();
    scope.reset();
    dragging = false;
  }
};

struct Selections {
  std::unordered_map<std::uint64_t, std::shared_ptr<WindowSelection>> by_window;
};

WindowSelection& selection_of(ui::Window& window, ui::App& app) {
  auto& slot = app.default_global<Selections>().by_window[window.handle().id];
  if (!slot)
    slot = std::make_shared<WindowSelection>();
  return *slot;
}

std::size_t offset_at(const Participant& p, ui::Point point) {
  return std::min(p.layout->index_for_point(point - p.bounds.origin), p.text.size());
}

// Where a point falls among the texts of a scope: inside a text, before the
// first text below it, or at the end of the last.
std::optional<Pos> position_for(const WindowSelection& s, std::uint64_t scope, ui::Point point) {
  const auto texts = s.in_scope(scope);
  if (texts.empty())
    return std::nullopt;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const Participant& p = *texts[i];
    const ui::Bounds& b = p.bounds;
    if (point.y < b.top())
      return Pos{p.state.id(), 0};
    if (point.y >= b.bottom())
      continue;
    // A text beside this one on the same row takes points right of this one.
    const bool neighbour_right = i + 1 < texts.size() && texts[i + 1]->bounds.top() < b.bottom() &&
                                 point.x >= texts[i + 1]->bounds.left();
    if (neighbour_right)
      continue;
    return Pos{p.state.id(), offset_at(p, point)};
  }
  return Pos{texts.back()->state.id(), texts.back()->text.size()};
}

SelectionRange unit_at(const Participant& p, std::size_t offset, Unit unit) {
  const auto span = unit == Unit::Word ? text::word_at(p.text, offset) : text::line_at(p.text, offset);
  return {span.start, span.end};
}

void extend_to(WindowSelection& s, const Pos& to) {
  if (s.unit == Unit::Character || !s.anchor) {
    s.focus = to;
    return;
  }
  const Pos unit_start{s.anchor->id, s.anchor_unit.start}, unit_end{s.anchor->id, s.anchor_unit.end};
  SelectionRange around{to.offset, to.offset};
  if (const Participant* p = s.find(to.id); p && p->layout)
    around = unit_at(*p, to.offset, s.unit);
  if (s.before(to, unit_start)) {
    s.anchor = unit_end;
    s.focus = Pos{to.id, around.start};
  } else if (s.before(unit_end, to)) {
    s.anchor = unit_start;
    s.focus = Pos{to.id, around.end};
  } else {
    s.anchor = unit_start;
    s.focus = unit_end;
  }
}

void start_gesture(WindowSelection& s,
                   const Participant& p,
                   const ui::MouseDownEvent& e,
                   ui::Window& window,
                   ui::App& app) {
  p.state.read(app).run_focus_hook(window, app);
  const Pos at{p.state.id(), offset_at(p, e.position)};
  s.dragging = true;
  if (e.click_count == 1 && e.modifiers.shift && s.anchor && s.scope == p.scope) {
    extend_to(s, at);
    window.refresh();
    return;
  }
  s.scope = p.scope;
  s.unit = e.click_count >= 3 ? Unit::Paragraph : e.click_count == 2 ? Unit::Word : Unit::Character;
  if (s.unit == Unit::Character) {
    s.anchor = s.focus = at;
  } else {
    s.anchor_unit = unit_at(p, at.offset, s.unit);
    s.anchor = Pos{at.id, s.anchor_unit.start};
    s.focus = Pos{at.id, s.anchor_unit.end};
  }
  window.refresh();
}

// Once per frame: presses that start nowhere clear the selection; the drag
// follows the pointer and ends with the release.
void listen(const std::shared_ptr<WindowSelection>& shared, ui::Window& window) {
  std::weak_ptr<WindowSelection> weak = shared;
  window.on_mouse_event<ui::MouseDownEvent>(
      [weak](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App&) {
        auto s = weak.lock();
        if (!s || phase != ui::DispatchPhase::Capture || e.button != ui::MouseButton::Left)
          return;
        const bool on_text =
            std::ranges::any_of(s->drawn, [&](const Participant& p) { return p.hitbox.is_hovered(w); });
        if (!on_text && !e.modifiers.shift && s->anchor) {
          s->clear();
          w.refresh();
        }
      });
  // One listener for every text: a press on a drawn text starts a gesture there.
  window.on_mouse_event<ui::MouseDownEvent>(
      [weak](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        auto s = weak.lock();
        if (!s || phase != ui::DispatchPhase::Bubble || e.button != ui::MouseButton::Left)
          return;
        for (const Participant& p : s->drawn) {
          if (p.layout && p.hitbox.is_hovered(w)) {
            start_gesture(*s, p, e, w, a);
            return;
          }
        }
      });
  window.on_mouse_event<ui::MouseMoveEvent>(
      [weak](const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App&) {
        auto s = weak.lock();
        if (!s || phase != ui::DispatchPhase::Capture || !s->dragging || !s->scope)
          return;
        if (e.pressed_button != ui::MouseButton::Left) {
          s->dragging = false;
          return;
        }
        if (auto to = position_for(*s, *s->scope, e.position); to) {
          const auto before = s->focus;
          extend_to(*s, *to);
          if (s->focus != before)
            w.refresh();
        }
      });
  window.on_mouse_event<ui::MouseUpEvent>(
      [weak](const ui::MouseUpEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        auto s = weak.lock();
        if (s && phase == ui::DispatchPhase::Capture && e.button == ui::MouseButton::Left)
          end_pointer_drag(w, a);
      });
}

}  // namespace

std::uint64_t reading_order_key(ui::Point p) {
  auto part = [](float v, double offset) -> std::uint64_t {
    const double shifted = std::round(static_cast<double>(v)) + offset;
    return shifted < 1 ? 0 : static_cast<std::uint64_t>(shifted);
  };
  const std::uint64_t y = part(p.y, 1ull << 30);
  const std::uint64_t x = std::min<std::uint64_t>(part(p.x, 1ull << 15), (1ull << 20) - 1);
  return (y << 20) | x;
}

void register_participant(ui::Window& window,
                          ui::App& app,
                          const ui::Entity<SelectableTextState>& state,
                          std::vector<ui::Bounds> rects,
                          ui::Hitbox hitbox,
                          std::uint64_t order_key,
                          std::uint64_t scope) {
  auto& s = selection_of(window, app);
  if (s.frame != window.frame_index()) {
    s.frame = window.frame_index();
    s.drawn.clear();
    s.drawn_at.clear();
    s.listening = false;
  }
  s.keys[state.id()] = order_key;
  s.scopes[state.id()] = scope;
  if (!s.drawn_at.try_emplace(state.id(), s.drawn.size()).second)
    return;  // drawn twice in a frame: the first drawing takes part
  s.drawn.push_back(Participant{state, std::move(rects), hitbox, order_key, scope, nullptr, {}, {}});
}

std::vector<std::optional<SelectionRange>> participant_ranges(ui::Window& window,
                                                              ui::App& app,
                                                              const ui::Entity<SelectableTextState>& state,
                                                              const std::string& text,
                                                              std::shared_ptr<const ui::ShapedText> layout,
                                                              std::uint64_t order_key,
                                                              ui::Bounds bounds) {
  auto& shared = app.default_global<Selections>().by_window[window.handle().id];
  if (!shared)
    shared = std::make_shared<WindowSelection>();
  WindowSelection& s = *shared;
  if (!s.listening && s.frame == window.frame_index()) {
    s.listening = true;
    listen(shared, window);
  }
  s.keys[state.id()] = order_key;
  if (Participant* p = s.find(state.id())) {
    p->layout = std::move(layout);
    p->bounds = bounds;
    p->text = text;
  }

  std::vector<std::optional<SelectionRange>> out;
  if (!s.selected() || s.scopes[state.id()] != s.scope) {
    out.emplace_back();
    return out;
  }
  const auto [from, to] = s.ordered();
  const Pos here_start{state.id(), 0}, here_end{state.id(), text.size()};
  const std::size_t start = from.id == state.id()        ? std::min(from.offset, text.size())
                            : s.before(from, here_start) ? 0
                                                         : text.size();
  const std::size_t end = to.id == state.id()      ? std::min(to.offset, text.size())
                          : s.before(here_end, to) ? text.size()
                                                   : 0;
  if (start < end)
    out.push_back(SelectionRange{start, end});
  else
    out.emplace_back();
  return out;
}

std::string selected_text(ui::Window& window, ui::App& app) {
  auto& s = selection_of(window, app);
  if (!s.selected() || !s.scope)
    return {};
  const auto [from, to] = s.ordered();
  std::string out;
  bool first = true;
  for (const Participant* p : s.in_scope(*s.scope)) {
    const Pos start{p->state.id(), 0}, end{p->state.id(), p->text.size()};
    if (s.before(end, from) || s.before(to, start) || end == from)
      continue;
    std::string part = p->state.read(app).copy_text();
    if (part.empty())
      continue;
    if (!first)
      out += '\n';
    out += part;
    first = false;
  }
  return out;
}

bool copy_selection(ui::Window& window, ui::App& app) {
  const std::string text = selected_text(window, app);
  if (text.empty())
    return false;
  ui::write_clipboard_text(text);
  return true;
}

void select_all(ui::Window& window, ui::App& app) {
  auto& s = selection_of(window, app);
  const std::uint64_t scope = s.scope.value_or(0);
  const auto texts = s.in_scope(scope);
  if (texts.empty())
    return;
  s.scope = scope;
  s.unit = Unit::Character;
  s.anchor = Pos{texts.front()->state.id(), 0};
  s.focus = Pos{texts.back()->state.id(), texts.back()->text.size()};
  s.dragging = false;
  window.refresh();
}

void end_pointer_drag(ui::Window& window, ui::App& app) {
  auto& s = selection_of(window, app);
  if (!s.dragging)
    return;
  s.dragging = false;
  if (!s.selected())
    s.clear();
}

void clear_selection(ui::Window& window, ui::App& app) {
  auto& s = selection_of(window, app);
  if (s.anchor) {
    s.clear();
    window.refresh();
  }
}

bool has_selection(ui::Window& window, ui::App& app) {
  return selection_of(window, app).selected();
}

bool selection_contains(ui::Window& window, ui::App& app, ui::Point point) {
  auto& s = selection_of(window, app);
  if (!s.selected() || !s.scope)
    return false;
  const auto [from, to] = s.ordered();
  for (const Participant& p : s.drawn) {
    if (!p.layout || p.scope != *s.scope || !p.bounds.contains(point))
      continue;
    const Pos at{p.state.id(), offset_at(p, point)};
    return !s.before(at, from) && s.before(at, to);
  }
  return false;
}

ui::Div handle_selection_actions(ui::Div root) {
  return std::move(root)
      .on_action<selection::Copy>(
          [](const selection::Copy&, ui::Window& w, ui::App& a) { (void)copy_selection(w, a); })
      .on_action<selection::SelectAll>(
          [](const selection::SelectAll&, ui::Window& w, ui::App& a) { select_all(w, a); });
}

}  // namespace widgets
