#include "lib/ui/window.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "lib/base/check.h"
#include "lib/ui/assets.h"
#include "lib/ui/detail/damage.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/element.h"
#include "lib/ui/system.h"

namespace ui {
namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL + 1;
}

std::atomic<std::uint64_t> next_focus_id{1};

constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr float kDoubleClickDistance = 4;

}  // namespace

struct Window::Deferred {
  AnyElement element;
  Point parent_origin;
  int priority = 0;
  std::vector<std::uint64_t> ids;
  std::vector<TextStyle> text_styles;
};

// ---- small handles

bool Hitbox::is_hovered(const Window& window) const {
  return window.is_hovered(*this);
}

FocusHandle::FocusHandle() : state_(std::make_shared<State>()) {
  state_->id = next_focus_id++;
}
void FocusHandle::focus(Window& window) const {
  window.focus(*this);
}
bool FocusHandle::is_focused(const Window& window) const {
  return window.focused() == id();
}
bool FocusHandle::contains_focused(const Window& window) const {
  return window.focus_contains(id());
}

ScrollHandle::ScrollHandle() : state_(std::make_shared<State>()) {}

// ---- window

Window::Window(App& app, WindowOptions options, RootBuilder root)
    : app_(app),
      options_(std::move(options)),
      root_(std::move(root)),
      text_system_(std::make_unique<TextSystem>()),
      damage_tracker_(std::make_unique<detail::DamageTracker>()) {
  viewport_ = options_.size;
  scale_ = options_.scale_factor;
  if (!options_.headless)
    platform_ = make_platform_window(*this, options_);
  if (options_.background != WindowBackground::Opaque)
    apply_background();
}

Window::~Window() {
  // The elements' handlers go while the window they name still stands.
  retained_.reset();
  if (accessibility_observer_)
    accessibility_observer_->window_closing();
  if (platform_)
    platform_->close();
}

bool Window::should_close() {
  // Every hook is asked, so that each may prepare for what the user answers.
  bool close = true;
  auto hooks = should_close_;
  for (auto& f : hooks)
    close = f(*this, app_) && close;
  return close;
}

bool Window::request_close() {
  if (!should_close())
    return false;
  app_.remove_window(handle_);
  return true;
}

void Window::notify_closed() {
  auto hooks = std::move(closed_);
  closed_.clear();
  for (auto& f : hooks)
    f(*this, app_);
}

void Window::refresh() {
  // Something changed while this frame was being drawn: draw another after it.
  if (drawing_) {
    redraw_after_draw_ = true;
    return;
  }
  if (!dirty_ && platform_)
    platform_->request_frame();
  dirty_ = true;
}

void Window::invalidate_pixels() {
  damage_tracker_->invalidate();
}

void Window::request_animation_frame() {
  animation_requested_ = true;
  if (platform_)
    platform_->request_frame();
}

void Window::set_viewport(Size size, float scale) {
  if (size == viewport_ && scale == scale_)
    return;
  viewport_ = size;
  scale_ = scale;
  refresh();
}

void Window::set_active(bool active) {
  if (active_ == active)
    return;
  active_ = active;
  refresh();
}

void Window::draw(bool force) {
  if (drawing_)
    return;
  if (!force && !dirty_ && !animation_requested_) {
    if (hover_changed_)
      repaint();
    return;
  }
  drawing_ = true;
  dirty_ = false;
  hover_changed_ = false;
  animation_requested_ = false;
  ++frame_index_;
  FrameSample sample;
  sample.start = Clock::now();
  // What the last frame's elements hold goes before this frame builds its own.
  retained_.reset();
  app_.batch([&] {
    prev_state_ = std::move(state_);
    state_.clear();
    layout_.clear();
    layout_.set_rem(rem_);
    scene_.clear();
    hitboxes_.clear();
    groups_.clear();
    mouse_listeners_.clear();
    tooltip_offer_.reset();
    hover_listeners_.clear();
    focus_listeners_.clear();
    press_focus_.clear();
    last_nodes_ = std::move(nodes_);
    nodes_.clear();
    node_stack_.clear();
    tab_stops_.clear();
    input_handlers_.clear();
    deferred_.clear();
    accessible_.clear();
    id_stack_.clear();
    positional_counts_.clear();
    layer_stack_.clear();
    opacity_ = 1;
    cursor_ = CursorStyle::Arrow;
    masks_.assign(1, Bounds{{0, 0}, viewport_});
    TextStyle base;
    base.size = rem_;
    text_styles_.assign(1, base);

    AnyElement root = root_ ? root_(*this, app_) : AnyElement();
    const auto t0 = Clock::now();
    if (!root.empty())
      root.layout_as_root(viewport_, *this, app_);
    const auto t1 = Clock::now();
    if (!root.empty())
      root.prepaint({}, *this, app_);
    // Deferred layers in priority order (stable: equal priorities keep their order).
    std::stable_sort(deferred_.begin(), deferred_.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
      auto& d = *deferred_[i];
      id_stack_ = d.ids;
      text_styles_ = d.text_styles;
      d.element.prepaint(d.parent_origin, *this, app_);
    }
    if (drag_ && drag_->preview) {
      auto preview = std::make_unique<Deferred>();
      preview->element = drag_->preview(*this, app_);
      preview->element.layout_as_root(viewport_, *this, app_);
      preview->element.prepaint(mouse_ - drag_->cursor_offset, *this, app_);
      preview->priority = 1 << 30;
      deferred_.push_back(std::move(preview));
    }
    id_stack_.clear();
    text_styles_.assign(1, base);
    // Hover is tested against this frame's hitboxes before anything paints.
    update_hover(mouse_);
    const auto t2 = Clock::now();
    paint_hitboxes_ = hitboxes_.size();
    const std::size_t nodes = layout_.node_count();
    if (!root.empty())
      root.paint(*this, app_);
    paint_deferred();
    const bool repaintable = hitboxes_.size() == paint_hitboxes_ && layout_.node_count() == nodes;
    settle_tooltip();
    paint_tooltip();
    if (platform_)
      paint_window_frame_controls();
    const auto t3 = Clock::now();
    sample.layout = t1 - t0;
    sample.prepaint = t2 - t1;
    sample.paint = t3 - t2;
    text_system_->finish_frame();
    prev_state_.clear();
    if (repaintable && !root.empty())
      retained_ = std::make_unique<AnyElement>(std::move(root));
  });
  end_frame(sample, true);
}

