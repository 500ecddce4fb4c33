// The closed-form layouts of SmartArt graphics: each of the eight layouts places the items as
// shapes in the graphic's box, without interpreting a layout definition.

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/smartart.h"

namespace scrivlane_docx::smartart {

namespace doc = scrivlane_doc;

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr float kPi = 3.14159265f;

// std::min and std::max keep their first operand when the other is NaN; the layouts say which
// operand stands in for a NaN minimum, so these name it.
float min_or(float a, float b, float nan_value) {
  const float m = std::min(a, b);
  return std::isnan(m) ? nan_value : m;
}

float clamp_size(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, 20000.0f) : 0.0f;
}

struct Context {
  const doc::SmartArtSpec& spec;
  float W = 0, H = 0;
  std::vector<std::size_t> top;  // the indices of the top-level items
  float N = 1;

  std::uint64_t accent(std::size_t k) const {
    if (spec.colors == doc::SmartArtColors::Colorful)
      return k % 6 + 1;
    return static_cast<std::uint64_t>(spec.colors) + 1;
  }
  // One accent for the whole graphic; with the colourful scheme the first.
  std::uint64_t single_accent() const {
    return spec.colors == doc::SmartArtColors::Colorful ? 1 : static_cast<std::uint64_t>(spec.colors) + 1;
  }
  std::vector<ShapeTextLine> lines(std::size_t index, bool sub) const {
    return shape_text_lines(spec.items, spec.items.size(), index, sub);
  }
};

void standard_text_box(SmartArtShape& s) {
  s.text_x = s.x + 0.06f * s.cx;
  s.text_y = s.y + 0.06f * s.cy;
  s.text_w = 0.88f * s.cx;
  s.text_h = 0.88f * s.cy;
}

// A box with the standard fill, outline and text box.
SmartArtShape standard_box(std::string_view preset,
                           float x,
                           float y,
                           float cx,
                           float cy,
                           std::uint64_t accent) {
  SmartArtShape s;
  s.preset = preset;
  s.x = x;
  s.y = y;
  s.cx = cx;
  s.cy = cy;
  s.fill = AccentFill{accent, std::nullopt};
  s.line = LightFill{};
  s.line_width = 1;
  standard_text_box(s);
  return s;
}

void inner_text_box(SmartArtShape& s, float d, float inset, float share) {
  s.text_x = s.x + inset * d;
  s.text_y = s.y + inset * d;
  s.text_w = share * d;
  s.text_h = share * d;
}

struct Point {
  float x = 0, y = 0;
};

SmartArtShape connector(Point p, Point q, std::uint64_t accent, float width) {
  SmartArtShape s;
  s.preset = "line";
  s.x = std::min(p.x, q.x);
  s.y = std::min(p.y, q.y);
  s.cx = std::abs(q.x - p.x);
  s.cy = std::abs(q.y - p.y);
  s.flip_h = (q.x - p.x) * (q.y - p.y) < 0;
  s.fill = NoFill{};
  s.line = AccentFill{accent, 60000};
  s.line_width = width;
  s.text_x = s.x;
  s.text_y = s.y;
  s.text_w = s.cx;
  s.text_h = s.cy;
  return s;
}

Point on_circle(Point c, float degrees, float radius) {
  const float a = degrees * kDegrees;
  return {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
}

void basic_list(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  std::size_t cols = 1;
  float best = -1;
  for (std::size_t cand = 1; cand <= n; ++cand) {
    const float rows = std::ceil(c.N / static_cast<float>(cand));
    const float first = 0.9f * c.W / static_cast<float>(cand);
    const float s = min_or(first, 0.9f * c.H / rows * 1.5f, first);
    if (s >= best || cand == 1) {
      best = s;
      cols = cand;
    }
  }
  const float rows = std::ceil(c.N / static_cast<float>(cols));
  const float bw = best, bh = bw / 1.5f;
  const float top = (c.H - (rows * bh + (rows - 1) * 0.1f * bh)) / 2;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t row = k / cols, col = k % cols;
    const float count =
        static_cast<float>(row + 1) == rows ? c.N - static_cast<float>(row * cols) : static_cast<float>(cols);
    const float left = (c.W - (count * bw + (count - 1) * 0.1f * bw)) / 2;
    auto s = standard_box("rect", left + static_cast<float>(col) * (bw + 0.1f * bw),
                          top + static_cast<float>(row) * (bh + 0.1f * bh), bw, bh, c.accent(k));
    s.lines = c.lines(c.top[k], true);
    out.push_back(std::move(s));
  }
}

