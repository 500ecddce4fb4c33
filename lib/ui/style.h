#pragma once

// Element styles and the fluent vocabulary that sets them. `Styled<D>` is
// shared by elements (which apply each setting at once) and by `Refinement`
// (which records settings to lay over a style later: hover, active, group hover,
// or a caller's "applied last" refinement).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lib/ui/geometry.h"
#include "lib/ui/layout.h"

namespace ui {

struct BoxShadow {
  Rgba color;
  Point offset;
  float blur = 0;
  float spread = 0;  // may be negative
  bool operator==(const BoxShadow&) const = default;
};

enum class CursorStyle : std::uint8_t {
  Arrow,
  PointingHand,
  IBeam,
  OpenHand,
  ClosedHand,
  ResizeLeftRight,
  ResizeUpDown,
  ResizeDiagonalNwSe,
  ResizeDiagonalNeSw,
  Move,
  NotAllowed,
};

enum class Visibility : std::uint8_t { Visible, Hidden };

// Where the lines of a text sit across its box.
enum class TextAlign : std::uint8_t { Start, Center, End, Justify };

struct Decoration {
  float thickness = 1;
  std::optional<Rgba> color;  // none: the text colour
  bool wavy = false;
  bool operator==(const Decoration&) const = default;
};

// Inherited by descendants; unset fields take the ancestor's value.
struct TextStyleRefinement {
  std::optional<Rgba> color;
  std::optional<Length> size;
  std::optional<int> weight;
  std::optional<bool> italic;
  std::optional<std::string> family;
  std::optional<float> line_height;  // a multiple of the size
  std::optional<bool> nowrap;
  std::optional<bool> ellipsis;
  std::optional<Decoration> underline;
  std::optional<Decoration> strikethrough;
  std::optional<Rgba> background;
  std::optional<TextAlign> align;

  void merge(const TextStyleRefinement& o);
};

struct TextStyle {
  Rgba color = black();
  float size = 14;
  int weight = 400;
  bool italic = false;
  std::string family = "Inter";
  float line_height = 1.3f;
  bool nowrap = false;
  bool ellipsis = false;
  std::optional<Decoration> underline;
  std::optional<Decoration> strikethrough;
  std::optional<Rgba> background;
  TextAlign align = TextAlign::Start;