void Window::paint_deferred() {
  for (auto& d : deferred_) {
    id_stack_ = d->ids;
    text_styles_ = d->text_styles;
    if (text_styles_.empty())
      text_styles_.assign(1, base_text_style());
    d->element.paint(*this, app_);
  }
  id_stack_.clear();
}

TextStyle Window::base_text_style() const {
  TextStyle base;
  base.size = rem_;
  return base;
}

void Window::repaint() {
  hover_changed_ = false;
  // A shown tooltip lays out elements of its own at paint: only a whole frame places it again.
  if (!retained_ || tooltip_.shown) {
    draw(true);
    return;
  }
  drawing_ = true;
  repainting_ = true;
  ++frame_index_;
  FrameSample sample;
  sample.start = Clock::now();
  app_.batch([&] {
    scene_.clear();
    hitboxes_.resize(paint_hitboxes_);
    tooltip_offer_.reset();
    id_stack_.clear();
    layer_stack_.clear();
    opacity_ = 1;
    cursor_ = CursorStyle::Arrow;
    masks_.assign(1, Bounds{{0, 0}, viewport_});
    text_styles_.assign(1, base_text_style());
    const auto t0 = Clock::now();
    retained_->paint(*this, app_);
    paint_deferred();
    text_styles_.assign(1, base_text_style());
    settle_tooltip();
    if (platform_)
      paint_window_frame_controls();
    sample.paint = Clock::now() - t0;
  });
  repainting_ = false;
  end_frame(sample, false);
}

void Window::end_frame(FrameSample& sample, bool full) {
  damage_ = damage_tracker_->track(scene_, viewport_, scale_);
  // The input method follows the caret of the focused text.
  if (auto* input = focused_input_handler()) {
    const auto caret = input->selected_text_range();
    if (caret != last_caret_ && platform_)
      platform_->update_input_method();
    last_caret_ = caret;
  }
  if (platform_) {
    platform_->set_cursor(cursor_);
    const auto begin = Clock::now();
    platform_->present();
    sample.present = Clock::now() - begin;
  }
  if (accessibility_observer_ && full) {
    const std::uint32_t f = focused_accessible();
    const std::optional<std::uint64_t> key =
        f == AccessibleTree::kNone ? std::nullopt : std::optional(accessible_.nodes()[f].key);
    const bool moved = key != accessible_focus_;
    accessible_focus_ = key;
    accessibility_observer_->frame_drawn(moved);
  }
  sample.draw = Clock::now() - sample.start;
  if (profiling_)
    samples_.push_back(sample);
  drawing_ = false;
  if (std::exchange(redraw_after_draw_, false))
    dirty_ = true;
  // Content may have moved under a still pointer.
  if (full)
    notify_hover();
  if ((animation_requested_ || dirty_) && platform_)
    platform_->request_frame();
}

double Window::refresh_interval_ms() const {
  return platform_ ? platform_->refresh_interval_ms() : FrameStats().interval_ms;
}

Window::FrameStats Window::frame_stats() const {
  FrameStats out;
  out.frames = samples_.size();
  out.interval_ms = refresh_interval_ms();
  out.histogram.assign(33, 0);
  if (samples_.empty())
    return out;
  std::vector<double> ms;
  for (const auto& s : samples_) {
    const double v = std::chrono::duration<double, std::milli>(s.draw).count();
    ms.push_back(v);
    if (v > out.interval_ms)
      ++out.missed;
    ++out.histogram[std::min<std::size_t>(32, static_cast<std::size_t>(v))];
  }
  std::sort(ms.begin(), ms.end());
  auto q = [&](double f) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(f * static_cast<double>(ms.size())))];
  };
  out.p50_ms = q(0.5);
  out.p90_ms = q(0.9);
  out.p99_ms = q(0.99);
  out.max_ms = ms.back();
  return out;
}

