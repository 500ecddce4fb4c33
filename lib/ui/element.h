#pragma once

// Elements: built every frame, laid out, prepainted and painted once, then
// dropped. `AnyElement` owns any of them; `div()` is the styled container,
// `text()`, `svg()`, `img()`, `canvas()`, `deferred()`, `anchored()` and the
// lists are leaves or wrappers. Custom elements derive from `Element`.

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/ui/style.h"
#include "lib/ui/window.h"

namespace ui {

namespace detail {
// Marks the element a move left behind. Setters return the element as an
// rvalue, so `auto other = kept.w(px(10));` empties `kept`; using it again
// stops with a message instead of quietly drawing an element without its
// children and handlers.
class MoveMark {
 public:
  MoveMark() = default;
  MoveMark(MoveMark&& from) noexcept { from.moved_ = true; }
  MoveMark& operator=(MoveMark&& from) noexcept {
    if (&from != this) {
      moved_ = from.moved_;
      from.moved_ = true;
    }
    return *this;
  }
  // `what` names the element kind in the message.
  void check(std::string_view what) const;

 private:
  bool moved_ = false;
};
}  // namespace detail

class Element {
 public:
  virtual ~Element() = default;
  virtual LayoutId request_layout(Window& window, App& app) = 0;
  // `bounds` are the element's border box in window coordinates.
  virtual void prepaint(const Bounds& bounds, Window& window, App& app) {
    (void)bounds, (void)window, (void)app;
  }
  virtual void paint(const Bounds& bounds, Window& window, App& app) {
    (void)bounds, (void)window, (void)app;
  }
};

// An element with a style of its own (leaves and lists). The setters write
// `style_`: a derived element must read this one and never declare its own
// (a second member would hide it and every setting would be lost).
template <class D>
class StyledElement : public Element, public Styled<D> {
 public:
  template <class F>
  void apply_style(F&& f) {
    moved_.check("styled element");
    f(style_);
  }
  const Style& style() const { return style_; }

 protected:
  Style style_;
  detail::MoveMark moved_;
};

class AnyElement {
 public:
  AnyElement() = default;
  template <class E>
  requires std::derived_from<std::decay_t<E>, Element> AnyElement(E&& e)
      : e_(std::make_unique<std::decay_t<E>>(std::forward<E>(e))) {}  // NOLINT
  AnyElement(std::unique_ptr<Element> e) : e_(std::move(e)) {}        // NOLINT
  AnyElement(std::string text);                                       // NOLINT
  AnyElement(const char* text);                                       // NOLINT
  AnyElement(AnyElement&&) noexcept = default;
  AnyElement& operator=(AnyElement&&) noexcept = default;

  bool empty() const { return !e_; }
  Element* get() const { return e_.get(); }
  LayoutId request_layout(Window& window, App& app);
  // Bounds are the layout's, relative to `parent_origin` (window coordinates).
  void prepaint(Point parent_origin, Window& window, App& app);
  // Lays the element out as a root of its own in `available` (for layers and popups).
  void layout_as_root(Size available,
                      Window& window,
                      App& app,
                      std::optional<float> known_width = {},
                      std::optional<float> known_height = {});
  void paint(Window& window, App& app);
  LayoutId layout_id() const { return layout_; }
  const Bounds& bounds() const { return bounds_; }

 private:
  std::unique_ptr<Element> e_;
  LayoutId layout_ = 0;
  Bounds bounds_;
  enum class Phase : std::uint8_t { Built, LaidOut, Prepainted, Painted } phase_ = Phase::Built;
};

// ---- div

class Div : public Element, public Styled<Div> {
 public:
  Div() = default;
  Div(Div&&) noexcept = default;
  Div& operator=(Div&&) noexcept = default;

  template <class F>
  void apply_style(F&& f) {
    moved_.check("div");
    f(style_);
  }
  Style& style() {
    moved_.check("div");
    return style_;
  }

