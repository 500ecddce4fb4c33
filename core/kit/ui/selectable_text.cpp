#include "core/kit/ui/selectable_text.h"

#include <algorithm>
#include <cmath>

#include "core/kit/ui/keys.h"
#include "lib/base/check.h"
#include "lib/widgets/theme.h"

namespace core_ui::select {

struct Selectable::State {
  std::optional<ui::Entity<widgets::SelectableTextState>> entity;
  std::shared_ptr<Kept> kept = std::make_shared<Kept>();
};

namespace {

constexpr std::string_view kMonospace = "JetBrains Mono";

// The link whose range holds the character under `point`, if any.
const LinkSpan* link_at(const Content& content,
                        const ui::ShapedText& layout,
                        ui::Point text_origin,
                        ui::Point point) {
  const ui::Point p = point - text_origin;
  const ui::Size size = layout.size();
  if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height)
    return nullptr;
  const std::size_t index = layout.index_for_point(p);
  for (const auto& link : content.links) {
    if (link.start <= index && index < link.end)
      return &link;
  }
  return nullptr;
}

std::vector<ui::Text::Highlight> runs_of(const Content& content, const std::optional<Range>& hovered) {
  std::vector<ui::Text::Highlight> runs;
  const float line = looks::zoomed(1);
  for (const auto& span : content.spans) {
    ui::TextStyleRefinement style;
    if (span.monospace)
      style.family = std::string(kMonospace);
    if (span.colour.token >= 0)
      style.color = token_rgba(span.colour);
    if (span.weight)
      style.weight = *span.weight;
    if (span.background.token >= 0)
      style.background = token_rgba(span.background);
    const bool hovered_link = hovered && hovered->start == span.start && hovered->end == span.end;
    if (span.underline || hovered_link)
      style.underline = ui::Decoration{line, std::nullopt, false};
    if (span.strikethrough)
      style.strikethrough = ui::Decoration{line, std::nullopt, false};
    if (span.extra) {
      ui::TextStyleRefinement merged = *span.extra;
      merged.merge(style);
      style = std::move(merged);
    }
    runs.push_back({span.start, std::max(span.start, span.end), std::move(style), 1});
  }
  return runs;
}

void paint_highlight(ui::Window& window,
                     const ui::ShapedText& layout,
                     ui::Bounds text_bounds,
                     Range range,
                     ui::Rgba colour) {
  const ui::Point s = layout.position_for_index(range.start);
  const ui::Point e = layout.position_for_index(range.end);
  const float h = layout.line_height();
  const float left = text_bounds.left(), right = text_bounds.right();
  const ui::Point o = text_bounds.origin;
  auto fill = [&](float x, float y, float w, float height) {
    if (w > 0 && height > 0)
      window.paint_quad(ui::QuadCmd{ui::Bounds{{x, y}, {w, height}}, {}, colour, {}, {}});
  };
  if (s.y == e.y) {
    fill(o.x + s.x, o.y + s.y, e.x - s.x, e.y + h - s.y);
    return;
  }
  fill(o.x + s.x, o.y + s.y, right - (o.x + s.x), h);
  if (s.y + h < e.y)
    fill(left, o.y + s.y + h, right - left, e.y - (s.y + h));
  fill(left, o.y + e.y, o.x + e.x - left, h);
}

}  // namespace

std::string text_for_range(const Content& content, std::size_t start, std::size_t end) {
  std::string out;
  const std::string& text = content.text;
  end = std::min(end, text.size());
  std::size_t at = std::min(start, end);
  for (const auto& link : content.links) {
    if (!(link.start < end && start < link.end))
      continue;
    if (at < link.start)
      out.append(text, at, link.start - at);
    out += link.copy;
    at = std::max(at, link.end);
  }
  if (at < end)
    out.append(text, at, end - at);
  return out;
}

std::string Kept::selection_text() const {
  const std::string own =
      selection ? text_for_range(content, selection->start, selection->end) : std::string();
  if (!group || !group->group)
    return own;
  const auto& slots = group->group->slots;
  auto first = std::ranges::find_if(slots, [](const auto& s) { return s.has_value(); });
  if (first == slots.end())
    return own;
  auto last = std::ranges::find_if(slots.rbegin(), slots.rend(), [](const auto& s) { return s.has_value(); });
  if (static_cast<std::size_t>(first - slots.begin()) != group->slot)
    return {};
  std::string joined;
  for (auto it = first; it != last.base(); ++it) {
    if (it != first)
      joined += '\t';
    joined += it->value_or(std::string());
  }
  return joined;
}

std::optional<std::string>& context_link() {
  thread_local std::optional<std::string> link;
  return link;
}

ui::Rgba token_rgba(TokenColour colour) {
  const looks::ColourToken token = colour.token == 20
                                       ? looks::ColourToken::custom(colour.rgb)
                                       : looks::ColourToken(static_cast<looks::Token>(colour.token));
  const auto& look = looks::look_state();
  const bool own_colours = look.on_ground.load();
  if (own_colours && !look.high_contrast.load()) {
    if (auto overlay = looks::ground_overlay(token))
      return *overlay;
  }
  return looks::to_rgba(own_colours ? looks::look_token_colour(token) : looks::token_colour(token));
}

Selectable::Selectable(ui::ElementId id, std::string text) : id_(std::move(id)) {
  content_.text = std::move(text);
}

