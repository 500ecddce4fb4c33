// The chart renderer: the settings read from a chart part, the frame (background, title, legend),
// and the plots of bar, line, area, scatter, radar, pie and doughnut charts.

#include "scrivlane/docx/chart_part.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr doc::Rgb kTextColor{0x59, 0x59, 0x59};
constexpr doc::Rgb kGridColor{0xD9, 0xD9, 0xD9};
constexpr doc::Rgb kAxisColor{0xBF, 0xBF, 0xBF};
constexpr doc::Rgb kWhite{0xFF, 0xFF, 0xFF};
constexpr float kPi = std::numbers::pi_v<float>;

enum class Kind : std::uint8_t { Bar, Line, Area, Pie, Doughnut, Scatter, Radar };
enum class Grouping : std::uint8_t { Standard, Stacked, PercentStacked };
enum class LegendPos : std::uint8_t { None, Right, Left, Top, Bottom };

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

struct Settings {
  Kind kind = Kind::Bar;
  Grouping grouping = Grouping::Standard;
  bool horizontal = false;
  float gap = 1.5f, overlap = 0, hole = 0.5f;
  float first_slice = 0;
  bool vary = false, radar_filled = false, radar_marker = false, date1904 = false;
  LegendPos legend = LegendPos::None;
  float text_size = 9;
  std::optional<doc::Rgb> plot_border;
  std::size_t n = 0;
  std::vector<std::string> categories;
  std::vector<SeriesData> series;
  std::optional<std::string> title;
  AxisProps cat_axis, val_axis;
  std::string value_format = "General";
  std::array<doc::Rgb, 6> palette{};
  float line_height() const { return 1.3f * text_size; }
  bool stacked() const { return grouping != Grouping::Standard; }
  doc::Rgb series_color(std::size_t i) const { return series[i].color.value_or(palette[i % 6]); }
};

// A path through points, broken where a point is missing.
struct Polyline {
  std::vector<doc::PathSeg> segs;
  bool pen_down = false;
  void gap() { pen_down = false; }
  void to(float x, float y) {
    if (pen_down)
      segs.push_back(doc::PathLine{{x, y}});
    else
      segs.push_back(doc::PathMove{{x, y}});
    pen_down = true;
  }
};

struct DataLabel {
  std::string text;
  float x = 0, y = 0;
  bool inside = false;
};

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s)
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

float text_width(std::string_view s, float size) {
  return static_cast<float>(char_count(s)) * size * 0.55f;
}

std::string fit_chart_text(std::string_view text, float width, float size) {
  const auto c = static_cast<std::size_t>(std::max(0.0f, std::floor(width / (size * 0.55f))));
  if (char_count(text) <= c)
    return std::string(text);
  return cut_chars(text, std::max<std::size_t>(c, 1) - 1) + "\u2026";
}

std::vector<std::string> wrap_chart_label(std::string_view text, float width, float size) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
      ++i;
    if (i == start)
      break;
    const std::string_view word = text.substr(start, i - start);
    if (line.empty()) {
      line = word;
    } else if (text_width(line + " " + std::string(word), size) <= width) {
      line += " " + std::string(word);
    } else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  lines.push_back(std::move(line));
  if (lines.size() > 3)
    lines.resize(3);
  return lines;
}

class Items {
 public:
  explicit Items(std::vector<doc::GraphicItem>& out) : out_(out) {}
  void text(Rect r, std::string text, float size, bool bold, doc::HAlign align, doc::Rgb color = kTextColor) {
    doc::GraphicText t;
    t.rect = {r.x, r.y, r.w, r.h};
    t.text = std::move(text);
    t.size = size;
    t.color = color;
    t.bold = bold;
    t.align = align;
    out_.emplace_back(std::in_place_type<doc::GraphicText>, std::move(t));
  }
  void shape(doc::ShapeKind kind,
             Rect r,
             std::optional<doc::Rgb> fill,
             std::optional<doc::Rgb> stroke,
             float width) {
    doc::GraphicShape shape;
    shape.rect = {r.x, r.y, r.w, r.h};
    shape.kind = kind;
    shape.fill = fill;
    shape.stroke = stroke;
    shape.stroke_width = width;
    out_.emplace_back(std::in_place_type<doc::GraphicShape>, std::move(shape));
  }
  void path(std::vector<doc::PathSeg> segs,
            std::optional<doc::Rgb> fill,
            std::optional<doc::Rgb> stroke,
            float width) {
    doc::GraphicPath path;
    path.segs = std::move(segs);
    path.fill = fill;
    path.stroke = stroke;
    path.stroke_width = width;
    out_.emplace_back(std::in_place_type<doc::GraphicPath>, std::move(path));
  }
  void line(float x0, float y0, float x1, float y1, doc::Rgb color) {
    path({doc::PathMove{{x0, y0}}, doc::PathLine{{x1, y1}}}, std::nullopt, color, 0.75f);
  }

 private:
  std::vector<doc::GraphicItem>& out_;
};

void push_chart_labels(Items& items, const std::vector<DataLabel>& labels, float size, bool to_the_right) {
  const float height = 1.3f * size;
  for (const auto& l : labels) {
    const float e = text_width(l.text, size) + 4;
    if (l.inside)
      items.text({l.x - e / 2, l.y - height / 2, e, height}, l.text, size, false, doc::HAlign::Center,
                 kWhite);
    else if (to_the_right)
      items.text({l.x + 2, l.y - height / 2, e, height}, l.text, size, false, doc::HAlign::Left);
    else
      items.text({l.x - e / 2, l.y - height, e, height}, l.text, size, false, doc::HAlign::Center);
  }
}

