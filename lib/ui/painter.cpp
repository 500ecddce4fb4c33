#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "lib/ui/detail/damage.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/detail/qt_image.h"
#include "lib/ui/detail/qt_text.h"

namespace ui::detail {
namespace {

QColor qcolor(Rgba c) {
  return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}
QRectF qrect(const Bounds& b) {
  return QRectF(b.left(), b.top(), b.size.width, b.size.height);
}

bool square(const Corners<float>& r) {
  return r.top_left <= 0 && r.top_right <= 0 && r.bottom_right <= 0 && r.bottom_left <= 0;
}

// A rectangle whose corners are quarter ellipses (rx, ry per corner).
QPainterPath rounded_path(const QRectF& r, const Corners<float>& rx, const Corners<float>& ry) {
  QPainterPath p;
  const qreal l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  p.moveTo(l + rx.top_left, t);
  p.lineTo(rt - rx.top_right, t);
  if (rx.top_right > 0 && ry.top_right > 0)
    p.arcTo(QRectF(rt - 2 * rx.top_right, t, 2 * rx.top_right, 2 * ry.top_right), 90, -90);
  p.lineTo(rt, b - ry.bottom_right);
  if (rx.bottom_right > 0 && ry.bottom_right > 0)
    p.arcTo(
        QRectF(rt - 2 * rx.bottom_right, b - 2 * ry.bottom_right, 2 * rx.bottom_right, 2 * ry.bottom_right),
        0, -90);
  p.lineTo(l + rx.bottom_left, b);
  if (rx.bottom_left > 0 && ry.bottom_left > 0)
    p.arcTo(QRectF(l, b - 2 * ry.bottom_left, 2 * rx.bottom_left, 2 * ry.bottom_left), 270, -90);
  p.lineTo(l, t + ry.top_left);
  if (rx.top_left > 0 && ry.top_left > 0)
    p.arcTo(QRectF(l, t, 2 * rx.top_left, 2 * ry.top_left), 180, -90);
  p.closeSubpath();
  return p;
}

QPainterPath rounded_path(const QRectF& r, const Corners<float>& radii) {
  return rounded_path(r, radii, radii);
}

void draw_quad(QPainter& p, const QuadCmd& q) {
  const QRectF outer = qrect(q.bounds);
  const auto& w = q.border_widths;
  const bool border =
      (w.top > 0 || w.right > 0 || w.bottom > 0 || w.left > 0) && !q.border_color.transparent();
  if (square(q.radii)) {
    if (!q.background.transparent())
      p.fillRect(outer, qcolor(q.background));
    if (border) {
      const QColor c = qcolor(q.border_color);
      if (w.top > 0)
        p.fillRect(QRectF(outer.left(), outer.top(), outer.width(), w.top), c);
      if (w.bottom > 0)
        p.fillRect(QRectF(outer.left(), outer.bottom() - w.bottom, outer.width(), w.bottom), c);
      const qreal mid_top = outer.top() + w.top, mid_h = outer.height() - w.top - w.bottom;
      if (w.left > 0 && mid_h > 0)
        p.fillRect(QRectF(outer.left(), mid_top, w.left, mid_h), c);
      if (w.right > 0 && mid_h > 0)
        p.fillRect(QRectF(outer.right() - w.right, mid_top, w.right, mid_h), c);
    }
    return;
  }
  const QPainterPath outer_path = rounded_path(outer, q.radii);
  p.setPen(Qt::NoPen);
  if (!border) {
    p.fillPath(outer_path, qcolor(q.background));
    return;
  }
  // The inner edge of the border: each corner's radius less the widths beside it.
  const QRectF inner = outer.adjusted(w.left, w.top, -w.right, -w.bottom);
  Corners<float> rx{std::max(0.f, q.radii.top_left - w.left), std::max(0.f, q.radii.top_right - w.right),
                    std::max(0.f, q.radii.bottom_right - w.right),
                    std::max(0.f, q.radii.bottom_left - w.left)};
  Corners<float> ry{std::max(0.f, q.radii.top_left - w.top), std::max(0.f, q.radii.top_right - w.top),
                    std::max(0.f, q.radii.bottom_right - w.bottom),
                    std::max(0.f, q.radii.bottom_left - w.bottom)};
  const QPainterPath inner_path = inner.isValid() ? rounded_path(inner, rx, ry) : QPainterPath();
  if (!q.background.transparent())
    p.fillPath(outer_path, qcolor(q.background));
  QPainterPath ring = outer_path;
  ring.addPath(inner_path);
  ring.setFillRule(Qt::OddEvenFill);
  p.fillPath(ring, qcolor(q.border_color));
}

// Three box blurs of the alpha channel approximate a Gaussian of sigma = blur / 2.
void blur_alpha(QImage& img, float sigma) {
  if (sigma <= 0)
    return;
  const int w = img.width(), h = img.height();
  const int box = std::max(1, static_cast<int>(std::lround(std::sqrt(12.0 * sigma * sigma / 3 + 1) - 1) / 2));
  std::vector<int> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](bool horizontal) {
    const int n = horizontal ? w : h, count = horizontal ? h : w;
    for (int k = 0; k < count; ++k) {
      auto at = [&](int i) -> uchar& { return horizontal ? img.scanLine(k)[i] : img.scanLine(i)[k]; };
      for (int i = 0; i < n; ++i)
        line[static_cast<std::size_t>(i)] = at(i);
      int sum = 0;
      const int span = 2 * box + 1;
      for (int i = -box; i <= box; ++i)
        sum += (i >= 0 && i < n) ? line[static_cast<std::size_t>(i)] : 0;
      for (int i = 0; i < n; ++i) {
        at(i) = static_cast<uchar>(sum / span);
        const int add = i + box + 1, drop = i - box;
        sum += (add < n ? line[static_cast<std::size_t>(add)] : 0) -
               (drop >= 0 ? line[static_cast<std::size_t>(drop)] : 0);
      }
    }
  };
  for (int i = 0; i < 3; ++i) {
    pass(true);
    pass(false);
  }
}

// Pre-blurred shadows kept as nine-slice templates: corners keep their shape,
// the one-pixel middle stretches, so boxes of any size share one image.
class ShadowCache {
 public:
  struct Key {
    int rtl, rtr, rbr, rbl, blur, scale;
    std::uint32_t rgba;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = k.rgba;
      for (int v : {k.rtl, k.rtr, k.rbr, k.rbl, k.blur, k.scale})
        h = h * 1000003 ^ static_cast<std::size_t>(v);
      return h;
    }
  };

