#pragma once

// A window draws its whole element tree every frame: render the root, request
// layout, compute it, prepaint (bounds, hitboxes), paint (display list,
// listeners, dispatch tree). Element state lives under global element ids and is
// dropped when an element is not drawn in a frame. Mouse listeners run in
// capture phase in paint order, then in bubble phase in reverse. Key
// bindings and actions follow the focus path.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/ui/accessibility.h"
#include "lib/ui/animation.h"
#include "lib/ui/app.h"
#include "lib/ui/chrome.h"
#include "lib/ui/element_id.h"
#include "lib/ui/input.h"
#include "lib/ui/keymap.h"
#include "lib/ui/layout.h"
#include "lib/ui/scene.h"
#include "lib/ui/style.h"
#include "lib/ui/text.h"

namespace ui {

class AnyElement;
class Window;
namespace detail {
class DamageTracker;
}
class PlatformWindow;
class Image;
class Assets;

enum class HitboxBehavior : std::uint8_t {
  Normal,      // what is beneath stays reachable
  BlockMouse,  // hides what is beneath from the pointer
};

struct Hitbox {
  std::uint32_t index = 0;
  Bounds bounds;
  bool valid = false;
  bool is_hovered(const Window& window) const;
};

class FocusHandle {
 public:
  FocusHandle();
  std::uint64_t id() const { return state_->id; }
  FocusHandle& tab_stop(bool stop = true) {
    state_->tab_stop = stop;
    return *this;
  }
  FocusHandle& tab_index(int index) {
    state_->tab_index = index;
    return *this;
  }
  bool is_tab_stop() const { return state_->tab_stop; }
  int get_tab_index() const { return state_->tab_index; }
  void focus(Window& window) const;
  bool is_focused(const Window& window) const;
  // Focus is on this handle's element or inside it.
  bool contains_focused(const Window& window) const;
  bool operator==(const FocusHandle& o) const { return id() == o.id(); }

 private:
  struct State {
    std::uint64_t id = 0;
    bool tab_stop = false;
    int tab_index = 0;
  };
  std::shared_ptr<State> state_;
};

// The scroll position of a scrollable element, shared with its owner.
class ScrollHandle {
 public:
  ScrollHandle();
  Point offset() const { return state_->offset; }
  void set_offset(Point p) const { state_->offset = p; }
  Point max_offset() const { return state_->max_offset; }
  Bounds bounds() const { return state_->bounds; }
  void scroll_to_bottom() const {
    state_->offset.y = -state_->max_offset.y;
    state_->pending_bottom = true;
  }
  // Scrolls just enough for child `index` to be in view.
  void scroll_to_item(std::size_t index) const { state_->pending_item = index; }
  std::size_t child_count() const { return state_->child_bounds.size(); }
  Bounds child_bounds(std::size_t i) const { return state_->child_bounds.at(i); }
  // Scrolls just enough for `rect` (relative to the content's top left) to be in view.
  void scroll_into_view(Bounds rect) const { state_->pending_rect = rect; }