  Div&& id(ElementId id) {
    moved_.check("div");
    id_ = std::move(id);
    return std::move(*this);
  }
  const std::optional<ElementId>& element_id() const { return id_; }
  Div&& child(AnyElement c) {
    moved_.check("div");
    if (!c.empty())
      children_.push_back(std::move(c));
    return std::move(*this);
  }
  Div&& children(std::vector<AnyElement> cs) {
    for (auto& c : cs)
      child(std::move(c));
    return std::move(*this);
  }
  template <class F>
  Div&& when(bool condition, F&& f) {
    moved_.check("div");
    if (condition)
      f(*this);
    return std::move(*this);
  }
  // Settings laid over everything else (a caller's refinement).
  Div&& refine(const Refinement& r) {
    moved_.check("div");
    r.apply_to(style_);
    return std::move(*this);
  }

  // --- interactive styles (need a hitbox; active needs an id)
  template <class F>
  Div&& hover(F&& f) {
    moved_.check("div");
    f(hover_);
    return std::move(*this);
  }
  template <class F>
  Div&& active(F&& f) {
    moved_.check("div");
    f(active_);
    return std::move(*this);
  }
  Div&& group(std::string name) {
    handlers().group = std::move(name);
    return std::move(*this);
  }
  template <class F>
  Div&& group_hover(std::string group, F&& f) {
    Refinement r;
    f(r);
    handlers().group_hover.emplace_back(std::move(group), std::move(r));
    return std::move(*this);
  }
  template <class T, class F>
  Div&& drag_over(F&& f) {
    Refinement r;
    f(r);
    handlers().drag_over.emplace_back(typeid(T), std::move(r));
    return std::move(*this);
  }

  // --- mouse
  using MouseDownFn = std::function<void(const MouseDownEvent&, Window&, App&)>;
  using MouseUpFn = std::function<void(const MouseUpEvent&, Window&, App&)>;
  Div&& on_mouse_down(MouseButton b, MouseDownFn f);
  Div&& on_mouse_up(MouseButton b, MouseUpFn f);
  // Capture phase, anywhere in the window (e.g. release outside).
  Div&& capture_any_mouse_down(MouseDownFn f);
  Div&& capture_any_mouse_up(MouseUpFn f);
  Div&& on_mouse_down_out(MouseDownFn f);
  Div&& on_click(std::function<void(const ClickEvent&, Window&, App&)> f);
  Div&& on_hover(std::function<void(bool, Window&, App&)> f);
  Div&& on_mouse_move(std::function<void(const MouseMoveEvent&, Window&, App&)> f);
  Div&& on_scroll_wheel(std::function<void(const ScrollWheelEvent&, Window&, App&)> f);
  Div&& on_pinch(std::function<void(const PinchEvent&, Window&, App&)> f);
  Div&& on_file_drop(std::function<void(const FileDropEvent&, Window&, App&)> f);
  Div&& on_long_press(std::function<void(const LongPressEvent&, Window&, App&)> f);
  // Content shown near the pointer after it rests on this element (needs an id);
  // `build` runs each frame the tooltip shows, e.g. returning a stored view.
  Div&& tooltip(Window::TooltipBuilder build) {
    handlers().tooltip = std::move(build);
    return std::move(*this);
  }
  // Hides what is beneath this element from the pointer.
  Div&& block_mouse() {
    moved_.check("div");
    block_mouse_ = true;
    return std::move(*this);
  }

  // --- drag and drop with typed payloads
  template <class T>
  Div&& on_drag(T payload, std::function<AnyElement(const T&, Window&, App&)> preview) {
    auto shared = std::make_shared<T>(std::move(payload));
    handlers().drag = Window::ActiveDrag{
        typeid(T),
        shared,
        [shared, preview = std::move(preview)](Window& w, App& a) { return preview(*shared, w, a); },
        {}};
    return std::move(*this);
  }
  template <class T>
  Div&& on_drop(std::function<void(const T&, Window&, App&)> f) {
    handlers().drops.push_back(Drop{typeid(T), [f = std::move(f)](const void* p, Window& w, App& a) {
                                      f(*static_cast<const T*>(p), w, a);
                                    }});
    return std::move(*this);
  }

