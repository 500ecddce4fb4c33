#include "lib/ui/layout.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <tuple>
#include <utility>

namespace ui {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool def(float v) {
  return std::isfinite(v);
}

// A length against the size it is a fraction of (NaN: indefinite). Rem was
// resolved when the node was requested.
float resolve(const Length& l, float basis) {
  switch (l.kind) {
    case Length::Kind::Px:
    case Length::Kind::Rem:
      return l.value;
    case Length::Kind::Percent:
      return def(basis) ? l.value * basis : kNaN;
    case Length::Kind::Auto:
      return kNaN;
  }
  return kNaN;
}

float resolve_or(const Length& l, float basis, float fallback) {
  const float v = resolve(l, basis);
  return def(v) ? v : fallback;
}

float clampf(float v, float lo, float hi) {
  // max wins over min, as in CSS
  if (def(hi) && v > hi)
    v = hi;
  if (def(lo) && v < lo)
    v = lo;
  return v;
}

struct Input {
  float known_w = kNaN, known_h = kNaN;
  AvailableSpace aw = AvailableSpace::max_content(), ah = AvailableSpace::max_content();
  float parent_w = kNaN, parent_h = kNaN;
  bool perform = false;
  // The content's own size is wanted: the node's width/height are not applied.
  bool ignore_w = false, ignore_h = false;
  // The known size is the one laid out but not definite: percentages of the
  // children inside resolve as auto (a box sized by its content).
  bool loose_w = false, loose_h = false;

  bool same(const Input& o) const {
    auto eq = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    return eq(known_w, o.known_w) && eq(known_h, o.known_h) && aw == o.aw && ah == o.ah &&
           eq(parent_w, o.parent_w) && eq(parent_h, o.parent_h) && ignore_w == o.ignore_w &&
           ignore_h == o.ignore_h && loose_w == o.loose_w && loose_h == o.loose_h;
  }
};

struct CacheEntry {
  Input in;
  Size out;
};

// Sizes measured for earlier inputs. Slots past `size` are never read, so they
// are left unset: a frame makes thousands of nodes.
struct Cache {
  static constexpr std::uint8_t kSlots = 8;
  union {
    std::array<CacheEntry, kSlots> e;
  };
  std::uint8_t next = 0, size = 0;
  Cache() {}  // NOLINT: the slots stay unset on purpose
  Cache(const Cache& o) : next(o.next), size(o.size) { std::copy_n(o.e.begin(), o.size, e.begin()); }
  Cache& operator=(const Cache& o) {
    std::copy_n(o.e.begin(), o.size, e.begin());
    next = o.next, size = o.size;
    return *this;
  }
  const Size* find(const Input& in) const {
    for (std::uint8_t i = 0; i < size; ++i)
      if (e[i].in.same(in))
        return &e[i].out;
    return nullptr;
  }
  void add(const Input& in, Size out) {
    e[next] = CacheEntry{in, out};
    next = static_cast<std::uint8_t>((next + 1) % kSlots);
    if (size < kSlots)
      ++size;
  }
};

// Where the first of `n` things starts and the step between them, for `free`
// space left over (negative when they overflow).
std::pair<float, float> distribute(Justify how, float free, float n, float gap) {
  switch (how) {
    case Justify::End:
      return {free, gap};
    case Justify::Center:
      return {free / 2, gap};
    case Justify::SpaceBetween:
      return {0, n > 1 && free > 0 ? gap + free / (n - 1) : gap};
    // Distributed alignments that overflow fall back to the start.
    case Justify::SpaceAround:
      return free > 0 ? std::pair(free / n / 2, gap + free / n) : std::pair(0.f, gap);
    case Justify::SpaceEvenly:
      return free > 0 ? std::pair(free / (n + 1), gap + free / (n + 1)) : std::pair(0.f, gap);
    default:
      return {0, gap};
  }
}

AvailableSpace shrink(const AvailableSpace& a, float by) {
  if (a.kind != AvailableSpace::Kind::Definite)
    return a;
  return AvailableSpace::definite(std::max(0.f, a.value - by));
}

}  // namespace