ui::LayoutId Selectable::request_layout(ui::Window& window, ui::App& app) {
  global_ = window.global_id_of(id_);
  state_ = window.element_state<std::shared_ptr<State>>(global_, [] { return std::make_shared<State>(); });
  State& state = *state_;
  if (!state.entity) {
    auto kept = state.kept;
    state.entity = app.new_entity<widgets::SelectableTextState>([kept] {
      return widgets::SelectableTextState([kept] { return kept->selection_text(); },
                                          [](ui::Window& w, ui::App&) { w.blur(); });
    });
  }
  Kept& kept = *state.kept;
  kept.content = content_;
  kept.group = group_;
  // Most frames draw the same text: the entity is only updated for a new one.
  if (std::string text = text_for_range(content_, 0, content_.text.size());
      text != state.entity->read(app).text()) {
    state.entity->update(app, [&](widgets::SelectableTextState& s, auto&) { s.set_text(std::move(text)); });
  }
  runs_ = runs_of(content_, kept.hovered);
  text_.emplace(ui::text(content_.text).highlights(runs_));
  const ui::LayoutId child = text_->request_layout(window, app);
  layout_ = window.layout_engine().request_layout(ui::LayoutStyle{}, {child});
  return layout_;
}

void Selectable::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  text_->prepaint(bounds.origin, window, app);
  hitbox_ = window.insert_hitbox(bounds);
  widgets::register_participant(window, app, *state_->entity, {bounds}, hitbox_,
                                widgets::reading_order_key(bounds.origin),
                                region::selection_scope(window.handle(), app).value_or(0));
}

void Selectable::paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  if (!text_)
    return;
  const auto* text = static_cast<const ui::Text*>(text_->get());
  const std::shared_ptr<const ui::ShapedText> layout = text->shaped();
  if (!layout)
    return;
  const ui::Bounds text_bounds = text_->bounds();
  const auto shared = state_->kept;
  Kept& kept = *shared;

  const auto ranges = widgets::participant_ranges(window, app, *state_->entity, content_.text, layout,
                                                  widgets::reading_order_key(bounds.origin), bounds);
  kept.selection.reset();
  if (!ranges.empty() && ranges.front() && ranges.front()->start < ranges.front()->end)
    kept.selection = ranges.front();
  if (group_ && group_->group && group_->slot < group_->group->slots.size()) {
    auto& slot = group_->group->slots[group_->slot];
    if (kept.selection)
      slot = text_for_range(content_, kept.selection->start, kept.selection->end);
    else
      slot.reset();
  }
  if (kept.selection) {
    const ui::Rgba colour = widgets::theme(app).color(widgets::ThemeColor::SelectionBackground);
    paint_highlight(window, *layout, text_bounds, *kept.selection, colour);
  }
  text_->paint(window, app);

  const ui::Point origin = text_bounds.origin;
  const bool over_link =
      hitbox_.is_hovered(window) && link_at(content_, *layout, origin, window.mouse_position()) != nullptr;
  window.set_cursor_style(over_link || pointer_ ? ui::CursorStyle::PointingHand : ui::CursorStyle::IBeam,
                          hitbox_);

  const ui::Hitbox hitbox = hitbox_;
  window.on_mouse_event<ui::MouseDownEvent>(
      [](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window&, ui::App&) {
        if (phase == ui::DispatchPhase::Capture && e.button == ui::MouseButton::Right)
          context_link().reset();
      });
  if (content_.links.empty())
    return;
  window.on_mouse_event<ui::MouseDownEvent>([layout, shared, hitbox, origin](const ui::MouseDownEvent& e,
                                                                             ui::DispatchPhase phase,
                                                                             ui::Window& w, ui::App&) {
    if (phase != ui::DispatchPhase::Bubble || e.button != ui::MouseButton::Right || !hitbox.is_hovered(w))
      return;
    const LinkSpan* link = link_at(shared->content, *layout, origin, e.position);
    context_link() = link ? std::optional<std::string>(link->target) : std::nullopt;
  });
  window.on_mouse_event<ui::MouseMoveEvent>([layout, shared, hitbox, origin](const ui::MouseMoveEvent& e,
                                                                             ui::DispatchPhase phase,
                                                                             ui::Window& w, ui::App&) {
    if (phase != ui::DispatchPhase::Bubble)
      return;
    std::optional<Range> now;
    if (hitbox.is_hovered(w)) {
      if (const LinkSpan* link = link_at(shared->content, *layout, origin, e.position))
        now = Range{link->start, link->end};
    }
    if (now != shared->hovered) {
      shared->hovered = now;
      w.refresh();
    }
  });
  if (!open_link_)
    return;
  window.on_mouse_event<ui::MouseDownEvent>([layout, shared, hitbox, origin](const ui::MouseDownEvent& e,
                                                                             ui::DispatchPhase phase,
                                                                             ui::Window& w, ui::App&) {
    if (phase != ui::DispatchPhase::Bubble || e.button != ui::MouseButton::Left || !hitbox.is_hovered(w))
      return;
    std::optional<std::string> target;
    if (e.click_count == 1) {
      if (const LinkSpan* link = link_at(shared->content, *layout, origin, e.position))
        target = link->target;
    }
    shared->press = Kept::Press{e.position, std::move(target)};
  });
  window.on_mouse_event<ui::MouseUpEvent>(
      [layout, shared, hitbox, origin, open = open_link_](const ui::MouseUpEvent& e, ui::DispatchPhase phase,
                                                          ui::Window& w, ui::App& a) {
        if (phase != ui::DispatchPhase::Bubble || e.button != ui::MouseButton::Left)
          return;
        auto target = std::exchange(shared->press.target, std::nullopt);
        if (!target)
          return;
        const float slop = looks::zoomed(4);
        const ui::Point moved = e.position - shared->press.at;
        if (std::abs(moved.x) >= slop || std::abs(moved.y) >= slop || !hitbox.is_hovered(w))
          return;
        const LinkSpan* link = link_at(shared->content, *layout, origin, e.position);
        if (link && link->target == *target)
          (*open)(*target, w, a);
      });
}

}  // namespace core_ui::select