void process(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  const float bw = c.W / (c.N + (c.N - 1) * 0.45f);
  const float bh = min_or(0.6f * bw, 0.9f * c.H, 0.6f * bw);
  const float gap = 0.45f * bw, step = bw + gap;
  if (n >= 2)
    for (std::size_t k = 0; k + 1 < n; ++k) {
      const float aw = 0.62f * gap;
      const float ah = min_or(0.35f * bh, 0.7f * gap, 0.35f * bh);
      auto s = standard_box("rightArrow", static_cast<float>(k + 1) * step - gap + (gap - aw) / 2,
                            c.H / 2 - ah / 2, aw, ah, c.accent(k));
      s.fill = AccentFill{c.accent(k), 60000};
      s.line = NoFill{};
      out.push_back(std::move(s));
    }
  for (std::size_t k = 0; k < n; ++k) {
    auto s = standard_box("roundRect", static_cast<float>(k) * step, (c.H - bh) / 2, bw, bh, c.accent(k));
    s.lines = c.lines(c.top[k], true);
    out.push_back(std::move(s));
  }
}

void pyramid(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  const float base = min_or(c.W, 1.3f * c.H, c.W);
  const float left = (c.W - base) / 2;
  const float rh = c.H / c.N;
  for (std::size_t k = 0; k < n; ++k) {
    const float kf = static_cast<float>(k);
    if (k == 0) {
      auto s = standard_box("triangle", left + (base - base / c.N) / 2, 0, base / c.N, rh, c.accent(0));
      s.text_x = s.x + 0.22f * s.cx;
      s.text_y = s.y + 0.40f * s.cy;
      s.text_w = 0.56f * s.cx;
      s.text_h = 0.56f * s.cy;
      s.lines = c.lines(c.top[0], true);
      out.push_back(std::move(s));
      continue;
    }
    const float wt = kf * base / c.N, wb = (kf + 1) * base / c.N;
    auto s = standard_box("trapezoid", left + (base - wb) / 2, kf * rh, wb, rh, c.accent(k));
    const float adjust = std::round((wb - wt) / 2 / std::max(std::min(wb, rh), 0.01f) * 100000);
    s.adjust = std::isnan(adjust) ? 0 : static_cast<std::int64_t>(std::clamp(adjust, 0.0f, 10000000.0f));
    const float a = (wt + wb) / 2;
    s.text_x = c.W / 2 - 0.4f * a;
    s.text_y = kf * rh + 0.08f * rh;
    s.text_w = 0.8f * a;
    s.text_h = 0.84f * rh;
    s.lines = c.lines(c.top[k], true);
    out.push_back(std::move(s));
  }
}

void matrix(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  std::size_t cols = 1;
  while (static_cast<float>(cols * cols) < c.N)
    ++cols;
  const float rows = std::ceil(c.N / static_cast<float>(cols));
  const float first = c.W / static_cast<float>(cols);
  const float cell = min_or(first, c.H / rows, first);
  const float gap = 0.04f * cell, side = cell - gap;
  const float ox = (c.W - static_cast<float>(cols) * cell) / 2, oy = (c.H - rows * cell) / 2;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t row = k / cols, col = k % cols;
    auto s = standard_box("roundRect", ox + static_cast<float>(col) * cell + gap / 2,
                          oy + static_cast<float>(row) * cell + gap / 2, side, side, c.accent(k));
    inner_text_box(s, side, 0.1f, 0.8f);
    s.lines = c.lines(c.top[k], true);
    out.push_back(std::move(s));
  }
}