struct LayoutEngine::Impl {
  struct Node {
    explicit Node(const LayoutStyle& style) : s(style) {}
    LayoutStyle s;
    std::uint32_t first_child = 0;
    std::uint32_t child_count = 0;
    MeasureFn measure;
    Bounds result;
    Size content;
    Cache cache;
    bool uses_percent = false;        // else the parent's size cannot change the result
    std::shared_ptr<const void> key;  // what the measure depends on
    // Across frames. A subtree's nodes are contiguous and end at its root.
    std::uint64_t hash = 0;      // of the subtree's build; 0: never reused
    std::uint32_t span = 1;      // nodes in the subtree
    std::uint32_t same = kNone;  // the first node of its frame built alike (once indexed)
    std::uint32_t prev = kNone;  // a node of the previous frame built alike
    bool placed = false;         // `last` holds the input of its last placing pass
    Input last;
  };
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // Subtree hash -> the first node of a frame with it (open addressing).
  struct Index {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> slots;  // hash 0: empty
    std::size_t used = 0;
    void clear(std::size_t expected) {
      std::size_t cap = 64;
      while (cap < expected * 2)
        cap *= 2;
      if (slots.size() != cap)
        slots.assign(cap, {0, 0});
      else
        std::fill(slots.begin(), slots.end(), std::pair<std::uint64_t, std::uint32_t>{0, 0});
      used = 0;
    }
    std::uint32_t find(std::uint64_t h) const {
      if (slots.empty())
        return kNone;
      const std::size_t mask = slots.size() - 1;
      for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        if (slots[i].first == h)
          return slots[i].second;
        if (slots[i].first == 0)
          return kNone;
      }
    }
    void insert(std::uint64_t h, std::uint32_t id) {
      if ((used + 1) * 2 > slots.size()) {
        auto old = std::move(slots);
        slots.assign(std::max<std::size_t>(64, old.size() * 2), {0, 0});
        used = 0;
        for (const auto& [k, v] : old)
          if (k)
            insert(k, v);
      }
      const std::size_t mask = slots.size() - 1;
      std::size_t i = h & mask;
      while (slots[i].first != 0)
        i = (i + 1) & mask;
      slots[i] = {h, id};
      ++used;
    }
  };
  struct Frame {
    std::vector<Node> nodes;
    std::vector<LayoutId> children;
    Index index;
  };
  Frame cur, old;
  bool old_indexed = false;
  std::vector<Node>& nodes = cur.nodes;
  std::vector<LayoutId>& children = cur.children;

  // Starts a node in place; `finish` links it once its style and measure are set.
  Node& start(const LayoutStyle& style, float rem);
  LayoutId finish(const LayoutId* kids, std::size_t count);
  bool alike_before(const Node& node, std::uint32_t other, const LayoutId* kids, bool canonical) const;
  void index_old();
  void place_copy(Node& n, LayoutId id, const Input& in);

  struct Item {
    LayoutId id;
    float base = 0, hyp = 0, min_main = 0, max_main = kInf, target = 0;
    float min_cross = 0, max_cross = kInf;
    float def_cross = kNaN;
    float cross = 0;
    float m_main_start = 0, m_main_end = 0, m_cross_start = 0, m_cross_end = 0;
    bool auto_main_start = false, auto_main_end = false, auto_cross_start = false, auto_cross_end = false;
    Align align = Align::Stretch;
    bool frozen = false;
    // The automatic minimum is measured only when a shrinking line needs it.
    bool min_pending = false;
    float min_measure_cross = kNaN, min_def_main = kNaN;
    AvailableSpace min_a_cross;
    float main_pos = 0, cross_pos = 0;
    float pb_main = 0, pb_cross = 0;
    bool auto_cross = true;
    bool definite_basis = false;  // the basis is a length, not the content
    bool stretches() const {
      return align == Align::Stretch && auto_cross && !auto_cross_start && !auto_cross_end;
    }
    float inner_base() const { return std::max(0.f, base - pb_main); }
    float outer_hyp() const { return hyp + m_main_start + m_main_end; }
    float outer_target() const { return target + m_main_start + m_main_end; }
    float outer_cross() const { return cross + m_cross_start + m_cross_end; }
  };
  struct Line {
    std::size_t begin = 0, end = 0;
    float cross = 0;
    float cross_pos = 0;
  };

  struct Scratch {
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<float> violation;
  };
  std::deque<Scratch> scratch;  // references stay valid as it grows
  std::size_t depth = 0;

  Size compute(LayoutId id, const Input& raw);
  Size container(Node& n,
                 const Input& in,
                 float known_w,
                 float known_h,
                 const Edges<float>& pad,
                 float pct_w,
                 float pct_h);
  void place_absolute(Node& n, Size size, const Edges<float>& pad);
};

LayoutEngine::LayoutEngine() : impl_(std::make_unique<Impl>()) {}
LayoutEngine::~LayoutEngine() = default;

void LayoutEngine::clear() {
  Impl& m = *impl_;
  std::swap(m.cur, m.old);
  // The measures belong to elements of a finished frame: the old nodes keep
  // only what they measured.
  for (auto& n : m.old.nodes)
    n.measure = nullptr;
  m.cur.nodes.clear();
  m.cur.children.clear();
  m.old_indexed = false;
}

std::size_t LayoutEngine::node_count() const {
  return impl_->nodes.size();
}

namespace {
// Turns rem lengths into pixels and tells whether any length (insets aside)
// is a percentage, in one pass over the style.
bool prepare_lengths(LayoutStyle& s, float rem) {
  bool percent = false;
  auto one = [&](Length& l, bool counts) {
    if (l.kind == Length::Kind::Rem) {
      l = px(l.value * rem);
    } else if (counts && l.kind == Length::Kind::Percent) {
      percent = true;
    }
  };
  auto edges = [&](Edges<Length>& e, bool counts) {
    one(e.top, counts), one(e.right, counts), one(e.bottom, counts), one(e.left, counts);
  };
  one(s.flex_basis, true), one(s.width, true), one(s.height, true);
  one(s.min_width, true), one(s.min_height, true), one(s.max_width, true), one(s.max_height, true);
  edges(s.margin, true), edges(s.padding, true), edges(s.inset, false);
  one(s.column_gap, true), one(s.row_gap, true);
  return percent;
}
}  // namespace

namespace {

// FNV-style mixing of the words that make up a build.
struct Hasher {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  void add(std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL ^ (h >> 29); }
  void add(float v) { add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v))); }
  void add(const Length& l) {
    add(static_cast<std::uint64_t>(l.kind));
    add(l.value);
  }
  template <class T>
  void add(const Edges<T>& e) {
    add(e.top), add(e.right), add(e.bottom), add(e.left);
  }
};

std::uint64_t style_hash(const LayoutStyle& s) {
  Hasher h;
  h.add(static_cast<std::uint64_t>(s.display) | static_cast<std::uint64_t>(s.position) << 8 |
        static_cast<std::uint64_t>(s.direction) << 16 | static_cast<std::uint64_t>(s.wrap) << 24 |
        static_cast<std::uint64_t>(s.align_items) << 32 |
        static_cast<std::uint64_t>(s.align_self ? 1 + static_cast<int>(*s.align_self) : 0) << 40 |
        static_cast<std::uint64_t>(s.align_content) << 48 |
        static_cast<std::uint64_t>(s.justify_content) << 56);
  h.add(static_cast<std::uint64_t>(s.overflow_x) | static_cast<std::uint64_t>(s.overflow_y) << 8);
  h.add(s.flex_grow), h.add(s.flex_shrink), h.add(s.flex_basis);
  h.add(s.width), h.add(s.height), h.add(s.min_width), h.add(s.min_height), h.add(s.max_width),
      h.add(s.max_height);
  h.add(s.margin), h.add(s.padding), h.add(s.inset), h.add(s.border);
  h.add(s.column_gap), h.add(s.row_gap);
  return h.h;
}

}  // namespace

// Whether `node` (children `kids`) is built as node `other` of the previous
// frame: same style, same key, and children built alike in order. With
// `canonical`, children may be twins of `other`'s children rather than them.
bool LayoutEngine::Impl::alike_before(const Node& node,
                                      std::uint32_t other,
                                      const LayoutId* kids,
                                      bool canonical) const {
  const Node& o = old.nodes[other];
  if (o.child_count != node.child_count || o.key != node.key || !(o.s == node.s))
    return false;
  for (std::uint32_t k = 0; k < node.child_count; ++k) {
    const std::uint32_t twin = nodes[kids[k]].prev;
    const std::uint32_t theirs = old.children[o.first_child + k];
    if (twin == kNone)
      return false;
    if (twin != theirs && (!canonical || old.nodes[twin].same != old.nodes[theirs].same))
      return false;
  }
  return true;
}