  // Bands are painted on several threads: the cache hands out shared copies under a lock.
  QImage get(const Key& key, int pad, const Corners<float>& radii, float blur, float scale, QColor color) {
    std::lock_guard lock(mutex_);
    if (auto it = map_.find(key); it != map_.end())
      return it->second;
    if (map_.size() > 512)
      map_.clear();
    const float rl = std::max(radii.top_left, radii.bottom_left),
                rr = std::max(radii.top_right, radii.bottom_right);
    const float rt = std::max(radii.top_left, radii.top_right),
                rb = std::max(radii.bottom_left, radii.bottom_right);
    const int w = static_cast<int>(std::ceil(rl + rr)) + 4 * pad + 1;
    const int h = static_cast<int>(std::ceil(rt + rb)) + 4 * pad + 1;
    QImage mask(static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale)),
                QImage::Format_Alpha8);
    mask.fill(0);
    {
      QPainter p(&mask);
      p.setRenderHint(QPainter::Antialiasing);
      p.scale(scale, scale);
      p.fillPath(rounded_path(QRectF(pad, pad, w - 2 * pad, h - 2 * pad), radii), Qt::black);
    }
    blur_alpha(mask, blur / 2 * scale);
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    {
      QPainter p(&out);
      p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
      p.drawImage(0, 0, mask);
    }
    out.setDevicePixelRatio(scale);
    return map_.emplace(key, std::move(out)).first->second;
  }

 private:
  std::mutex mutex_;
  std::unordered_map<Key, QImage, KeyHash> map_;
};

