#pragma once

// The window-wide selection of read-only text: one pointer gesture selects
// across the selectable texts of a window, in reading order, within one scope
// (texts of another scope take no part in it). Each text keeps a
// `SelectableTextState`; the text element registers it every frame (its place,
// reading-order key and scope at prepaint, its laid-out text at paint, where it
// learns the byte ranges it has to highlight). Press and drag, double click
// (words), triple click (paragraphs) and Shift+press (extending) make the
// selection; copying asks each covered text for its part and joins them with
// line feeds. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/base/check.h"
#include "lib/ui/element.h"

namespace widgets {

namespace selection {
UI_ACTION(Copy, "selection::Copy")
UI_ACTION(SelectAll, "selection::SelectAll")
}  // namespace selection

// One read-only text's membership in its window's selection.
class SelectableTextState {
 public:
  using CopyProvider = std::function<std::string()>;
  using FocusHook = std::function<void(ui::Window&, ui::App&)>;
  // `copy` gives this text's part of a copied selection; `focus_hook` runs when
  // a gesture starts on the text (the kit clears the keyboard focus).
  SelectableTextState(CopyProvider copy, FocusHook focus_hook)
      : copy_(std::move(copy)), focus_hook_(std::move(focus_hook)) {}
  void set_text(std::string text) {
    BASE_CHECK_ON_THREAD(ui_thread_);
    text_ = std::move(text);
  }
  const std::string& text() const { return text_; }
  std::string copy_text() const {
    BASE_CHECK_ON_THREAD(ui_thread_);
    return copy_ ? copy_() : std::string();
  }
  void run_focus_hook(ui::Window& window, ui::App& app) const {
    BASE_CHECK_ON_THREAD(ui_thread_);
    if (focus_hook_)
      focus_hook_(window, app);
  }

 private:
  CopyProvider copy_;
  FocusHook focus_hook_;
  std::string text_;
  base::ThreadId ui_thread_;
};

struct SelectionRange {
  std::size_t start = 0, end = 0;
  bool operator==(const SelectionRange&) const = default;
};

// The reading-order key of a point: top to bottom, then left to right.
std::uint64_t reading_order_key(ui::Point p);

// (prepaint) Takes part in this frame's selection.
void register_participant(ui::Window& window,
                          ui::App& app,
                          const ui::Entity<SelectableTextState>& state,
                          std::vector<ui::Bounds> rects,
                          ui::Hitbox hitbox,
                          std::uint64_t order_key,
                          std::uint64_t scope);
// (paint) The byte ranges of `text` the selection covers (none or one), given
// its layout at `bounds`; installs the pointer gestures on the participant.
std::vector<std::optional<SelectionRange>> participant_ranges(ui::Window& window,
                                                              ui::App& app,
                                                              const ui::Entity<SelectableTextState>& state,
                                                              const std::string& text,
                                                              std::shared_ptr<const ui::ShapedText> layout,
                                                              std::uint64_t order_key,
                                                              ui::Bounds bounds);

// The covered texts' parts in reading order, joined with line feeds; empty when nothing is selected.
std::string selected_text(ui::Window& window, ui::App& app);
// Puts the selected text on the clipboard; false (and the clipboard untouched) when nothing is selected.
bool copy_selection(ui::Window& window, ui::App& app);
// Every text of the scope the selection is in (the shared scope when none is), drawn in the last frame.
void select_all(ui::Window& window, ui::App& app);
// Ends a drag in progress; a gesture that selected nothing is forgotten.
void end_pointer_drag(ui::Window& window, ui::App& app);
void clear_selection(ui::Window& window, ui::App& app);
bool has_selection(ui::Window& window, ui::App& app);
// Whether the point lies on selected text (a context menu offers Copy then).
bool selection_contains(ui::Window& window, ui::App& app, ui::Point point);

// Copy and select-all for read-only text, for a window's root element.
ui::Div handle_selection_actions(ui::Div root);

}  // namespace widgets