void arc_to_cubics(std::vector<doc::PathSeg>& segs, float cx, float cy, float r, float start, float end) {
  const int k = std::clamp(static_cast<int>(std::ceil(std::fabs(end - start) / (kPi / 2))), 1, 16);
  const float d = (end - start) / static_cast<float>(k);
  const float t = 4.0f / 3.0f * std::tan(d / 4) * r;
  for (int i = 0; i < k; ++i) {
    const float a = start + static_cast<float>(i) * d, b = a + d;
    const float x0 = cx + r * std::sin(a), y0 = cy - r * std::cos(a);
    const float x1 = cx + r * std::sin(b), y1 = cy - r * std::cos(b);
    // Tangents run clockwise: (cos a, sin a) at angle a.
    segs.push_back(doc::PathCubic{
        {x0 + t * std::cos(a), y0 + t * std::sin(a), x1 - t * std::cos(b), y1 - t * std::sin(b), x1, y1}});
  }
}

bool truthy(const XmlElement* e, bool when_no_val) {
  if (!e)
    return false;
  const auto v = e->attr("val");
  if (!v)
    return when_no_val;
  const auto t = trim(*v);
  return t == "true" || t == "1";
}

std::int64_t int_val(const XmlElement* parent,
                     std::string_view name,
                     std::int64_t low,
                     std::int64_t high,
                     std::int64_t fallback) {
  const XmlElement* e = parent->child(name);
  const auto v = e ? e->attr("val") : std::nullopt;
  const auto n = v ? parse_int(*v) : std::nullopt;
  return n ? std::clamp(*n, low, high) : fallback;
}

void push_chart_background(Items& items, const XmlElement& root, const ThemeColors& theme, float w, float h) {
  const XmlElement* sp = root.child("c:spPr");
  std::optional<doc::Rgb> fill = kWhite, stroke;
  float width = 0.75f;
  if (sp) {
    fill = sp->child("a:noFill") ? std::nullopt : fill_color(*sp, theme);
    if (!sp->child("a:noFill") && !fill)
      fill = kWhite;
    if (const XmlElement* ln = sp->child("a:ln")) {
      stroke = fill_color(*ln, theme);
      if (const auto wv = ln->attr("w"))
        if (const auto p = chart_length(*wv))
          width = std::clamp(*p, 0.0f, 20.0f);
    }
  }
  if (fill || stroke)
    items.shape(doc::ShapeKind::Rectangle, {0, 0, w, h}, fill, stroke, width);
}

// The title line; the content rectangle moves below it.
void draw_title(Items& items, const Settings& s, Rect& content) {
  if (!s.title)
    return;
  items.text({6, 6, content.w, 18.2f}, *s.title, 14, true, doc::HAlign::Center);
  content.y = 30.2f;
  content.h = std::max(content.h - 18.2f - 6, 1.0f);
}

struct LegendEntry {
  std::string name;
  doc::Rgb color;
  float width = 0;
};

void draw_legend(Items& items, const Settings& s, Rect& c) {
  if (s.legend == LegendPos::None)
    return;
  std::vector<LegendEntry> entries;
  const float size = s.text_size, lh = s.line_height();
  if (s.kind == Kind::Pie || s.kind == Kind::Doughnut) {
    const SeriesData* first = s.series.empty() ? nullptr : &s.series[0];
    for (std::size_t i = 0; i < s.categories.size(); ++i) {
      std::optional<doc::Rgb> color;
      if (first && i < first->point_colors.size())
        color = first->point_colors[i];
      if (!color && s.vary)
        color = s.palette[i % 6];
      if (!color && first)
        color = first->color;
      entries.push_back(
          {s.categories[i].empty() ? std::to_string(i + 1) : s.categories[i], color.value_or(s.palette[0])});
    }
  } else {
    for (std::size_t i = 0; i < s.series.size(); ++i)
      entries.push_back(
          {s.series[i].name.empty() ? fmt::format("Series {}", i + 1) : s.series[i].name, s.series_color(i)});
    const bool side = s.legend == LegendPos::Right || s.legend == LegendPos::Left;
    if (s.kind == Kind::Bar && ((s.horizontal && !s.stacked()) || (!s.horizontal && s.stacked() && side)))
      std::reverse(entries.begin(), entries.end());
  }
  for (auto& e : entries) {
    e.name = fit_chart_text(e.name, 0.4f * c.w, size);
    e.width = text_width(e.name, size);
  }
  if (entries.empty())
    return;
  const auto entry = [&](float x, float top, const LegendEntry& e, float text_w) {
    items.shape(doc::ShapeKind::Rectangle, {x, top + (lh - 7) / 2, 7, 7}, e.color, std::nullopt, 0);
    items.text({x + 11, top, text_w + 2, lh}, e.name, size, false, doc::HAlign::Left);
  };
  if (s.legend == LegendPos::Top || s.legend == LegendPos::Bottom) {
    const std::size_t max_rows =
        std::min<std::size_t>(std::max<std::size_t>(1, static_cast<std::size_t>(0.5f * c.h / lh)), 3);
    std::vector<std::vector<const LegendEntry*>> rows;
    std::vector<float> row_width;
    for (const auto& e : entries) {
      const float we = e.width + 11;
      if (!rows.empty() && !rows.back().empty() && c.w >= row_width.back() + 10 + we) {
        rows.back().push_back(&e);
        row_width.back() += 10 + we;
        continue;
      }
      if (rows.size() == max_rows)
        break;
      rows.push_back({&e});
      row_width.push_back(we);
    }
    const float block = static_cast<float>(rows.size()) * lh;
    float top = s.legend == LegendPos::Top ? c.y : c.y + c.h - block;
    for (std::size_t k = 0; k < rows.size(); ++k, top += lh) {
      float x = c.x + std::max((c.w - row_width[k]) / 2, 0.0f);
      for (const LegendEntry* e : rows[k]) {
        entry(x, top, *e, e->width);
        x += e->width + 11 + 10;
      }
    }
    const float taken = block + 6;
    c.h = std::max(c.h - taken, 1.0f);
    if (s.legend == LegendPos::Top)
      c.y += taken;
    return;
  }
  const std::size_t shown = std::min(entries.size(), static_cast<std::size_t>(std::max(0.0f, c.h / lh)));
  if (shown == 0)
    return;
  float la = 0;
  for (std::size_t i = 0; i < shown; ++i)
    la = std::max(la, entries[i].width);
  const float x = s.legend == LegendPos::Left ? c.x : c.x + c.w - (11 + la);
  float top = c.y + std::max((c.h - static_cast<float>(shown) * lh) / 2, 0.0f);
  for (std::size_t i = 0; i < shown; ++i, top += lh)
    entry(x, top, entries[i], la);
  c.w = std::max(c.w - (la + 17), 1.0f);
  if (s.legend == LegendPos::Left)
    c.x += la + 17;
}