void cycle(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  if (n == 0)
    return;
  const float S = min_or(c.W, c.H, c.W);
  const Point C{c.W / 2, c.H / 2};
  float d = 0.5f * S, R = 0.25f * S, s = 0;
  if (n >= 2) {
    s = std::sin(kPi / c.N);
    d = 0.32f * S;
    for (int i = 0; i < 4; ++i)
      d = min_or(0.32f * S, (S - d) * s * 0.62f, 0.32f * S);
    R = (S - d) / 2;
    const float L = (2 * R * s - d) * 0.6f;
    if (L > 2)
      for (std::size_t k = 0; k < n; ++k) {
        const float a = static_cast<float>(k) * 360 / c.N - 90 + 180 / c.N;
        const float T = min_or(0.6f * L, 0.25f * d, 0.6f * L);
        const Point p = on_circle(C, a, R);
        auto arrow = standard_box("rightArrow", p.x - L / 2, p.y - T / 2, L, T, c.accent(k));
        arrow.rotation = std::fmod(a + 90, 360.0f);
        if (arrow.rotation < 0)
          arrow.rotation += 360;
        arrow.fill = AccentFill{c.accent(k), 60000};
        arrow.line = NoFill{};
        out.push_back(std::move(arrow));
      }
  }
  for (std::size_t k = 0; k < n; ++k) {
    const Point centre = n >= 2 ? on_circle(C, static_cast<float>(k) * 360 / c.N - 90, R) : C;
    auto node = standard_box("ellipse", centre.x - d / 2, centre.y - d / 2, d, d, c.accent(k));
    inner_text_box(node, d, 0.15f, 0.7f);
    node.lines = c.lines(c.top[k], true);
    out.push_back(std::move(node));
  }
}

void radial(const Context& c, std::vector<SmartArtShape>& out) {
  const float S = min_or(c.W, c.H, c.W);
  const Point C{c.W / 2, c.H / 2};
  const auto parents = c.spec.parent_indices();
  std::vector<std::size_t> spokes;
  for (std::size_t j = 1; j < c.spec.items.size(); ++j)
    if (j < parents.size() && (!parents[j] || *parents[j] == 0))
      spokes.push_back(j);
  const std::size_t m = spokes.size();
  if (m == 0) {
    const float d = 0.5f * S;
    auto s = standard_box("ellipse", C.x - d / 2, C.y - d / 2, d, d, c.single_accent());
    inner_text_box(s, d, 0.15f, 0.7f);
    s.lines = c.lines(0, false);
    out.push_back(std::move(s));
    return;
  }
  const float mf = static_cast<float>(m);
  const float s = m == 1 ? 1.0f : std::sin(kPi / mf);
  float ds = 0.24f * S;
  for (int i = 0; i < 4; ++i)
    ds = min_or(0.24f * S, (S - ds) * s * 0.85f, 0.24f * S);
  const float R = (S - ds) / 2;
  const float low = min_or(0.36f * S, 2 * (R - ds / 2 - 0.03f * S), 0.36f * S);
  float dc = std::max(low, 0.05f * S);
  if (std::isnan(dc))
    dc = low;
  std::vector<Point> at;
  for (std::size_t k = 0; k < m; ++k)
    at.push_back(on_circle(C, static_cast<float>(k) * 360 / mf - 90, R));
  for (const Point& p : at)
    out.push_back(connector(C, p, c.single_accent(), 1.5f));
  auto centre = standard_box("ellipse", C.x - dc / 2, C.y - dc / 2, dc, dc, c.single_accent());
  inner_text_box(centre, dc, 0.15f, 0.7f);
  centre.lines = c.lines(0, false);
  out.push_back(std::move(centre));
  for (std::size_t k = 0; k < m; ++k) {
    const std::uint64_t accent =
        c.spec.colors == doc::SmartArtColors::Colorful ? (k + 1) % 6 + 1 : c.single_accent();
    auto spoke = standard_box("ellipse", at[k].x - ds / 2, at[k].y - ds / 2, ds, ds, accent);
    inner_text_box(spoke, ds, 0.15f, 0.7f);
    spoke.lines = c.lines(spokes[k], true);
    out.push_back(std::move(spoke));
  }
}