ShadowCache& shadow_cache() {
  static ShadowCache cache;
  return cache;
}

void draw_shadow(QPainter& p, const ShadowCmd& s) {
  const float scale = static_cast<float>(p.device()->devicePixelRatioF() * p.transform().m11());
  const int pad = static_cast<int>(std::ceil(s.blur));
  const QColor color = qcolor(s.color);
  if (pad == 0) {
    p.setPen(Qt::NoPen);
    p.fillPath(rounded_path(qrect(s.bounds), s.radii), color);
    return;
  }
  auto q = [](float v) { return static_cast<int>(std::lround(v * 4)); };
  const ShadowCache::Key key{q(s.radii.top_left),
                             q(s.radii.top_right),
                             q(s.radii.bottom_right),
                             q(s.radii.bottom_left),
                             q(s.blur),
                             q(scale),
                             color.rgba()};
  const QImage img = shadow_cache().get(key, pad, s.radii, s.blur, scale, color);
  const float iw = static_cast<float>(img.width()) / scale, ih = static_cast<float>(img.height()) / scale;
  const float rl = std::max(s.radii.top_left, s.radii.bottom_left),
              rr = std::max(s.radii.top_right, s.radii.bottom_right);
  const float rt = std::max(s.radii.top_left, s.radii.top_right),
              rb = std::max(s.radii.bottom_left, s.radii.bottom_right);
  // Slices in logical px: each edge band reaches 2 pads plus its radius in.
  const float L = std::ceil(rl) + 2 * pad, R = iw - L - 1, T = std::ceil(rt) + 2 * pad, B = ih - T - 1;
  (void)rr, (void)rb;
  const QRectF dest = qrect(s.bounds).adjusted(-pad, -pad, pad, pad);
  if (dest.width() < L + R || dest.height() < T + B) {
    // Too small for the slices: draw the template squeezed.
    p.drawImage(dest, img);
    return;
  }
  // The stretched slices are uniform along the stretch: nearest sampling is exact and far cheaper.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const float xs[4] = {0, L, iw - R, iw};
  const float ys[4] = {0, T, ih - B, ih};
  const qreal dx[4] = {dest.left(), dest.left() + L, dest.right() - R, dest.right()};
  const qreal dy[4] = {dest.top(), dest.top() + T, dest.bottom() - B, dest.bottom()};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const QRectF src(xs[j] * scale, ys[i] * scale, (xs[j + 1] - xs[j]) * scale,
                       (ys[i + 1] - ys[i]) * scale);
      const QRectF dst(dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]);
      if (dst.width() > 0 && dst.height() > 0)
        p.drawImage(dst, img, src);
    }
  }
}

class TintCache {
 public:
  QImage get(const QtImage& mask, QColor color) {
    std::lock_guard lock(mutex_);
    const auto key = std::pair(mask.id(), color.rgba());
    if (auto it = map_.find(key); it != map_.end())
      return it->second;
    if (map_.size() > 1024)
      map_.clear();
    QImage out(mask.image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(color);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask.image);
    p.end();
    return map_.emplace(key, std::move(out)).first->second;
  }

 private:
  struct Hash {
    std::size_t operator()(const std::pair<std::uint64_t, QRgb>& k) const { return k.first * 31 ^ k.second; }
  };
  std::mutex mutex_;
  std::unordered_map<std::pair<std::uint64_t, QRgb>, QImage, Hash> map_;
};

// Qt's text layouts and font engines are not safe to use from two threads at
// once: bands draw their texts one at a time.
std::mutex& text_mutex() {
  static std::mutex m;
  return m;
}