std::optional<Kind> kind_of(std::string_view name) {
  static constexpr std::pair<std::string_view, Kind> kKinds[] = {
      {"c:barChart", Kind::Bar},    {"c:lineChart", Kind::Line},         {"c:areaChart", Kind::Area},
      {"c:pieChart", Kind::Pie},    {"c:doughnutChart", Kind::Doughnut}, {"c:scatterChart", Kind::Scatter},
      {"c:radarChart", Kind::Radar}};
  for (const auto& [n, k] : kKinds)
    if (n == name)
      return k;
  return std::nullopt;
}

std::vector<doc::GraphicItem> fallback(const XmlElement& root,
                                       const ThemeColors& theme,
                                       float w,
                                       float h,
                                       float size) {
  std::vector<doc::GraphicItem> out;
  const XmlElement* chart = root.child("c:chart");
  if (!chart || chart->children.empty())
    return out;
  const XmlElement* plot = chart->child("c:plotArea");
  if (!plot || plot->children.empty())
    return out;
  const XmlElement* unknown = nullptr;
  for (const auto& node : plot->children)
    if (const XmlElement* e = node.element()) {
      if (kind_of(e->name))
        return out;
      if (!unknown && e->name.size() >= 5 && e->name.ends_with("Chart"))
        unknown = e;
    }
  if (!unknown)
    return out;
  Items items(out);
  push_chart_background(items, root, theme, w, h);
  items.shape(doc::ShapeKind::Rectangle, {0, 0, w, h}, std::nullopt, kAxisColor, 0.75f);
  Settings s;
  s.title = read_chart_title(*chart, read_chart_series(*unknown, false, theme));
  Rect content{6, 6, std::max(w - 12, 1.0f), std::max(h - 12, 1.0f)};
  if (s.title) {
    items.text({6, 6, content.w, 18.2f}, *s.title, 14, true, doc::HAlign::Center);
    content.y = 30.2f;
    content.h = std::max(content.h - 24.2f, 1.0f);
  }
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"c:pie3DChart", "3-D pie chart"},     {"c:area3DChart", "3-D area chart"},
      {"c:line3DChart", "3-D line chart"},   {"c:bar3DChart", "3-D bar chart"},
      {"c:ofPieChart", "Pie of pie chart"},  {"c:surfaceChart", "Surface chart"},
      {"c:surface3DChart", "Surface chart"}, {"c:bubbleChart", "Bubble chart"},
      {"c:stockChart", "Stock chart"}};
  std::string_view name = "Chart";
  for (const auto& [element, label] : kNames)
    if (unknown->name == element)
      name = label;
  const float width = std::max(w - 12, 1.0f);
  items.text({6, content.y + std::max((content.h - 1.3f * size) / 2, 0.0f), width, 1.3f * size},
             fit_chart_text(fmt::format("{} (not supported yet)", name), width, size), size, false,
             doc::HAlign::Center);
  return out;
}

std::vector<Tick> ticks_of(const Scale& s, const std::function<std::string(double)>& label) {
  std::vector<Tick> ticks;
  const double count = std::floor((s.maximum - s.minimum) / s.step + 1e-9);
  for (double k = 0; k <= count && k <= 1000; ++k) {
    const double v = s.minimum + k * s.step;
    ticks.push_back({v, label(v)});
  }
  return ticks;
}

Scale value_scale(const Settings& s) {
  std::vector<double> values;
  if (s.stacked()) {
    for (std::size_t i = 0; i < s.n; ++i) {
      double pos = 0, neg = 0;
      for (const auto& ser : s.series)
        if (i < ser.values.size() && ser.values[i])
          (*ser.values[i] >= 0 ? pos : neg) += *ser.values[i];
      values.push_back(pos);
      values.push_back(neg);
    }
  } else {
    for (const auto& ser : s.series)
      for (const auto& v : ser.values)
        if (v)
          values.push_back(*v);
  }
  double lo = 0, hi = 0;
  if (!values.empty()) {
    lo = *std::min_element(values.begin(), values.end());
    hi = *std::max_element(values.begin(), values.end());
    if (!std::isfinite(lo) || !std::isfinite(hi))
      lo = hi = 0;
  }
  bool force_zero = true;
  if (s.kind == Kind::Line || s.kind == Kind::Scatter) {
    const bool near_positive = lo > 0 && (hi - lo) / hi < 1.0 / 6;
    const bool near_negative = hi < 0 && (hi - lo) / std::fabs(lo) < 1.0 / 6;
    force_zero = !(near_positive || near_negative);
  }
  auto min = s.val_axis.minimum, max = s.val_axis.maximum;
  if (s.grouping == Grouping::PercentStacked) {
    min = 0;
    max = 1;
  }
  Scale scale = nice_axis_scale(lo, hi, force_zero, min, max);
  scale.ticks = ticks_of(scale, [&](double v) { return format_chart_number(v, s.value_format, scale.step); });
  return scale;
}