  void apply(const TextStyleRefinement& r, float rem);
  float line_height_px() const { return size * line_height; }
};

struct Style {
  LayoutStyle layout;
  std::optional<Rgba> background;
  Rgba border_color = transparent_black();
  Corners<Length> radius = Corners<Length>::all(px(0));
  std::vector<BoxShadow> shadows;
  float opacity = 1;
  Visibility visibility = Visibility::Visible;
  std::optional<CursorStyle> cursor;
  TextStyleRefinement text;
  bool has_text() const {
    return text.color || text.size || text.weight || text.italic || text.family || text.line_height ||
           text.nowrap || text.ellipsis || text.underline || text.strikethrough || text.background ||
           text.align;
  }
};

template <class D>
class Styled {
 public:
  // --- flex container
  D&& flex() {
    return set([](Style& s) { s.layout.display = Display::Flex; });
  }
  D&& display_none() {
    return set([](Style& s) { s.layout.display = Display::None; });
  }
  D&& flex_row() {
    return set([](Style& s) { s.layout.direction = FlexDirection::Row; });
  }
  D&& flex_col() {
    return set([](Style& s) { s.layout.direction = FlexDirection::Column; });
  }
  D&& flex_wrap() {
    return set([](Style& s) { s.layout.wrap = true; });
  }
  D&& flex_nowrap() {
    return set([](Style& s) { s.layout.wrap = false; });
  }
  D&& items_start() {
    return set([](Style& s) { s.layout.align_items = Align::Start; });
  }
  D&& items_center() {
    return set([](Style& s) { s.layout.align_items = Align::Center; });
  }
  D&& items_end() {
    return set([](Style& s) { s.layout.align_items = Align::End; });
  }
  D&& items_stretch() {
    return set([](Style& s) { s.layout.align_items = Align::Stretch; });
  }
  D&& self_start() {
    return set([](Style& s) { s.layout.align_self = Align::Start; });
  }
  D&& self_center() {
    return set([](Style& s) { s.layout.align_self = Align::Center; });
  }
  D&& self_end() {
    return set([](Style& s) { s.layout.align_self = Align::End; });
  }
  D&& self_stretch() {
    return set([](Style& s) { s.layout.align_self = Align::Stretch; });
  }
  D&& justify_start() {
    return set([](Style& s) { s.layout.justify_content = Justify::Start; });
  }
  D&& justify_center() {
    return set([](Style& s) { s.layout.justify_content = Justify::Center; });
  }
  D&& justify_end() {
    return set([](Style& s) { s.layout.justify_content = Justify::End; });
  }
  D&& justify_between() {
    return set([](Style& s) { s.layout.justify_content = Justify::SpaceBetween; });
  }
  D&& justify_around() {
    return set([](Style& s) { s.layout.justify_content = Justify::SpaceAround; });
  }
  D&& justify_evenly() {
    return set([](Style& s) { s.layout.justify_content = Justify::SpaceEvenly; });
  }
  D&& content_start() {
    return set([](Style& s) { s.layout.align_content = Justify::Start; });
  }
  D&& content_center() {
    return set([](Style& s) { s.layout.align_content = Justify::Center; });
  }
  D&& content_end() {
    return set([](Style& s) { s.layout.align_content = Justify::End; });
  }
  D&& content_between() {
    return set([](Style& s) { s.layout.align_content = Justify::SpaceBetween; });
  }
  D&& content_stretch() {
    return set([](Style& s) { s.layout.align_content = Justify::Stretch; });
  }
  D&& gap(Length g) {
    return set([g](Style& s) { s.layout.row_gap = s.layout.column_gap = g; });
  }
  D&& gap_x(Length g) {
    return set([g](Style& s) { s.layout.column_gap = g; });
  }
  D&& gap_y(Length g) {
    return set([g](Style& s) { s.layout.row_gap = g; });
  }

  // --- flex item
  D&& flex_grow(float f = 1) {
    return set([f](Style& s) { s.layout.flex_grow = f; });
  }
  D&& flex_shrink(float f = 1) {
    return set([f](Style& s) { s.layout.flex_shrink = f; });
  }
  D&& flex_shrink_0() { return flex_shrink(0); }
  D&& flex_basis(Length b) {
    return set([b](Style& s) { s.layout.flex_basis = b; });
  }
  // flex: 1 1 0%
  D&& flex_1() {
    return set([](Style& s) {
      s.layout.flex_grow = 1, s.layout.flex_shrink = 1, s.layout.flex_basis = relative(0);
    });
  }
  // flex: 0 1 auto
  D&& flex_initial() {
    return set([](Style& s) { s.layout.flex_grow = 0, s.layout.flex_shrink = 1, s.layout.flex_basis = {}; });
  }
  // flex: 0 0 auto
  D&& flex_none() {
    return set([](Style& s) { s.layout.flex_grow = 0, s.layout.flex_shrink = 0, s.layout.flex_basis = {}; });
  }

  // --- sizes
  D&& w(Length v) {
    return set([v](Style& s) { s.layout.width = v; });
  }
  D&& h(Length v) {
    return set([v](Style& s) { s.layout.height = v; });
  }
  D&& size(Length v) {
    return set([v](Style& s) { s.layout.width = s.layout.height = v; });
  }
  D&& w_full() { return w(relative(1)); }
  D&& h_full() { return h(relative(1)); }
  D&& size_full() { return size(relative(1)); }
  D&& h_auto() { return h(auto_size()); }
  D&& min_w(Length v) {
    return set([v](Style& s) { s.layout.min_width = v; });
  }
  D&& min_h(Length v) {
    return set([v](Style& s) { s.layout.min_height = v; });
  }
  D&& max_w(Length v) {
    return set([v](Style& s) { s.layout.max_width = v; });
  }
  D&& max_h(Length v) {
    return set([v](Style& s) { s.layout.max_height = v; });
  }

