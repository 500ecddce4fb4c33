#include "scrivlane/doc/graphics.h"

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/collation.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// The first n characters of a text.
std::string_view first_chars(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n && i < s.size(); ++k) {
    std::size_t len = 0;
    utf8::decode(s, i, len);
    i += len;
  }
  return s.substr(0, i);
}

template <class E, std::size_t N>
std::optional<E> parse_trimmed(std::string_view text, const std::string_view (&names)[N]) {
  const std::string_view t = utf8::trim_white_space(text);
  for (std::size_t i = 0; i < N; ++i)
    if (utf8::iequals_ascii(t, names[i]))
      return static_cast<E>(i);
  return std::nullopt;
}

std::string without_spaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ')
      out += c;
  return out;
}

}  // namespace

std::string clean_chart_text(std::string_view text) {
  std::string replaced;
  const std::string_view head = first_chars(text, 1020);
  for (std::size_t i = 0; i < head.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(head, i, len);
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      replaced += ' ';
    else
      replaced.append(head.substr(i, len));
    i += len;
  }
  return std::string(first_chars(utf8::trim_white_space(replaced), 255));
}

ChartSpec ChartSpec::sample(ChartKind kind) {
  ChartSpec c;
  c.type = kind;
  c.legend = Side::Bottom;
  auto series = [](std::string name, std::vector<double> values) {
    ChartSeries s{std::move(name), {}};
    for (double v : values)
      s.values.emplace_back(v);
    return s;
  };
  if (kind == ChartKind::Pie || kind == ChartKind::Doughnut) {
    c.categories = {"North", "East", "South", "West"};
    c.series = {series("Share", {38, 24, 21, 17})};
  } else if (kind == ChartKind::Scatter) {
    c.categories = {"1", "2", "3", "4"};
    c.series = {series("Series 1", {2.1, 3.4, 3.0, 4.6}), series("Series 2", {1.2, 1.9, 2.8, 3.1})};
  } else {
    c.categories = {"Q1", "Q2", "Q3", "Q4"};
    c.series = {series("Series 1", {3.2, 4.1, 3.6, 5.0}), series("Series 2", {2.0, 2.7, 3.9, 3.3}),
                series("Series 3", {1.5, 2.2, 2.4, 3.8})};
  }
  return c;
}

void ChartSpec::normalize() {
  if (series.size() > 255)
    series.resize(255);
  std::size_t m = 0;
  for (const ChartSeries& s : series)
    m = std::max(m, s.values.size());
  const std::size_t points = std::min<std::size_t>(std::max(categories.size(), m), 4000);
  const std::size_t limit = points == 0 ? 255 : std::min<std::size_t>(100000 / points, 255);
  if (series.size() > limit)
    series.resize(limit);
  if (categories.size() > points)
    categories.resize(points);
  for (std::string& c : categories)
    c = clean_chart_text(c);
  categories.resize(points);
  for (ChartSeries& s : series) {
    s.name = clean_chart_text(s.name);
    if (s.values.size() > points)
      s.values.resize(points);
    for (auto& v : s.values)
      if (v && !std::isfinite(*v))
        v.reset();
    s.values.resize(points);
  }
  if (title) {
    title = clean_chart_text(*title);
    if (title->empty())
      title.reset();
  }
}

ChartSpec ChartSpec::normalized() && {
  normalize();
  return std::move(*this);
}

std::optional<ChartKind> parse_chart_kind(std::string_view text) {
  static constexpr std::string_view names[] = {"column", "columnStacked", "bar",      "barStacked", "line",
                                               "area",   "pie",           "doughnut", "scatter"};
  return parse_trimmed<ChartKind>(text, names);
}

std::optional<Side> parse_side(std::string_view text) {
  static constexpr std::string_view names[] = {"right", "left", "top", "bottom"};
  return parse_trimmed<Side>(text, names);
}