Scale x_scale(const Settings& s) {
  double lo = INFINITY, hi = -INFINITY;
  for (const auto& ser : s.series)
    for (const auto& v : ser.x_values)
      if (v) {
        lo = std::min(lo, *v);
        hi = std::max(hi, *v);
      }
  if (!std::isfinite(lo) || !std::isfinite(hi)) {
    lo = 0;
    hi = 1;
  }
  std::string format = s.cat_axis.format.value_or("");
  if (!s.cat_axis.format) {
    format = "General";
    for (const auto& ser : s.series)
      if (ser.x_format) {
        format = *ser.x_format;
        break;
      }
  }
  Scale scale = nice_axis_scale(lo, hi, false, s.cat_axis.minimum, s.cat_axis.maximum);
  scale.ticks =
      ticks_of(scale, [&](double v) { return format_chart_value(v, format, scale.step, s.date1904); });
  return scale;
}

float fraction(const Scale& sc, double v) {
  return static_cast<float>(std::clamp((v - sc.minimum) / (sc.maximum - sc.minimum), 0.0, 1.0));
}

void draw_cartesian(Items& items, const Settings& s, Rect c) {
  if (s.n == 0)
    return;
  const Scale scale = value_scale(s);
  const Scale xs = s.kind == Kind::Scatter ? x_scale(s) : Scale{};
  const float size = s.text_size, lh = s.line_height();
  const float n = static_cast<float>(s.n);
  const bool horizontal = s.kind == Kind::Bar && s.horizontal;
  // 1. Left margin.
  float m = 0;
  if (horizontal) {
    if (!s.cat_axis.deleted) {
      float widest = 0;
      for (const auto& cat : s.categories)
        widest = std::max(widest, text_width(cat, size));
      m = std::min(widest, 0.4f * c.w) + 4;
    }
  } else if (!s.val_axis.deleted) {
    float widest = 0;
    for (const auto& t : scale.ticks)
      widest = std::max(widest, text_width(t.label, size));
    m = 4 + widest;
  }
  const float w = c.w - m;
  const float slot_width = std::max(w, 1.0f) / n;
  // 3. Category labels.
  std::vector<std::vector<std::string>> wrapped;
  float widest_line = 0;
  std::size_t most_lines = 1;
  if (s.kind != Kind::Scatter && !s.cat_axis.deleted) {
    for (const auto& cat : s.categories) {
      wrapped.push_back(wrap_chart_label(cat, horizontal ? m - 4 : slot_width, size));
      most_lines = std::max(most_lines, wrapped.back().size());
      for (const auto& line : wrapped.back())
        widest_line = std::max(widest_line, text_width(line, size));
    }
  }
  // 4. Bottom and top margins.
  float b = 0, d = 0;
  if (horizontal)
    b = s.val_axis.deleted ? 0 : 4 + lh;
  else if (s.kind == Kind::Scatter)
    b = s.cat_axis.deleted ? 0 : 4 + lh;
  else
    b = s.cat_axis.deleted ? 0 : static_cast<float>(most_lines) * lh + 4;
  if (!horizontal)
    d = s.val_axis.deleted ? 0 : 0.5f * lh;
  const std::size_t k =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(widest_line / slot_width)));
  const Rect p{c.x + m, c.y + d, w, c.h - d - b};
  if (p.w < 1 || p.h < 1)
    return;
  const float bottom = p.y + p.h;
  const float extent = horizontal ? p.h : p.w;
  const float slot = extent / n;
  const auto category_pos = [&](std::size_t i) {
    if (s.val_axis.mid_cat)
      return p.x + (s.n < 2 ? extent / 2 : static_cast<float>(i) * extent / (n - 1));
    return p.x + (static_cast<float>(i) + 0.5f) * slot;
  };
  const auto value_y = [&](double v) { return bottom - fraction(scale, v) * p.h; };
  // 1. Gridlines.
  if (s.val_axis.gridlines)
    for (const auto& t : scale.ticks) {
      if (horizontal) {
        const float x = p.x + fraction(scale, t.value) * p.w;
        items.line(x, p.y, x, bottom, kGridColor);
      } else {
        const float y = value_y(t.value);
        items.line(p.x, y, p.x + p.w, y, kGridColor);
      }
    }
  // 2. Series.
  std::vector<DataLabel> labels;
  const auto has_values = [](const SeriesData& ser) {
    return std::any_of(ser.values.begin(), ser.values.end(), [](const auto& v) { return v.has_value(); });
  };
  const std::size_t count = s.series.size();
  if (s.kind == Kind::Bar) {
    const float groups = s.stacked() ? 1.0f : static_cast<float>(std::max<std::size_t>(count, 1));
    const float ov = s.grouping == Grouping::Stacked ? 0 : s.overlap;
    const float e = groups - (groups - 1) * ov;
    const float thick = slot / (s.gap + e);
    const float lead = (slot - e * thick) / 2;
    std::vector<double> pos_sum(s.n, 0), neg_sum(s.n, 0);
    for (std::size_t si = 0; si < count; ++si) {
      const auto& ser = s.series[si];
      if (!has_values(ser))
        continue;
      float place = s.stacked() ? 0 : static_cast<float>(si);
      if (horizontal && !s.stacked())
        place = std::max(0.0f, groups - 1 - static_cast<float>(si));
      const float offset = place * thick * (1 - ov);
      for (std::size_t i = 0; i < s.n && i < ser.values.size(); ++i) {
        if (!ser.values[i])
          continue;
        const double v = *ser.values[i];
        double from = 0, to = v;
        if (s.stacked()) {
          double& sum = v >= 0 ? pos_sum[i] : neg_sum[i];
          from = sum;
          to = sum + v;
          sum = to;
        }
        const float t0 = fraction(scale, from), t1 = fraction(scale, to);
        const doc::Rgb fill =
            i < ser.point_colors.size() && ser.point_colors[i] ? *ser.point_colors[i] : s.series_color(si);
        float x0, x1, y0, y1;
        if (horizontal) {
          const float start = bottom - (static_cast<float>(i) + 1) * slot + lead + offset;
          y0 = start;
          y1 = start + thick;
          x0 = p.x + t0 * p.w;
          x1 = p.x + t1 * p.w;
        } else {
          const float start = p.x + static_cast<float>(i) * slot + lead + offset;
          x0 = start;
          x1 = start + thick;
          y0 = bottom - t0 * p.h;
          y1 = bottom - t1 * p.h;
        }
        items.path({doc::PathMove{{x0, y0}}, doc::PathLine{{x1, y0}}, doc::PathLine{{x1, y1}},
                    doc::PathLine{{x0, y1}}, doc::PathClose{}},
                   fill, std::nullopt, 0);
        if (auto text = data_label_text(ser, i)) {
          DataLabel l{std::move(*text), 0, 0, s.stacked()};
          if (horizontal) {
            l.y = (y0 + y1) / 2;
            l.x = s.stacked() ? (x0 + x1) / 2 : (v >= 0 ? std::max(x0, x1) : std::min(x0, x1));
          } else {
            l.x = (x0 + x1) / 2;
            l.y = s.stacked() ? (y0 + y1) / 2 : (v >= 0 ? std::min(y0, y1) : std::max(y0, y1));
          }
          labels.push_back(std::move(l));
        }
      }
    }
  } else if (s.kind == Kind::Line) {
    std::vector<double> sums(s.n, 0);
    for (std::size_t si = 0; si < count; ++si) {
      const auto& ser = s.series[si];
      if (!has_values(ser))
        continue;
      Polyline line;
      for (std::size_t i = 0; i < s.n; ++i) {
        if (i >= ser.values.size() || !ser.values[i]) {
          line.gap();
          continue;
        }
        double v = *ser.values[i];
        if (s.stacked()) {
          sums[i] += v;
          v = sums[i];
        }
        const float x = category_pos(i), y = value_y(v);
        line.to(x, y);
        if (auto text = data_label_text(ser, i))
          labels.push_back({std::move(*text), x, y, false});
      }
      items.path(std::move(line.segs), std::nullopt, s.series_color(si), ser.line_width);
    }
  } else if (s.kind == Kind::Area) {
    std::vector<double> base(s.n, 0);
    for (std::size_t si = 0; si < count; ++si) {
      const auto& ser = s.series[si];
      if (!has_values(ser))
        continue;
      std::vector<double> top(s.n);
      for (std::size_t i = 0; i < s.n; ++i)
        top[i] = base[i] + (i < ser.values.size() && ser.values[i] ? *ser.values[i] : 0);
      std::vector<doc::PathSeg> segs;
      for (std::size_t i = 0; i < s.n; ++i) {
        const std::array<float, 2> pt{category_pos(i), value_y(top[i])};
        if (i == 0)
          segs.push_back(doc::PathMove{pt});
        else
          segs.push_back(doc::PathLine{pt});
      }
      for (std::size_t i = s.n; i-- > 0;)
        segs.push_back(doc::PathLine{{category_pos(i), value_y(base[i])}});
      segs.push_back(doc::PathClose{});
      items.path(std::move(segs), s.series_color(si), std::nullopt, 0);
      for (std::size_t i = 0; i < s.n; ++i)
        if (auto text = data_label_text(ser, i))
          labels.push_back(
              {std::move(*text), category_pos(i), (value_y(top[i]) + value_y(base[i])) / 2, true});
      if (s.stacked())
        base = std::move(top);
    }
  } else if (s.kind == Kind::Scatter) {
    for (std::size_t si = 0; si < count; ++si) {
      const auto& ser = s.series[si];
      if (!has_values(ser))
        continue;
      Polyline line;
      for (std::size_t i = 0; i < s.n; ++i) {
        const bool present =
            i < ser.values.size() && ser.values[i] && i < ser.x_values.size() && ser.x_values[i];
        if (!present) {
          line.gap();
          continue;
        }
        const float x = p.x + fraction(xs, *ser.x_values[i]) * p.w, y = value_y(*ser.values[i]);
        if (ser.line_visible) {
          line.to(x, y);
        } else {
          items.shape(doc::ShapeKind::Ellipse, {x - 3, y - 3, 6, 6}, s.series_color(si), std::nullopt, 0);
        }
        if (auto text = data_label_text(ser, i))
          labels.push_back({std::move(*text), x, y - 3, false});
      }
      if (ser.line_visible)
        items.path(std::move(line.segs), std::nullopt, s.series_color(si), ser.line_width);
    }
  }
  // 3. Category axis line.
  if (!s.cat_axis.deleted && s.cat_axis.line_visible) {
    if (horizontal)
      items.line(p.x, p.y, p.x, bottom, kAxisColor);
    else
      items.line(p.x, bottom, p.x + p.w, bottom, kAxisColor);
  }
  // 4. Plot border.
  if (s.plot_border)
    items.path({doc::PathMove{{p.x, p.y}}, doc::PathLine{{p.x + p.w, p.y}},
                doc::PathLine{{p.x + p.w, bottom}}, doc::PathLine{{p.x, bottom}}, doc::PathClose{}},
               std::nullopt, *s.plot_border, 0.75f);
  // 5. Value axis line.
  if (!s.val_axis.deleted && s.val_axis.line_visible) {
    if (horizontal)
      items.line(p.x, bottom, p.x + p.w, bottom, kAxisColor);
    else
      items.line(p.x, p.y, p.x, bottom, kAxisColor);
  }
  // 6. Data labels.
  push_chart_labels(items, labels, size, horizontal);
  // 7. Value tick labels.
  if (!s.val_axis.deleted)
    for (const auto& t : scale.ticks) {
      if (horizontal) {
        const float e = text_width(t.label, size) + 4;
        items.text({p.x + fraction(scale, t.value) * p.w - e / 2, bottom + 2, e, lh}, t.label, size, false,
                   doc::HAlign::Center);
      } else {
        items.text({c.x, value_y(t.value) - 0.5f * lh, m - 4, lh}, t.label, size, false, doc::HAlign::Right);
      }
    }
  // 8. Category texts.
  if (s.cat_axis.deleted)
    return;
  if (s.kind == Kind::Scatter) {
    for (const auto& t : xs.ticks) {
      const float e = text_width(t.label, size) + 4;
      items.text({p.x + fraction(xs, t.value) * p.w - e / 2, bottom + 2, e, lh}, t.label, size, false,
                 doc::HAlign::Center);
    }
    return;
  }
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    const auto& lines = wrapped[i];
    if (horizontal) {
      const float top = bottom - (static_cast<float>(i) + 1) * slot + 0.5f * slot -
                        0.5f * static_cast<float>(lines.size()) * lh;
      for (std::size_t j = 0; j < lines.size(); ++j)
        items.text({c.x, top + static_cast<float>(j) * lh, m - 4, lh}, lines[j], size, false,
                   doc::HAlign::Right);
    } else if (i % k == 0) {
      for (std::size_t j = 0; j < lines.size(); ++j)
        items.text({category_pos(i) - slot / 2, bottom + 2 + static_cast<float>(j) * lh, slot, lh}, lines[j],
                   size, false, doc::HAlign::Center);
    }
  }
}