  // --- spacing
  D&& p(Length v) {
    return set([v](Style& s) { s.layout.padding = Edges<Length>::all(v); });
  }
  D&& px(Length v) {
    return set([v](Style& s) { s.layout.padding.left = s.layout.padding.right = v; });
  }
  D&& py(Length v) {
    return set([v](Style& s) { s.layout.padding.top = s.layout.padding.bottom = v; });
  }
  D&& pt(Length v) {
    return set([v](Style& s) { s.layout.padding.top = v; });
  }
  D&& pr(Length v) {
    return set([v](Style& s) { s.layout.padding.right = v; });
  }
  D&& pb(Length v) {
    return set([v](Style& s) { s.layout.padding.bottom = v; });
  }
  D&& pl(Length v) {
    return set([v](Style& s) { s.layout.padding.left = v; });
  }
  D&& m(Length v) {
    return set([v](Style& s) { s.layout.margin = Edges<Length>::all(v); });
  }
  D&& mx(Length v) {
    return set([v](Style& s) { s.layout.margin.left = s.layout.margin.right = v; });
  }
  D&& my(Length v) {
    return set([v](Style& s) { s.layout.margin.top = s.layout.margin.bottom = v; });
  }
  D&& mt(Length v) {
    return set([v](Style& s) { s.layout.margin.top = v; });
  }
  D&& mr(Length v) {
    return set([v](Style& s) { s.layout.margin.right = v; });
  }
  D&& mb(Length v) {
    return set([v](Style& s) { s.layout.margin.bottom = v; });
  }
  D&& ml(Length v) {
    return set([v](Style& s) { s.layout.margin.left = v; });
  }
  D&& ml_auto() { return ml(auto_size()); }
  D&& mr_auto() { return mr(auto_size()); }
  D&& mx_auto() { return mx(auto_size()); }
  D&& mt_auto() { return mt(auto_size()); }

  // --- position
  D&& relative_pos() {
    return set([](Style& s) { s.layout.position = Position::Relative; });
  }
  D&& absolute() {
    return set([](Style& s) { s.layout.position = Position::Absolute; });
  }
  D&& top(Length v) {
    return set([v](Style& s) { s.layout.inset.top = v; });
  }
  D&& right(Length v) {
    return set([v](Style& s) { s.layout.inset.right = v; });
  }
  D&& bottom(Length v) {
    return set([v](Style& s) { s.layout.inset.bottom = v; });
  }
  D&& left(Length v) {
    return set([v](Style& s) { s.layout.inset.left = v; });
  }
  D&& inset(Length v) {
    return set([v](Style& s) { s.layout.inset = Edges<Length>::all(v); });
  }

  // --- overflow
  D&& overflow_hidden() {
    return set([](Style& s) { s.layout.overflow_x = s.layout.overflow_y = Overflow::Hidden; });
  }
  D&& overflow_x_hidden() {
    return set([](Style& s) { s.layout.overflow_x = Overflow::Hidden; });
  }
  D&& overflow_y_hidden() {
    return set([](Style& s) { s.layout.overflow_y = Overflow::Hidden; });
  }
  D&& overflow_y_scroll() {
    return set([](Style& s) { s.layout.overflow_y = Overflow::Scroll; });
  }
  D&& overflow_x_scroll() {
    return set([](Style& s) { s.layout.overflow_x = Overflow::Scroll; });
  }