void venn(const Context& c, std::vector<SmartArtShape>& out) {
  const std::size_t n = c.top.size();
  if (n == 0)
    return;
  const float S = min_or(c.W, c.H, c.W);
  const Point C{c.W / 2, c.H / 2};
  const float f = n >= 2 ? std::max(0.75f / std::sin(kPi / c.N), 0.6f) : 0.0f;
  const float r = S / ((1 + f) * 2);
  const float a0 = n == 2 ? 180.0f : -90.0f;
  const auto angle = [&](std::size_t k) { return static_cast<float>(k) * 360 / c.N + a0; };
  const auto centre = [&](std::size_t k) { return on_circle(C, angle(k), f * r); };
  for (std::size_t k = 0; k < n; ++k) {
    const Point z = centre(k);
    auto s = standard_box("ellipse", z.x - r, z.y - r, 2 * r, 2 * r, c.accent(k));
    s.fill = AccentFill{c.accent(k), 40000};
    s.has_alpha = true;
    s.alpha = 60000;
    s.line = NoFill{};
    out.push_back(std::move(s));
  }
  for (std::size_t k = 0; k < n; ++k) {
    const Point z = centre(k);
    auto s = standard_box("ellipse", z.x - r, z.y - r, 2 * r, 2 * r, c.accent(k));
    s.fill = NoFill{};
    s.line = AccentFill{c.accent(k), std::nullopt};
    s.line_width = 1.5f;
    out.push_back(std::move(s));
  }
  for (std::size_t k = 0; k < n; ++k) {
    const Point label = n < 2 ? centre(k) : on_circle(centre(k), angle(k), 0.35f * r);
    auto s = standard_box("rect", label.x - 0.55f * r, label.y - 0.4f * r, 1.1f * r, 0.8f * r, c.accent(k));
    s.fill = NoFill{};
    s.line = NoFill{};
    s.dark_text = true;
    s.text_x = s.x;
    s.text_y = s.y;
    s.text_w = s.cx;
    s.text_h = s.cy;
    s.lines = c.lines(c.top[k], true);
    out.push_back(std::move(s));
  }
}