std::vector<std::uint8_t> Window::screenshot_png() {
  return detail::render_png(scene_, viewport_, scale_);
}

void Window::push_text_style(const TextStyleRefinement& r) {
  TextStyle s = text_styles_.back();
  s.apply(r, rem_);
  text_styles_.push_back(std::move(s));
}

// ---- element ids and state

void Window::push_id(const ElementId& id) {
  id_stack_.push_back(mix(global_id(), id.hash()));
}

std::uint64_t Window::global_id_of(const ElementId& id) const {
  return mix(global_id(), id.hash());
}

std::uint64_t Window::positional_id(std::string_view kind) {
  const std::uint64_t scope = global_id();
  const std::uint32_t n = positional_counts_[mix(scope, std::hash<std::string_view>{}(kind))]++;
  return mix(mix(scope, std::hash<std::string_view>{}(kind)), n + 1);
}

void* Window::element_state_slot(std::uint64_t global,
                                 std::type_index type,
                                 const std::function<std::shared_ptr<void>()>& make) {
  BASE_CHECK(global != 0) << "element state needs an element id";
  const StateKey key{global, type};
  if (auto it = state_.find(key); it != state_.end())
    return it->second.get();
  if (auto it = prev_state_.find(key); it != prev_state_.end()) {
    auto value = std::move(it->second);
    prev_state_.erase(it);
    return state_.emplace(key, std::move(value)).first->second.get();
  }
  return state_.emplace(key, make()).first->second.get();
}

float Window::animation_progress(std::uint64_t key, const Animation& animation, bool restart) {
  struct Started {
    Clock::time_point at;
  };
  auto& started = element_state<Started>(key, [&] { return Started{now()}; });
  if (restart)
    started.at = now();
  const auto p = animation.at(now() - started.at);
  if (!p.done)
    request_animation_frame();
  return p.t;
}

float Window::animated_value(const ElementId& key, float target, const Animation& transition) {
  struct Moving {
    float from, to;
    Clock::time_point start;
  };
  auto& m = element_state<Moving>(global_id_of(key), [&] { return Moving{target, target, now()}; });
  auto value_now = [&] {
    const auto p = transition.at(now() - m.start);
    return std::pair(m.from + (m.to - m.from) * p.t, p.done);
  };
  if (target != m.to) {
    m.from = value_now().first;
    m.to = target;
    m.start = now();
  }
  auto [value, done] = value_now();
  if (!done)
    request_animation_frame();
  return done ? m.to : value;
}

// ---- hitboxes

Hitbox Window::insert_hitbox(Bounds bounds, HitboxBehavior behavior) {
  const Bounds clipped = bounds.intersect(content_mask());
  hitboxes_.push_back(HitboxRec{clipped, behavior});
  return Hitbox{static_cast<std::uint32_t>(hitboxes_.size() - 1), clipped, true};
}

bool Window::is_hovered(const Hitbox& h) const {
  return h.valid && h.index < hovered_.size() && hovered_[h.index];
}

void Window::update_hover(Point p) {
  std::vector<bool> hovered(hitboxes_.size(), false);
  // Topmost first: a blocking hitbox hides everything painted before it.
  for (std::size_t i = hitboxes_.size(); i-- > 0;) {
    if (!hitboxes_[i].bounds.contains(p))
      continue;
    hovered[i] = true;
    if (hitboxes_[i].behavior == HitboxBehavior::BlockMouse)
      break;
  }
  if (hovered != hovered_) {
    hovered_ = std::move(hovered);
    // Hover styles apply at paint: the last frame's elements can paint again.
    if (!drawing_) {
      hover_changed_ = true;
      if (platform_)
        platform_->request_frame();
    }
  }
}

void Window::register_group(const std::string& name, const Hitbox& hitbox) {
  groups_[name] = hitbox;
}

bool Window::group_hovered(const std::string& name) const {
  auto it = groups_.find(name);
  return it != groups_.end() && is_hovered(it->second);
}

std::optional<Bounds> Window::group_bounds(const std::string& name) const {
  auto it = groups_.find(name);
  if (it == groups_.end())
    return std::nullopt;
  return it->second.bounds;
}

// ---- painting

void Window::paint_quad(const QuadCmd& q) {
  if (!q.bounds.intersects(content_mask()))
    return;
  scene_.cmds.emplace_back(q);
}