// Numbers the previous frame's nodes by the first node built alike (children
// come before their parents, so theirs are known) and tables them by hash.
void LayoutEngine::Impl::index_old() {
  if (old_indexed)
    return;
  old_indexed = true;
  old.index.clear(old.nodes.size());
  for (std::uint32_t id = 0; id < old.nodes.size(); ++id) {
    Node& n = old.nodes[id];
    if (n.hash == 0)
      continue;
    n.same = id;
    const std::uint32_t first = old.index.find(n.hash);
    if (first == kNone) {
      old.index.insert(n.hash, id);
      continue;
    }
    const Node& f = old.nodes[first];
    if (f.child_count != n.child_count || f.key != n.key || !(f.s == n.s))
      continue;
    bool alike = true;
    for (std::uint32_t k = 0; alike && k < n.child_count; ++k) {
      alike =
          old.nodes[old.children[n.first_child + k]].same == old.nodes[old.children[f.first_child + k]].same;
    }
    if (alike)
      n.same = first;
  }
}

// Finds the node's twin in the previous frame. Twins are checked in full (the
// hash only finds them), so a reused result is always the one computing would give.
LayoutEngine::Impl::Node& LayoutEngine::Impl::start(const LayoutStyle& style, float rem) {
  Node& node = nodes.emplace_back(style);
  node.uses_percent = prepare_lengths(node.s, rem);
  return node;
}

LayoutId LayoutEngine::Impl::finish(const LayoutId* kids, std::size_t count) {
  const auto id = static_cast<LayoutId>(nodes.size() - 1);
  Node& node = nodes.back();
  node.first_child = static_cast<std::uint32_t>(children.size());
  node.child_count = static_cast<std::uint32_t>(count);
  children.insert(children.end(), kids, kids + count);

  bool reusable = !node.measure || node.key;
  // The children must be the nodes just before this one, each subtree whole.
  LayoutId expected = id;
  for (std::size_t k = count; reusable && k-- > 0;) {
    const Node& c = nodes[kids[k]];
    if (kids[k] + 1 != expected || c.hash == 0) {
      reusable = false;
    } else {
      node.span += c.span;
      expected = kids[k] + 1 - c.span;
    }
  }
  if (reusable) {
    Hasher h;
    h.add(style_hash(node.s));
    h.add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node.key.get())));
    h.add(static_cast<std::uint64_t>(count));
    for (std::size_t k = 0; k < count; ++k)
      h.add(nodes[kids[k]].hash);
    node.hash = h.h ? h.h : 1;

    // Frames mostly repeat, so the node at the same place comes first; the
    // table of the previous frame is made only when that fails.
    std::uint32_t before = kNone;
    if (id < old.nodes.size() && old.nodes[id].hash == node.hash && alike_before(node, id, kids, false)) {
      before = id;
    } else {
      index_old();
      const std::uint32_t first = old.index.find(node.hash);
      if (first != kNone && alike_before(node, first, kids, true))
        before = first;
    }
    if (before != kNone) {
      node.prev = before;
      const Node& o = old.nodes[before];
      node.cache = o.cache;
    }
  }
  return id;
}

LayoutId LayoutEngine::request_layout(const LayoutStyle& style, const LayoutId* kids, std::size_t count) {
  impl_->start(style, rem_);
  return impl_->finish(kids, count);
}

LayoutId LayoutEngine::request_measured_layout(const LayoutStyle& style,
                                               MeasureFn measure,
                                               std::shared_ptr<const void> key) {
  Impl::Node& node = impl_->start(style, rem_);
  node.measure = std::move(measure);
  node.key = std::move(key);
  return impl_->finish(nullptr, 0);
}

void LayoutEngine::compute_layout(LayoutId root,
                                  Size available,
                                  std::optional<float> known_width,
                                  std::optional<float> known_height) {
  Input in;
  if (known_width)
    in.known_w = *known_width;
  if (known_height)
    in.known_h = *known_height;
  in.aw = AvailableSpace::definite(available.width);
  in.ah = AvailableSpace::definite(available.height);
  in.parent_w = available.width;
  in.parent_h = available.height;
  in.perform = true;
  impl_->nodes[root].result.origin = {};
  impl_->compute(root, in);
}

Bounds LayoutEngine::layout_bounds(LayoutId id) const {
  return impl_->nodes[id].result;
}
Size LayoutEngine::content_size(LayoutId id) const {
  return impl_->nodes[id].content;
}