  struct State {
    Point offset;  // negative: content moved up/left
    Point max_offset;
    Bounds bounds;
    std::vector<Bounds> child_bounds;
    std::optional<std::size_t> pending_item;
    std::optional<Bounds> pending_rect;
    bool pending_bottom = false;
  };
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

// The platform's text input bridge; offsets are UTF-16 code units.
struct Utf16Range {
  std::size_t start = 0, end = 0;
  bool operator==(const Utf16Range&) const = default;
};
class InputHandler {
 public:
  virtual ~InputHandler() = default;
  virtual std::optional<Utf16Range> selected_text_range() = 0;
  virtual std::optional<Utf16Range> marked_text_range() = 0;
  virtual std::string text_for_range(Utf16Range range) = 0;
  virtual void replace_text_in_range(std::optional<Utf16Range> range, std::string_view text) = 0;
  virtual void replace_and_mark_text_in_range(std::optional<Utf16Range> range,
                                              std::string_view text,
                                              std::optional<Utf16Range> new_selected) = 0;
  virtual void unmark_text() = 0;
  virtual std::optional<Bounds> bounds_for_range(Utf16Range range) = 0;
  virtual std::optional<std::size_t> character_index_for_point(Point p) = 0;
};

enum class WindowBackground : std::uint8_t { Opaque = 0, Blurred = 2, Transparent = 3 };

// Popups (menus and cards that leave their window) and notifications stay
// above other windows, have no taskbar entry and never take the focus from
// the window the user is typing in.
enum class WindowKind : std::uint8_t { Normal, PopUp, Notification };

struct WindowOptions {
  std::string title;
  Size size{800, 600};
  std::optional<Size> min_size;
  std::optional<Point> position;  // none: centred on the primary display
  bool frameless = true;          // our own title bar; we provide the resize edges
  bool show = true;
  bool focus = true;
  // Drawn offscreen only (tests, screenshots); no platform window.
  bool headless = false;
  float scale_factor = 1;  // headless only
  WindowBackground background = WindowBackground::Opaque;
  WindowKind kind = WindowKind::Normal;
  // The window this one belongs to: the desktop keeps it above that one and
  // groups it with it.
  std::optional<WindowHandle> parent;
};

struct DisplayInfo {
  std::uint32_t id = 0;
  Bounds bounds;
  Bounds work_area;
  bool primary = false;
};
std::vector<DisplayInfo> displays();

// A root builder is called every frame.
using RootBuilder = std::function<AnyElement(Window&, App&)>;

// Frame timings for the profiler.
struct FrameSample {
  Clock::time_point start;
  Duration layout{}, prepaint{}, paint{}, draw{};
  Duration present{};  // drawing the display list into the window and flushing it
};

class Window {
 public:
  Window(App& app, WindowOptions options, RootBuilder root);
  virtual ~Window();
  Window(const Window&) = delete;

  WindowHandle handle() const { return handle_; }
  void set_handle(WindowHandle h) { handle_ = h; }
  App& app() { return app_; }

  // --- frames
  void refresh();
  bool dirty() const { return dirty_; }
  bool is_drawing() const { return drawing_; }
  // Counts the frames drawn; what an element registers during one frame can be told apart from the last.
  std::uint64_t frame_index() const { return frame_index_; }
  // Draws a frame now if anything asked for one (or always when `force`).
  // When only the hovered elements changed since the last frame, the last
  // frame's elements paint again as they are: nothing is built or laid out.
  void draw(bool force = false);
  // A frame painting the last frame's elements again: what paint registers
  // (listeners, dispatch nodes, accessible nodes) is kept from that frame.
  bool repainting() const { return repainting_; }
  void request_animation_frame();
  bool animation_requested() const { return animation_requested_; }
  const DisplayList& display_list() const { return scene_; }
  // Where the last frame differs from the one before (logical pixels, whole
  // device pixels): only these need painting again.
  const std::vector<Bounds>& damage() const { return damage_; }
  // The pixels of the last frame were lost: the next one is damaged whole.
  void invalidate_pixels();
  const std::vector<FrameSample>& frame_samples() const { return samples_; }
  // Hands over the samples recorded so far and forgets them (a profiler that
  // runs for hours keeps only what its reader has not taken yet).
  std::vector<FrameSample> take_frame_samples() { return std::exchange(samples_, {}); }
  // The display's refresh interval.
  double refresh_interval_ms() const;
  void set_profiling(bool on) { profiling_ = on; }
  // Draw times of the recorded frames: quantiles and 1 ms buckets (the last: 32 ms and over).
  struct FrameStats {
    std::size_t frames = 0;
    double interval_ms = 1000.0 / 60;  // the display's refresh interval
    std::size_t missed = 0;            // frames that took longer than one interval
    double p50_ms = 0, p90_ms = 0, p99_ms = 0, max_ms = 0;
    std::vector<std::size_t> histogram;
  };
  FrameStats frame_stats() const;
  // The last frame rendered to PNG bytes.
  std::vector<std::uint8_t> screenshot_png();

