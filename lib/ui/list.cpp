#include <algorithm>
#include <cmath>

#include "lib/ui/element.h"

namespace ui {

// The scroll position is kept as a row and an offset into it, so that rows
// spliced in above the anchor do not move what the user is looking at.
struct ListState::State {
  std::vector<std::optional<float>> heights;
  ListAlignment alignment = ListAlignment::Top;
  float overdraw = 0;
  std::size_t anchor = 0;
  float anchor_offset = 0;
  bool follow = false;
  float viewport = 0;
  std::optional<float> drag_height;
  std::function<void(VisibleRange, Window&, App&)> handler;

  float estimate() const {
    float sum = 0;
    int n = 0;
    for (const auto& h : heights)
      if (h)
        sum += *h, ++n;
    return n ? sum / static_cast<float>(n) : 0;
  }
  float height_of(std::size_t i, float est) const { return heights[i].value_or(est); }
  float top_of(std::size_t index, float est) const {
    float y = 0;
    for (std::size_t i = 0; i < index && i < heights.size(); ++i)
      y += height_of(i, est);
    return y;
  }
  float total(float est) const { return top_of(heights.size(), est); }
  float offset() const { return top_of(anchor, estimate()) + anchor_offset; }
  float max_offset() const { return std::max(0.f, total(estimate()) - viewport); }
  void set_offset(float y) {
    const float est = estimate();
    y = std::clamp(y, 0.f, max_offset());
    anchor = 0;
    while (anchor + 1 < heights.size() && y >= height_of(anchor, est)) {
      y -= height_of(anchor, est);
      ++anchor;
    }
    anchor_offset = heights.empty() ? 0 : y;
  }
};

ListState::ListState(std::size_t count, ListAlignment alignment, float overdraw)
    : state_(std::make_shared<State>()) {
  state_->heights.resize(count);
  state_->alignment = alignment;
  state_->overdraw = overdraw;
  state_->follow = alignment == ListAlignment::Bottom;
}

std::size_t ListState::item_count() const {
  return state_->heights.size();
}

void ListState::splice(std::size_t begin, std::size_t end, std::size_t count) {
  auto& s = *state_;
  end = std::min(end, s.heights.size());
  begin = std::min(begin, end);
  s.heights.erase(s.heights.begin() + static_cast<std::ptrdiff_t>(begin),
                  s.heights.begin() + static_cast<std::ptrdiff_t>(end));
  s.heights.insert(s.heights.begin() + static_cast<std::ptrdiff_t>(begin), count, std::nullopt);
  if (s.anchor >= end) {
    s.anchor = s.anchor - (end - begin) + count;
  } else if (s.anchor >= begin) {
    s.anchor = begin;
    s.anchor_offset = 0;
  }
  if (s.anchor >= s.heights.size())
    s.anchor = s.heights.empty() ? 0 : s.heights.size() - 1;
}

void ListState::remeasure(std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end && i < state_->heights.size(); ++i)
    state_->heights[i].reset();
}

void ListState::reset(std::size_t count) {
  state_->heights.assign(count, std::nullopt);
  state_->anchor = 0;
  state_->anchor_offset = 0;
  state_->follow = state_->alignment == ListAlignment::Bottom;
}

void ListState::scroll_to_end() {
  state_->follow = true;
}
void ListState::scroll_to_row(std::size_t index) {
  state_->follow = false;
  state_->anchor = std::min(index, state_->heights.empty() ? 0 : state_->heights.size() - 1);
  state_->anchor_offset = 0;
}
bool ListState::following_end() const {
  return state_->follow;
}
void ListState::set_following_end(bool on) {
  state_->follow = on;
}
float ListState::scroll_offset() const {
  return state_->offset();
}
float ListState::max_scroll_offset() const {
  return state_->max_offset();
}
float ListState::total_height() const {
  return state_->total(state_->estimate());
}
float ListState::height_at_drag_start() const {
  return state_->drag_height.value_or(total_height());
}
void ListState::begin_scrollbar_drag() {
  state_->drag_height = total_height();
}
void ListState::end_scrollbar_drag() {
  state_->drag_height.reset();
}
void ListState::set_scroll_handler(std::function<void(VisibleRange, Window&, App&)> handler) {
  state_->handler = std::move(handler);
}

