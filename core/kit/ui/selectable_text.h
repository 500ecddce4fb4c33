#pragma once

// A run of read-only styled text that the user can select with the pointer
// (across the other selectable texts of its window) and copy, and whose links
// open on a click. Spans colour the text by the look's colour tokens; links
// copy as their own text; texts of one group (a table row) copy as one
// tab-separated line. The element keeps its state under its id from frame to
// frame. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"
#include "lib/widgets/text_selection.h"

namespace core_ui::select {

// A colour token of the looks (-1: none); `rgb` is used with token 20.
struct TokenColour {
  std::int32_t token = -1;
  looks::Colour rgb = 0;
  bool operator==(const TokenColour&) const = default;
};

// Byte offsets into the text, end exclusive.
struct StyleSpan {
  std::size_t start = 0, end = 0;
  std::optional<int> weight;
  std::optional<ui::TextStyleRefinement> extra;  // merged over the span's own style
  TokenColour colour;
  TokenColour background;
  bool strikethrough = false;
  bool underline = false;
  bool monospace = false;
};

struct LinkSpan {
  std::string target;  // what opening it passes on, and what "Kopírovat odkaz" copies
  std::string copy;    // what stands for the link in copied text
  std::size_t start = 0, end = 0;
};

struct Content {
  std::string text;
  std::vector<StyleSpan> spans;  // sorted, not overlapping, inside the text
  std::vector<LinkSpan> links;   // sorted, not overlapping
};

using Range = widgets::SelectionRange;

// The texts of one group: one slot per member, holding its selected text while it has one.
struct SelectGroup {
  std::vector<std::optional<std::string>> slots;
};
struct GroupSlot {
  std::shared_ptr<SelectGroup> group;
  std::size_t slot = 0;
};

// An element's memory between frames, shared with its pointer listeners.
struct Kept {
  std::optional<Range> selection;  // this text's part of the window selection, never empty
  std::optional<Range> hovered;    // the link under the pointer
  Content content;
  struct Press {
    ui::Point at;
    std::optional<std::string> target;
  } press;
  std::optional<GroupSlot> group;

  // What copying this element's selection yields: its own part, or for the
  // first selected member of a group every member's part joined by tabs.
  std::string selection_text() const;
};

// The text standing for bytes [start, end) in copied text: a link, even in
// part, is its whole `copy` text. Both ends on character boundaries.
std::string text_for_range(const Content& content, std::size_t start, std::size_t end);

// The target of the link under the last right press in a selectable text, per UI thread.
std::optional<std::string>& context_link();

// The colour of a token as every kit builder resolves it.
ui::Rgba token_rgba(TokenColour colour);

using OpenLink = std::function<void(const std::string& target, ui::Window&, ui::App&)>;

class Selectable : public ui::Element {
 public:
  // A selectable text needs an id: it keeps its state under it.
  Selectable(ui::ElementId id, std::string text);

  Selectable&& spans(std::vector<StyleSpan> spans) {
    content_.spans = std::move(spans);
    return std::move(*this);
  }
  Selectable&& links(std::vector<LinkSpan> links) {
    content_.links = std::move(links);
    return std::move(*this);
  }
  // Without one, links do not open.
  Selectable&& open_link(std::shared_ptr<const OpenLink> open) {
    open_link_ = std::move(open);
    return std::move(*this);
  }
  Selectable&& group(GroupSlot slot) {
    group_ = std::move(slot);
    return std::move(*this);
  }
  // The pointing hand over the whole text instead of the text cursor.
  Selectable&& pointer(bool on = true) {
    pointer_ = on;
    return std::move(*this);
  }

  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

  // The text runs of the last request layout (for tests).
  const std::vector<ui::Text::Highlight>& runs() const { return runs_; }

 private:
  struct State;
  ui::ElementId id_;
  Content content_;
  std::shared_ptr<const OpenLink> open_link_;
  std::optional<GroupSlot> group_;
  bool pointer_ = false;

  // Per frame.
  std::shared_ptr<State> state_;
  std::vector<ui::Text::Highlight> runs_;
  std::optional<ui::AnyElement> text_;
  ui::LayoutId layout_ = 0;
  ui::Hitbox hitbox_;
  std::uint64_t global_ = 0;
};

inline Selectable selectable(ui::ElementId id, std::string text) {
  return Selectable(std::move(id), std::move(text));
}

}  // namespace core_ui::select