void Window::paint_shadows(Bounds bounds, Corners<float> radii, const std::vector<BoxShadow>& shadows) {
  for (const auto& s : shadows) {
    if (s.color.transparent())
      continue;
    ShadowCmd cmd;
    cmd.bounds = Bounds{{bounds.left() + s.offset.x - s.spread, bounds.top() + s.offset.y - s.spread},
                        {bounds.size.width + 2 * s.spread, bounds.size.height + 2 * s.spread}};
    if (cmd.bounds.empty())
      continue;
    auto grow = [&](float r) { return r > 0 ? std::max(0.f, r + s.spread) : 0.f; };
    cmd.radii = {grow(radii.top_left), grow(radii.top_right), grow(radii.bottom_right),
                 grow(radii.bottom_left)};
    cmd.color = s.color;
    cmd.blur = s.blur;
    cmd.owner = bounds;
    cmd.owner_radii = radii;
    scene_.cmds.emplace_back(std::move(cmd));
  }
}

void Window::paint_text(std::shared_ptr<const ShapedText> text, Point origin) {
  if (!text)
    return;
  const Bounds b{origin, text->size()};
  if (!b.empty() && !b.intersects(content_mask()))
    return;
  scene_.cmds.emplace_back(TextCmd{std::move(text), origin, 1});
}

void Window::paint_image(Bounds bounds,
                         Corners<float> radii,
                         std::shared_ptr<const Image> image,
                         bool grayscale,
                         std::optional<Bounds> source) {
  if (!image || !bounds.intersects(content_mask()))
    return;
  scene_.cmds.emplace_back(ImageCmd{bounds, radii, std::move(image), grayscale, source});
}

void Window::paint_svg(Bounds bounds, const std::string& path, Rgba color) {
  if (!assets_ || !bounds.intersects(content_mask()))
    return;
  auto mask = assets_->svg_mask(path, static_cast<int>(std::lround(bounds.size.width * scale_)),
                                static_cast<int>(std::lround(bounds.size.height * scale_)));
  if (!mask)
    return;
  scene_.cmds.emplace_back(MonoImageCmd{bounds, std::move(mask), color});
}

void Window::paint_path(PathCmd path) {
  scene_.cmds.emplace_back(std::move(path));
}

void Window::push_clip(Bounds b, Corners<float> radii) {
  scene_.cmds.emplace_back(PushClipCmd{b, radii});
}
void Window::pop_clip() {
  scene_.cmds.emplace_back(PopClipCmd{});
}

void Window::push_layer(float opacity) {
  layer_stack_.push_back(opacity_);
  opacity_ *= opacity;
  scene_.cmds.emplace_back(PushLayerCmd{opacity, content_mask()});
}

void Window::pop_layer() {
  opacity_ = layer_stack_.back();
  layer_stack_.pop_back();
  scene_.cmds.emplace_back(PopLayerCmd{});
}

void Window::set_cursor_style(CursorStyle style, const Hitbox& hitbox) {
  if (is_hovered(hitbox))
    cursor_ = style;
}

void Window::defer_draw(AnyElement element, Point parent_origin, int priority) {
  auto d = std::make_unique<Deferred>();
  d->element = std::move(element);
  d->parent_origin = parent_origin;
  d->priority = priority;
  d->ids = id_stack_;
  d->text_styles = text_styles_;
  deferred_.push_back(std::move(d));
}

// ---- mouse dispatch

void Window::dispatch_mouse(std::type_index type, const void* event) {
  app_.batch([&] {
    propagate_ = true;
    default_prevented_ = false;
    // Listeners may be replaced by a redraw inside a handler; walk a copy.
    auto listeners = mouse_listeners_;
    for (auto& l : listeners) {
      if (l.type != type)
        continue;
      l.fn(event, DispatchPhase::Capture, *this, app_);
      if (!propagate_)
        return;
    }
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
      if (it->type != type)
        continue;
      it->fn(event, DispatchPhase::Bubble, *this, app_);
      if (!propagate_)
        return;
    }
  });
}

int Window::click_count_for(Point p, MouseButton b) {
  const auto t = now();
  const Point d = p - last_click_.position;
  if (last_click_.count > 0 && b == last_click_.button && t - last_click_.at <= kDoubleClickTime &&
      std::abs(d.x) <= kDoubleClickDistance && std::abs(d.y) <= kDoubleClickDistance) {
    ++last_click_.count;
  } else {
    last_click_.count = 1;
  }
  last_click_.position = p;
  last_click_.button = b;
  last_click_.at = t;
  return last_click_.count;
}

void Window::notify_hover() {
  if (hover_listeners_.empty())
    return;
  // A listener may draw a frame, which replaces the list.
  auto listeners = hover_listeners_;
  app_.batch([&] {
    for (auto& f : listeners)
      f(*this, app_);
  });
}

template <class E>
void Window::dispatch_pointer(const E& e, bool user_input) {
  if (user_input)
    note_user_input(app_);
  mouse_ = e.position;
  update_hover(e.position);
  notify_hover();
  dispatch_mouse(typeid(E), &e);
}