  // --- geometry and settings
  Size viewport_size() const { return viewport_; }
  float scale_factor() const { return scale_; }
  float rem() const { return rem_; }
  void set_rem(float rem) {
    rem_ = rem;
    refresh();
  }
  Clock::time_point now() const { return app_.now(); }
  Point mouse_position() const { return mouse_; }
  bool is_window_active() const { return active_; }
  const WindowOptions& options() const { return options_; }

  // --- layout, used by elements
  LayoutEngine& layout_engine() { return layout_; }
  Bounds layout_bounds(LayoutId id) const { return layout_.layout_bounds(id); }
  TextSystem& text_system() { return *text_system_; }
  const TextStyle& text_style() const { return text_styles_.back(); }
  void push_text_style(const TextStyleRefinement& r);
  void pop_text_style() { text_styles_.pop_back(); }

  // --- element ids and state
  void push_id(const ElementId& id);
  void pop_id() { id_stack_.pop_back(); }
  // The global id of the innermost id in scope (0: none).
  std::uint64_t global_id() const { return id_stack_.empty() ? 0 : id_stack_.back(); }
  std::uint64_t global_id_of(const ElementId& id) const;
  // A key for an element that has no id but keeps state between frames: its kind and how many
  // such elements came before it in the same id scope this frame, so it stays put while the tree
  // keeps its shape.
  std::uint64_t positional_id(std::string_view kind);
  template <class S, class Init>
  S& element_state(std::uint64_t global_id, Init&& init) {
    return *static_cast<S*>(element_state_slot(
        global_id, typeid(S), [&] { return std::shared_ptr<void>(std::make_shared<S>(init())); }));
  }
  // An entity under `key` (within the current id scope), kept while drawn.
  template <class T, class Init>
  Entity<T> use_keyed_state(const ElementId& key, Init&& init) {
    struct Slot {
      Entity<T> entity;
    };
    auto& slot = element_state<Slot>(global_id_of(key), [&] { return Slot{app_.new_entity<T>(init)}; });
    return slot.entity;
  }

  // --- hitboxes (prepaint)
  Hitbox insert_hitbox(Bounds bounds, HitboxBehavior behavior = HitboxBehavior::Normal);
  bool is_hovered(const Hitbox& h) const;
  void register_group(const std::string& name, const Hitbox& hitbox);
  bool group_hovered(const std::string& name) const;
  std::optional<Bounds> group_bounds(const std::string& name) const;

  // --- content mask (clip), for prepaint and paint
  Bounds content_mask() const { return masks_.back(); }
  void push_content_mask(Bounds b) { masks_.push_back(masks_.back().intersect(b)); }
  void pop_content_mask() { masks_.pop_back(); }

  // --- painting (paint)
  void paint_quad(const QuadCmd& q);
  void paint_shadows(Bounds bounds, Corners<float> radii, const std::vector<BoxShadow>& shadows);
  void paint_text(std::shared_ptr<const ShapedText> text, Point origin);
  void paint_image(Bounds bounds,
                   Corners<float> radii,
                   std::shared_ptr<const Image> image,
                   bool grayscale = false,
                   std::optional<Bounds> source = std::nullopt);
  // An SVG asset tinted with `color`, rasterised at the window's scale.
  void paint_svg(Bounds bounds, const std::string& path, Rgba color);
  void paint_path(PathCmd path);
  void push_clip(Bounds b, Corners<float> radii = {});
  void pop_clip();
  void push_layer(float opacity);
  void pop_layer();
  float opacity() const { return opacity_; }
  void set_cursor_style(CursorStyle style, const Hitbox& hitbox);
  CursorStyle cursor_style() const { return cursor_; }
  void set_assets(std::shared_ptr<Assets> assets) { assets_ = std::move(assets); }
  Assets* assets() const { return assets_.get(); }