void draw_radar(Items& items, const Settings& s, Rect c) {
  if (s.n == 0)
    return;
  const Scale scale = value_scale(s);
  const double range = scale.maximum - scale.minimum;
  const float size = s.text_size, lh = s.line_height();
  const bool any_category =
      std::any_of(s.categories.begin(), s.categories.end(), [](const std::string& t) { return !t.empty(); });
  float mh = 0, mv = 0;
  if (any_category) {
    float widest = 0;
    for (const auto& cat : s.categories)
      widest = std::max(widest, text_width(cat, size));
    mh = std::min(widest, 0.25f * c.w) + 4 + 2;
    mv = 4 + lh;
  }
  const float radius = std::min(c.w / 2 - mh, c.h / 2 - mv) - 2;
  if (std::isnan(radius) || radius < 8)
    return;
  const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  const float n = static_cast<float>(s.n);
  const auto angle = [&](std::size_t i) { return static_cast<float>(i) / n * 2 * kPi; };
  const auto point = [&](std::size_t i, float r) {
    return std::array<float, 2>{cx + r * std::sin(angle(i)), cy - r * std::cos(angle(i))};
  };
  const auto t_of = [&](double v) {
    return range > 0 ? static_cast<float>(std::clamp((v - scale.minimum) / range, 0.0, 1.0)) : 0.0f;
  };
  std::vector<double> rings;
  const double steps = std::floor(range / scale.step + 1e-9);
  for (double k = 0; k <= std::min(steps, 20.0); ++k)
    rings.push_back(scale.minimum + k * scale.step);
  if (rings.empty())
    rings.push_back(scale.minimum);
  const auto polygon = [&](const std::function<float(std::size_t)>& r) {
    std::vector<doc::PathSeg> segs;
    for (std::size_t i = 0; i < s.n; ++i) {
      if (i == 0)
        segs.push_back(doc::PathMove{point(i, r(i))});
      else
        segs.push_back(doc::PathLine{point(i, r(i))});
    }
    segs.push_back(doc::PathClose{});
    return segs;
  };
  if (s.val_axis.gridlines)
    for (std::size_t k = 1; k < rings.size(); ++k)
      items.path(polygon([&](std::size_t) { return t_of(rings[k]) * radius; }), std::nullopt, kGridColor,
                 0.75f);
  for (std::size_t i = 0; i < s.n; ++i)
    items.path({doc::PathMove{{cx, cy}}, doc::PathLine{point(i, radius)}}, std::nullopt, kGridColor, 0.75f);
  std::vector<DataLabel> labels;
  for (std::size_t si = 0; si < s.series.size(); ++si) {
    const auto& ser = s.series[si];
    if (std::none_of(ser.values.begin(), ser.values.end(), [](const auto& v) { return v.has_value(); }))
      continue;
    const auto r_of = [&](std::size_t i) {
      return i < ser.values.size() && ser.values[i] ? t_of(*ser.values[i]) * radius : 0.0f;
    };
    if (s.radar_filled)
      items.path(polygon(r_of), s.series_color(si), std::nullopt, 0);
    items.path(polygon(r_of), std::nullopt, s.series_color(si), ser.line_width);
    for (std::size_t i = 0; i < s.n && i < ser.values.size(); ++i) {
      if (!ser.values[i])
        continue;
      const auto pt = point(i, r_of(i));
      if (s.radar_marker)
        items.shape(doc::ShapeKind::Ellipse, {pt[0] - 2.5f, pt[1] - 2.5f, 5, 5}, s.series_color(si),
                    std::nullopt, 0);
      if (auto text = data_label_text(ser, i))
        labels.push_back({std::move(*text), pt[0], pt[1], false});
    }
  }
  push_chart_labels(items, labels, size, false);
  if (!s.val_axis.deleted)
    for (const double v : rings) {
      const std::string label = format_chart_number(v, s.value_format, scale.step);
      const float e = text_width(label, size) + 4;
      items.text({cx - 2 - e, cy - t_of(v) * radius - 0.5f * lh, e, lh}, label, size, false,
                 doc::HAlign::Right);
    }
  if (!any_category)
    return;
  for (std::size_t i = 0; i < s.n && i < s.categories.size(); ++i) {
    if (s.categories[i].empty())
      continue;
    const std::string text = fit_chart_text(s.categories[i], mh - 4, size);
    const float a = angle(i), r = radius + 4;
    const float y0 = cy - r * std::cos(a), x = cx + r * std::sin(a);
    if (std::sin(a) > 0.2f) {
      items.text({x, y0 - 0.5f * lh, mh - 4, lh}, text, size, false, doc::HAlign::Left);
    } else if (std::sin(a) < -0.2f) {
      items.text({x - (mh - 4), y0 - 0.5f * lh, mh - 4, lh}, text, size, false, doc::HAlign::Right);
    } else {
      const float e = std::max(text_width(text, size) + 4, 1.0f);
      items.text({x - e / 2, std::cos(a) > 0 ? y0 - lh : y0, e, lh}, text, size, false, doc::HAlign::Center);
    }
  }
}