void ListState::set_scroll_offset(float offset) {
  auto& s = *state_;
  s.set_offset(offset);
  // At the end the list follows new rows again; anywhere above it stays put.
  s.follow = s.offset() >= s.max_offset() - 0.5f && s.max_offset() > 0;
}
float ListState::viewport_height() const {
  return state_->viewport;
}

float ListState::measured_height() const {
  return state_->top_of(state_->heights.size(), 0);
}

float ListState::measured_offset() const {
  return state_->top_of(state_->anchor, 0) + state_->anchor_offset;
}

LayoutId List::request_layout(Window& window, App&) {
  return window.layout_engine().request_layout(style_.layout, {});
}

void List::prepaint(const Bounds& bounds, Window& window, App& app) {
  auto& s = *state_.state();
  s.viewport = bounds.size.height;
  rows_.clear();
  const std::size_t n = s.heights.size();
  if (n == 0 || bounds.size.width <= 0)
    return;
  const float width = bounds.size.width;
  auto build = [&](std::size_t i) {
    AnyElement e = build_(i, window, app);
    e.layout_as_root({width, 1e6f}, window, app, width);
    s.heights[i] = window.layout_bounds(e.layout_id()).size.height;
    return e;
  };
  const float reach = bounds.size.height + s.overdraw;
  const float H = bounds.size.height;
  if (s.follow) {
    // From the last row upwards until the viewport (and the overdraw) is full.
    float used = 0;
    for (std::size_t i = n; i-- > 0 && used < reach;) {
      AnyElement e = build(i);
      used += *s.heights[i];
      rows_.push_back({i, -used, std::move(e)});
    }
    std::reverse(rows_.begin(), rows_.end());
    const float content_bottom = used >= H || s.alignment == ListAlignment::Bottom ? H : used;
    for (auto& r : rows_)
      r.top += content_bottom;
  } else {
    // From the anchor row downwards; when the end leaves a gap, rows above come in.
    float y = -s.anchor_offset;
    for (std::size_t i = s.anchor; i < n && y < reach; ++i) {
      AnyElement e = build(i);
      rows_.push_back({i, y, std::move(e)});
      y += *s.heights[i];
    }
    if (y < H) {
      float top = rows_.empty() ? 0 : rows_.front().top;
      for (std::size_t i = rows_.empty() ? n : rows_.front().index; i-- > 0 && top > y - H;) {
        AnyElement e = build(i);
        top -= *s.heights[i];
        rows_.insert(rows_.begin(), Placed{i, top, std::move(e)});
      }
      float shift = H - y;
      if (!rows_.empty() && rows_.front().top + shift > 0)
        shift = -rows_.front().top;
      for (auto& r : rows_)
        r.top += shift;
    }
  }
  for (const auto& r : rows_) {
    if (r.top + *s.heights[r.index] > 0) {
      s.anchor = r.index;
      s.anchor_offset = -r.top;
      break;
    }
  }
  window.push_content_mask(bounds);
  ListState::VisibleRange shown{n, 0};
  for (auto& r : rows_) {
    r.element.prepaint(Point{bounds.left(), bounds.top() + r.top}, window, app);
    const float h = *s.heights[r.index];
    if (r.top + h > 0 && r.top < bounds.size.height) {
      shown.begin = std::min(shown.begin, r.index);
      shown.end = std::max(shown.end, r.index + 1);
    }
  }
  window.pop_content_mask();
  if (shown.begin > shown.end)
    shown = {};
  const Hitbox hb = window.insert_hitbox(bounds);
  auto shared = state_.state();
  window.on_mouse_event<ScrollWheelEvent>(
      [hb, shared](const ScrollWheelEvent& e, DispatchPhase p, Window& w, App&) {
        if (p != DispatchPhase::Bubble || !hb.is_hovered(w))
          return;
        auto& st = *shared;
        const float before = st.offset();
        st.set_offset(before - e.pixel_delta(w.rem() * 1.4f).y);
        const float after = st.offset();
        // Scrolling up leaves the end; reaching it follows again.
        if (after < before)
          st.follow = false;
        if (after >= st.max_offset() - 0.5f && after > before)
          st.follow = true;
        if (after != before) {
          w.stop_propagation();
          w.refresh();
        }
      });
  if (s.handler)
    s.handler(shown, window, app);
}

void List::paint(const Bounds& bounds, Window& window, App& app) {
  window.push_clip(bounds);
  window.push_content_mask(bounds);
  for (auto& r : rows_)
    r.element.paint(window, app);
  window.pop_content_mask();
  window.pop_clip();
}

}  // namespace ui