  // --- keys, actions and focus
  Div&& key_context(std::string_view context);
  Div&& track_focus(FocusHandle handle) {
    handlers().focus = std::move(handle);
    return std::move(*this);
  }
  // Focus entering this element (or a descendant) from outside, and leaving it; needs track_focus.
  Div&& on_focus_in(std::function<void(Window&, App&)> f) {
    handlers().focus_in.push_back(std::move(f));
    return std::move(*this);
  }
  Div&& on_focus_out(std::function<void(Window&, App&)> f) {
    handlers().focus_out.push_back(std::move(f));
    return std::move(*this);
  }
  // Tab and Shift-Tab stay inside this element while it is drawn (a modal dialog).
  Div&& trap_focus() {
    handlers().trap_focus = true;
    return std::move(*this);
  }
  Div&& on_key_down(std::function<void(const KeyDownEvent&, Window&, App&)> f);
  Div&& capture_key_down(std::function<void(const KeyDownEvent&, Window&, App&)> f);
  template <class A>
  Div&& on_action(std::function<void(const A&, Window&, App&)> f) {
    handlers().actions.push_back(Window::ActionListener{
        typeid(A), [f = std::move(f)](const Action& a, DispatchPhase p, Window& w, App& app) {
          if (p == DispatchPhase::Bubble)
            f(static_cast<const A&>(a), w, app);
        }});
    return std::move(*this);
  }
  Div&& track_scroll(ScrollHandle handle) {
    handlers().scroll = std::move(handle);
    return std::move(*this);
  }

  // --- accessibility (only elements with a role are seen; see accessibility.h)
  Div&& role(Role r) {
    accessible().role = r;
    handlers().has_role = true;
    return std::move(*this);
  }
  // The whole name, composed by the caller; without one the shown text names the element.
  Div&& accessible_name(std::string name) {
    accessible().name = std::move(name);
    return std::move(*this);
  }
  // The on/off state of a switch.
  Div&& toggled(bool on) {
    accessible().toggled = on;
    return std::move(*this);
  }
  // The current tab, or the marked menu item.
  Div&& selected(bool on = true) {
    accessible().selected = on;
    return std::move(*this);
  }
  // Announced as unavailable, and not pressed through assistive technology.
  Div&& disabled(bool on = true) {
    accessible().disabled = on;
    return std::move(*this);
  }
  // A dialog that keeps the rest of the window from input.
  Div&& modal(bool on = true) {
    accessible().modal = on;
    return std::move(*this);
  }
  // A slider's number; `set` takes a value chosen through assistive technology.
  Div&& accessible_value(AccessibleValue value, std::function<void(Window&, App&, double)> set = {}) {
    accessible().value = value;
    accessible().set_value = std::move(set);
    return std::move(*this);
  }
  // A text field's content, caret and selection.
  Div&& accessible_text(AccessibleText text) {
    accessible().text = std::move(text);
    return std::move(*this);
  }

  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  struct Drop {
    std::type_index type;
    std::function<void(const void*, Window&, App&)> fn;
  };
  using ClickFn = std::function<void(const ClickEvent&, Window&, App&)>;
  using ClickFns = std::shared_ptr<const std::vector<ClickFn>>;
  bool needs_hitbox() const;
  void add_scroll_keys(Window& window);
  Style painted_style(Window& window);
  // Returns the click handlers, shared with assistive technology's press.
  ClickFns register_listeners(Window& window);
  void begin_accessible(const Bounds& bounds, Window& window, ClickFns clicks);
  void push_id(Window& window) {
    if (id_)
      window.push_id(*id_);
  }
  void pop_id(Window& window) {
    if (id_)
      window.pop_id();
  }

  Style style_;
  std::optional<ElementId> id_;
  std::vector<AnyElement> children_;
  Refinement hover_, active_;
  // What few elements have (listeners, groups, drag and drop, keys and focus),
  // kept apart so that the many plain boxes stay small.
  struct Handlers {
    std::string group;
    std::vector<std::pair<std::string, Refinement>> group_hover;
    std::vector<std::pair<std::type_index, Refinement>> drag_over;
    std::vector<std::pair<MouseButton, MouseDownFn>> mouse_down;
    std::vector<std::pair<MouseButton, MouseUpFn>> mouse_up;
    std::vector<MouseDownFn> capture_down, down_out;
    std::vector<MouseUpFn> capture_up;
    std::vector<ClickFn> click;
    std::vector<std::function<void(bool, Window&, App&)>> hover_fns;
    std::vector<std::function<void(const MouseMoveEvent&, Window&, App&)>> move;
    std::vector<std::function<void(const ScrollWheelEvent&, Window&, App&)>> wheel;
    std::vector<std::function<void(const PinchEvent&, Window&, App&)>> pinch;
    std::vector<std::function<void(const FileDropEvent&, Window&, App&)>> file_drop;
    std::vector<std::function<void(const LongPressEvent&, Window&, App&)>> long_press;
    std::optional<Window::ActiveDrag> drag;
    std::vector<Drop> drops;
    std::optional<KeyContext> key_context;
    std::optional<FocusHandle> focus;
    std::vector<std::function<void(Window&, App&)>> focus_in, focus_out;
    bool trap_focus = false;
    std::vector<Window::ActionListener> actions;
    std::vector<Window::KeyListener> keys;
    std::optional<ScrollHandle> scroll;
    std::optional<Accessible> accessible;
    bool has_role = false;
    Window::TooltipBuilder tooltip;
  };
  Accessible& accessible() {
    auto& a = handlers().accessible;
    if (!a)
      a.emplace();
    return *a;
  }
  Handlers& handlers() {
    moved_.check("div");
    if (!handlers_)
      handlers_ = std::make_unique<Handlers>();
    return *handlers_;
  }
  std::unique_ptr<Handlers> handlers_;
  bool block_mouse_ = false;
  detail::MoveMark moved_;

