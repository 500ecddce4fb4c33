// Hand-drawn shapes read back into free paths: a VML path with its coordinate space, a DrawingML
// custom geometry, and the pen and stroke order of ink from the name its drawing was given.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/docx/freeform.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::size_t kMaxPaths = 256;
constexpr std::size_t kMaxPoints = 5000;
constexpr double kBig = 1e12;

using Point = std::array<double, 2>;

struct Subpath {
  std::vector<Point> pts;
  bool closed = false;
};

// Curves become eight straight steps, each point found by repeated linear interpolation.
void flatten(const std::vector<Point>& control, std::vector<Point>& out) {
  for (int step = 1; step <= 8; ++step) {
    const double t = step / 8.0;
    std::vector<Point> p = control;
    for (std::size_t n = p.size(); n > 1; --n)
      for (std::size_t i = 0; i + 1 < n; ++i)
        p[i] = {p[i][0] + (p[i + 1][0] - p[i][0]) * t, p[i][1] + (p[i + 1][1] - p[i][1]) * t};
    out.push_back(p[0]);
  }
}

std::optional<std::int64_t> parse_integer(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  if (s.empty())
    return std::nullopt;
  bool negative = false;
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty())
    return std::nullopt;
  std::int64_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9')
      return std::nullopt;
    if (v < 1'000'000'000'000'000LL)
      v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

// "x,y" of a coordinate size or origin; `fallback` for a side that does not count.
std::pair<double, double> pair_of(std::optional<std::string_view> text, double fallback, bool positive) {
  if (!text)
    return {fallback, fallback};
  const std::size_t comma = text->find(',');
  const auto first = parse_integer(text->substr(0, comma));
  if (!first)
    return {fallback, fallback};
  const auto side = [&](std::optional<std::int64_t> v) {
    if (!v)
      return fallback;
    const double d = std::clamp(static_cast<double>(*v), -kBig, kBig);
    return positive && d <= 0 ? fallback : d;
  };
  return {side(first),
          side(comma == std::string_view::npos ? std::nullopt : parse_integer(text->substr(comma + 1)))};
}

std::optional<doc::Freeform> finish(std::vector<Subpath> subpaths, float w, float h, auto&& map) {
  doc::Freeform f;
  f.w = w;
  f.h = h;
  f.alpha = 1;
  for (auto& s : subpaths) {
    doc::FreePath p;
    p.closed = s.closed;
    for (const auto& pt : s.pts) {
      const auto [x, y] = map(pt);
      p.pts.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
    f.paths.push_back(std::move(p));
  }
  f = std::move(f).normalize();
  if (f.paths.empty())
    return std::nullopt;
  return f;
}

bool is_space(unsigned char c) {
  return c == ' ' || (c >= 9 && c <= 13);
}

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(static_cast<unsigned char>(text[i])))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_space(static_cast<unsigned char>(text[i])))
      ++i;
    if (i > start)
      out.push_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