void Window::dispatch_mouse_down(MouseDownEvent e) {
  keyboard_modality_ = false;
  // A press puts the tooltip away until the pointer moves to another element.
  if (tooltip_.owner) {
    tooltip_.dismissed = true;
    if (std::exchange(tooltip_.shown, false))
      refresh();
  }
  // Work deferred by the listeners runs after the default action too: the press is dispatched whole.
  app_.batch([&] {
    dispatch_pointer(e, true);
    // Focusing is the press's default action: listeners run first and may prevent it.
    if (default_prevented_ || e.button == MouseButton::Back || e.button == MouseButton::Forward)
      return;
    const auto targets = press_focus_;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      if (!is_hovered(it->first))
        continue;
      focus(it->second);
      break;
    }
  });
}

void Window::offer_tooltip(std::uint64_t owner, TooltipBuilder build) {
  tooltip_offer_.emplace(owner, std::move(build));
}

// After a frame's paint: the offer of this frame starts, keeps or ends the tooltip.
void Window::settle_tooltip() {
  const std::uint64_t offered = tooltip_offer_ ? tooltip_offer_->first : 0;
  if (offered == tooltip_.owner)
    return;
  if (tooltip_.timer)
    app_.dispatcher().cancel_timer(tooltip_.timer);
  tooltip_ = Tooltip{};
  tooltip_.owner = offered;
  if (!offered)
    return;
  tooltip_.at = mouse_;
  const WindowHandle handle = handle_;
  tooltip_.timer = app_.dispatcher().post_after(kTooltipDelay, [&app = app_, handle, offered] {
    (void)app.update_window(handle, [offered](Window& w, App&) {
      w.tooltip_.timer = 0;
      if (w.tooltip_.owner != offered || w.tooltip_.dismissed)
        return;
      w.tooltip_.shown = true;
      w.refresh();
    });
  });
}

void Window::paint_tooltip() {
  tooltip_.bounds = {};
  if (!tooltip_.shown || !tooltip_offer_ || tooltip_offer_->first != tooltip_.owner)
    return;
  // Below and right of the pointer, clear of the cursor, flipped or moved to stay in the window.
  constexpr float kBelow = 18, kMargin = 6;
  auto content = tooltip_offer_->second(*this, app_);
  if (content.empty())
    return;
  AnyElement placed(anchored()
                        .position(tooltip_.at + Point{0, kBelow})
                        .snap_to_window_with_margin(kMargin)
                        .child(std::move(content)));
  placed.layout_as_root(viewport_, *this, app_);
  placed.prepaint({}, *this, app_);
  placed.paint(*this, app_);
  tooltip_.bounds = static_cast<Anchored*>(placed.get())->placed();
}

void Window::dispatch_mouse_exit() {
  mouse_ = Point{-1e6f, -1e6f};
  update_hover(mouse_);
  notify_hover();
}

void Window::dispatch_mouse_up(MouseUpEvent e) {
  dispatch_pointer(e, false);
  if (drag_) {
    drag_.reset();
    refresh();
  }
}

void Window::dispatch_mouse_move(MouseMoveEvent e) {
  dispatch_pointer(e, true);
  if (drag_)
    refresh();
}

void Window::dispatch_scroll_wheel(ScrollWheelEvent e) {
  dispatch_pointer(e, true);
}
void Window::dispatch_pinch(PinchEvent e) {
  dispatch_mouse(typeid(PinchEvent), &e);
}
void Window::dispatch_long_press(LongPressEvent e) {
  dispatch_pointer(e, true);
}
void Window::dispatch_file_drop(FileDropEvent e) {
  dispatch_pointer(e, false);
}

void Window::start_drag(ActiveDrag drag) {
  drag_ = std::move(drag);
  refresh();
}

// ---- key dispatch tree

void Window::begin_dispatch_node() {
  if (repainting_)
    return;
  DispatchNode n;
  if (!node_stack_.empty())
    n.parent = node_stack_.back();
  nodes_.push_back(std::move(n));
  node_stack_.push_back(nodes_.size() - 1);
}

void Window::set_key_context(KeyContext context) {
  if (repainting_)
    return;
  nodes_[node_stack_.back()].context = std::move(context);
}

void Window::set_focus(const FocusHandle& handle) {
  if (repainting_)
    return;
  nodes_[node_stack_.back()].focus = handle.id();
  nodes_[node_stack_.back()].handle = handle;
  if (handle.is_tab_stop())
    tab_stops_.push_back(TabStop{handle.id(), handle.get_tab_index(), node_stack_.back()});
}

void Window::set_focus_trap() {
  if (repainting_)
    return;
  nodes_[node_stack_.back()].trap = true;
}

void Window::focus_on_press(const Hitbox& hitbox, const FocusHandle& handle) {
  if (repainting_)
    return;
  if (hitbox.valid)
    press_focus_.emplace_back(hitbox, handle);
}

void Window::on_focus_in(const FocusHandle& handle, std::function<void(Window&, App&)> f) {
  if (repainting_)
    return;
  focus_listeners_.push_back(FocusListener{handle.id(), true, std::move(f)});
}