  // --- tooltips
  using TooltipBuilder = std::function<AnyElement(Window&, App&)>;
  // How long the pointer rests on an element before its tooltip shows.
  static constexpr Duration kTooltipDelay = std::chrono::milliseconds(500);
  // (paint) The element `owner` (a global id) under the pointer offers a tooltip;
  // the topmost offer of a frame wins. It shows after the delay, near where
  // the pointer came to rest and inside the window, and hides when the pointer
  // leaves the element or presses.
  void offer_tooltip(std::uint64_t owner, TooltipBuilder build);
  bool tooltip_shown() const { return tooltip_.shown; }
  // Where the last frame drew the tooltip (empty when none).
  Bounds tooltip_bounds() const { return tooltip_.bounds; }

  // --- deferred drawing (prepaint): after normal content, by priority
  void defer_draw(AnyElement element, Point parent_origin, int priority);

  // --- mouse listeners (paint)
  template <class E>
  void on_mouse_event(std::function<void(const E&, DispatchPhase, Window&, App&)> f) {
    if (repainting_)
      return;
    mouse_listeners_.push_back(
        MouseListener{typeid(E), [f = std::move(f)](const void* e, DispatchPhase p, Window& w, App& a) {
                        f(*static_cast<const E*>(e), p, w, a);
                      }});
  }
  void stop_propagation() { propagate_ = false; }
  void prevent_default() { default_prevented_ = true; }
  bool default_prevented() const { return default_prevented_; }

  // --- dispatching platform input (or synthetic input in tests)
  void dispatch_mouse_down(MouseDownEvent e);
  void dispatch_mouse_up(MouseUpEvent e);
  void dispatch_mouse_move(MouseMoveEvent e);
  void dispatch_scroll_wheel(ScrollWheelEvent e);
  void dispatch_pinch(PinchEvent e);
  // Listeners may mark it taken with prevent_default; later ones read default_prevented().
  void dispatch_long_press(LongPressEvent e);
  void dispatch_file_drop(FileDropEvent e);
  // The pointer left the window: nothing is hovered any more.
  void dispatch_mouse_exit();
  // True when a binding, listener or input handler took the key.
  bool dispatch_key_down(KeyDownEvent e);
  void dispatch_key_up(KeyUpEvent e);
  void set_active(bool active);
  void set_viewport(Size size, float scale);
  // Clicks in quick succession at one place count up (double, triple click).
  int click_count_for(Point p, MouseButton b);

  // --- key dispatch tree (paint)
  struct ActionListener {
    std::type_index type;
    std::function<void(const Action&, DispatchPhase, Window&, App&)> fn;
  };
  struct KeyListener {
    std::function<void(const KeyDownEvent&, DispatchPhase, Window&, App&)> fn;
  };
  void begin_dispatch_node();
  void set_key_context(KeyContext context);
  void set_focus(const FocusHandle& handle);
  void on_action(std::type_index type, std::function<void(const Action&, DispatchPhase, Window&, App&)> f);
  void on_key_down(std::function<void(const KeyDownEvent&, DispatchPhase, Window&, App&)> f);
  void end_dispatch_node();
  // A handler that declines lets the keystroke go on to the next binding.
  void propagate() { propagate_ = true; }
  // (paint) Tab and Shift-Tab stay inside the current node while it is drawn
  // (a modal dialog); the topmost such node wins.
  void set_focus_trap();
  // (paint) A press on `hitbox` focuses `handle`, unless a listener prevented
  // the default; the topmost focusable element under the pointer takes it.
  void focus_on_press(const Hitbox& hitbox, const FocusHandle& handle);
  // (paint) `f` runs after the hovered elements changed: the pointer moved or
  // left the window, or content moved under a still pointer.
  void on_hover_change(std::function<void(Window&, App&)> f) {
    if (!repainting_)
      hover_listeners_.push_back(std::move(f));
  }