  // per frame
  LayoutId layout_ = 0;
  bool hidden_ = false;
  Hitbox hitbox_;
  Point scroll_offset_;
  std::shared_ptr<ScrollHandle::State> scroll_state_;
};

inline Div div() {
  return Div();
}

// ---- text

class Text : public StyledElement<Text> {
 public:
  explicit Text(std::string s) { base_.text = std::move(s); }
  // Styled stretches over the text (UTF-8 byte ranges), merged over the base style.
  struct Highlight {
    std::size_t start = 0, end = 0;
    TextStyleRefinement style;
    float fade = 1;
  };
  Text&& highlights(std::vector<Highlight> hs) {
    highlights_ = std::move(hs);
    return std::move(*this);
  }
  // An element (a custom emoji, a mention chip) of `size` standing at the
  // text's next U+FFFC character: it flows and wraps with the words, centred
  // on its line, and a taller one makes its line taller.
  Text&& inline_child(Size size, AnyElement child) {
    inline_.push_back(Inline{size, std::move(child)});
    return std::move(*this);
  }

  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;
  const std::shared_ptr<const ShapedText>& shaped() const { return shaped_; }

 private:
  // Fills the runs and settings of `base_` (which holds the text) from the style in force.
  void resolve_request();
  std::shared_ptr<const ShapedText> shaped_for(std::optional<float> width);
  // The size `shaped_for(width)` has, laying the text out again only when it must.
  Size size_for(std::optional<float> width);
  TextLayoutRequest base_;
  std::shared_ptr<const ShapedText> unwrapped_;  // the text laid out without a width
  std::size_t base_hash_ = 0;
  // The layouts this frame asked for, by wrap width (a few; the oldest gives way).
  std::array<std::pair<std::optional<float>, std::shared_ptr<const ShapedText>>, 6> memo_;
  std::uint8_t memo_size_ = 0, memo_next_ = 0;
  std::vector<Highlight> highlights_;
  struct Inline {
    Size size;
    AnyElement element;
  };
  std::vector<Inline> inline_;
  Point text_origin_;
  TextStyle resolved_;
  TextSystem* system_ = nullptr;
  LayoutId layout_ = 0;
  std::shared_ptr<const ShapedText> shaped_;
};

inline Text text(std::string s) {
  return Text(std::move(s));
}

// ---- svg, img, canvas

class Svg : public StyledElement<Svg> {
 public:
  Svg&& path(std::string p) {
    path_ = std::move(p);
    return std::move(*this);
  }
  LayoutId request_layout(Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  std::string path_;
  Rgba color_;
};
inline Svg svg() {
  return Svg();
}

// How a picture fills its box: stretched to it, covering it (cut to the box's
// shape, centred), or contained in it whole (centred, with room left over).
enum class ObjectFit : std::uint8_t { Fill, Cover, Contain };

class Img : public StyledElement<Img> {
 public:
  explicit Img(std::shared_ptr<const Image> image) : image_(std::move(image)) {}
  Img&& grayscale(bool on = true) {
    grayscale_ = on;
    return std::move(*this);
  }
  Img&& object_fit(ObjectFit fit) {
    fit_ = fit;
    return std::move(*this);
  }
  Img&& cover() { return object_fit(ObjectFit::Cover); }
  Img&& contain() { return object_fit(ObjectFit::Contain); }
  LayoutId request_layout(Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  std::shared_ptr<const Image> image_;
  bool grayscale_ = false;
  ObjectFit fit_ = ObjectFit::Fill;
};
inline Img img(std::shared_ptr<const Image> image) {
  return Img(std::move(image));
}

class Canvas : public StyledElement<Canvas> {
 public:
  using PrepaintFn = std::function<void(const Bounds&, Window&, App&)>;
  using PaintFn = std::function<void(const Bounds&, Window&, App&)>;
  Canvas(PrepaintFn prepaint, PaintFn paint) : prepaint_(std::move(prepaint)), paint_(std::move(paint)) {}
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  PrepaintFn prepaint_;
  PaintFn paint_;
};
inline Canvas canvas(Canvas::PrepaintFn prepaint, Canvas::PaintFn paint) {
  return Canvas(std::move(prepaint), std::move(paint));
}

// ---- layers

// Laid out in place, drawn after the normal content; higher priorities on top.
class Deferred : public Element {
 public:
  explicit Deferred(AnyElement child) : child_(std::move(child)) {}
  Deferred&& priority(int p) {
    priority_ = p;
    return std::move(*this);
  }
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;