void hierarchy(const Context& c, std::vector<SmartArtShape>& out) {
  const auto& items = c.spec.items;
  const std::size_t count = items.size();
  const auto parents = c.spec.parent_indices();
  std::vector<std::vector<std::size_t>> children(count);
  std::vector<std::size_t> roots;
  for (std::size_t i = 0; i < count; ++i) {
    if (i < parents.size() && parents[i] && *parents[i] < count)
      children[*parents[i]].push_back(i);
    else
      roots.push_back(i);
  }
  std::vector<float> leaves(count, 1);
  for (std::size_t i = count; i-- > 0;)
    if (!children[i].empty()) {
      float sum = 0;
      for (const std::size_t ch : children[i])
        sum += leaves[ch];
      leaves[i] = sum;
    }
  float total = 0;
  for (const std::size_t r : roots)
    total += leaves[r];
  total = std::max(total, 1.0f);
  const float u = c.W / total;
  std::uint8_t deepest = 0;
  for (const auto& item : items)
    deepest = std::max(deepest, item.level);
  const float rh = c.H / (static_cast<float>(deepest) + 1);
  const float bw = min_or(0.88f * u, 1.8f * 0.62f * rh, 0.88f * u);
  const float bh = min_or(0.62f * rh, 0.8f * bw, 0.62f * rh);
  const float yo = (rh - bh) / 2;
  std::vector<float> slot(count, 0);
  float x = 0;
  for (const std::size_t r : roots) {
    slot[r] = x;
    x += leaves[r] * u;
  }
  for (std::size_t i = 0; i < count; ++i) {
    float left = slot[i];
    for (const std::size_t ch : children[i]) {
      slot[ch] = left;
      left += leaves[ch] * u;
    }
  }
  const auto cx = [&](std::size_t i) { return slot[i] + leaves[i] * u / 2; };
  const auto top = [&](std::size_t i) { return static_cast<float>(items[i].level) * rh + yo; };
  for (std::size_t p = 0; p < count; ++p) {
    if (children[p].empty())
      continue;
    const float bottom = top(p) + bh;
    const float child_top = top(children[p].front());
    const float mid = (bottom + child_top) / 2;
    out.push_back(connector({cx(p), bottom}, {cx(p), mid}, c.accent(p), 1.5f));
    float lo = cx(p), hi = cx(p);
    for (const std::size_t ch : children[p]) {
      lo = std::min(lo, cx(ch));
      hi = std::max(hi, cx(ch));
    }
    if (hi - lo > 0.5f)
      out.push_back(connector({lo, mid}, {hi, mid}, c.accent(p), 1.5f));
    for (const std::size_t ch : children[p])
      out.push_back(connector({cx(ch), mid}, {cx(ch), child_top}, c.accent(p), 1.5f));
  }
  for (std::size_t i = 0; i < count; ++i) {
    auto s = standard_box("roundRect", cx(i) - bw / 2, top(i), bw, bh, c.accent(i));
    s.lines = c.lines(i, false);
    out.push_back(std::move(s));
  }
}

}  // namespace

std::vector<ShapeTextLine> shape_text_lines(const std::vector<doc::SmartArtItem>& items,
                                            std::size_t count,
                                            std::size_t index,
                                            bool with_sub_items) {
  count = std::min(count, items.size());
  std::vector<ShapeTextLine> lines;
  lines.push_back({index < count ? items[index].text : std::string(), false});
  if (!with_sub_items || index >= count)
    return lines;
  for (std::size_t j = index + 1; j < count && items[j].level > items[index].level; ++j)
    lines.push_back({"\xE2\x80\xA2 " + items[j].text, true});
  return lines;
}

std::vector<SmartArtShape> layout_shapes(const doc::SmartArtSpec& spec, float width, float height) {
  Context c{spec};
  c.W = clamp_size(width);
  c.H = clamp_size(height);
  std::vector<SmartArtShape> out;
  if (c.H < 1 || c.W < 1 || spec.items.empty())
    return out;
  for (std::size_t i = 0; i < spec.items.size(); ++i)
    if (spec.items[i].level == 0)
      c.top.push_back(i);
  c.N = static_cast<float>(std::max<std::size_t>(c.top.size(), 1));
  switch (spec.layout) {
    case doc::SmartArtLayout::BasicList:
      basic_list(c, out);
      break;
    case doc::SmartArtLayout::Process:
      process(c, out);
      break;
    case doc::SmartArtLayout::Pyramid:
      pyramid(c, out);
      break;
    case doc::SmartArtLayout::Matrix:
      matrix(c, out);
      break;
    case doc::SmartArtLayout::Cycle:
      cycle(c, out);
      break;
    case doc::SmartArtLayout::Radial:
      radial(c, out);
      break;
    case doc::SmartArtLayout::Venn:
      venn(c, out);
      break;
    case doc::SmartArtLayout::Hierarchy:
      hierarchy(c, out);
      break;
  }
  return out;
}

}  // namespace scrivlane_docx::smartart