Size LayoutEngine::Impl::compute(LayoutId id, const Input& raw) {
  Node& n = nodes[id];
  const LayoutStyle& s = n.s;
  // Inputs that cannot change the result are dropped, so the cache sees equal keys.
  Input in = raw;
  if (!n.uses_percent)
    in.parent_w = in.parent_h = kNaN;
  if (def(in.known_w))
    in.aw = AvailableSpace::definite(in.known_w);
  if (def(in.known_h))
    in.ah = AvailableSpace::definite(in.known_h);
  if (!def(in.known_h))
    in.loose_h = false;
  if (!in.perform) {
    if (const Size* hit = n.cache.find(in))
      return *hit;
  } else if (n.prev != kNone && old.nodes[n.prev].placed && old.nodes[n.prev].last.same(in)) {
    // Placed alike last frame with the same room: the whole subtree is as it was.
    place_copy(n, id, in);
    return n.result.size;
  }
  // Padding and margins take percentages of the containing block's width.
  const Edges<float> pad{
      resolve_or(s.padding.top, in.parent_w, 0), resolve_or(s.padding.right, in.parent_w, 0),
      resolve_or(s.padding.bottom, in.parent_w, 0), resolve_or(s.padding.left, in.parent_w, 0)};
  const float pb_w = pad.left + pad.right + s.border.left + s.border.right;
  const float pb_h = pad.top + pad.bottom + s.border.top + s.border.bottom;
  const float min_w = std::max(resolve_or(s.min_width, in.parent_w, 0), pb_w);
  const float min_h = std::max(resolve_or(s.min_height, in.parent_h, 0), pb_h);
  const float max_w = resolve_or(s.max_width, in.parent_w, kInf);
  const float max_h = resolve_or(s.max_height, in.parent_h, kInf);
  const float style_w = in.ignore_w ? kNaN : resolve(s.width, in.parent_w);
  const float style_h = in.ignore_h ? kNaN : resolve(s.height, in.parent_h);
  float known_w = in.known_w, known_h = in.known_h;
  if (!def(known_w) && def(style_w))
    known_w = clampf(style_w, min_w, max_w);
  if (!def(known_h) && def(style_h))
    known_h = clampf(style_h, min_h, max_h);
  if (def(known_w))
    known_w = std::max(known_w, pb_w);
  if (def(known_h))
    known_h = std::max(known_h, pb_h);
  // Percentages inside resolve against definite sizes only: a height that
  // comes from the content is not one (its percentages behave as auto).
  const float pct_w = def(known_w) ? known_w - pb_w : kNaN;
  const float pct_h = def(known_h) && (!in.loose_h || def(style_h)) ? known_h - pb_h : kNaN;

  Size out;
  if (!in.perform && def(known_w) && def(known_h)) {
    out = {known_w, known_h};
  } else if (n.child_count == 0) {
    Size content;
    if (n.measure) {
      std::optional<float> kw, kh;
      if (def(known_w))
        kw = known_w - pb_w;
      if (def(known_h))
        kh = known_h - pb_h;
      AvailableSpace aw = shrink(in.aw, pb_w), ah = shrink(in.ah, pb_h);
      if (kw)
        aw = AvailableSpace::definite(*kw);
      if (kh)
        ah = AvailableSpace::definite(*kh);
      content = n.measure(kw, kh, aw, ah);
    }
    out.width = def(known_w) ? known_w : clampf(content.width + pb_w, min_w, max_w);
    out.height = def(known_h) ? known_h : clampf(content.height + pb_h, min_h, max_h);
    if (in.perform)
      n.content = out;
  } else {
    out = container(n, in, known_w, known_h, pad, pct_w, pct_h);
    if (def(known_w))
      out.width = known_w;
    if (def(known_h))
      out.height = known_h;
    out.width = clampf(out.width, min_w, max_w);
    out.height = clampf(out.height, min_h, max_h);
  }

  if (in.perform) {
    Node& m = nodes[id];
    m.result.size = out;
    m.placed = true;
    m.last = in;
    if (m.child_count)
      place_absolute(m, out, pad);
  } else {
    Node& m = nodes[id];
    m.cache.add(in, out);
  }
  return out;
}