 private:
  AnyElement child_;
  int priority_ = 0;
};
inline Deferred deferred(AnyElement child) {
  return Deferred(std::move(child));
}

enum class Corner : std::uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };

// Placed at a point with a chosen corner there, kept inside the window.
class Anchored : public Element {
 public:
  Anchored&& position(Point p) {
    position_ = p;
    return std::move(*this);
  }
  Anchored&& anchor(Corner c) {
    corner_ = c;
    return std::move(*this);
  }
  Anchored&& snap_to_window_with_margin(float margin) {
    snap_margin_ = margin;
    return std::move(*this);
  }
  Anchored&& child(AnyElement c) {
    children_.push_back(std::move(c));
    return std::move(*this);
  }
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;
  Bounds placed() const { return placed_; }

 private:
  std::optional<Point> position_;
  Corner corner_ = Corner::TopLeft;
  std::optional<float> snap_margin_;
  std::vector<AnyElement> children_;
  Bounds placed_;
};
inline Anchored anchored() {
  return Anchored();
}

// ---- animation

// `step(element, t)` shapes the element for progress t; the start time lives
// under `id`, so the same id continues and a new one starts over.
template <class E>
AnyElement with_animation(ElementId id, E element, Animation animation, std::function<E(E, float)> step);

class AnimationElement : public Element {
 public:
  AnimationElement(ElementId id, Animation animation, std::function<AnyElement(float)> build)
      : id_(std::move(id)), animation_(std::move(animation)), build_(std::move(build)) {}
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  ElementId id_;
  Animation animation_;
  std::function<AnyElement(float)> build_;
  AnyElement child_;
};

template <class E>
AnyElement with_animation(ElementId id, E element, Animation animation, std::function<E(E, float)> step) {
  auto shared = std::make_shared<E>(std::move(element));
  return AnimationElement(std::move(id), std::move(animation), [shared, step = std::move(step)](float t) {
    return AnyElement(step(std::move(*shared), t));
  });
}

// ---- lists

// A list of rows of one height, built only for the rows in view.
class UniformList : public StyledElement<UniformList> {
 public:
  using RangeBuilder =
      std::function<std::vector<AnyElement>(std::size_t begin, std::size_t end, Window&, App&)>;
  UniformList(ElementId id, std::size_t count, RangeBuilder build)
      : id_(std::move(id)), count_(count), build_(std::move(build)) {}
  UniformList&& track_scroll(ScrollHandle h) {
    scroll_ = std::move(h);
    return std::move(*this);
  }
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  ElementId id_;
  std::size_t count_;
  RangeBuilder build_;
  ScrollHandle scroll_;
  LayoutId layout_ = 0;
  std::vector<AnyElement> rows_;
  std::size_t first_ = 0;
  float row_height_ = 0;
};
UniformList uniform_list(ElementId id, std::size_t count, UniformList::RangeBuilder build);

enum class ListAlignment : std::uint8_t { Top, Bottom };

// The state of a list of rows of varying heights, measured as they come into view.
class ListState {
 public:
  ListState(std::size_t count, ListAlignment alignment, float overdraw);
  std::size_t item_count() const;
  // Replaces rows [begin, end) with `count` unmeasured rows, keeping the scroll anchor.
  void splice(std::size_t begin, std::size_t end, std::size_t count);
  void remeasure(std::size_t begin, std::size_t end);
  void reset(std::size_t count);
  void scroll_to_end();
  void scroll_to_row(std::size_t index);  // the row at the top, offset 0
  bool following_end() const;
  void set_following_end(bool on);
  float scroll_offset() const;
  float max_scroll_offset() const;
  float total_height() const;
  float height_at_drag_start() const;
  void begin_scrollbar_drag();
  void end_scrollbar_drag();
  struct VisibleRange {
    std::size_t begin = 0, end = 0;
  };
  void set_scroll_handler(std::function<void(VisibleRange, Window&, App&)> handler);
  // Scrolls to `offset` px from the top (clamped); leaving the end stops following it.
  void set_scroll_offset(float offset);
  // The height of the list's view in the last frame.
  float viewport_height() const;
  // The rows measured so far, all of them and those above the scroll position
  // (plus the part of the top row scrolled out): unlike the estimated total,
  // these change only as rows are built, never as the estimate moves.
  float measured_height() const;
  float measured_offset() const;