  // --- focus
  std::optional<std::uint64_t> focused() const { return focused_; }
  // The handle of the focused element when the last frame drew it.
  std::optional<FocusHandle> focused_handle() const;
  void focus(const FocusHandle& handle);
  void blur();
  bool focus_contains(std::uint64_t ancestor) const;
  void focus_next();
  void focus_prev();
  void set_accepts_focus(bool accepts) { accepts_focus_ = accepts; }
  // (paint) Told, after the update that moved it, when focus enters `handle`'s
  // element or a descendant from outside (in), or leaves it for outside (out).
  void on_focus_in(const FocusHandle& handle, std::function<void(Window&, App&)> f);
  void on_focus_out(const FocusHandle& handle, std::function<void(Window&, App&)> f);
  bool last_input_was_keyboard() const { return keyboard_modality_; }

  // --- accessibility: the elements with a role in the last frame
  // (paint) Opens a node for the element being painted; the element's own id is in scope when it has one.
  void begin_accessible(Accessible info,
                        bool own_id,
                        Bounds bounds,
                        std::optional<std::uint64_t> focus,
                        std::function<void(Window&, App&)> press);
  void end_accessible() {
    if (!repainting_)
      accessible_.end();
  }
  // (paint) Text shown inside the innermost node, which may be named by it.
  void note_accessible_text(std::string_view text) {
    if (!repainting_ && accessible_.collecting_text())
      accessible_.add_text(text);
  }
  const AccessibleTree& accessible_tree() const { return accessible_; }
  // Runs the element's click as if it had been clicked; false when it has none or is disabled.
  bool press_accessible(std::uint32_t node);
  // Gives the element the value chosen through assistive technology, kept within its range; false
  // when it takes none or is disabled.
  bool set_accessible_value(std::uint32_t node, double value);
  // The node of the focused element, when it has a role.
  std::uint32_t focused_accessible() const;
  // The platform's bridge; told after every frame. Null to stop.
  void set_accessibility_observer(AccessibilityObserver* observer) { accessibility_observer_ = observer; }

  // --- actions and keys
  Keymap& keymap();
  bool dispatch_action(const Action& action);
  // Whether some element on the focus path listens for `action`.
  bool is_action_available(const Action& action) const;
  std::vector<const KeyBinding*> bindings_for_action(const Action& action) const;
  // The bindings that would trigger `action` were `handle`'s element focused,
  // by the last frame's tree, highest precedence first (a menu shows the keys
  // of its entries for the element it was opened from). A handle not drawn
  // gets the bindings usable at the root.
  std::vector<const KeyBinding*> bindings_for_action(const Action& action, const FocusHandle& handle) const;
  const std::vector<Keystroke>& pending_keystrokes() const { return pending_; }
  void handle_input(const FocusHandle& handle, std::shared_ptr<InputHandler> handler);
  InputHandler* focused_input_handler() const;

  // --- drag and drop
  struct ActiveDrag {
    std::type_index type = typeid(void);
    std::shared_ptr<void> payload;
    std::function<AnyElement(Window&, App&)> preview;
    Point cursor_offset;
  };
  void start_drag(ActiveDrag drag);
  const ActiveDrag* active_drag() const { return drag_ ? &*drag_ : nullptr; }
  template <class T>
  const T* drag_payload() const {
    return drag_ && drag_->type == typeid(T) ? static_cast<const T*>(drag_->payload.get()) : nullptr;
  }

  // --- animation state (kept under element ids)
  // Progress of `animation` started when `key` first appeared; asks for frames while it runs.
  float animation_progress(std::uint64_t key, const Animation& animation, bool restart = false);
  // A value that moves toward `target` along `transition` whenever the target changes.
  float animated_value(const ElementId& key, float target, const Animation& transition);