Size LayoutEngine::Impl::container(Node& node,
                                   const Input& in,
                                   float known_w,
                                   float known_h,
                                   const Edges<float>& pad,
                                   float pct_w,
                                   float pct_h) {
  const LayoutId self = static_cast<LayoutId>(&node - nodes.data());
  // Nodes are all requested before computing starts, so `nodes` never grows
  // under us and the style can be read in place rather than copied per call.
  const LayoutStyle& s = node.s;
  const bool row = s.direction == FlexDirection::Row;
  const float pb_w = pad.left + pad.right + s.border.left + s.border.right;
  const float pb_h = pad.top + pad.bottom + s.border.top + s.border.bottom;
  const float pb_main = row ? pb_w : pb_h, pb_cross = row ? pb_h : pb_w;

  const float inner_w = def(known_w) ? known_w - pb_w : kNaN;
  const float inner_h = def(known_h) ? known_h - pb_h : kNaN;
  const float inner_main = row ? inner_w : inner_h;
  const float inner_cross = row ? inner_h : inner_w;
  const float pct_main = row ? pct_w : pct_h;
  const float pct_cross = row ? pct_h : pct_w;
  const AvailableSpace& a_main_in = row ? in.aw : in.ah;
  const AvailableSpace& a_cross_in = row ? in.ah : in.aw;
  AvailableSpace a_main = def(inner_main) ? AvailableSpace::definite(inner_main) : shrink(a_main_in, pb_main);
  AvailableSpace a_cross =
      def(inner_cross) ? AvailableSpace::definite(inner_cross) : shrink(a_cross_in, pb_cross);
  const float main_gap = resolve_or(row ? s.column_gap : s.row_gap, pct_main, 0);
  const float cross_gap = resolve_or(row ? s.row_gap : s.column_gap, pct_cross, 0);
  // Heights not definite in this box stay loose in its children.
  const bool loose_main = !row && !def(pct_main);
  const bool loose_cross = row && !def(pct_cross);

  auto main_of = [&](Size sz) { return row ? sz.width : sz.height; };
  auto cross_of = [&](Size sz) { return row ? sz.height : sz.width; };

  // Measures a child with the main and cross sizes given (NaN: free).
  auto measure = [&](LayoutId c, float main, float cross, AvailableSpace am, AvailableSpace ac,
                     bool content_only = false) {
    Input ci;
    (row ? ci.ignore_w : ci.ignore_h) = content_only;
    ci.known_w = row ? main : cross;
    ci.known_h = row ? cross : main;
    ci.loose_h = row ? loose_cross : loose_main;
    ci.aw = row ? am : ac;
    ci.ah = row ? ac : am;
    ci.parent_w = pct_w;
    ci.parent_h = pct_h;
    return compute(c, ci);
  };

  auto ensure_min = [&](Item& it) {
    if (!it.min_pending)
      return;
    it.min_pending = false;
    float content_min = main_of(
        measure(it.id, kNaN, it.min_measure_cross, AvailableSpace::min_content(), it.min_a_cross, true));
    if (def(it.min_def_main))
      content_min = std::min(content_min, it.min_def_main);
    it.min_main = std::max(it.min_main, std::min(content_min, it.max_main));
  };

  // Scratch buffers by recursion depth: no allocation per call once warm.
  if (scratch.size() <= depth)
    scratch.emplace_back();
  Scratch& mine = scratch[depth];
  ++depth;
  struct Leave {
    std::size_t& depth;
    ~Leave() { --depth; }
  } leave{depth};
  std::vector<Item>& items = mine.items;
  items.clear();
  items.reserve(node.child_count);
  const std::uint32_t first = node.first_child, count = node.child_count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const LayoutId c = children[first + k];
    const LayoutStyle& cs = nodes[c].s;
    if (cs.display == Display::None || cs.position == Position::Absolute)
      continue;
    Item it;
    it.id = c;
    const Length& ms = row ? cs.margin.left : cs.margin.top;
    const Length& me = row ? cs.margin.right : cs.margin.bottom;
    const Length& cs_ = row ? cs.margin.top : cs.margin.left;
    const Length& ce = row ? cs.margin.bottom : cs.margin.right;
    it.auto_main_start = ms.is_auto();
    it.auto_main_end = me.is_auto();
    it.auto_cross_start = cs_.is_auto();
    it.auto_cross_end = ce.is_auto();
    it.m_main_start = resolve_or(ms, inner_w, 0);
    it.m_main_end = resolve_or(me, inner_w, 0);
    it.m_cross_start = resolve_or(cs_, inner_w, 0);
    it.m_cross_end = resolve_or(ce, inner_w, 0);
    it.align = cs.align_self.value_or(s.align_items);

    const float pl = resolve_or(cs.padding.left, inner_w, 0), pr = resolve_or(cs.padding.right, inner_w, 0);
    const float pt = resolve_or(cs.padding.top, inner_w, 0), pbt = resolve_or(cs.padding.bottom, inner_w, 0);
    const float c_pb_w = cs.border.left + cs.border.right + pl + pr;
    const float c_pb_h = cs.border.top + cs.border.bottom + pt + pbt;
    it.pb_main = row ? c_pb_w : c_pb_h;
    it.pb_cross = row ? c_pb_h : c_pb_w;
    const float def_main = resolve(row ? cs.width : cs.height, pct_main);
    // Only an auto cross size stretches (a percentage that resolves as auto does not).
    it.auto_cross = (row ? cs.height : cs.width).is_auto();
    it.def_cross = resolve(row ? cs.height : cs.width, pct_cross);
    it.min_cross = std::max(resolve_or(row ? cs.min_height : cs.min_width, pct_cross, 0), it.pb_cross);
    it.max_cross = resolve_or(row ? cs.max_height : cs.max_width, pct_cross, kInf);
    if (def(it.def_cross))
      it.def_cross = clampf(it.def_cross, it.min_cross, it.max_cross);
    it.max_main = resolve_or(row ? cs.max_width : cs.max_height, pct_main, kInf);
    it.min_main = it.pb_main;

    // A stretched item of a single line with a definite cross size has that size while measured.
    float measure_cross = it.def_cross;
    if (!def(measure_cross) && !s.wrap && def(inner_cross) && it.stretches()) {
      measure_cross = clampf(inner_cross - it.m_cross_start - it.m_cross_end, it.min_cross, it.max_cross);
    }
    AvailableSpace item_a_cross = def(measure_cross) ? AvailableSpace::definite(measure_cross)
                                                     : shrink(a_cross, it.m_cross_start + it.m_cross_end);
    const AvailableSpace content_main = a_main.kind == AvailableSpace::Kind::MinContent
                                            ? AvailableSpace::min_content()
                                            : AvailableSpace::max_content();

    // Flex base size: the basis, else the main size, else the content. A
    // percentage of a column's height that comes from its content is of nothing.
    float basis = resolve(cs.flex_basis, def(pct_main) || row ? pct_main : 0.f);
    if (cs.flex_basis.is_auto())
      basis = def_main;
    if (def(basis)) {
      it.definite_basis = cs.flex_basis.kind != Length::Kind::Percent || def(pct_main);
      it.base = std::max(basis, it.pb_main);
    } else if (!row && !def(measure_cross)) {
      // A column's item is as tall as its content at the width it will have (fit to the room
      // offered): percentages inside it resolve against that width, as they will when placed.
      const float fit =
          clampf(cross_of(measure(c, kNaN, kNaN, content_main, item_a_cross)), it.min_cross, it.max_cross);
      it.base = main_of(measure(c, kNaN, fit, content_main, item_a_cross));
      // Its automatic minimum is the content's height at that width too.
      it.min_measure_cross = fit;
    } else {
      it.base = main_of(measure(c, kNaN, measure_cross, content_main, item_a_cross));
    }
    // The automatic minimum: no smaller than the content's min-content size,
    // unless the item clips its overflow.
    const Length& min_len = row ? cs.min_width : cs.min_height;
    const Overflow over = row ? cs.overflow_x : cs.overflow_y;
    if (row || def(basis) || def(measure_cross))
      it.min_measure_cross = measure_cross;
    it.min_a_cross = item_a_cross;
    if (min_len.is_auto()) {
      if (over == Overflow::Visible) {
        it.min_pending = true;
        it.min_def_main = def_main;
        // A content-sized base is never under the content's min-content size.
        if (def(basis))
          ensure_min(it);
      }
    } else {
      it.min_main = std::max(resolve_or(min_len, pct_main, 0), it.pb_main);
    }
    it.hyp = clampf(it.base, it.min_main, it.max_main);
    items.push_back(it);
  }

  // The container's inner main size when its content gives it. A row sizes to
  // its items' content (not their bases), fitted to the room offered; a column
  // is as tall as its items' hypothetical sizes.
  float main_size = inner_main;
  if (!def(main_size) && row) {
    float min_sum = 0, max_sum = 0, min_widest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto& it = items[i];
      const LayoutStyle& cs = nodes[it.id].s;
      const float def_main = resolve(cs.width, pct_main);
      float lo, hi;
      if (def(def_main)) {
        lo = hi = def_main;
      } else {
        lo = main_of(measure(it.id, kNaN, it.min_measure_cross, AvailableSpace::min_content(),
                             it.min_a_cross.kind == AvailableSpace::Kind::Definite
                                 ? it.min_a_cross
                                 : AvailableSpace::max_content()));
        hi = main_of(measure(it.id, kNaN, it.min_measure_cross, AvailableSpace::max_content(),
                             it.min_a_cross.kind == AvailableSpace::Kind::Definite
                                 ? it.min_a_cross
                                 : AvailableSpace::max_content()));
      }
      // An item that cannot grow contributes no more than its base, one that
      // cannot shrink no less; neither goes under its minimum.
      if (cs.flex_grow == 0)
        hi = std::min(hi, it.base);
      if (cs.flex_shrink == 0)
        hi = std::max(hi, it.base);
      ensure_min(it);
      lo = clampf(lo, it.min_main, it.max_main) + it.m_main_start + it.m_main_end;
      hi = clampf(hi, it.min_main, it.max_main) + it.m_main_start + it.m_main_end;
      const float g = i ? main_gap : 0;
      min_sum += lo + g, max_sum += hi + g;
      min_widest = std::max(min_widest, lo);
    }
    const float min_content = s.wrap ? min_widest : min_sum;
    switch (a_main.kind) {
      case AvailableSpace::Kind::MinContent:
        main_size = min_content;
        break;
      case AvailableSpace::Kind::MaxContent:
        main_size = max_sum;
        break;
      case AvailableSpace::Kind::Definite:
        main_size = std::min(max_sum, std::max(min_content, a_main.value));
        break;
    }
    const float min_m = resolve_or(s.min_width, in.parent_w, 0) - pb_main;
    const float max_m = resolve_or(s.max_width, in.parent_w, kInf) - pb_main;
    main_size = clampf(main_size, min_m, max_m);
  }

  // Lines.
  std::vector<Line>& lines = mine.lines;
  lines.clear();
  float wrap_limit = kInf;
  if (s.wrap) {
    if (def(main_size)) {
      wrap_limit = main_size;
    } else {
      // A column as tall as its content wraps only at its max-height.
      wrap_limit = resolve_or(s.max_height, in.parent_h, kInf) - pb_main;
    }
  }
  {
    Line line;
    float used = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const float add = items[i].outer_hyp() + (i > line.begin ? main_gap : 0);
      if (s.wrap && i > line.begin && used + add > wrap_limit + 0.001f) {
        line.end = i;
        lines.push_back(line);
        line = Line{i, i};
        used = items[i].outer_hyp();
      } else {
        used += add;
      }
    }
    line.end = items.size();
    lines.push_back(line);
  }

  if (!def(main_size)) {
    float widest = 0;
    for (const auto& l : lines) {
      float sum = 0;
      for (std::size_t i = l.begin; i < l.end; ++i)
        sum += items[i].outer_hyp() + (i > l.begin ? main_gap : 0);
      widest = std::max(widest, sum);
    }
    main_size = widest;
    const float min_m = resolve_or(s.min_height, in.parent_h, 0) - pb_main;
    const float max_m = resolve_or(s.max_height, in.parent_h, kInf) - pb_main;
    main_size = clampf(main_size, min_m, max_m);
  }

  // Resolving the flexible lengths, line by line.
  for (auto& l : lines) {
    float used = 0;
    for (std::size_t i = l.begin; i < l.end; ++i)
      used += items[i].outer_hyp() + (i > l.begin ? main_gap : 0);
    const bool growing = used < main_size;
    if (!growing) {
      for (std::size_t i = l.begin; i < l.end; ++i)
        ensure_min(items[i]);
    }
    for (std::size_t i = l.begin; i < l.end; ++i) {
      auto& it = items[i];
      const LayoutStyle& cs = nodes[it.id].s;
      const float factor = growing ? cs.flex_grow : cs.flex_shrink;
      it.target = it.hyp;
      it.frozen = factor == 0 || (growing && it.base > it.hyp) || (!growing && it.base < it.hyp);
    }
    float initial_free = main_size;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const auto& it = items[i];
      initial_free -=
          (it.frozen ? it.target : it.base) + it.m_main_start + it.m_main_end + (i > l.begin ? main_gap : 0);
    }
    std::vector<float>& violation = mine.violation;
    violation.assign(l.end - l.begin, 0.f);
    for (int round = 0; round < 64; ++round) {
      float free = main_size;
      float sum_factor = 0, sum_scaled = 0;
      bool any = false;
      for (std::size_t i = l.begin; i < l.end; ++i) {
        auto& it = items[i];
        const LayoutStyle& cs = nodes[it.id].s;
        free -= (it.frozen ? it.target : it.base) + it.m_main_start + it.m_main_end +
                (i > l.begin ? main_gap : 0);
        if (!it.frozen) {
          any = true;
          sum_factor += growing ? cs.flex_grow : cs.flex_shrink;
          // Shrinking weighs the inner (content-box) base size.
          sum_scaled += cs.flex_shrink * it.inner_base();
        }
      }
      if (!any)
        break;
      // Factors summing under 1 take only that share of the free space.
      if (sum_factor < 1 && std::abs(initial_free * sum_factor) < std::abs(free))
        free = initial_free * sum_factor;
      float total_violation = 0;
      for (std::size_t i = l.begin; i < l.end; ++i) {
        auto& it = items[i];
        if (it.frozen)
          continue;
        const LayoutStyle& cs = nodes[it.id].s;
        float t = it.base;
        if (growing) {
          if (sum_factor > 0)
            t += free * cs.flex_grow / sum_factor;
        } else if (sum_scaled > 0) {
          t += free * (cs.flex_shrink * it.inner_base()) / sum_scaled;
        }
        const float clamped = std::max(it.pb_main, clampf(t, it.min_main, it.max_main));
        violation[i - l.begin] = clamped - t;
        total_violation += clamped - t;
        it.target = clamped;
      }
      bool done = true;
      for (std::size_t i = l.begin; i < l.end; ++i) {
        auto& it = items[i];
        if (it.frozen)
          continue;
        const float v = violation[i - l.begin];
        if (std::abs(total_violation) < 1e-4f || (total_violation > 0 && v > 0) ||
            (total_violation < 0 && v < 0)) {
          it.frozen = true;
        } else {
          done = false;
        }
      }
      if (done)
        break;
    }
  }

  // Cross sizes.
  const bool stretch_known = !s.wrap && def(inner_cross);
  for (auto& it : items) {
    if (def(it.def_cross)) {
      it.cross = it.def_cross;
    } else if (stretch_known && it.stretches()) {
      it.cross = clampf(inner_cross - it.m_cross_start - it.m_cross_end, it.min_cross, it.max_cross);
    } else {
      const AvailableSpace ac = shrink(a_cross, it.m_cross_start + it.m_cross_end);
      float measured = cross_of(measure(it.id, it.target, kNaN, AvailableSpace::definite(it.target), ac));
      it.cross = clampf(measured, it.min_cross, it.max_cross);
    }
  }
  for (auto& l : lines) {
    if (!s.wrap && def(inner_cross)) {
      l.cross = inner_cross;
    } else {
      float c = 0;
      for (std::size_t i = l.begin; i < l.end; ++i)
        c = std::max(c, items[i].outer_cross());
      l.cross = c;
    }
  }
  float cross_size = inner_cross;
  float lines_cross = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    lines_cross += lines[i].cross + (i ? cross_gap : 0);
  if (!def(cross_size)) {
    cross_size = lines_cross;
    // A wrapping column's min-content width is that of its widest item, as browsers size it
    // (its lines side by side are its max-content width).
    if (!row && s.wrap && a_cross.kind == AvailableSpace::Kind::MinContent) {
      cross_size = 0;
      for (const auto& it : items)
        cross_size = std::max(cross_size, it.outer_cross());
    }
    if (!row && a_cross.kind == AvailableSpace::Kind::Definite)
      cross_size = std::min(cross_size, a_cross.value);
    const float min_c =
        resolve_or(row ? s.min_height : s.min_width, row ? in.parent_h : in.parent_w, 0) - pb_cross;
    const float max_c =
        resolve_or(row ? s.max_height : s.max_width, row ? in.parent_h : in.parent_w, kInf) - pb_cross;
    cross_size = clampf(cross_size, min_c, max_c);
    if (lines.size() == 1 && !s.wrap)
      lines[0].cross = cross_size;
  }
  if (s.wrap && s.align_content == Justify::Stretch && lines_cross < cross_size) {
    const float extra = (cross_size - lines_cross) / static_cast<float>(lines.size());
    for (auto& l : lines)
      l.cross += extra;
    lines_cross = cross_size;
  }
  for (auto& l : lines) {
    for (std::size_t i = l.begin; i < l.end; ++i) {
      auto& it = items[i];
      if (def(it.def_cross))
        continue;
      if (it.stretches()) {
        it.cross = clampf(l.cross - it.m_cross_start - it.m_cross_end, it.min_cross, it.max_cross);
      } else if (s.wrap && !row) {
        // Browsers fit the items of a wrapping column to the width of their line, not of the
        // container (their heights stay those found at the container's width).
        const AvailableSpace ac =
            AvailableSpace::definite(std::max(0.f, l.cross - it.m_cross_start - it.m_cross_end));
        const float measured =
            cross_of(measure(it.id, it.target, kNaN, AvailableSpace::definite(it.target), ac));
        it.cross = clampf(measured, it.min_cross, it.max_cross);
      }
    }
  }

  const Size size =
      row ? Size{main_size + pb_w, cross_size + pb_h} : Size{cross_size + pb_w, main_size + pb_h};
  if (!in.perform)
    return size;

  // Positions: lines across, then items along each line.
  {
    const auto [start, between] =
        distribute(s.wrap ? s.align_content : Justify::Start, cross_size - lines_cross,
                   static_cast<float>(lines.size()), cross_gap);
    float pos = start;
    for (auto& l : lines) {
      l.cross_pos = pos;
      pos += l.cross + between;
    }
  }
  const float main_origin = row ? s.border.left + pad.left : s.border.top + pad.top;
  const float cross_origin = row ? s.border.top + pad.top : s.border.left + pad.left;
  Size extent{};
  for (auto& l : lines) {
    float used = 0;
    int auto_margins = 0;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      used += items[i].outer_target() + (i > l.begin ? main_gap : 0);
      auto_margins += items[i].auto_main_start + items[i].auto_main_end;
    }
    const float free = main_size - used;
    const float n = static_cast<float>(l.end - l.begin);
    float start = 0, between = main_gap, per_auto = 0;
    if (auto_margins > 0) {
      per_auto = free > 0 ? free / static_cast<float>(auto_margins) : 0;
    } else {
      std::tie(start, between) = distribute(s.justify_content, free, n, main_gap);
    }
    float pos = start;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      auto& it = items[i];
      if (it.auto_main_start)
        pos += per_auto;
      it.main_pos = pos + it.m_main_start;
      pos = it.main_pos + it.target + it.m_main_end + (it.auto_main_end ? per_auto : 0) + between;
      const float free_cross = l.cross - it.outer_cross();
      float c = it.m_cross_start;
      if (it.auto_cross_start && it.auto_cross_end) {
        c += std::max(0.f, free_cross) / 2;
      } else if (it.auto_cross_start) {
        c += std::max(0.f, free_cross);
      } else if (!it.auto_cross_end) {
        if (it.align == Align::End)
          c += free_cross;
        if (it.align == Align::Center)
          c += free_cross / 2;
      }
      it.cross_pos = l.cross_pos + c;

      Node& child = nodes[it.id];
      Point origin = row ? Point{main_origin + it.main_pos, cross_origin + it.cross_pos}
                         : Point{cross_origin + it.cross_pos, main_origin + it.main_pos};
      // A relatively positioned box moves by its insets; its place in the flow stays.
      const LayoutStyle& cs = child.s;
      const float dl = resolve(cs.inset.left, pct_w), dr = resolve(cs.inset.right, pct_w);
      const float dt = resolve(cs.inset.top, pct_h), db = resolve(cs.inset.bottom, pct_h);
      origin.x += def(dl) ? dl : def(dr) ? -dr : 0;
      origin.y += def(dt) ? dt : def(db) ? -db : 0;
      child.result.origin = origin;
      Input ci;
      ci.known_w = row ? it.target : it.cross;
      ci.known_h = row ? it.cross : it.target;
      // Stretched and fixed cross sizes are definite; others came from the content.
      // A column's item flexed from a basis of its own is as definite as browsers take it.
      ci.loose_h = row ? !def(it.def_cross) && !it.stretches() : loose_main && !it.definite_basis;
      ci.aw = AvailableSpace::definite(ci.known_w);
      ci.ah = AvailableSpace::definite(ci.known_h);
      ci.parent_w = pct_w;
      ci.parent_h = pct_h;
      ci.perform = true;
      compute(it.id, ci);
      const Bounds& r = nodes[it.id].result;
      extent.width = std::max(extent.width, origin.x + r.size.width + (row ? it.m_main_end : it.m_cross_end));
      extent.height =
          std::max(extent.height, origin.y + r.size.height + (row ? it.m_cross_end : it.m_main_end));
    }
  }
  Node& me = nodes[self];
  me.content = {std::max(size.width, extent.width + pad.right + s.border.right),
                std::max(size.height, extent.height + pad.bottom + s.border.bottom)};
  return size;
}