// Pictures drawn smaller than they are, kept at the size drawn: a large
// picture shown small is resampled once, not every frame. Grey versions too.
class ScaledCache {
 public:
  QImage get(const QtImage& image, QRect source, int width, int height, bool grayscale) {
    const Key key{image.id(),      source.x(), source.y(), source.width(),
                  source.height(), width,      height,     grayscale};
    std::lock_guard lock(mutex_);
    if (auto it = map_.find(key); it != map_.end()) {
      order_.splice(order_.end(), order_, it->second.second);
      return it->second.first;
    }
    QImage out = source == image.image.rect() ? image.image : image.image.copy(source);
    if (grayscale)
      out = out.convertToFormat(QImage::Format_Grayscale8);
    if (out.width() != width || out.height() != height) {
      out = out.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    bytes_ += out.sizeInBytes();
    order_.push_back(key);
    map_.emplace(key, std::pair(out, std::prev(order_.end())));
    while (bytes_ > kBudget && order_.size() > 1) {
      auto oldest = map_.find(order_.front());
      bytes_ -= oldest->second.first.sizeInBytes();
      map_.erase(oldest);
      order_.pop_front();
    }
    return out;
  }

 private:
  static constexpr qsizetype kBudget = 64 << 20;
  struct Key {
    std::uint64_t id;
    int sx, sy, sw, sh, w, h;
    bool grayscale;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = k.id;
      for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, static_cast<int>(k.grayscale)})
        h = h * 1000003 ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  std::mutex mutex_;
  std::list<Key> order_;  // least recently used first
  std::unordered_map<Key, std::pair<QImage, std::list<Key>::iterator>, KeyHash> map_;
  qsizetype bytes_ = 0;
};

ScaledCache& scaled_cache() {
  static ScaledCache cache;
  return cache;
}

// Pictures with rounded corners, drawn once at the device size and place
// within a pixel they take: filling a rounded path with a textured brush costs
// far more each frame than copying what it gave.
class RoundedCache {
 public:
  struct Key {
    std::uint64_t id;
    int sx, sy, sw, sh;
    int w, h, fx, fy;  // device size and the place within a pixel, in eighths
    int tl, tr, br, bl;
    bool grayscale;
    bool operator==(const Key&) const = default;
  };
  template <class Make>
  QImage get(const Key& key, Make&& make) {
    std::lock_guard lock(mutex_);
    if (auto it = map_.find(key); it != map_.end())
      return it->second;
    // Pictures in view are few; a full cache starts again rather than tracking use.
    if (bytes_ > kBudget)
      map_.clear(), bytes_ = 0;
    QImage out = make();
    bytes_ += out.sizeInBytes();
    return map_.emplace(key, std::move(out)).first->second;
  }

 private:
  static constexpr qsizetype kBudget = 32 << 20;
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = k.id;
      for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.fx, k.fy, k.tl, k.tr, k.br, k.bl,
                    static_cast<int>(k.grayscale)})
        h = h * 1000003 ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  std::mutex mutex_;
  std::unordered_map<Key, QImage, KeyHash> map_;
  qsizetype bytes_ = 0;
};

RoundedCache& rounded_cache() {
  static RoundedCache cache;
  return cache;
}

void fill_rounded(QPainter& p, const QImage& src, const QRectF& dst, const Corners<float>& radii) {
  // A textured fill keeps the rounded edge anti-aliased (a clip path would not be).
  QBrush brush(src);
  QTransform place;
  place.translate(dst.left(), dst.top());
  place.scale(dst.width() / src.width(), dst.height() / src.height());
  brush.setTransform(place);
  p.setPen(Qt::NoPen);
  p.setBrush(brush);
  p.drawPath(rounded_path(dst, radii));
  p.setBrush(Qt::NoBrush);
}