void draw_pie(Items& items, const Settings& s, Rect c) {
  if (s.series.empty())
    return;
  const SeriesData& ser = s.series[0];
  std::vector<double> sizes(s.n, 0);
  double total = 0;
  for (std::size_t i = 0; i < s.n; ++i) {
    sizes[i] = i < ser.values.size() && ser.values[i] ? std::max(*ser.values[i], 0.0) : 0;
    total += sizes[i];
  }
  if (!(total > 0) || !std::isfinite(total))
    return;
  const float radius = std::min(c.w, c.h) * 0.5f - 2;
  if (!(radius >= 1))
    return;
  const float cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  const float hole = s.kind == Kind::Doughnut ? s.hole * radius : 0;
  const float label_radius = hole > 0 ? (hole + radius) / 2 : 0.65f * radius;
  float start = s.first_slice * kPi / 180;
  std::vector<DataLabel> labels;
  for (std::size_t i = 0; i < s.n; ++i) {
    if (!(sizes[i] > 0))
      continue;
    const float end = start + static_cast<float>(sizes[i] / total) * 2 * kPi;
    std::vector<doc::PathSeg> segs;
    const auto at = [&](float r, float a) {
      return std::array<float, 2>{cx + r * std::sin(a), cy - r * std::cos(a)};
    };
    if (hole > 0) {
      segs.push_back(doc::PathMove{at(radius, start)});
      arc_to_cubics(segs, cx, cy, radius, start, end);
      segs.push_back(doc::PathLine{at(hole, end)});
      arc_to_cubics(segs, cx, cy, hole, end, start);
    } else {
      segs.push_back(doc::PathMove{{cx, cy}});
      segs.push_back(doc::PathLine{at(radius, start)});
      arc_to_cubics(segs, cx, cy, radius, start, end);
    }
    segs.push_back(doc::PathClose{});
    std::optional<doc::Rgb> fill = i < ser.point_colors.size() ? ser.point_colors[i] : std::nullopt;
    if (!fill && s.vary)
      fill = s.palette[i % 6];
    if (!fill)
      fill = ser.color.value_or(s.palette[0]);
    items.path(std::move(segs), fill, std::nullopt, 0);
    if (auto text = data_label_text(ser, i)) {
      const auto pt = at(label_radius, (start + end) / 2);
      labels.push_back({std::move(*text), pt[0], pt[1], true});
    }
    start = end;
  }
  push_chart_labels(items, labels, s.text_size, false);
}

}  // namespace