  struct State;
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

class List : public StyledElement<List> {
 public:
  using RowBuilder = std::function<AnyElement(std::size_t index, Window&, App&)>;
  List(ListState state, RowBuilder build) : state_(std::move(state)), build_(std::move(build)) {}
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  ListState state_;
  RowBuilder build_;
  struct Placed {
    std::size_t index;
    float top;
    AnyElement element;
  };
  std::vector<Placed> rows_;
};
inline List list(ListState state, List::RowBuilder build) {
  return List(std::move(state), std::move(build));
}

// ---- scrollbars

// Where a scrollbar's thumb lies on a track of `track` px for a view of
// `viewport` px over `content` px scrolled `offset` px down; none when all is in view.
struct ScrollThumb {
  float start = 0, length = 0;
};
std::optional<ScrollThumb> scroll_thumb(float viewport,
                                        float content,
                                        float offset,
                                        float track,
                                        float min_length = 24);

// A vertical scrollbar for a scroll handle or a list: its thumb shows the part
// in view and drags it; a press on the track pages toward the press. It sits
// along the right edge of its (positioned) parent unless styled otherwise.
class Scrollbar : public StyledElement<Scrollbar> {
 public:
  struct Source {
    std::function<float()> offset, max_offset, viewport;
    std::function<void(float)> set_offset;
  };
  Scrollbar(ElementId id, Source source);
  // The thumb's colour at rest and while hovered or dragged.
  Scrollbar&& thumb_colors(Rgba rest, Rgba hot) {
    thumb_rest_ = rest;
    thumb_hot_ = hot;
    return std::move(*this);
  }
  LayoutId request_layout(Window& window, App& app) override;
  void prepaint(const Bounds& bounds, Window& window, App& app) override;
  void paint(const Bounds& bounds, Window& window, App& app) override;

 private:
  ElementId id_;
  Source source_;
  Rgba thumb_rest_ = rgba(0x00000040), thumb_hot_ = rgba(0x00000073);
  Hitbox hitbox_;
};
Scrollbar scrollbar(ElementId id, ScrollHandle handle);
Scrollbar scrollbar(ElementId id, ListState state);

// ---- views

// An entity that renders itself: T has `AnyElement render(Window&, Context<T>&)`.
template <class T>
AnyElement view(const Entity<T>& entity) {
  class ViewElement : public Element {
   public:
    explicit ViewElement(Entity<T> e) : entity_(std::move(e)) {}
    LayoutId request_layout(Window& window, App& app) override {
      child_ = entity_.update(app, [&](T& v, Context<T>& cx) { return AnyElement(v.render(window, cx)); });
      return child_.request_layout(window, app);
    }
    void prepaint(const Bounds& bounds, Window& window, App& app) override {
      child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
    }
    void paint(const Bounds&, Window& window, App& app) override { child_.paint(window, app); }

   private:
    Entity<T> entity_;
    AnyElement child_;
  };
  return ViewElement(entity);
}

}  // namespace ui