std::optional<VmlFreeform> read_vml_freeform(std::string_view path,
                                             std::optional<std::string_view> coordsize,
                                             std::optional<std::string_view> coordorigin,
                                             float width,
                                             float height) {
  if (path.find('@') != std::string_view::npos)
    return std::nullopt;
  const auto [size_x, size_y] = pair_of(coordsize, 1000, true);
  const auto [origin_x, origin_y] = pair_of(coordorigin, 0, false);
  const double sx = width / size_x, sy = height / size_y;

  // Tokens: commands with their numbers.
  struct Command {
    std::string name;
    std::vector<double> numbers;
  };
  static constexpr std::string_view kPairs[] = {"nf", "ns", "ae", "al", "at", "ar",
                                                "wa", "wr", "qx", "qy", "qb"};
  std::vector<Command> commands;
  std::size_t numbers = 0;
  bool after_separator = false;  // a command letter or a comma came last
  const std::size_t limit = std::min<std::size_t>(path.size(), 1'048'576);
  const auto add_number = [&](double v) {
    if (!commands.empty() && numbers < 40'000) {
      commands.back().numbers.push_back(v);
      ++numbers;
    }
  };
  std::size_t i = 0;
  while (i < limit) {
    const char c = path[i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (after_separator)
        add_number(0);
      if (commands.size() >= 40'000)
        break;
      std::string name(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (i + 1 < limit && std::isalpha(static_cast<unsigned char>(path[i + 1]))) {
        const std::string two =
            name + static_cast<char>(std::tolower(static_cast<unsigned char>(path[i + 1])));
        if (std::find(std::begin(kPairs), std::end(kPairs), two) != std::end(kPairs)) {
          name = two;
          ++i;
        }
      }
      commands.push_back({name, {}});
      after_separator = true;
      ++i;
    } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == '@') {
      const bool negative = c == '-';
      double v = 0;
      std::size_t j = i + (c == '-' || c == '+' || c == '@' ? 1 : 0);
      while (j < limit && path[j] >= '0' && path[j] <= '9') {
        v = std::min(v * 10 + (path[j] - '0'), kBig);
        ++j;
      }
      if (j < limit && path[j] == '.') {
        ++j;
        while (j < limit && path[j] >= '0' && path[j] <= '9')
          ++j;
      }
      if (j == i)
        ++j;
      add_number(negative ? -v : v);
      after_separator = false;
      i = j;
    } else if (c == ',') {
      if (after_separator)
        add_number(0);
      after_separator = true;
      ++i;
    } else {
      ++i;
    }
  }
  if (after_separator)
    add_number(0);

  // Drawing.
  VmlFreeform result;
  std::vector<Subpath> done;
  Subpath current;
  Point at{0, 0}, start{0, 0};
  const auto add_point = [&](Point p) {
    if (current.pts.empty())
      current.pts.push_back(at);
    if (current.pts.size() < kMaxPoints)
      current.pts.push_back(p);
    at = p;
  };
  const auto finish_path = [&](bool closed) {
    if (!current.pts.empty() && done.size() < kMaxPaths) {
      current.closed = closed;
      done.push_back(std::move(current));
    }
    current = {};
  };
  const auto offset = [&](Point base, Point p) {
    return Point{std::clamp(base[0] + p[0], -kBig, kBig), std::clamp(base[1] + p[1], -kBig, kBig)};
  };
  for (const auto& cmd : commands) {
    if (done.size() >= kMaxPaths)
      break;
    std::vector<Point> pts;
    for (std::size_t k = 0; k + 1 < cmd.numbers.size(); k += 2)
      pts.push_back({cmd.numbers[k], cmd.numbers[k + 1]});
    const std::string& n = cmd.name;
    if (n == "m" || n == "t") {
      for (std::size_t k = 0; k < pts.size(); ++k) {
        const Point p = n == "t" ? offset(at, pts[k]) : pts[k];
        if (k == 0) {
          finish_path(false);
          current.pts.push_back(p);
          start = at = p;
        } else {
          add_point(p);
        }
      }
    } else if (n == "l" || n == "r") {
      for (const auto& p : pts)
        add_point(n == "r" ? offset(at, p) : p);
    } else if (n == "c" || n == "v") {
      for (std::size_t k = 0; k + 2 < pts.size(); k += 3) {
        const Point base = at;
        std::vector<Point> control = {at};
        for (std::size_t q = 0; q < 3; ++q)
          control.push_back(n == "v" ? offset(base, pts[k + q]) : pts[k + q]);
        std::vector<Point> flat;
        flatten(control, flat);
        for (const auto& p : flat)
          add_point(p);
      }
    } else if (n == "x") {
      finish_path(true);
      at = start;
    } else if (n == "e") {
      finish_path(false);
    } else if (n == "qx" || n == "qy") {
      for (const auto& p : pts)
        add_point(p);
    } else if (n == "qb") {
      if (!pts.empty())
        add_point(pts.back());
    } else if (n == "at" || n == "wa") {
      for (std::size_t k = 0; k + 3 < pts.size(); k += 4) {
        add_point(pts[k + 2]);
        add_point(pts[k + 3]);
      }
    } else if (n == "ar" || n == "wr") {
      for (std::size_t k = 0; k + 3 < pts.size(); k += 4) {
        finish_path(false);
        current.pts.push_back(pts[k + 2]);
        start = at = pts[k + 2];
        add_point(pts[k + 3]);
      }
    } else if (n == "nf") {
      result.no_fill = true;
    } else if (n == "ns") {
      result.no_stroke = true;
    }
  }
  finish_path(false);
  auto f = finish(std::move(done), width, height, [&](const Point& p) {
    return std::pair{(p[0] - origin_x) * sx, (p[1] - origin_y) * sy};
  });
  if (!f)
    return std::nullopt;
  result.freeform = std::move(*f);
  return result;
}

std::optional<doc::PenKind> ink_pen_from_name(std::string_view name) {
  const auto w = words(name);
  if (w.size() < 2 || w[0] != "Ink")
    return std::nullopt;
  return doc::parse_pen_kind(w[1]);
}

std::optional<std::uint32_t> ink_order_from_name(std::string_view name) {
  const auto w = words(name);
  for (std::size_t i = 2; i < w.size(); ++i) {
    std::string_view word = w[i];
    if (!word.starts_with('#'))
      continue;
    word.remove_prefix(1);
    if (word.starts_with('+'))
      word.remove_prefix(1);
    if (word.empty() || word.size() > 10 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const std::uint64_t v = std::stoull(std::string(word));
    if (v <= 0xFFFFFFFFull)
      return static_cast<std::uint32_t>(v);
  }
  return std::nullopt;
}

}  // namespace scrivlane_docx

namespace scrivlane_docx {

bool is_decorative_element(const XmlElement& e) {
  if (e.local_name() != "decorative")
    return false;
  const auto val = e.attr("val");
  return val && *val != "0" && *val != "off" && *val != "false";
}

bool find_decorative(const XmlElement* ext_list) {
  if (!ext_list)
    return false;
  for (const auto& node : ext_list->children) {
    const XmlElement* ext = node.element();
    if (!ext || ext->name != "a:ext" || ext->attr("uri") != "{C183D7F6-B498-43B3-948B-1728B52AA6E4}")
      continue;
    for (const auto& inner : ext->children)
      if (const XmlElement* e = inner.element(); e && is_decorative_element(*e))
        return true;
  }
  return false;
}

}  // namespace scrivlane_docx