void draw_image(QPainter& p, const ImageCmd& im) {
  const auto& qi = static_cast<const QtImage&>(*im.image);
  const QRect source =
      im.source ? qrect(*im.source).toAlignedRect().intersected(qi.image.rect()) : qi.image.rect();
  if (source.isEmpty())
    return;
  const QRectF dst = qrect(im.bounds);
  const QTransform& tr = p.transform();
  const int dw = static_cast<int>(std::lround(dst.width() * tr.m11()));
  const int dh = static_cast<int>(std::lround(dst.height() * tr.m22()));
  QImage src;
  if (tr.type() <= QTransform::TxScale && dw > 0 && dh > 0 && dw <= source.width() && dh <= source.height()) {
    src = scaled_cache().get(qi, source, dw, dh, im.grayscale);
  } else {
    src = scaled_cache().get(qi, source, source.width(), source.height(), im.grayscale);
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (square(im.radii)) {
    p.drawImage(dst, src);
    return;
  }
  if (tr.type() > QTransform::TxScale) {
    fill_rounded(p, src, dst, im.radii);
    return;
  }
  const QRectF dev = tr.mapRect(dst);
  auto eighths = [](qreal v) { return static_cast<int>(std::lround(v * 8)); };
  const qreal left = std::floor(dev.left()), top = std::floor(dev.top());
  const RoundedCache::Key key{qi.id(),
                              source.x(),
                              source.y(),
                              source.width(),
                              source.height(),
                              eighths(dev.width()),
                              eighths(dev.height()),
                              eighths(dev.left() - left),
                              eighths(dev.top() - top),
                              eighths(im.radii.top_left * tr.m11()),
                              eighths(im.radii.top_right * tr.m11()),
                              eighths(im.radii.bottom_right * tr.m11()),
                              eighths(im.radii.bottom_left * tr.m11()),
                              im.grayscale};
  const QImage rounded = rounded_cache().get(key, [&] {
    const QRectF at(key.fx / 8.0, key.fy / 8.0, key.w / 8.0, key.h / 8.0);
    QImage out(static_cast<int>(std::ceil(at.right())), static_cast<int>(std::ceil(at.bottom())),
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter op(&out);
    op.setRenderHint(QPainter::Antialiasing);
    op.setRenderHint(QPainter::SmoothPixmapTransform);
    Corners<float> r = im.radii;
    for (float* v : {&r.top_left, &r.top_right, &r.bottom_right, &r.bottom_left})
      *v = static_cast<float>(*v * tr.m11());
    fill_rounded(op, src, at, r);
    return out;
  });
  const QTransform keep = p.transform();
  p.setTransform(QTransform());
  p.drawImage(QPointF(left, top), rounded);
  p.setTransform(keep);
}

// Qt's text layouts and font engines serve one thread at a time: bands
// painted at once take turns for their texts. (Drawing texts from images made
// once would free them, but blends light text on dark differently.)
void draw_text(QPainter& p, const TextCmd& t) {
  const auto& shaped = static_cast<const QtShapedText&>(*t.text);
  std::lock_guard lock(text_mutex());
  shaped.layout.draw(&p, QPointF(t.origin.x, t.origin.y));
}

Bounds grown(const Bounds& b, float by) {
  return {{b.left() - by, b.top() - by}, {b.size.width + 2 * by, b.size.height + 2 * by}};
}

TintCache& tint_cache() {
  static TintCache cache;
  return cache;
}

struct Layer {
  QImage image;
  std::unique_ptr<QPainter> painter;
  QRect device_rect;
  float opacity;
};

}  // namespace

void paint_display_list(QPainter& root, const DisplayList& list, const Bounds* cull) {
  std::vector<std::unique_ptr<Layer>> layers;
  auto current = [&]() -> QPainter& { return layers.empty() ? root : *layers.back()->painter; };
  for (const auto& cmd : list.cmds) {
    if (cull) {
      if (auto r = command_reach(cmd); r && !r->intersects(*cull))
        continue;
    }
    QPainter& p = current();
    if (const auto* q = std::get_if<QuadCmd>(&cmd)) {
      draw_quad(p, *q);
    } else if (const auto* s = std::get_if<ShadowCmd>(&cmd)) {
      draw_shadow(p, *s);
    } else if (const auto* t = std::get_if<TextCmd>(&cmd)) {
      draw_text(p, *t);
    } else if (const auto* im = std::get_if<ImageCmd>(&cmd)) {
      draw_image(p, *im);
    } else if (const auto* mono = std::get_if<MonoImageCmd>(&cmd)) {
      const auto* mask = static_cast<const QtImage*>(mono->mask.get());
      p.setRenderHint(QPainter::SmoothPixmapTransform);
      p.drawImage(qrect(mono->bounds), tint_cache().get(*mask, qcolor(mono->color)));
    } else if (const auto* path = std::get_if<PathCmd>(&cmd)) {
      QPainterPath pp;
      if (!path->points.empty()) {
        pp.moveTo(path->points[0].x, path->points[0].y);
        for (std::size_t i = 1; i < path->points.size(); ++i)
          pp.lineTo(path->points[i].x, path->points[i].y);
        if (path->closed)
          pp.closeSubpath();
      }
      if (path->stroke_width > 0) {
        p.strokePath(
            pp, QPen(qcolor(path->color), path->stroke_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      } else {
        p.fillPath(pp, qcolor(path->color));
      }
    } else if (const auto* clip = std::get_if<PushClipCmd>(&cmd)) {
      p.save();
      if (square(clip->radii)) {
        p.setClipRect(qrect(clip->bounds), Qt::IntersectClip);
      } else {
        p.setClipPath(rounded_path(qrect(clip->bounds), clip->radii), Qt::IntersectClip);
      }
    } else if (std::holds_alternative<PopClipCmd>(cmd)) {
      p.restore();
    } else if (const auto* layer = std::get_if<PushLayerCmd>(&cmd)) {
      // A group drawn apart and laid down with its opacity, so overlapping children do not show through each
      // other.
      const QRect device =
          p.transform()
              .mapRect(qrect(cull ? layer->bounds.intersect(grown(*cull, 1)) : layer->bounds))
              .toAlignedRect();
      // The painter keeps the address of its image: the layer is placed before painting starts and never
      // moves.
      auto& l = *layers.emplace_back(std::make_unique<Layer>());
      l.image = QImage(std::max(1, device.width()), std::max(1, device.height()),
                       QImage::Format_ARGB32_Premultiplied);
      l.image.fill(Qt::transparent);
      l.painter = std::make_unique<QPainter>(&l.image);
      l.painter->setRenderHints(p.renderHints());
      QTransform tr = p.transform();
      tr *= QTransform::fromTranslate(-device.left(), -device.top());
      l.painter->setTransform(tr);
      l.device_rect = device;
      l.opacity = layer->opacity;
    } else if (std::holds_alternative<PopLayerCmd>(cmd)) {
      if (layers.empty())
        continue;
      std::unique_ptr<Layer> owned = std::move(layers.back());
      layers.pop_back();
      Layer& l = *owned;
      l.painter->end();
      QPainter& parent = current();
      parent.save();
      parent.resetTransform();
      parent.setOpacity(parent.opacity() * l.opacity);
      parent.drawImage(l.device_rect.topLeft(), l.image);
      parent.restore();
    }
  }
  while (!layers.empty()) {
    layers.back()->painter->end();
    layers.pop_back();
  }
}

namespace {

// A few threads that paint bands; the calling thread paints one too.
class RasterPool {
 public:
  RasterPool() {
    const unsigned n = std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
    for (unsigned i = 1; i < n; ++i)
      threads_.emplace_back([this] { work(); });
  }
  ~RasterPool() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
      t.join();
  }
  std::size_t size() const { return threads_.size() + 1; }
  // Runs job(0..count-1) across the pool and returns when all are done.
  void run(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::unique_lock lock(mutex_);
    job_ = &job;
    count_ = count;
    next_ = 0;
    done_ = 0;
    ++generation_;
    lock.unlock();
    wake_.notify_all();
    take_jobs();
    lock.lock();
    finished_.wait(lock, [&] { return done_ == count_; });
    job_ = nullptr;
  }

 private:
  void take_jobs() {
    for (;;) {
      std::unique_lock lock(mutex_);
      if (!job_ || next_ >= count_)
        return;
      const std::size_t i = next_++;
      const auto* job = job_;
      lock.unlock();
      (*job)(i);
      lock.lock();
      if (++done_ == count_)
        finished_.notify_all();
    }
  }
  void work() {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_)
          return;
        seen = generation_;
      }
      take_jobs();
    }
  }
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t count_ = 0, next_ = 0, done_ = 0;
  std::uint64_t generation_ = 0;
  bool stop_ = false;
};