std::vector<doc::GraphicItem> read_chart_part(const XmlElement& root,
                                              const ThemeColors& theme,
                                              float width,
                                              float height) {
  std::vector<doc::GraphicItem> out;
  if (!std::isfinite(width) || width <= 0 || !std::isfinite(height) || height <= 0 || root.children.empty())
    return out;
  Settings s;
  if (const XmlElement* tx = root.child("c:txPr"))
    if (const XmlElement* def = tx->find_descendant("a:defRPr"))
      if (const auto sz = parse_int(def->attr("sz").value_or("")))
        s.text_size = std::clamp(static_cast<float>(*sz) / 100.0f, 6.0f, 24.0f);
  const XmlElement* chart = root.child("c:chart");
  const XmlElement* plot = chart ? chart->child("c:plotArea") : nullptr;
  const XmlElement* kind_element = nullptr;
  if (plot)
    for (const auto& node : plot->children)
      if (const XmlElement* e = node.element(); e && kind_of(e->name)) {
        kind_element = e;
        break;
      }
  if (!kind_element)
    return fallback(root, theme, width, height, s.text_size);
  s.kind = *kind_of(kind_element->name);
  if (const XmlElement* d = root.child("c:date1904"))
    s.date1904 = truthy(d, true);
  s.series = read_chart_series(*kind_element, s.kind == Kind::Scatter, theme);
  if (s.series.empty())
    return fallback(root, theme, width, height, s.text_size);
  // Categories from the first series that has them.
  for (const auto& node : kind_element->children) {
    const XmlElement* ser = node.element();
    const XmlElement* cat = ser && ser->name == "c:ser" ? ser->child("c:cat") : nullptr;
    if (!cat)
      continue;
    const XmlElement* cache = nullptr;
    for (const char* name : {"c:strCache", "c:numCache", "c:strLit", "c:numLit"})
      if ((cache = cat->find_descendant(name)))
        break;
    if (!cache)
      break;
    std::optional<std::string> format;
    if (const XmlElement* code = cache->child("c:formatCode")) {
      const std::string text = code->text();
      std::string lowered = text;
      for (char& ch : lowered)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (!text.empty() && text.size() <= 255 && lowered != "general")
        format = text;
    }
    for (const auto& point : read_chart_points(*cache, kChartPointLimit)) {
      if (!point) {
        s.categories.emplace_back();
        continue;
      }
      const auto number = parse_number(trim(*point));
      if (format && number && std::isfinite(*number))
        s.categories.push_back(cut_chars(format_chart_value(*number, *format, 1, s.date1904), 200));
      else
        s.categories.push_back(cut_chars(*point, 200));
    }
    break;
  }
  std::size_t most = 0;
  for (const auto& ser : s.series)
    most = std::max(most, ser.values.size());
  if (s.kind == Kind::Radar)
    s.n = std::min<std::size_t>(std::max(most, s.categories.size()), 100);
  else if (s.kind == Kind::Pie || s.kind == Kind::Doughnut || s.series.size() == 1)
    s.n = std::max(s.series[0].values.size(), s.categories.size());
  else
    s.n = std::max(most, s.categories.size());
  if (s.n > 0 && s.series.size() > std::max<std::size_t>(1, 100'000 / s.n))
    s.series.resize(std::max<std::size_t>(1, 100'000 / s.n));
  if (s.kind == Kind::Radar && s.series.size() > 50)
    s.series.resize(50);
  if (s.kind == Kind::Bar || s.kind == Kind::Line || s.kind == Kind::Area) {
    const XmlElement* g = kind_element->child("c:grouping");
    const auto v = g ? g->attr("val") : std::nullopt;
    s.grouping = v == "percentStacked" ? Grouping::PercentStacked
                 : v == "stacked"      ? Grouping::Stacked
                                       : Grouping::Standard;
  }
  s.categories.resize(s.n);
  const LabelFlag plot_labels = read_data_label_flag(kind_element->child("c:dLbls"));
  for (auto& ser : s.series) {
    ser.values.resize(std::max(ser.values.size(), s.n));
    ser.values.resize(s.n);
    if (!ser.x_values.empty() || s.kind == Kind::Scatter)
      ser.x_values.resize(s.n);
    const LabelFlag flag = ser.labels == LabelFlag::Unspecified ? plot_labels : ser.labels;
    if (flag == LabelFlag::Show)
      ser.label_values = ser.values;
  }
  if (s.grouping == Grouping::PercentStacked)
    for (std::size_t i = 0; i < s.n; ++i) {
      double sum = 0;
      for (const auto& ser : s.series)
        if (ser.values[i])
          sum += std::fabs(*ser.values[i]);
      for (auto& ser : s.series)
        if (ser.values[i])
          ser.values[i] = sum > 0 ? *ser.values[i] / sum : 0.0;
    }
  // Axes.
  std::vector<const XmlElement*> value_axes;
  const XmlElement* cat_axis = nullptr;
  for (const auto& node : plot->children)
    if (const XmlElement* e = node.element()) {
      if (e->name == "c:valAx")
        value_axes.push_back(e);
      else if (!cat_axis && (e->name == "c:catAx" || e->name == "c:dateAx"))
        cat_axis = e;
    }
  if (s.kind == Kind::Scatter) {
    const auto pos = [](const XmlElement* a) {
      const XmlElement* p = a->child("c:axPos");
      return p ? p->attr("val") : std::nullopt;
    };
    const XmlElement* x = nullptr;
    const XmlElement* y = nullptr;
    for (const XmlElement* a : value_axes)
      if (!x && (pos(a) == "t" || pos(a) == "b"))
        x = a;
    if (!x && !value_axes.empty())
      x = value_axes.front();
    for (const XmlElement* a : value_axes)
      if (!y && !(pos(a) == "t" || pos(a) == "b"))
        y = a;
    if (!y)
      for (const XmlElement* a : value_axes)
        if (!y && !(a->to_xml() == x->to_xml()))
          y = a;
    s.cat_axis = read_chart_axis(x);
    s.val_axis = read_chart_axis(y);
  } else {
    s.val_axis = read_chart_axis(value_axes.empty() ? nullptr : value_axes.front());
    s.cat_axis = read_chart_axis(cat_axis);
  }
  if (s.grouping == Grouping::PercentStacked) {
    s.value_format = "0%";
  } else if (s.val_axis.format) {
    s.value_format = *s.val_axis.format;
  } else {
    for (const auto& ser : s.series)
      if (ser.values_format) {
        s.value_format = *ser.values_format;
        break;
      }
  }
  if (s.kind == Kind::Bar)
    if (const XmlElement* dir = kind_element->child("c:barDir"))
      s.horizontal = dir->attr("val") == "bar";
  s.gap = static_cast<float>(int_val(kind_element, "c:gapWidth", 0, 500, 150)) / 100;
  s.overlap = static_cast<float>(int_val(kind_element, "c:overlap", -100, 100, 0)) / 100;
  s.hole = static_cast<float>(int_val(kind_element, "c:holeSize", 10, 90, 50)) / 100;
  s.first_slice = static_cast<float>(int_val(kind_element, "c:firstSliceAng", 0, 360, 0));
  if (const XmlElement* style = kind_element->child("c:radarStyle")) {
    s.radar_marker = style->attr("val") == "marker";
    s.radar_filled = style->attr("val") == "filled";
  }
  if (s.kind == Kind::Pie || s.kind == Kind::Doughnut) {
    const XmlElement* vary = kind_element->child("c:varyColors");
    s.vary = !vary || truthy(vary, true);
  }
  s.title = read_chart_title(*chart, s.series);
  for (std::size_t i = 0; i < 6; ++i)
    s.palette[i] = i + 4 < theme.size() ? theme[i + 4]
                                        : std::array<doc::Rgb, 6>{{{0x15, 0x60, 0x82},
                                                                   {0xE9, 0x71, 0x32},
                                                                   {0x19, 0x6B, 0x24},
                                                                   {0x0F, 0x9E, 0xD5},
                                                                   {0xA0, 0x2B, 0x93},
                                                                   {0x4E, 0xA7, 0x2E}}}[i];
  if (const XmlElement* legend = chart->child("c:legend")) {
    const XmlElement* pos = legend->child("c:legendPos");
    const auto v = pos ? pos->attr("val") : std::nullopt;
    s.legend = !v                          ? LegendPos::Right
               : *v == "b"                 ? LegendPos::Bottom
               : *v == "l"                 ? LegendPos::Left
               : (*v == "t" || *v == "tr") ? LegendPos::Top
                                           : LegendPos::Right;
  }
  if (const XmlElement* sp = plot->child("c:spPr"))
    if (const XmlElement* ln = sp->child("a:ln"))
      s.plot_border = fill_color(*ln, theme);
  Items items(out);
  push_chart_background(items, root, theme, width, height);
  Rect content{6, 6, std::max(width - 12, 1.0f), std::max(height - 12, 1.0f)};
  draw_title(items, s, content);
  draw_legend(items, s, content);
  if (s.kind == Kind::Radar)
    draw_radar(items, s, content);
  else if (s.kind == Kind::Pie || s.kind == Kind::Doughnut)
    draw_pie(items, s, content);
  else
    draw_cartesian(items, s, content);
  return out;
}

}  // namespace scrivlane_docx
