#pragma once

// What assistive technology sees of a window: the elements that were given a
// role, as a tree in paint order, rebuilt with every frame. Only elements with
// a role take part, so that plain boxes cost nothing here.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/ui/geometry.h"

namespace ui {

class App;
class Window;

enum class Role : std::uint8_t {
  Button,
  Switch,  // a button with an on/off state (`toggled`)
  TabList,
  Tab,  // `selected` marks the current one
  Group,
  MenuItem,
  CheckBox,   // `toggled` is its mark
  TextField,  // with `text`: the field's content, caret and selection
  Slider,     // with `value`
  List,
  ListItem,  // `selected` marks the chosen row
  Dialog,    // `modal` when it keeps the rest of the window from input
  Menu,
};

// The number a slider stands for.
struct AccessibleValue {
  double current = 0;
  double minimum = 0;
  double maximum = 1;
  double step = 0;  // 0: any value
};

// What a text field holds. Offsets are bytes into `value` (UTF-8).
struct AccessibleText {
  std::string value;
  std::size_t caret = 0;
  std::size_t anchor = 0;  // equal to `caret` when nothing is selected
  bool multi_line = false;
  bool read_only = false;
  // A password: assistive technology gets one bullet per character, never the text.
  bool masked = false;
};

// What an element says of itself.
struct Accessible {
  Role role = Role::Button;
  // The caller's whole text (composed names like "Inbox, 99+" included); when
  // empty, buttons, switches, tabs and menu items are named by the text they show.
  std::string name;
  std::optional<bool> toggled;
  bool selected = false;
  bool disabled = false;
  bool modal = false;
  std::optional<AccessibleValue> value;
  std::optional<AccessibleText> text;
  // A value set through assistive technology (a slider moved by a screen reader); left empty, the
  // value is read-only there.
  std::function<void(Window&, App&, double)> set_value;
};

struct AccessibleNode {
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};
  Accessible info;
  // Stays the same from frame to frame: the element id, or the place under the parent.
  std::uint64_t key = 0;
  Bounds bounds;                       // window coordinates
  std::optional<std::uint64_t> focus;  // the focus handle the element tracks
  std::uint32_t parent = kNone;
  std::uint32_t end = 0;  // one past the last node of this subtree
  std::uint32_t index_in_parent = 0;
  std::uint32_t child_count = 0;
  bool named_by_content = false;
  std::function<void(Window&, App&)> press;  // the element's click, when it has one
};

// One frame's nodes in paint order: a subtree is the run of nodes after its root.
class AccessibleTree {
 public:
  static constexpr std::uint32_t kNone = AccessibleNode::kNone;
  void clear();
  // Opens a node under the innermost open one; `id_key` is the element's own id, when it has one.
  void begin(Accessible info,
             std::optional<std::uint64_t> id_key,
             Bounds bounds,
             std::optional<std::uint64_t> focus,
             std::function<void(Window&, App&)> press);
  void end();
  // Shown text, for the innermost open node that is named by its content.
  void add_text(std::string_view text);
  bool collecting_text() const { return !open_.empty() && nodes_[open_.back()].named_by_content; }

  const std::vector<AccessibleNode>& nodes() const { return nodes_; }
  std::size_t size() const { return nodes_.size(); }
  const AccessibleNode& operator[](std::uint32_t i) const { return nodes_[i]; }
  // Children of `parent` (kNone: the window's own).
  std::uint32_t child_count(std::uint32_t parent) const;
  std::uint32_t child(std::uint32_t parent, std::uint32_t index) const;
  std::uint32_t find(std::uint64_t key) const;
  // The deepest node at `p`, topmost first, under `parent`.
  std::uint32_t node_at(std::uint32_t parent, Point p) const;

 private:
  std::vector<AccessibleNode> nodes_;
  std::vector<std::uint32_t> open_;
  std::uint32_t root_count_ = 0;
  // Built on the first look-up after a frame (only while someone is asking).
  mutable std::unordered_map<std::uint64_t, std::uint32_t> by_key_;
  mutable bool indexed_ = false;
};

// Told by a window after each frame (the platform's accessibility bridge).
class AccessibilityObserver {
 public:
  virtual ~AccessibilityObserver() = default;
  // `focus_moved`: the focused element with a role is another than in the previous frame.
  virtual void frame_drawn(bool focus_moved) = 0;
  virtual void window_closing() = 0;
};

}  // namespace ui