RasterPool& raster_pool() {
  static RasterPool pool;
  return pool;
}

}  // namespace

void raster(QImage& target,
            const DisplayList& list,
            float scale,
            const std::vector<Bounds>& damage,
            std::uint32_t clear_argb) {
  if (damage.empty() || target.isNull())
    return;
  uchar* bits = target.bits();  // detaches once, here, not in the threads
  const qsizetype bpl = target.bytesPerLine();
  const QImage::Format format = target.format();
  const int depth = target.depth() / 8;
  const QRect image_rect = target.rect();
  // Device rectangles, cut into bands of at least 64 rows when the area is large.
  std::vector<QRect> bands;
  constexpr qint64 kParallelArea = 256 * 256;
  const std::size_t threads = raster_pool().size();
  for (const auto& b : damage) {
    const QRect dev = QRectF(b.left() * scale, b.top() * scale, b.size.width * scale, b.size.height * scale)
                          .toAlignedRect()
                          .intersected(image_rect);
    if (dev.isEmpty())
      continue;
    const qint64 area = static_cast<qint64>(dev.width()) * dev.height();
    const int n = area < kParallelArea
                      ? 1
                      : static_cast<int>(std::min<std::size_t>(threads * 2, std::max(1, dev.height() / 64)));
    for (int i = 0; i < n; ++i) {
      const int top = dev.top() + dev.height() * i / n, bottom = dev.top() + dev.height() * (i + 1) / n;
      if (bottom > top)
        bands.emplace_back(dev.left(), top, dev.width(), bottom - top);
    }
  }
  const QColor clear = QColor::fromRgba(clear_argb);
  // An opaque square background drawn first covers what clearing would: the
  // window's root usually paints one, and filling every pixel twice is most
  // of a light frame's raster.
  std::optional<Bounds> opaque_first;
  if (!list.cmds.empty()) {
    // Whole device pixels only: an anti-aliased edge would let the pixels before show through.
    auto whole = [&](float v) { return v * scale == std::floor(v * scale); };
    if (const auto* q = std::get_if<QuadCmd>(&list.cmds.front());
        q && square(q->radii) && q->background.a >= 1 && whole(q->bounds.left()) && whole(q->bounds.top()) &&
        whole(q->bounds.right()) && whole(q->bounds.bottom()))
      opaque_first = q->bounds;
  }
  auto covered = [&](const Bounds& r) {
    return opaque_first && r.left() >= opaque_first->left() && r.top() >= opaque_first->top() &&
           r.right() <= opaque_first->right() && r.bottom() <= opaque_first->bottom();
  };
  auto paint_band = [&](std::size_t i) {
    const QRect& dev = bands[i];
    // Each band is an image of its own over the target's memory: painters on
    // disjoint images may run at once.
    QImage band(bits + dev.top() * bpl + dev.left() * depth, dev.width(), dev.height(), bpl, format);
    QPainter p(&band);
    const Bounds cull{{static_cast<float>(dev.left()) / scale, static_cast<float>(dev.top()) / scale},
                      {static_cast<float>(dev.width()) / scale, static_cast<float>(dev.height()) / scale}};
    if (!covered(cull)) {
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(band.rect(), clear);
      p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-dev.left(), -dev.top());
    p.scale(scale, scale);
    paint_display_list(p, list, &cull);
  };
  if (bands.size() == 1) {
    paint_band(0);
  } else {
    raster_pool().run(bands.size(), paint_band);
  }
}

QImage render_image(const DisplayList& list, Size size, float scale) {
  QImage image(static_cast<int>(std::ceil(size.width * scale)),
               static_cast<int>(std::ceil(size.height * scale)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  paint_display_list(p, list);
  p.end();
  return image;
}

std::vector<std::uint8_t> render_png(const DisplayList& list, Size size, float scale) {
  const QImage image = render_image(list, size, scale);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

}  // namespace ui::detail