void Window::on_focus_out(const FocusHandle& handle, std::function<void(Window&, App&)> f) {
  if (repainting_)
    return;
  focus_listeners_.push_back(FocusListener{handle.id(), false, std::move(f)});
}

void Window::on_action(std::type_index type,
                       std::function<void(const Action&, DispatchPhase, Window&, App&)> f) {
  if (repainting_)
    return;
  nodes_[node_stack_.back()].actions.push_back(ActionListener{type, std::move(f)});
}

void Window::on_key_down(std::function<void(const KeyDownEvent&, DispatchPhase, Window&, App&)> f) {
  if (repainting_)
    return;
  nodes_[node_stack_.back()].keys.push_back(KeyListener{std::move(f)});
}

void Window::end_dispatch_node() {
  if (repainting_)
    return;
  node_stack_.pop_back();
}

std::vector<std::size_t> Window::focus_path() const {
  return path_to(focused_);
}

std::vector<std::size_t> Window::path_to(std::optional<std::uint64_t> focus) const {
  std::vector<std::size_t> path;
  std::optional<std::size_t> at;
  if (focus) {
    for (std::size_t i = nodes_.size(); i-- > 0;) {
      if (nodes_[i].focus == focus) {
        at = i;
        break;
      }
    }
  }
  if (!at && !nodes_.empty())
    at = 0;
  while (at) {
    path.push_back(*at);
    at = nodes_[*at].parent;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

std::vector<KeyContext> Window::contexts_of(const std::vector<std::size_t>& path,
                                            std::vector<std::size_t>* owners) const {
  std::vector<KeyContext> out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!nodes_[path[i]].context)
      continue;
    out.push_back(*nodes_[path[i]].context);
    if (owners)
      owners->push_back(i);
  }
  return out;
}

std::optional<FocusHandle> Window::focused_handle() const {
  const auto& nodes = drawing_ && !repainting_ ? last_nodes_ : nodes_;
  if (focused_)
    for (std::size_t i = nodes.size(); i-- > 0;)
      if (nodes[i].focus == focused_)
        return nodes[i].handle;
  return std::nullopt;
}

bool Window::focus_contains(std::uint64_t ancestor) const {
  // While a frame is built its own tree is still growing: views asking where
  // the focus is get the answer of the last frame.
  const auto& nodes = drawing_ && !repainting_ ? last_nodes_ : nodes_;
  if (!focused_)
    return false;
  std::optional<std::size_t> at;
  for (std::size_t i = nodes.size(); i-- > 0;) {
    if (nodes[i].focus == focused_) {
      at = i;
      break;
    }
  }
  for (; at; at = nodes[*at].parent)
    if (nodes[*at].focus == ancestor)
      return true;
  return false;
}

void Window::focus(const FocusHandle& handle) {
  if (!accepts_focus_ || focused_ == handle.id())
    return;
  set_focused(handle.id());
}

void Window::blur() {
  if (!focused_)
    return;
  set_focused(std::nullopt);
}

void Window::set_focused(std::optional<std::uint64_t> id) {
  const std::optional<std::uint64_t> before = focused_;
  // A composition in progress is kept as typed when focus leaves it.
  if (auto* input = focused_input_handler(); input && input->marked_text_range()) {
    input->unmark_text();
    if (platform_)
      platform_->reset_input_method();
  }
  focused_ = id;
  pending_.clear();
  refresh();
  if (platform_)
    platform_->update_input_method();
  if (focus_listeners_.empty())
    return;
  // The focusable elements that hold the focus, by the last frame's tree; an
  // element not drawn yet still holds its own.
  auto holders = [&](std::optional<std::uint64_t> f) {
    std::vector<std::uint64_t> out;
    if (!f)
      return out;
    out.push_back(*f);
    for (std::size_t n : path_to(f))
      if (nodes_[n].focus)
        out.push_back(*nodes_[n].focus);
    return out;
  };
  const auto was = holders(before), now = holders(id);
  auto has = [](const std::vector<std::uint64_t>& v, std::uint64_t h) {
    return std::find(v.begin(), v.end(), h) != v.end();
  };
  for (const auto& l : focus_listeners_) {
    const bool fire =
        l.in ? has(now, l.handle) && !has(was, l.handle) : has(was, l.handle) && !has(now, l.handle);
    if (fire)
      app_.defer_in(handle_, [fn = l.fn](Window& w, App& a) { fn(w, a); });
  }
}

void Window::focus_next() {
  step_focus(1);
}
void Window::focus_prev() {
  step_focus(-1);
}

