#include "lib/ui/element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "lib/base/check.h"
#include "lib/ui/image.h"

namespace ui {

// ---- AnyElement

void detail::MoveMark::check(std::string_view what) const {
  BASE_CHECK(!moved_)
      << "a " << what
      << " was used after it had been moved into another element (a setter returns the element "
         "to move on; keep building the one it was moved into, or start a new one)";
}

AnyElement::AnyElement(std::string s) : e_(std::make_unique<Text>(std::move(s))) {}
AnyElement::AnyElement(const char* s) : e_(std::make_unique<Text>(s)) {}

LayoutId AnyElement::request_layout(Window& window, App& app) {
  BASE_CHECK(phase_ == Phase::Built) << "an element was laid out twice";
  phase_ = Phase::LaidOut;
  layout_ = e_->request_layout(window, app);
  return layout_;
}

void AnyElement::prepaint(Point parent_origin, Window& window, App& app) {
  if (phase_ != Phase::LaidOut)
    return;
  phase_ = Phase::Prepainted;
  bounds_ = window.layout_bounds(layout_).offset(parent_origin);
  e_->prepaint(bounds_, window, app);
}

void AnyElement::layout_as_root(Size available,
                                Window& window,
                                App& app,
                                std::optional<float> known_width,
                                std::optional<float> known_height) {
  const LayoutId id = request_layout(window, app);
  window.layout_engine().compute_layout(id, available, known_width, known_height);
}

void AnyElement::paint(Window& window, App& app) {
  if (phase_ != Phase::Prepainted && !(phase_ == Phase::Painted && window.repainting()))
    return;
  phase_ = Phase::Painted;
  // Elements wholly outside the clip draw nothing (lists and scrolled content).
  if (!bounds_.empty() && !bounds_.intersects(window.content_mask()))
    return;
  e_->paint(bounds_, window, app);
}

// ---- Div

namespace {

Corners<float> resolve_radii(const Corners<Length>& r, const Bounds& b, float rem) {
  const float limit = std::min(b.size.width, b.size.height) / 2;
  auto one = [&](const Length& l) {
    float v = 0;
    switch (l.kind) {
      case Length::Kind::Px:
        v = l.value;
        break;
      case Length::Kind::Rem:
        v = l.value * rem;
        break;
      case Length::Kind::Percent:
        v = l.value * std::min(b.size.width, b.size.height);
        break;
      case Length::Kind::Auto:
        v = 0;
        break;
    }
    return std::clamp(v, 0.f, limit);
  };
  return {one(r.top_left), one(r.top_right), one(r.bottom_right), one(r.bottom_left)};
}

struct InteractState {
  std::optional<MouseDownEvent> pending;  // a press that may become a click
  std::optional<MouseDownEvent> armed;
  bool pressed = false;
  bool hovered = false;
  std::optional<Point> drag_start;
};

}  // namespace

Div&& Div::on_mouse_down(MouseButton b, MouseDownFn f) {
  handlers().mouse_down.emplace_back(b, std::move(f));
  return std::move(*this);
}
Div&& Div::on_mouse_up(MouseButton b, MouseUpFn f) {
  handlers().mouse_up.emplace_back(b, std::move(f));
  return std::move(*this);
}
Div&& Div::capture_any_mouse_down(MouseDownFn f) {
  handlers().capture_down.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::capture_any_mouse_up(MouseUpFn f) {
  handlers().capture_up.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_mouse_down_out(MouseDownFn f) {
  handlers().down_out.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_click(std::function<void(const ClickEvent&, Window&, App&)> f) {
  handlers().click.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_hover(std::function<void(bool, Window&, App&)> f) {
  handlers().hover_fns.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_mouse_move(std::function<void(const MouseMoveEvent&, Window&, App&)> f) {
  handlers().move.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_scroll_wheel(std::function<void(const ScrollWheelEvent&, Window&, App&)> f) {
  handlers().wheel.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_pinch(std::function<void(const PinchEvent&, Window&, App&)> f) {
  handlers().pinch.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_file_drop(std::function<void(const FileDropEvent&, Window&, App&)> f) {
  handlers().file_drop.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::on_long_press(std::function<void(const LongPressEvent&, Window&, App&)> f) {
  handlers().long_press.push_back(std::move(f));
  return std::move(*this);
}
Div&& Div::key_context(std::string_view context) {
  std::string error;
  handlers().key_context = KeyContext::parse(context, &error);
  BASE_CHECK(handlers().key_context) << error;
  return std::move(*this);
}
Div&& Div::on_key_down(std::function<void(const KeyDownEvent&, Window&, App&)> f) {
  handlers().keys.push_back(
      Window::KeyListener{[f = std::move(f)](const KeyDownEvent& e, DispatchPhase p, Window& w, App& a) {
        if (p == DispatchPhase::Bubble)
          f(e, w, a);
      }});
  return std::move(*this);
}
Div&& Div::capture_key_down(std::function<void(const KeyDownEvent&, Window&, App&)> f) {
  handlers().keys.push_back(
      Window::KeyListener{[f = std::move(f)](const KeyDownEvent& e, DispatchPhase p, Window& w, App& a) {
        if (p == DispatchPhase::Capture)
          f(e, w, a);
      }});
  return std::move(*this);
}

bool Div::needs_hitbox() const {
  if (handlers_) {
    const Handlers& h = *handlers_;
    if (!h.mouse_down.empty() || !h.mouse_up.empty() || !h.down_out.empty() || !h.click.empty() ||
        !h.hover_fns.empty() || !h.move.empty() || !h.wheel.empty() || !h.pinch.empty() ||
        !h.file_drop.empty() || !h.long_press.empty() || !h.group.empty() || !h.drag_over.empty() || h.drag ||
        !h.drops.empty() || h.focus || h.tooltip) {
      return true;
    }
  }
  return !hover_.empty() || !active_.empty() || block_mouse_ || style_.cursor ||
         style_.layout.overflow_x == Overflow::Scroll || style_.layout.overflow_y == Overflow::Scroll;
}

LayoutId Div::request_layout(Window& window, App& app) {
  moved_.check("div");
  push_id(window);
  const bool text = style_.has_text();
  if (text)
    window.push_text_style(style_.text);
  // Most elements have a few children: their ids stay on the stack.
  constexpr std::size_t kInline = 16;
  std::array<LayoutId, kInline> inline_kids;
  std::vector<LayoutId> many;
  if (children_.size() > kInline)
    many.resize(children_.size());
  LayoutId* kids = children_.size() > kInline ? many.data() : inline_kids.data();
  for (std::size_t i = 0; i < children_.size(); ++i)
    kids[i] = children_[i].request_layout(window, app);
  layout_ = window.layout_engine().request_layout(style_.layout, kids, children_.size());
  if (text)
    window.pop_text_style();
  pop_id(window);
  return layout_;
}

void Div::prepaint(const Bounds& bounds, Window& window, App& app) {
  hidden_ = style_.layout.display == Display::None;
  if (hidden_)
    return;
  push_id(window);
  if (needs_hitbox()) {
    hitbox_ =
        window.insert_hitbox(bounds, block_mouse_ ? HitboxBehavior::BlockMouse : HitboxBehavior::Normal);
  }
  const Handlers* h = handlers_.get();
  if (h && !h->group.empty())
    window.register_group(h->group, hitbox_);
  const ScrollHandle* scroll = h && h->scroll ? &*h->scroll : nullptr;
  const bool scrolls =
      style_.layout.overflow_x == Overflow::Scroll || style_.layout.overflow_y == Overflow::Scroll;
  if (scrolls || scroll) {
    if (scroll) {
      scroll_state_ = scroll->state();
    } else if (id_) {
      scroll_state_ = window.element_state<std::shared_ptr<ScrollHandle::State>>(
          window.global_id(), [] { return std::make_shared<ScrollHandle::State>(); });
    } else {
      // Without an id the offset would start again at every frame and the wheel would do nothing.
      scroll_state_ = window.element_state<std::shared_ptr<ScrollHandle::State>>(
          window.positional_id("scroll"), [] { return std::make_shared<ScrollHandle::State>(); });
    }
    auto& st = *scroll_state_;
    const Size content = window.layout_engine().content_size(layout_);
    st.max_offset = {std::max(0.f, content.width - bounds.size.width),
                     std::max(0.f, content.height - bounds.size.height)};
    st.bounds = bounds;
    if (st.pending_bottom)
      st.offset.y = -st.max_offset.y, st.pending_bottom = false;
    if (st.pending_item && *st.pending_item < st.child_bounds.size()) {
      st.pending_rect = st.child_bounds[*st.pending_item];  // relative to the content's top
      st.pending_item.reset();
    }
    if (st.pending_rect) {
      const Bounds r = *st.pending_rect;
      if (r.top() + st.offset.y < 0)
        st.offset.y = -r.top();
      if (r.bottom() + st.offset.y > bounds.size.height)
        st.offset.y = bounds.size.height - r.bottom();
      if (r.left() + st.offset.x < 0)
        st.offset.x = -r.left();
      if (r.right() + st.offset.x > bounds.size.width)
        st.offset.x = bounds.size.width - r.right();
      st.pending_rect.reset();
    }
    if (style_.layout.overflow_x != Overflow::Scroll && !scroll)
      st.offset.x = 0;
    st.offset.x = std::clamp(st.offset.x, -st.max_offset.x, 0.f);
    st.offset.y = std::clamp(st.offset.y, -st.max_offset.y, 0.f);
    scroll_offset_ = st.offset;
  }
  const bool clips =
      style_.layout.overflow_x != Overflow::Visible || style_.layout.overflow_y != Overflow::Visible;
  if (clips)
    window.push_content_mask(bounds);
  const bool text = style_.has_text();
  if (text)
    window.push_text_style(style_.text);
  const Point origin = bounds.origin + scroll_offset_;
  for (auto& c : children_)
    c.prepaint(origin, window, app);
  if (scroll_state_) {
    scroll_state_->child_bounds.clear();
    for (auto& c : children_)
      scroll_state_->child_bounds.push_back(c.bounds().offset(Point{} - origin));
  }
  if (text)
    window.pop_text_style();
  if (clips)
    window.pop_content_mask();
  pop_id(window);
}

// A focused scroll container moves with the keys (when nothing inside took them).
void Div::add_scroll_keys(Window& window) {
  auto st = scroll_state_;
  window.on_key_down([st](const KeyDownEvent& e, DispatchPhase p, Window& w, App&) {
    if (p != DispatchPhase::Bubble || e.keystroke.modifiers.any())
      return;
    const std::string& k = e.keystroke.key;
    const float line = w.rem() * 2.8f, page = std::max(line, st->bounds.size.height * 0.9f);
    float y = -st->offset.y;
    if (k == "down")
      y += line;
    else if (k == "up")
      y -= line;
    else if (k == "pagedown" || k == "space")
      y += page;
    else if (k == "pageup")
      y -= page;
    else if (k == "home")
      y = 0;
    else if (k == "end")
      y = st->max_offset.y;
    else
      return;
    st->offset.y = -std::clamp(y, 0.f, st->max_offset.y);
    w.stop_propagation();
    w.refresh();
  });
}

Style Div::painted_style(Window& window) {
  const bool hovered = hitbox_.valid && hitbox_.is_hovered(window);
  const Handlers* h = handlers_.get();
  if (hover_.empty() && active_.empty() && (!h || (h->group_hover.empty() && h->drag_over.empty())))
    return style_;
  Style s = style_;
  if (h) {
    for (auto& [group, r] : h->group_hover)
      if (window.group_hovered(group))
        r.apply_to(s);
  }
  if (hovered)
    hover_.apply_to(s);
  if (!active_.empty() && id_) {
    auto& st = window.element_state<InteractState>(window.global_id(), [] { return InteractState{}; });
    if (st.pressed)
      active_.apply_to(s);
  }
  if (const auto* drag = window.active_drag(); drag && hovered && h) {
    for (auto& [type, r] : h->drag_over)
      if (type == drag->type)
        r.apply_to(s);
  }
  return s;
}

Div::ClickFns Div::register_listeners(Window& window) {
  Handlers none;
  Handlers& h = handlers_ ? *handlers_ : none;
  const Hitbox hb = hitbox_;
  using P = DispatchPhase;
  for (auto& [button, f] : h.mouse_down) {
    window.on_mouse_event<MouseDownEvent>(
        [hb, button, f = std::move(f)](const MouseDownEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && e.button == button && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& [button, f] : h.mouse_up) {
    window.on_mouse_event<MouseUpEvent>(
        [hb, button, f = std::move(f)](const MouseUpEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && e.button == button && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& f : h.capture_down) {
    window.on_mouse_event<MouseDownEvent>(
        [f = std::move(f)](const MouseDownEvent& e, P p, Window& w, App& a) {
          if (p == P::Capture)
            f(e, w, a);
        });
  }
  for (auto& f : h.capture_up) {
    window.on_mouse_event<MouseUpEvent>([f = std::move(f)](const MouseUpEvent& e, P p, Window& w, App& a) {
      if (p == P::Capture)
        f(e, w, a);
    });
  }
  for (auto& f : h.down_out) {
    window.on_mouse_event<MouseDownEvent>(
        [hb, f = std::move(f)](const MouseDownEvent& e, P p, Window& w, App& a) {
          if (p == P::Capture && !hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& f : h.move) {
    window.on_mouse_event<MouseMoveEvent>(
        [hb, f = std::move(f)](const MouseMoveEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& f : h.wheel) {
    window.on_mouse_event<ScrollWheelEvent>(
        [hb, f = std::move(f)](const ScrollWheelEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& f : h.pinch) {
    window.on_mouse_event<PinchEvent>([hb, f = std::move(f)](const PinchEvent& e, P p, Window& w, App& a) {
      if (p == P::Bubble && hb.is_hovered(w))
        f(e, w, a);
    });
  }
  for (auto& f : h.long_press) {
    window.on_mouse_event<LongPressEvent>(
        [hb, f = std::move(f)](const LongPressEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  for (auto& f : h.file_drop) {
    window.on_mouse_event<FileDropEvent>(
        [hb, f = std::move(f)](const FileDropEvent& e, P p, Window& w, App& a) {
          if (p == P::Bubble && hb.is_hovered(w))
            f(e, w, a);
        });
  }
  if (scroll_state_ && hb.valid) {
    auto st = scroll_state_;
    const bool scroll_x = style_.layout.overflow_x == Overflow::Scroll;
    window.on_mouse_event<ScrollWheelEvent>(
        [hb, st, scroll_x](const ScrollWheelEvent& e, P p, Window& w, App&) {
          if (p != P::Bubble || !hb.is_hovered(w))
            return;
          Point d = e.pixel_delta(w.rem() * 1.4f);
          if (e.modifiers.shift && d.x == 0)
            std::swap(d.x, d.y);
          const Point before = st->offset;
          if (scroll_x)
            st->offset.x = std::clamp(st->offset.x + d.x, -st->max_offset.x, 0.f);
          st->offset.y = std::clamp(st->offset.y + d.y, -st->max_offset.y, 0.f);
          if (!(before == st->offset)) {
            w.stop_propagation();
            w.refresh();
          }
        });
  }
  const bool stateful = !h.click.empty() || !active_.empty() || !h.hover_fns.empty() || h.drag;
  if (!stateful) {
    for (auto& d : h.drops) {
      window.on_mouse_event<MouseUpEvent>([hb, d](const MouseUpEvent&, P p, Window& w, App& a) {
        const auto* drag = w.active_drag();
        if (p == P::Bubble && drag && drag->type == d.type && hb.is_hovered(w))
          d.fn(drag->payload.get(), w, a);
      });
    }
    return nullptr;
  }
  if (!id_) {
    const char* needs = !h.click.empty()       ? "on_click"
                        : !active_.empty()     ? "active"
                        : !h.hover_fns.empty() ? "on_hover"
                                               : "on_drag";
    BASE_CHECK(false)
        << "an element with " << needs
        << " needs an element id to keep its pointer state from frame to frame (set one with .id())";
  }
  auto* st = &window.element_state<InteractState>(window.global_id(), [] { return InteractState{}; });
  // Element state lives until the next frame ends, longer than these listeners.
  window.on_mouse_event<MouseDownEvent>(
      [hb, st, drag = h.drag.has_value()](const MouseDownEvent& e, P p, Window& w, App&) {
        if (p != P::Bubble || !hb.is_hovered(w) || e.button != MouseButton::Left)
          return;
        st->pending = e;
        st->pressed = true;
        if (drag)
          st->drag_start = e.position;
        w.refresh();
      });
  if (h.drag) {
    auto drag = *h.drag;
    const Point origin = hb.bounds.origin;
    window.on_mouse_event<MouseMoveEvent>([st, drag, origin](const MouseMoveEvent& e, P p, Window& w, App&) {
      if (p != P::Capture || !st->drag_start || e.pressed_button != MouseButton::Left)
        return;
      const Point d = e.position - *st->drag_start;
      if (std::hypot(d.x, d.y) < 3)
        return;
      auto started = drag;
      started.cursor_offset = *st->drag_start - origin;
      st->drag_start.reset();
      st->pending.reset();
      w.start_drag(std::move(started));
    });
  }
  window.on_mouse_event<MouseUpEvent>([st](const MouseUpEvent&, P p, Window& w, App&) {
    if (p != P::Capture)
      return;
    st->armed = std::exchange(st->pending, std::nullopt);
    st->drag_start.reset();
    if (st->pressed) {
      st->pressed = false;
      w.refresh();
    }
  });
  for (auto& d : h.drops) {
    window.on_mouse_event<MouseUpEvent>([hb, d](const MouseUpEvent&, P p, Window& w, App& a) {
      const auto* drag = w.active_drag();
      if (p == P::Bubble && drag && drag->type == d.type && hb.is_hovered(w))
        d.fn(drag->payload.get(), w, a);
    });
  }
  ClickFns clicks;
  if (!h.click.empty()) {
    clicks = std::make_shared<const std::vector<ClickFn>>(std::move(h.click));
    window.on_mouse_event<MouseUpEvent>([hb, st, clicks](const MouseUpEvent& e, P p, Window& w, App& a) {
      if (p != P::Bubble)
        return;
      auto down = std::exchange(st->armed, std::nullopt);
      if (!down || down->button != e.button || !hb.is_hovered(w))
        return;
      const ClickEvent click{*down, e};
      for (auto& f : *clicks)
        f(click, w, a);
    });
  }
  if (!h.hover_fns.empty()) {
    auto fns = h.hover_fns;
    window.on_hover_change([hb, st, fns](Window& w, App& a) {
      const bool now = hb.is_hovered(w);
      if (now == st->hovered)
        return;
      st->hovered = now;
      for (auto& f : fns)
        f(now, w, a);
    });
  }
  return clicks;
}

void Div::begin_accessible(const Bounds& bounds, Window& window, ClickFns clicks) {
  std::function<void(Window&, App&)> press;
  if (clicks) {
    // A press from assistive technology is a left click in the element's middle.
    const Point at{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
    press = [clicks = std::move(clicks), at](Window& w, App& a) {
      const ClickEvent click{MouseDownEvent{MouseButton::Left, at, {}, 1},
                             MouseUpEvent{MouseButton::Left, at, {}, 1}};
      for (auto& f : *clicks)
        f(click, w, a);
    };
  }
  Handlers& h = *handlers_;
  window.begin_accessible(std::move(*h.accessible), id_.has_value(), bounds,
                          h.focus ? std::optional(h.focus->id()) : std::nullopt, std::move(press));
}

void Div::paint(const Bounds& bounds, Window& window, App& app) {
  if (hidden_)
    return;
  push_id(window);
  const Style s = painted_style(window);
  // Invisible: keeps its place, paints nothing and listens to nothing.
  if (s.visibility == Visibility::Hidden) {
    pop_id(window);
    return;
  }
  const bool layer = s.opacity < 1;
  if (layer)
    window.push_layer(s.opacity);
  const auto radii = resolve_radii(s.radius, bounds, window.rem());
  if (!s.shadows.empty())
    window.paint_shadows(bounds, radii, s.shadows);
  const auto& b = s.layout.border;
  const bool has_border =
      (b.top > 0 || b.right > 0 || b.bottom > 0 || b.left > 0) && !s.border_color.transparent();
  if ((s.background && !s.background->transparent()) || has_border) {
    window.paint_quad(QuadCmd{bounds, radii, s.background.value_or(transparent_black()),
                              has_border ? b : Edges<float>{}, s.border_color});
  }
  if (s.cursor && hitbox_.valid)
    window.set_cursor_style(*s.cursor, hitbox_);
  if (handlers_ && handlers_->tooltip && hitbox_.is_hovered(window)) {
    BASE_CHECK(id_) << "an element with a tooltip needs an element id (set with .id())";
    window.offer_tooltip(window.global_id(), handlers_->tooltip);
  }
  ClickFns clicks = register_listeners(window);
  Handlers* h = handlers_.get();
  const bool accessible = h && h->has_role;
  if (accessible)
    begin_accessible(bounds, window, std::move(clicks));
  const bool node =
      h && (h->key_context || h->focus || !h->actions.empty() || !h->keys.empty() || h->trap_focus);
  if (node) {
    window.begin_dispatch_node();
    if (h->key_context)
      window.set_key_context(*h->key_context);
    if (h->trap_focus)
      window.set_focus_trap();
    if (h->focus) {
      window.set_focus(*h->focus);
      window.focus_on_press(hitbox_, *h->focus);
      for (auto& f : h->focus_in)
        window.on_focus_in(*h->focus, std::move(f));
      for (auto& f : h->focus_out)
        window.on_focus_out(*h->focus, std::move(f));
    }
    for (auto& a : h->actions)
      window.on_action(a.type, std::move(a.fn));
    // The element's own key handlers come first; scrolling by keys is what is left.
    for (auto& k : h->keys)
      window.on_key_down(std::move(k.fn));
    if (scroll_state_ && h->focus)
      add_scroll_keys(window);
  }
  const bool text = s.has_text();
  if (text)
    window.push_text_style(s.text);
  const bool clips = s.layout.overflow_x != Overflow::Visible || s.layout.overflow_y != Overflow::Visible;
  if (clips) {
    window.push_clip(bounds, radii);
    window.push_content_mask(bounds);
  }
  for (auto& c : children_)
    c.paint(window, app);
  if (clips) {
    window.pop_content_mask();
    window.pop_clip();
  }
  if (text)
    window.pop_text_style();
  if (node)
    window.end_dispatch_node();
  if (accessible)
    window.end_accessible();
  if (layer)
    window.pop_layer();
  pop_id(window);
}

// ---- Text

void Text::resolve_request() {
  TextLayoutRequest& r = base_;
  const std::string& text = r.text;
  r.line_height = resolved_.line_height_px();
  r.nowrap = resolved_.nowrap;
  r.ellipsis = resolved_.ellipsis;
  r.align = resolved_.align;
  r.inline_boxes.clear();
  for (const auto& in : inline_)
    r.inline_boxes.push_back(InlineBox{in.size});
  r.wrap_width.reset();
  r.runs.clear();
  auto run_of = [&](const TextStyle& ts, std::size_t len, float fade) {
    TextRun run;
    run.len = len;
    run.font = Font{ts.family, ts.size, ts.weight, ts.italic};
    run.color = ts.color;
    run.background = ts.background;
    run.underline = ts.underline;
    run.strikethrough = ts.strikethrough;
    run.fade = fade;
    return run;
  };
  if (highlights_.empty()) {
    r.runs.push_back(run_of(resolved_, text.size(), 1));
    return;
  }
  std::size_t at = 0;
  for (const auto& h : highlights_) {
    const std::size_t start = std::clamp(h.start, at, text.size());
    const std::size_t end = std::clamp(h.end, start, text.size());
    if (start > at)
      r.runs.push_back(run_of(resolved_, start - at, 1));
    if (end > start) {
      TextStyle merged = resolved_;
      merged.apply(h.style, 14);
      r.runs.push_back(run_of(merged, end - start, h.fade));
    }
    at = end;
  }
  if (at < text.size())
    r.runs.push_back(run_of(resolved_, text.size() - at, 1));
}

std::shared_ptr<const ShapedText> Text::shaped_for(std::optional<float> width) {
  for (std::uint8_t i = 0; i < memo_size_; ++i)
    if (memo_[i].first == width)
      return memo_[i].second;
  base_.wrap_width = width;
  auto shaped = system_->layout(base_, base_hash_);
  memo_[memo_next_] = {width, shaped};
  memo_next_ = static_cast<std::uint8_t>((memo_next_ + 1) % memo_.size());
  if (memo_size_ < memo_.size())
    ++memo_size_;
  return shaped;
}

namespace {
// Characters that end a line whatever the width.
bool has_break(std::string_view text) {
  return text.find_first_of("\n\r\v\f") != std::string_view::npos ||
         text.find("\u2028") != std::string_view::npos || text.find("\u2029") != std::string_view::npos ||
         text.find("\u0085") != std::string_view::npos;
}
}  // namespace

Size Text::size_for(std::optional<float> width) {
  for (std::uint8_t i = 0; i < memo_size_; ++i)
    if (memo_[i].first == width)
      return memo_[i].second->size();
  // A single line that fits breaks nowhere: wrapping at a width it fits in
  // lays it out as without a width. Shaping is what costs, so this spares a
  // text measured at each new width of a resized window.
  if (width && !resolved_.ellipsis) {
    const auto& one = unwrapped_;
    if (one->line_count() == 1 && *width >= one->size().width && !has_break(base_.text))
      return one->size();
  }
  return shaped_for(width)->size();
}

LayoutId Text::request_layout(Window& window, App&) {
  resolved_ = window.text_style();
  if (style_.has_text())
    resolved_.apply(style_.text, window.rem());
  system_ = &window.text_system();
  resolve_request();
  base_hash_ = TextSystem::content_hash(base_);
  memo_size_ = memo_next_ = 0;
  // The one-line layout stands for the whole request: the text system hands
  // out one object per equal request, so the layout engine can tell this text
  // from last frame's by it.
  unwrapped_ = shaped_for(std::nullopt);
  std::shared_ptr<const void> key = unwrapped_;
  layout_ = window.layout_engine().request_measured_layout(
      style_.layout,
      [this](std::optional<float> kw, std::optional<float>, AvailableSpace aw, AvailableSpace) {
        std::optional<float> width;
        if (kw) {
          width = *kw;
        } else if (aw.kind == AvailableSpace::Kind::Definite) {
          width = aw.value;
        } else if (aw.kind == AvailableSpace::Kind::MinContent) {
          width = 0.f;
        }
        const bool breaks = !resolved_.nowrap;
        const Size size = size_for(breaks || resolved_.ellipsis ? width : std::nullopt);
        float w = size.width;
        if (kw) {
          w = *kw;
        } else if (breaks && aw.kind == AvailableSpace::Kind::Definite) {
          w = std::min(size_for(std::nullopt).width, aw.value);
        } else if (resolved_.nowrap && resolved_.ellipsis && aw.kind == AvailableSpace::Kind::MinContent) {
          w = 0;
        }
        return Size{w, size.height};
      },
      std::move(key));
  return layout_;
}

void Text::prepaint(const Bounds& bounds, Window& window, App& app) {
  const auto& pad = style_.layout.padding;
  const float pl = pad.left.kind == Length::Kind::Px ? pad.left.value : 0;
  const float pt = pad.top.kind == Length::Kind::Px ? pad.top.value : 0;
  const float pr = pad.right.kind == Length::Kind::Px ? pad.right.value : 0;
  const float inner = bounds.size.width - pl - pr;
  const bool cut = resolved_.nowrap && resolved_.ellipsis;
  // Aligned lines sit across the box's width, so they need it even unwrapped.
  const bool sized = !resolved_.nowrap || cut || resolved_.align != TextAlign::Start;
  // A single line that fits and starts at the left is laid out as the unwrapped one (see size_for).
  const bool fits = !resolved_.ellipsis && resolved_.align == TextAlign::Start &&
                    unwrapped_->line_count() == 1 && inner >= unwrapped_->size().width &&
                    !has_break(base_.text);
  shaped_ = sized && !fits ? shaped_for(inner) : unwrapped_;
  text_origin_ = bounds.origin + Point{pl, pt};
  if (inline_.empty())
    return;
  const auto boxes = shaped_->inline_box_bounds();
  for (std::size_t k = 0; k < inline_.size(); ++k) {
    auto& in = inline_[k];
    if (k >= boxes.size() || boxes[k].empty())
      continue;  // no U+FFFC for it, or cut away
    in.element.layout_as_root(in.size, window, app, in.size.width, in.size.height);
    in.element.prepaint(text_origin_ + boxes[k].origin, window, app);
  }
}

void Text::paint(const Bounds&, Window& window, App& app) {
  window.paint_text(shaped_, text_origin_);
  window.note_accessible_text(base_.text);
  for (auto& in : inline_)
    in.element.paint(window, app);
}

// ---- Svg, Img, Canvas

LayoutId Svg::request_layout(Window& window, App&) {
  color_ = style_.text.color.value_or(window.text_style().color);
  return window.layout_engine().request_layout(style_.layout, {});
}

void Svg::paint(const Bounds& bounds, Window& window, App&) {
  window.paint_svg(bounds, path_, color_);
}

LayoutId Img::request_layout(Window& window, App&) {
  return window.layout_engine().request_layout(style_.layout, {});
}

void Img::paint(const Bounds& bounds, Window& window, App&) {
  const auto radii = resolve_radii(style_.radius, bounds, window.rem());
  if (!image_ || fit_ == ObjectFit::Fill || image_->width() <= 0 || image_->height() <= 0) {
    window.paint_image(bounds, radii, image_, grayscale_);
    return;
  }
  const auto iw = static_cast<float>(image_->width()), ih = static_cast<float>(image_->height());
  const float box = bounds.size.width / std::max(1e-6f, bounds.size.height), picture = iw / ih;
  if (fit_ == ObjectFit::Cover) {
    // The middle of the picture with the box's proportions fills the box (and its rounded corners).
    Bounds source{{0, 0}, {iw, ih}};
    if (picture > box) {
      source.size.width = ih * box;
      source.origin.x = (iw - source.size.width) / 2;
    } else {
      source.size.height = iw / box;
      source.origin.y = (ih - source.size.height) / 2;
    }
    window.paint_image(bounds, radii, image_, grayscale_, source);
    return;
  }
  Bounds dest = bounds;
  if (picture > box) {
    dest.size.height = bounds.size.width / picture;
    dest.origin.y += (bounds.size.height - dest.size.height) / 2;
  } else {
    dest.size.width = bounds.size.height * picture;
    dest.origin.x += (bounds.size.width - dest.size.width) / 2;
  }
  window.paint_image(dest, resolve_radii(style_.radius, dest, window.rem()), image_, grayscale_);
}

LayoutId Canvas::request_layout(Window& window, App&) {
  return window.layout_engine().request_layout(style_.layout, {});
}
void Canvas::prepaint(const Bounds& bounds, Window& window, App& app) {
  if (prepaint_)
    prepaint_(bounds, window, app);
}
void Canvas::paint(const Bounds& bounds, Window& window, App& app) {
  if (paint_)
    paint_(bounds, window, app);
}

// ---- Deferred, Anchored

LayoutId Deferred::request_layout(Window& window, App& app) {
  return child_.request_layout(window, app);
}

void Deferred::prepaint(const Bounds& bounds, Window& window, App&) {
  const Point parent = bounds.origin - window.layout_bounds(child_.layout_id()).origin;
  window.defer_draw(std::move(child_), parent, priority_);
}

LayoutId Anchored::request_layout(Window& window, App& app) {
  std::vector<LayoutId> kids;
  for (auto& c : children_)
    kids.push_back(c.request_layout(window, app));
  LayoutStyle s;
  s.position = Position::Absolute;
  s.align_items = Align::Start;
  return window.layout_engine().request_layout(s, kids);
}

void Anchored::prepaint(const Bounds& bounds, Window& window, App& app) {
  Size size;
  for (auto& c : children_) {
    const Bounds b = window.layout_bounds(c.layout_id());
    size.width = std::max(size.width, b.right());
    size.height = std::max(size.height, b.bottom());
  }
  const Point at = position_.value_or(bounds.origin);
  auto place = [&](Corner corner) {
    Point o = at;
    if (corner == Corner::TopRight || corner == Corner::BottomRight)
      o.x -= size.width;
    if (corner == Corner::BottomLeft || corner == Corner::BottomRight)
      o.y -= size.height;
    return o;
  };
  Point origin = place(corner_);
  const Size vp = window.viewport_size();
  if (snap_margin_) {
    const float m = *snap_margin_;
    origin.x = std::max(m, std::min(origin.x, vp.width - m - size.width));
    origin.y = std::max(m, std::min(origin.y, vp.height - m - size.height));
  } else {
    // Flip to the other side of the point when it does not fit.
    auto flip_x = [](Corner c) {
      switch (c) {
        case Corner::TopLeft:
          return Corner::TopRight;
        case Corner::TopRight:
          return Corner::TopLeft;
        case Corner::BottomLeft:
          return Corner::BottomRight;
        case Corner::BottomRight:
          return Corner::BottomLeft;
      }
      return c;
    };
    auto flip_y = [](Corner c) {
      switch (c) {
        case Corner::TopLeft:
          return Corner::BottomLeft;
        case Corner::TopRight:
          return Corner::BottomRight;
        case Corner::BottomLeft:
          return Corner::TopLeft;
        case Corner::BottomRight:
          return Corner::TopRight;
      }
      return c;
    };
    if (origin.x < 0 || origin.x + size.width > vp.width)
      origin.x = place(flip_x(corner_)).x;
    if (origin.y < 0 || origin.y + size.height > vp.height)
      origin.y = place(flip_y(corner_)).y;
  }
  placed_ = {origin, size};
  for (auto& c : children_)
    c.prepaint(origin, window, app);
}

void Anchored::paint(const Bounds&, Window& window, App& app) {
  for (auto& c : children_)
    c.paint(window, app);
}

// ---- animation

LayoutId AnimationElement::request_layout(Window& window, App& app) {
  const float t = window.animation_progress(window.global_id_of(id_), animation_);
  child_ = build_(t);
  window.push_id(id_);
  const LayoutId id = child_.request_layout(window, app);
  window.pop_id();
  return id;
}

void AnimationElement::prepaint(const Bounds& bounds, Window& window, App& app) {
  window.push_id(id_);
  child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  window.pop_id();
}

void AnimationElement::paint(const Bounds&, Window& window, App& app) {
  window.push_id(id_);
  child_.paint(window, app);
  window.pop_id();
}

// ---- uniform list

UniformList uniform_list(ElementId id, std::size_t count, UniformList::RangeBuilder build) {
  UniformList l(std::move(id), count, std::move(build));
  l.overflow_hidden();
  return l;
}

LayoutId UniformList::request_layout(Window& window, App&) {
  window.push_id(id_);
  layout_ = window.layout_engine().request_layout(style_.layout, {});
  window.pop_id();
  return layout_;
}

void UniformList::prepaint(const Bounds& bounds, Window& window, App& app) {
  window.push_id(id_);
  auto& st = *scroll_.state();
  st.bounds = bounds;
  rows_.clear();
  if (count_ > 0 && bounds.size.width > 0) {
    // One row tells the height of all.
    auto probe = build_(0, 1, window, app);
    if (!probe.empty()) {
      probe[0].layout_as_root({bounds.size.width, 1e6f}, window, app, bounds.size.width);
      row_height_ = window.layout_bounds(probe[0].layout_id()).size.height;
    }
  }
  if (row_height_ > 0) {
    const float total = row_height_ * static_cast<float>(count_);
    st.max_offset = {0, std::max(0.f, total - bounds.size.height)};
    if (st.pending_bottom)
      st.offset.y = -st.max_offset.y, st.pending_bottom = false;
    if (st.pending_item) {
      const float top = row_height_ * static_cast<float>(*st.pending_item);
      if (top + st.offset.y < 0)
        st.offset.y = -top;
      if (top + row_height_ + st.offset.y > bounds.size.height)
        st.offset.y = bounds.size.height - top - row_height_;
      st.pending_item.reset();
    }
    st.offset.y = std::clamp(st.offset.y, -st.max_offset.y, 0.f);
    first_ = static_cast<std::size_t>(std::floor(-st.offset.y / row_height_));
    const std::size_t last = std::min(
        count_, static_cast<std::size_t>(std::ceil((-st.offset.y + bounds.size.height) / row_height_)));
    if (first_ < last)
      rows_ = build_(first_, last, window, app);
    window.push_content_mask(bounds);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      rows_[i].layout_as_root({bounds.size.width, row_height_}, window, app, bounds.size.width, row_height_);
      const float y = bounds.top() + st.offset.y + row_height_ * static_cast<float>(first_ + i);
      rows_[i].prepaint(Point{bounds.left(), y}, window, app);
    }
    window.pop_content_mask();
  }
  const Hitbox hb = window.insert_hitbox(bounds);
  auto state = scroll_.state();
  window.on_mouse_event<ScrollWheelEvent>(
      [hb, state](const ScrollWheelEvent& e, DispatchPhase p, Window& w, App&) {
        if (p != DispatchPhase::Bubble || !hb.is_hovered(w))
          return;
        const float before = state->offset.y;
        state->offset.y =
            std::clamp(state->offset.y + e.pixel_delta(w.rem() * 1.4f).y, -state->max_offset.y, 0.f);
        if (before != state->offset.y) {
          w.stop_propagation();
          w.refresh();
        }
      });
  window.pop_id();
}

void UniformList::paint(const Bounds& bounds, Window& window, App& app) {
  window.push_id(id_);
  window.push_clip(bounds);
  window.push_content_mask(bounds);
  for (auto& r : rows_)
    r.paint(window, app);
  window.pop_content_mask();
  window.pop_clip();
  window.pop_id();
}

}  // namespace ui
