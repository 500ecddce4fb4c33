#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "lib/ui/detail/damage.h"
#include "lib/ui/text.h"

namespace ui::detail {
namespace {

struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  void add(std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
  }
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(const void* p) { add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void add(const Bounds& b) { add(b.origin.x), add(b.origin.y), add(b.size.width), add(b.size.height); }
  void add(const Rgba& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
  template <class T>
  void add(const Corners<T>& c) {
    add(c.top_left), add(c.top_right), add(c.bottom_right), add(c.bottom_left);
  }
  template <class T>
  void add(const Edges<T>& e) {
    add(e.top), add(e.right), add(e.bottom), add(e.left);
  }
};

Bounds grow(const Bounds& b, float by) {
  return {{b.left() - by, b.top() - by}, {b.size.width + 2 * by, b.size.height + 2 * by}};
}

Bounds union_of(const Bounds& a, const Bounds& b) {
  if (a.empty())
    return b;
  if (b.empty())
    return a;
  const float l = std::min(a.left(), b.left()), t = std::min(a.top(), b.top());
  const float r = std::max(a.right(), b.right()), bo = std::max(a.bottom(), b.bottom());
  return {{l, t}, {r - l, bo - t}};
}

}  // namespace

std::optional<Bounds> command_reach(const DisplayCmd& cmd) {
  if (const auto* q = std::get_if<QuadCmd>(&cmd))
    return grow(q->bounds, 1);
  if (const auto* s = std::get_if<ShadowCmd>(&cmd))
    return grow(s->bounds, std::ceil(s->blur) + 2);
  if (const auto* t = std::get_if<TextCmd>(&cmd)) {
    if (!t->text)
      return Bounds{};
    // Glyphs may reach past the line box (slanted faces, marks above and below).
    return grow(Bounds{t->origin, t->text->size()}, t->text->line_height() / 2 + 1);
  }
  if (const auto* im = std::get_if<ImageCmd>(&cmd))
    return grow(im->bounds, 1);
  if (const auto* m = std::get_if<MonoImageCmd>(&cmd))
    return grow(m->bounds, 1);
  if (const auto* p = std::get_if<PathCmd>(&cmd)) {
    if (p->points.empty())
      return Bounds{};
    float l = p->points[0].x, t = p->points[0].y, r = l, b = t;
    for (const auto& pt : p->points) {
      l = std::min(l, pt.x), t = std::min(t, pt.y), r = std::max(r, pt.x), b = std::max(b, pt.y);
    }
    return grow(Bounds{{l, t}, {r - l, b - t}}, p->stroke_width / 2 + 1);
  }
  return std::nullopt;
}

std::vector<Bounds> merge_rects(std::vector<Bounds> rects, std::size_t most) {
  std::erase_if(rects, [](const Bounds& b) { return b.empty(); });
  // Rectangles that overlap or nearly touch become one; then the closest pairs
  // join until few enough are left.
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        if (grow(rects[i], 2).intersects(rects[j])) {
          rects[i] = union_of(rects[i], rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
  }
  while (rects.size() > most) {
    std::size_t bi = 0, bj = 1;
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const Bounds u = union_of(rects[i], rects[j]);
        const float waste = u.size.width * u.size.height - rects[i].size.width * rects[i].size.height -
                            rects[j].size.width * rects[j].size.height;
        if (waste < best)
          best = waste, bi = i, bj = j;
      }
    }
    rects[bi] = union_of(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return rects;
}

std::vector<Bounds> DamageTracker::track(const DisplayList& list, Size viewport, float scale) {
  const Bounds all{{0, 0}, viewport};
  std::vector<Entry> cur;
  cur.reserve(list.cmds.size());
  std::vector<std::shared_ptr<const void>> keep;
  // The clips and layers around a command change what it draws.
  struct Context {
    std::uint64_t hash;
    Bounds clip;
  };
  std::vector<Context> stack{{0, all}};
  auto entry = [&](Hasher& h, const DisplayCmd& cmd) {
    h.add(stack.back().hash);
    const Bounds b = command_reach(cmd).value_or(Bounds{}).intersect(stack.back().clip);
    if (!b.empty())
      cur.push_back(Entry{h.h, b});
  };
  for (const auto& cmd : list.cmds) {
    Hasher h;
    h.add(static_cast<std::uint64_t>(cmd.index()));
    if (const auto* q = std::get_if<QuadCmd>(&cmd)) {
      h.add(q->bounds), h.add(q->radii), h.add(q->background), h.add(q->border_widths),
          h.add(q->border_color);
      entry(h, cmd);
    } else if (const auto* s = std::get_if<ShadowCmd>(&cmd)) {
      h.add(s->bounds), h.add(s->radii), h.add(s->color), h.add(s->blur), h.add(s->owner),
          h.add(s->owner_radii);
      entry(h, cmd);
    } else if (const auto* t = std::get_if<TextCmd>(&cmd)) {
      if (!t->text)
        continue;
      h.add(t->text.get()), h.add(t->origin.x), h.add(t->origin.y), h.add(t->opacity);
      keep.push_back(t->text);
      entry(h, cmd);
    } else if (const auto* im = std::get_if<ImageCmd>(&cmd)) {
      h.add(im->bounds), h.add(im->radii), h.add(im->image.get()),
          h.add(static_cast<std::uint64_t>(im->grayscale));
      keep.push_back(im->image);
      entry(h, cmd);
    } else if (const auto* m = std::get_if<MonoImageCmd>(&cmd)) {
      h.add(m->bounds), h.add(m->mask.get()), h.add(m->color);
      keep.push_back(m->mask);
      entry(h, cmd);
    } else if (const auto* p = std::get_if<PathCmd>(&cmd)) {
      if (p->points.empty())
        continue;
      for (const auto& pt : p->points)
        h.add(pt.x), h.add(pt.y);
      h.add(p->color), h.add(p->stroke_width), h.add(static_cast<std::uint64_t>(p->closed));
      entry(h, cmd);
    } else if (const auto* c = std::get_if<PushClipCmd>(&cmd)) {
      Hasher ch;
      ch.add(stack.back().hash), ch.add(c->bounds), ch.add(c->radii);
      stack.push_back(Context{ch.h, stack.back().clip.intersect(c->bounds)});
    } else if (const auto* l = std::get_if<PushLayerCmd>(&cmd)) {
      Hasher lh;
      lh.add(stack.back().hash), lh.add(l->opacity), lh.add(l->bounds);
      stack.push_back(Context{lh.h, stack.back().clip.intersect(l->bounds)});
    } else if (std::holds_alternative<PopClipCmd>(cmd) || std::holds_alternative<PopLayerCmd>(cmd)) {
      if (stack.size() > 1)
        stack.pop_back();
    }
  }

  std::vector<Bounds> damage;
  if (!valid_ || viewport != viewport_ || scale != scale_) {
    damage.push_back(all);
  } else {
    // Match each command to an unused one of the frame before with the same
    // hash, in order. Unmatched commands on either side are damage, and so is
    // a matched one that now comes before something it used to come after.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> before;
    before.reserve(prev_.size());
    for (std::uint32_t i = prev_.size(); i-- > 0;)
      before[prev_[i].hash].push_back(i);
    std::vector<bool> used(prev_.size(), false);
    std::int64_t latest = -1;
    for (const Entry& e : cur) {
      auto it = before.find(e.hash);
      if (it == before.end() || it->second.empty()) {
        damage.push_back(e.bounds);
        continue;
      }
      const std::uint32_t at = it->second.back();
      it->second.pop_back();
      used[at] = true;
      if (static_cast<std::int64_t>(at) < latest)
        damage.push_back(e.bounds);
      latest = std::max<std::int64_t>(latest, at);
    }
    for (std::size_t i = 0; i < prev_.size(); ++i)
      if (!used[i])
        damage.push_back(prev_[i].bounds);
  }
  prev_ = std::move(cur);
  keep_ = std::move(keep);
  viewport_ = viewport;
  scale_ = scale;
  valid_ = true;

  // Many scattered changes are painted as one: merging them would cost more than it saves.
  if (damage.size() > 64) {
    Bounds u;
    for (const auto& b : damage)
      u = union_of(u, b);
    damage.assign(1, u);
  }
  damage = merge_rects(std::move(damage), 8);
  // Out to whole device pixels: a partly covered pixel is repainted whole.
  for (auto& b : damage) {
    b = b.intersect(all);
    const float l = std::floor(b.left() * scale) / scale, t = std::floor(b.top() * scale) / scale;
    const float r = std::ceil(b.right() * scale) / scale, bo = std::ceil(b.bottom() * scale) / scale;
    b = Bounds{{l, t}, {r - l, bo - t}}.intersect(all);
  }
  std::erase_if(damage, [](const Bounds& b) { return b.empty(); });
  return damage;
}

}  // namespace ui::detail