void Window::step_focus(int direction) {
  if (tab_stops_.empty() || !accepts_focus_)
    return;
  auto stops = tab_stops_;
  // A modal scope keeps Tab inside itself: the topmost one drawn.
  std::optional<std::size_t> trap;
  for (std::size_t i = nodes_.size(); i-- > 0;) {
    if (nodes_[i].trap) {
      trap = i;
      break;
    }
  }
  if (trap) {
    auto inside = [&](const TabStop& s) {
      for (std::optional<std::size_t> at = s.node; at; at = nodes_[*at].parent)
        if (*at == *trap)
          return true;
      return false;
    };
    std::erase_if(stops, [&](const TabStop& s) { return !inside(s); });
    if (stops.empty())
      return;
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const auto& a, const auto& b) { return a.index < b.index; });
  auto it = std::find_if(stops.begin(), stops.end(), [&](const auto& s) { return s.id == focused_; });
  const auto n = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t at = it - stops.begin();
  if (it == stops.end())
    at = direction > 0 ? -1 : 0;
  keyboard_modality_ = true;
  const std::uint64_t next = stops[static_cast<std::size_t>(((at + direction) % n + n) % n)].id;
  if (next != focused_)
    set_focused(next);
}

Keymap& Window::keymap() {
  return app_.default_global<Keymap>();
}

bool Window::dispatch_action_on_path(const Action& action, const std::vector<std::size_t>& path) {
  const std::type_index type = action.type();
  for (std::size_t n : path) {
    for (auto& l : nodes_[n].actions) {
      if (l.type != type)
        continue;
      auto fn = l.fn;
      fn(action, DispatchPhase::Capture, *this, app_);
    }
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    for (auto& l : nodes_[*it].actions) {
      if (l.type != type)
        continue;
      propagate_ = false;
      auto fn = l.fn;
      fn(action, DispatchPhase::Bubble, *this, app_);
      if (!propagate_)
        return true;
    }
  }
  return false;
}

bool Window::dispatch_action(const Action& action) {
  return app_.batch([&] { return dispatch_action_on_path(action, focus_path()); });
}

bool Window::is_action_available(const Action& action) const {
  for (std::size_t n : focus_path())
    for (const auto& l : nodes_[n].actions)
      if (l.type == action.type())
        return true;
  return false;
}

std::vector<const KeyBinding*> Window::bindings_for_action(const Action& action) const {
  const auto& keymap = const_cast<Window*>(this)->keymap();
  return keymap.bindings_for_action(action, contexts_of(focus_path(), nullptr));
}

std::vector<const KeyBinding*> Window::bindings_for_action(const Action& action,
                                                           const FocusHandle& handle) const {
  const auto& keymap = const_cast<Window*>(this)->keymap();
  return keymap.bindings_for_action(action, contexts_of(path_to(handle.id()), nullptr));
}

bool Window::dispatch_key_down(KeyDownEvent e) {
  note_user_input(app_);
  keyboard_modality_ = true;
  return app_.batch([&]() -> bool {
    const auto path = focus_path();
    const auto contexts = contexts_of(path, nullptr);
    std::vector<Keystroke> typed = pending_;
    typed.push_back(e.keystroke);
    bool pending = false;
    const auto matches = keymap().match(typed, contexts, &pending);
    if (!matches.empty())
      pending_.clear();
    // The best binding first; a handler that propagates hands the keystroke to the next.
    for (const auto& m : matches) {
      if (m.binding->action && dispatch_action_on_path(*m.binding->action, path))
        return true;
    }
    if (matches.empty() && pending) {
      pending_ = std::move(typed);
      return true;
    }
    pending_.clear();
    propagate_ = true;
    for (std::size_t n : path) {
      for (auto& l : nodes_[n].keys) {
        auto fn = l.fn;
        fn(e, DispatchPhase::Capture, *this, app_);
        if (!propagate_)
          return true;
      }
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      for (auto& l : nodes_[*it].keys) {
        auto fn = l.fn;
        fn(e, DispatchPhase::Bubble, *this, app_);
        if (!propagate_)
          return true;
      }
    }
    // Typed text goes to the focused element's input handler.
    if (e.keystroke.key_char && !e.keystroke.modifiers.control && !e.keystroke.modifiers.alt &&
        !e.keystroke.modifiers.platform) {
      if (auto* handler = focused_input_handler()) {
        handler->replace_text_in_range(std::nullopt, *e.keystroke.key_char);
        return true;
      }
    }
    return false;
  });
}

void Window::dispatch_key_up(KeyUpEvent) {}

void Window::handle_input(const FocusHandle& handle, std::shared_ptr<InputHandler> handler) {
  if (repainting_)
    return;
  input_handlers_[handle.id()] = std::move(handler);
}

InputHandler* Window::focused_input_handler() const {
  if (!focused_)
    return nullptr;
  auto it = input_handlers_.find(*focused_);
  return it == input_handlers_.end() ? nullptr : it->second.get();
}

// ---- accessibility

void Window::begin_accessible(Accessible info,
                              bool own_id,
                              Bounds bounds,
                              std::optional<std::uint64_t> focus,
                              std::function<void(Window&, App&)> press) {
  if (repainting_)
    return;
  accessible_.begin(std::move(info), own_id ? std::optional(global_id()) : std::nullopt, bounds, focus,
                    std::move(press));
}