void LayoutEngine::Impl::place_copy(Node& n, LayoutId id, const Input& in) {
  const Node& from = old.nodes[n.prev];
  n.result.size = from.result.size;
  n.content = from.content;
  n.placed = true;
  n.last = in;
  // The subtrees are alike, so their nodes lie in the same order.
  for (std::uint32_t k = 1; k < n.span; ++k) {
    Node& d = nodes[id - k];
    const Node& o = old.nodes[n.prev - k];
    d.result = o.result;
    d.content = o.content;
    d.placed = o.placed;
    d.last = o.last;
  }
}

// Absolutely positioned children sit in the padding box; percentage insets
// and sizes are fractions of it. An axis without insets puts the child where
// the container's justify and align would put it as its only item.
void LayoutEngine::Impl::place_absolute(Node& node, Size size, const Edges<float>& pad) {
  const LayoutStyle& s = node.s;
  const bool row = s.direction == FlexDirection::Row;
  const float cb_w = size.width - s.border.left - s.border.right;
  const float cb_h = size.height - s.border.top - s.border.bottom;
  const float content_w = cb_w - pad.left - pad.right, content_h = cb_h - pad.top - pad.bottom;
  // Where the start of a box of outer size `outer` lies along an axis of `room`.
  auto justified = [](Justify j, float room, float outer) {
    switch (j) {
      case Justify::End:
        return room - outer;
      case Justify::Center:
      case Justify::SpaceAround:
      case Justify::SpaceEvenly:
        return (room - outer) / 2;
      default:
        return 0.f;
    }
  };
  auto aligned = [](Align a, float room, float outer) {
    if (a == Align::End)
      return room - outer;
    if (a == Align::Center)
      return (room - outer) / 2;
    return 0.f;
  };
  for (std::uint32_t k = 0; k < node.child_count; ++k) {
    const LayoutId c = children[node.first_child + k];
    const LayoutStyle& cs = nodes[c].s;
    if (cs.position != Position::Absolute || cs.display == Display::None)
      continue;
    const float l = resolve(cs.inset.left, cb_w), r = resolve(cs.inset.right, cb_w);
    const float t = resolve(cs.inset.top, cb_h), b = resolve(cs.inset.bottom, cb_h);
    float ml = resolve_or(cs.margin.left, cb_w, 0), mr = resolve_or(cs.margin.right, cb_w, 0);
    float mt = resolve_or(cs.margin.top, cb_w, 0), mb = resolve_or(cs.margin.bottom, cb_w, 0);
    const float c_pb_w = cs.border.left + cs.border.right + resolve_or(cs.padding.left, cb_w, 0) +
                         resolve_or(cs.padding.right, cb_w, 0);
    const float c_pb_h = cs.border.top + cs.border.bottom + resolve_or(cs.padding.top, cb_w, 0) +
                         resolve_or(cs.padding.bottom, cb_w, 0);
    const float min_w = std::max(resolve_or(cs.min_width, cb_w, 0), c_pb_w);
    const float max_w = resolve_or(cs.max_width, cb_w, kInf);
    const float min_h = std::max(resolve_or(cs.min_height, cb_h, 0), c_pb_h);
    const float max_h = resolve_or(cs.max_height, cb_h, kInf);

    Input q;
    q.parent_w = cb_w;
    q.parent_h = cb_h;
    float w = resolve(cs.width, cb_w);
    if (!def(w) && def(l) && def(r))
      w = cb_w - l - r - ml - mr;
    if (!def(w)) {
      // Shrink to fit: the preferred width within the room, never under the min-content width.
      const float room = cb_w - (def(l) ? l : 0) - (def(r) ? r : 0) - ml - mr;
      q.aw = AvailableSpace::min_content();
      const float lo = compute(c, q).width;
      q.aw = AvailableSpace::max_content();
      const float hi = compute(c, q).width;
      w = std::min(hi, std::max(lo, room));
    }
    w = clampf(w, min_w, max_w);
    float h = resolve(cs.height, cb_h);
    if (!def(h) && def(t) && def(b))
      h = cb_h - t - b - mt - mb;
    const bool from_content = !def(h);
    if (!def(h)) {
      q.known_w = w;
      q.aw = AvailableSpace::definite(w);
      q.ah = AvailableSpace::max_content();
      h = compute(c, q).height;
    }
    h = clampf(h, min_h, max_h);

    // Auto margins take what both insets and the size leave over.
    if (def(l) && def(r)) {
      const bool al = cs.margin.left.is_auto(), ar = cs.margin.right.is_auto();
      const float free = cb_w - l - r - w - ml - mr;
      if (al && ar) {
        ml = free >= 0 ? free / 2 : 0;
        mr = free >= 0 ? free / 2 : free;
      } else if (al) {
        ml = free;
      } else if (ar) {
        mr = free;
      }
    }
    if (def(t) && def(b)) {
      const bool at = cs.margin.top.is_auto(), ab = cs.margin.bottom.is_auto();
      const float free = cb_h - t - b - h - mt - mb;
      if (at && ab) {
        mt = mb = free / 2;
      } else if (at) {
        mt = free;
      }
    }

    const Align align = cs.align_self.value_or(s.align_items);
    auto static_x = [&] {
      const float outer = w + ml + mr;
      const float off =
          row ? justified(s.justify_content, content_w, outer) : aligned(align, content_w, outer);
      return s.border.left + pad.left + off + ml;
    };
    auto static_y = [&] {
      const float outer = h + mt + mb;
      const float off =
          row ? aligned(align, content_h, outer) : justified(s.justify_content, content_h, outer);
      return s.border.top + pad.top + off + mt;
    };
    float x, y;
    if (def(l)) {
      x = s.border.left + l + ml;
    } else if (def(r)) {
      x = s.border.left + cb_w - r - mr - w;
    } else {
      x = static_x();
    }
    if (def(t)) {
      y = s.border.top + t + mt;
    } else if (def(b)) {
      y = s.border.top + cb_h - b - mb - h;
    } else {
      y = static_y();
    }
    nodes[c].result.origin = {x, y};
    Input in;
    in.known_w = w;
    in.known_h = h;
    in.loose_h = from_content;
    in.aw = AvailableSpace::definite(w);
    in.ah = AvailableSpace::definite(h);
    in.parent_w = cb_w;
    in.parent_h = cb_h;
    in.perform = true;
    compute(c, in);
  }
}

}  // namespace ui