SmartArtSpec SmartArtSpec::sample(SmartArtLayout layout) {
  SmartArtSpec s;
  s.layout = layout;
  auto items = [&](std::initializer_list<std::pair<const char*, std::uint8_t>> list) {
    for (auto [text, level] : list)
      s.items.push_back(SmartArtItem{text, level});
  };
  switch (layout) {
    case SmartArtLayout::BasicList:
      items({{"Ideas", 0}, {"Notes", 0}, {"Drafts", 0}, {"Edits", 0}, {"Final", 0}});
      break;
    case SmartArtLayout::Process:
    case SmartArtLayout::Cycle:
      items({{"Plan", 0}, {"Build", 0}, {"Test", 0}, {"Ship", 0}});
      break;
    case SmartArtLayout::Hierarchy:
      items({{"Lead", 0}, {"Design", 1}, {"Sketches", 2}, {"Build", 1}, {"Code", 2}, {"Test", 2}});
      break;
    case SmartArtLayout::Pyramid:
    case SmartArtLayout::Venn:
      items({{"People", 0}, {"Process", 0}, {"Tools", 0}});
      break;
    case SmartArtLayout::Radial:
      items({{"Goal", 0}, {"Plan", 1}, {"Build", 1}, {"Test", 1}, {"Ship", 1}});
      break;
    case SmartArtLayout::Matrix:
      items({{"Strengths", 0}, {"Weaknesses", 0}, {"Chances", 0}, {"Risks", 0}});
      break;
  }
  return s;
}

void SmartArtSpec::normalize_items() {
  if (items.size() > 100)
    items.resize(100);
  std::uint8_t previous = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].text = std::string(first_chars(items[i].text, 255));
    items[i].level =
        i == 0 ? 0 : std::min<std::uint8_t>({items[i].level, static_cast<std::uint8_t>(previous + 1), 7});
    previous = items[i].level;
  }
}

SmartArtSpec SmartArtSpec::normalized() && {
  normalize_items();
  return std::move(*this);
}

std::optional<std::pair<std::size_t, std::size_t>> SmartArtSpec::subtree_range(std::size_t item) const {
  if (item >= items.size())
    return std::nullopt;
  std::size_t end = item + 1;
  while (end < items.size() && items[end].level > items[item].level)
    ++end;
  return std::pair{item + 1, end};
}

std::vector<std::optional<std::size_t>> SmartArtSpec::parent_indices() const {
  std::vector<std::optional<std::size_t>> out;
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t level = items[i].level;
    if (stack.size() > level)
      stack.resize(level);
    out.push_back(level > 0 && !stack.empty() ? std::optional(stack.back()) : std::nullopt);
    stack.push_back(i);
  }
  return out;
}

std::optional<SmartArtLayout> parse_smart_art_layout(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> names[] = {
      {"basicList", "Basic List"}, {"process", "Basic Process"}, {"cycle", "Basic Cycle"},
      {"hierarchy", "Hierarchy"},  {"pyramid", "Basic Pyramid"}, {"radial", "Basic Radial"},
      {"matrix", "Basic Matrix"},  {"venn", "Basic Venn"}};
  const std::string key = name_key(text);
  if (utf8::iequals_ascii(key, "list"))
    return SmartArtLayout::BasicList;
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (utf8::iequals_ascii(key, names[i].first) || utf8::iequals_ascii(key, without_spaces(names[i].second)))
      return static_cast<SmartArtLayout>(i);
  return std::nullopt;
}

std::optional<SmartArtColors> parse_smart_art_colors(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> names[] = {
      {"accent1", "Accent 1"}, {"accent2", "Accent 2"}, {"accent3", "Accent 3"}, {"accent4", "Accent 4"},
      {"accent5", "Accent 5"}, {"accent6", "Accent 6"}, {"colorful", "Colorful"}};
  const std::string key = name_key(text);
  for (std::size_t i = 0; i < std::size(names); ++i)
    if (utf8::iequals_ascii(key, names[i].first) || utf8::iequals_ascii(key, without_spaces(names[i].second)))
      return static_cast<SmartArtColors>(i);
  return std::nullopt;
}

}  // namespace scrivlane_doc