bool Window::press_accessible(std::uint32_t node) {
  if (node >= accessible_.size())
    return false;
  const AccessibleNode& n = accessible_[node];
  if (n.info.disabled || !n.press)
    return false;
  // A handler may draw a frame, which replaces the node.
  auto press = n.press;
  app_.batch([&] { press(*this, app_); });
  return true;
}

bool Window::set_accessible_value(std::uint32_t node, double value) {
  if (node >= accessible_.size())
    return false;
  const AccessibleNode& n = accessible_[node];
  if (n.info.disabled || !n.info.set_value || !n.info.value)
    return false;
  const AccessibleValue range = *n.info.value;
  auto set = n.info.set_value;
  value = std::clamp(value, std::min(range.minimum, range.maximum), std::max(range.minimum, range.maximum));
  app_.batch([&] { set(*this, app_, value); });
  return true;
}

std::uint32_t Window::focused_accessible() const {
  if (!focused_)
    return AccessibleTree::kNone;
  const auto& nodes = accessible_.nodes();
  for (std::uint32_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].focus == focused_)
      return i;
  return AccessibleTree::kNone;
}

// ---- window operations

void Window::set_title(const std::string& title) {
  options_.title = title;
  if (platform_)
    platform_->set_title(title);
}
void Window::minimize() {
  if (platform_)
    platform_->minimize();
}
void Window::zoom() {
  if (platform_)
    platform_->zoom();
  refresh();
}
bool Window::is_maximized() const {
  return platform_ && platform_->is_maximized();
}
void Window::toggle_fullscreen() {
  if (platform_)
    platform_->toggle_fullscreen();
}
bool Window::is_fullscreen() const {
  return platform_ && platform_->is_fullscreen();
}
void Window::activate() {
  if (platform_)
    platform_->activate();
}
void Window::flash() {
  if (!active_)
    desktop_chrome(app_).flash(*this);
}
Bounds Window::bounds() const {
  return platform_ ? platform_->bounds() : Bounds{{}, viewport_};
}
void Window::set_background(WindowBackground bg) {
  options_.background = bg;
  apply_background();
  refresh();
}
void Window::apply_background() {
  auto& chrome = desktop_chrome(app_);
  applied_background_ = resolve_background(options_.background, chrome.support());
  chrome.apply_background(*this, applied_background_);
}
void Window::set_badge(const TaskbarBadge& badge) {
  badge_ = badge.kind == TaskbarBadge::Kind::Count ? TaskbarBadge::of_count(badge.count) : badge;
  desktop_chrome(app_).set_badge(*this, badge_);
}
void Window::start_window_move() {
  if (platform_)
    platform_->start_move();
}
void Window::start_window_resize(int edges) {
  if (platform_)
    platform_->start_resize(edges);
}

void Window::paint_window_frame_controls() {
  if (!options_.frameless || is_maximized() || is_fullscreen())
    return;
  // Resize edges of a frameless window: 6 px inside the border, corners 12 px (on top of the edges).
  constexpr float edge = 6, corner = 12;
  const Size s = viewport_;
  struct Area {
    Bounds b;
    int edges;
    CursorStyle cursor;
  };
  const Area areas[] = {
      {{{0, 0}, {s.width, edge}}, 1, CursorStyle::ResizeUpDown},
      {{{0, s.height - edge}, {s.width, edge}}, 4, CursorStyle::ResizeUpDown},
      {{{0, 0}, {edge, s.height}}, 8, CursorStyle::ResizeLeftRight},
      {{{s.width - edge, 0}, {edge, s.height}}, 2, CursorStyle::ResizeLeftRight},
      {{{0, 0}, {corner, corner}}, 1 | 8, CursorStyle::ResizeDiagonalNwSe},
      {{{s.width - corner, 0}, {corner, corner}}, 1 | 2, CursorStyle::ResizeDiagonalNeSw},
      {{{0, s.height - corner}, {corner, corner}}, 4 | 8, CursorStyle::ResizeDiagonalNeSw},
      {{{s.width - corner, s.height - corner}, {corner, corner}}, 4 | 2, CursorStyle::ResizeDiagonalNwSe},
  };
  for (const auto& a : areas) {
    const Hitbox hb = insert_hitbox(a.b, HitboxBehavior::BlockMouse);
    set_cursor_style(a.cursor, hb);
    const int edges = a.edges;
    on_mouse_event<MouseDownEvent>([hb, edges](const MouseDownEvent& e, DispatchPhase p, Window& w, App&) {
      if (p != DispatchPhase::Capture || e.button != MouseButton::Left || !hb.is_hovered(w))
        return;
      w.start_window_resize(edges);
      w.stop_propagation();
    });
  }
}

WindowHandle open_window(App& app, WindowOptions options, RootBuilder root) {
  auto window = std::make_unique<Window>(app, std::move(options), std::move(root));
  Window* raw = window.get();
  if (user_idle_seconds(app) == 0)
    note_user_input(app);
  const WindowHandle handle = app.add_window(std::move(window));
  raw->refresh();
  return handle;
}

}  // namespace ui