  // --- window operations
  void set_title(const std::string& title);
  std::string title() const { return options_.title; }
  void minimize();
  void zoom();  // toggle maximised
  bool is_maximized() const;
  void toggle_fullscreen();
  bool is_fullscreen() const;
  void activate();
  // Asks for the user's attention through the taskbar entry (the urgency hint
  // on Linux); nothing when the window is the active one already.
  void flash();
  Bounds bounds() const;
  // Switches the background, also on an open window; the desktop may give
  // less than was asked (see resolve_background).
  void set_background(WindowBackground bg);
  WindowBackground background() const { return options_.background; }
  // What the desktop gave: the root clears its own background when this is
  // not opaque, so that what lies behind the window shows through.
  WindowBackground applied_background() const { return applied_background_; }
  bool is_see_through() const { return applied_background_ != WindowBackground::Opaque; }
  // The mark on the taskbar entry; a count of 0 clears it.
  void set_badge(const TaskbarBadge& badge);
  const TaskbarBadge& badge() const { return badge_; }
  void start_window_move();
  // `edge`: bit 1 top, 2 right, 4 bottom, 8 left.
  void start_window_resize(int edges);
  PlatformWindow* platform() const { return platform_.get(); }

  // --- closing
  // Asked before a close by the user (the desktop's close, or request_close
  // from a close button): a hook answering false keeps the window open, e.g.
  // to ask about unsaved text first. Closing by the program is not asked.
  void on_should_close(std::function<bool(Window&, App&)> f) { should_close_.push_back(std::move(f)); }
  // Told once when the window is closed, however that happened.
  void on_closed(std::function<void(Window&, App&)> f) { closed_.push_back(std::move(f)); }
  // Closes as the user's close does; false when a should-close hook kept the window open.
  bool request_close();
  // Runs the should-close hooks; true when none objects.
  bool should_close();

  // The resize edges and corners of a frameless window, above everything else.
  void paint_window_frame_controls();

 private:
  friend struct Hitbox;
  friend class FocusHandle;
  friend class App;
  void notify_closed();
  std::vector<std::function<bool(Window&, App&)>> should_close_;
  std::vector<std::function<void(Window&, App&)>> closed_;
  void* element_state_slot(std::uint64_t global,
                           std::type_index type,
                           const std::function<std::shared_ptr<void>()>& make);
  void dispatch_mouse(std::type_index type, const void* event);
  template <class E>
  void dispatch_pointer(const E& e, bool user_input);
  void step_focus(int direction);
  void set_focused(std::optional<std::uint64_t> id);
  std::vector<std::size_t> path_to(std::optional<std::uint64_t> focus) const;
  void notify_hover();
  void apply_background();
  void update_hover(Point p);
  bool dispatch_action_on_path(const Action& action, const std::vector<std::size_t>& path);
  std::vector<std::size_t> focus_path() const;
  std::vector<KeyContext> contexts_of(const std::vector<std::size_t>& path,
                                      std::vector<std::size_t>* owners) const;

  App& app_;
  WindowOptions options_;
  RootBuilder root_;
  WindowHandle handle_;
  std::unique_ptr<PlatformWindow> platform_;
  std::unique_ptr<TextSystem> text_system_;
  std::shared_ptr<Assets> assets_;
  LayoutEngine layout_;
  DisplayList scene_;
  std::unique_ptr<detail::DamageTracker> damage_tracker_;
  std::vector<Bounds> damage_;
  Size viewport_;
  float scale_ = 1;
  float rem_ = 14;
  bool dirty_ = true;
  bool drawing_ = false;
  std::uint64_t frame_index_ = 0;
  bool redraw_after_draw_ = false;
  // The hovered elements changed since the last frame.
  bool hover_changed_ = false;
  bool repainting_ = false;
  // The last frame's elements, kept to paint again; null when they cannot be
  // (paint added hitboxes or layout nodes, or a tooltip is shown).
  std::unique_ptr<AnyElement> retained_;
  std::size_t paint_hitboxes_ = 0;  // the hitboxes before paint added its own
  void repaint();
  void paint_deferred();
  TextStyle base_text_style() const;
  void end_frame(FrameSample& sample, bool full);
  bool animation_requested_ = false;
  bool active_ = true;
  bool profiling_ = false;
  std::vector<FrameSample> samples_;

