#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui {

// Logical pixels throughout; device pixels only appear where scale is applied.
struct Point {
  float x = 0;
  float y = 0;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  bool operator==(const Point&) const = default;
};

struct Size {
  float width = 0;
  float height = 0;
  bool operator==(const Size&) const = default;
};

struct Bounds {
  Point origin;
  Size size;

  float left() const { return origin.x; }
  float top() const { return origin.y; }
  float right() const { return origin.x + size.width; }
  float bottom() const { return origin.y + size.height; }
  Point center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }
  bool contains(Point p) const { return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom(); }
  bool empty() const { return size.width <= 0 || size.height <= 0; }
  Bounds intersect(const Bounds& o) const {
    const float l = std::max(left(), o.left()), t = std::max(top(), o.top());
    const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return {{l, t}, {std::max(0.f, r - l), std::max(0.f, b - t)}};
  }
  bool intersects(const Bounds& o) const { return !intersect(o).empty(); }
  Bounds inset(float by) const {
    return {{left() + by, top() + by}, {size.width - 2 * by, size.height - 2 * by}};
  }
  Bounds offset(Point by) const { return {origin + by, size}; }
  // Outward to whole device pixels, as layout bounds are reported.
  Bounds round_to_device(float scale) const {
    const float l = std::floor(left() * scale + 0.5f) / scale, t = std::floor(top() * scale + 0.5f) / scale;
    const float r = std::floor(right() * scale + 0.5f) / scale,
                b = std::floor(bottom() * scale + 0.5f) / scale;
    return {{l, t}, {r - l, b - t}};
  }
  bool operator==(const Bounds&) const = default;
};

template <class T>
struct Edges {
  T top{};
  T right{};
  T bottom{};
  T left{};
  static Edges all(T v) { return {v, v, v, v}; }
  bool operator==(const Edges&) const = default;
};

template <class T>
struct Corners {
  T top_left{};
  T top_right{};
  T bottom_right{};
  T bottom_left{};
  static Corners all(T v) { return {v, v, v, v}; }
  bool operator==(const Corners&) const = default;
};

// Straight (not premultiplied) RGBA in 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
  bool transparent() const { return a <= 0; }
  Rgba with_alpha(float alpha) const { return {r, g, b, alpha}; }
  Rgba fade(float factor) const { return {r, g, b, a * factor}; }
};

// Hue as a fraction of a turn, the rest in 0..1.
struct Hsla {
  float h = 0, s = 0, l = 0, a = 1;
  operator Rgba() const {
    auto channel = [&](float n) {
      const float k = std::fmod(n + h * 12.f, 12.f);
      const float amount = s * std::min(l, 1 - l);
      return l - amount * std::max(-1.f, std::min({k - 3, 9 - k, 1.f}));
    };
    return {channel(0), channel(8), channel(4), a};
  }
};

inline Rgba rgb(std::uint32_t hex) {
  return {((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f, (hex & 0xff) / 255.f, 1.f};
}
inline Rgba rgba(std::uint32_t hex) {
  return {((hex >> 24) & 0xff) / 255.f, ((hex >> 16) & 0xff) / 255.f, ((hex >> 8) & 0xff) / 255.f,
          (hex & 0xff) / 255.f};
}
inline Hsla hsla(float h, float s, float l, float a) {
  return {h, s, l, a};
}
inline Rgba black() {
  return {0, 0, 0, 1};
}
inline Rgba white() {
  return {1, 1, 1, 1};
}
inline Rgba transparent_black() {
  return {0, 0, 0, 0};
}

}  // namespace ui