  // --- box painting
  D&& bg(Rgba c) {
    return set([c](Style& s) { s.background = c; });
  }
  D&& border(float w) {
    return set([w](Style& s) { s.layout.border = Edges<float>::all(w); });
  }
  D&& border_t(float w) {
    return set([w](Style& s) { s.layout.border.top = w; });
  }
  D&& border_r(float w) {
    return set([w](Style& s) { s.layout.border.right = w; });
  }
  D&& border_b(float w) {
    return set([w](Style& s) { s.layout.border.bottom = w; });
  }
  D&& border_l(float w) {
    return set([w](Style& s) { s.layout.border.left = w; });
  }
  D&& border_color(Rgba c) {
    return set([c](Style& s) { s.border_color = c; });
  }
  D&& rounded(Length r) {
    return set([r](Style& s) { s.radius = Corners<Length>::all(r); });
  }
  D&& rounded_full() { return rounded(ui::px(999)); }
  D&& rounded_tl(Length r) {
    return set([r](Style& s) { s.radius.top_left = r; });
  }
  D&& rounded_tr(Length r) {
    return set([r](Style& s) { s.radius.top_right = r; });
  }
  D&& rounded_br(Length r) {
    return set([r](Style& s) { s.radius.bottom_right = r; });
  }
  D&& rounded_bl(Length r) {
    return set([r](Style& s) { s.radius.bottom_left = r; });
  }
  D&& shadow(BoxShadow b) {
    return set([b](Style& s) { s.shadows.push_back(b); });
  }
  D&& shadows(std::vector<BoxShadow> list) {
    return set([list](Style& s) { s.shadows = list; });
  }
  D&& opacity(float o) {
    return set([o](Style& s) { s.opacity = o; });
  }
  D&& visible() {
    return set([](Style& s) { s.visibility = Visibility::Visible; });
  }
  D&& invisible() {
    return set([](Style& s) { s.visibility = Visibility::Hidden; });
  }
  D&& cursor(CursorStyle c) {
    return set([c](Style& s) { s.cursor = c; });
  }
  D&& cursor_pointer() { return cursor(CursorStyle::PointingHand); }

  // --- text (inherited)
  D&& text_color(Rgba c) {
    return set([c](Style& s) { s.text.color = c; });
  }
  D&& text_size(Length v) {
    return set([v](Style& s) { s.text.size = v; });
  }
  D&& font_weight(int w) {
    return set([w](Style& s) { s.text.weight = w; });
  }
  D&& italic() {
    return set([](Style& s) { s.text.italic = true; });
  }
  D&& font_family(std::string f) {
    return set([f = std::move(f)](Style& s) { s.text.family = f; });
  }
  D&& line_height(float multiple) {
    return set([multiple](Style& s) { s.text.line_height = multiple; });
  }
  D&& whitespace_nowrap() {
    return set([](Style& s) { s.text.nowrap = true; });
  }
  D&& text_ellipsis() {
    return set([](Style& s) { s.text.ellipsis = true; });
  }
  // One line, clipped, ending in "…" when too long.
  D&& truncate() {
    return set([](Style& s) {
      s.text.nowrap = true;
      s.text.ellipsis = true;
      s.layout.overflow_x = s.layout.overflow_y = Overflow::Hidden;
    });
  }
  // Where wrapped lines sit across the text's box.
  D&& text_align(TextAlign a) {
    return set([a](Style& s) { s.text.align = a; });
  }
  D&& text_left() { return text_align(TextAlign::Start); }
  D&& text_center() { return text_align(TextAlign::Center); }
  D&& text_right() { return text_align(TextAlign::End); }
  D&& text_justify() { return text_align(TextAlign::Justify); }
  D&& underline(Decoration d = {}) {
    return set([d](Style& s) { s.text.underline = d; });
  }
  D&& line_through(Decoration d = {}) {
    return set([d](Style& s) { s.text.strikethrough = d; });
  }

 private:
  // Settings return the element as an rvalue, so a chain can be returned or
  // passed as a child without copies (elements own their children).
  template <class F>
  D&& set(F&& f) {
    static_cast<D&>(*this).apply_style(std::forward<F>(f));
    return std::move(static_cast<D&>(*this));
  }
};

// Recorded settings laid over a style later, in order.
class Refinement : public Styled<Refinement> {
 public:
  template <class F>
  void apply_style(F&& f) {
    steps_.emplace_back(std::forward<F>(f));
  }
  void apply_to(Style& s) const {
    for (const auto& step : steps_)
      step(s);
  }
  // `other`'s settings after ours.
  Refinement& merge(const Refinement& other) {
    steps_.insert(steps_.end(), other.steps_.begin(), other.steps_.end());
    return *this;
  }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<std::function<void(Style&)>> steps_;
};

}  // namespace ui