  std::vector<TextStyle> text_styles_;
  std::vector<std::uint64_t> id_stack_;
  std::unordered_map<std::uint64_t, std::uint32_t> positional_counts_;
  struct StateKey {
    std::uint64_t global;
    std::type_index type;
    bool operator==(const StateKey&) const = default;
  };
  struct StateKeyHash {
    std::size_t operator()(const StateKey& k) const { return k.global ^ (k.type.hash_code() * 31); }
  };
  std::unordered_map<StateKey, std::shared_ptr<void>, StateKeyHash> state_, prev_state_;

  struct HitboxRec {
    Bounds bounds;
    HitboxBehavior behavior;
  };
  std::vector<HitboxRec> hitboxes_;
  std::vector<bool> hovered_;  // by hitbox index, for the last hit test
  std::unordered_map<std::string, Hitbox> groups_;
  std::vector<Bounds> masks_;
  float opacity_ = 1;
  std::vector<float> layer_stack_;
  CursorStyle cursor_ = CursorStyle::Arrow;

  struct Deferred;
  std::vector<std::unique_ptr<Deferred>> deferred_;

  struct MouseListener {
    std::type_index type;
    std::function<void(const void*, DispatchPhase, Window&, App&)> fn;
  };
  std::vector<MouseListener> mouse_listeners_;
  std::vector<std::function<void(Window&, App&)>> hover_listeners_;
  struct FocusListener {
    std::uint64_t handle;
    bool in;
    std::function<void(Window&, App&)> fn;
  };
  std::vector<FocusListener> focus_listeners_;
  std::vector<std::pair<Hitbox, FocusHandle>> press_focus_;
  bool propagate_ = true;
  bool default_prevented_ = false;
  Point mouse_{-1e6f, -1e6f};  // not over the window until told

  struct DispatchNode {
    std::optional<std::size_t> parent;
    std::optional<KeyContext> context;
    std::optional<std::uint64_t> focus;
    std::optional<FocusHandle> handle;
    std::vector<ActionListener> actions;
    std::vector<KeyListener> keys;
    bool trap = false;
  };
  std::vector<DispatchNode> nodes_;
  std::vector<DispatchNode> last_nodes_;  // the tree of the frame before the one being drawn
  std::vector<std::size_t> node_stack_;
  std::optional<std::uint64_t> focused_;
  bool accepts_focus_ = true;
  bool keyboard_modality_ = false;
  struct TabStop {
    std::uint64_t id;
    int index;
    std::size_t node;
  };
  std::vector<TabStop> tab_stops_;  // in paint order
  std::vector<Keystroke> pending_;
  std::unordered_map<std::uint64_t, std::shared_ptr<InputHandler>> input_handlers_;
  std::optional<Utf16Range> last_caret_;
  std::optional<ActiveDrag> drag_;
  AccessibleTree accessible_;
  std::optional<std::uint64_t> accessible_focus_;  // the key of the focused node last announced
  AccessibilityObserver* accessibility_observer_ = nullptr;

  struct LastClick {
    Point position;
    MouseButton button = MouseButton::Left;
    Clock::time_point at;
    int count = 0;
  } last_click_;

  WindowBackground applied_background_ = WindowBackground::Opaque;
  TaskbarBadge badge_;

  struct Tooltip {
    std::uint64_t owner = 0;
    Point at;
    bool shown = false;
    bool dismissed = false;
    std::uint64_t timer = 0;
    Bounds bounds;
  } tooltip_;
  std::optional<std::pair<std::uint64_t, TooltipBuilder>> tooltip_offer_;
  void settle_tooltip();
  void paint_tooltip();

  // Own maximise when no window manager does it for us.
  std::optional<Bounds> restore_bounds_;
};

// Opens a window with `root` drawn in it; the handle's updates fail once it is closed.
WindowHandle open_window(App& app, WindowOptions options, RootBuilder root);

}  // namespace ui
