#include "scrivlane/docx/chart_data.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

// The built-in theme's colours in scheme order, for themes that hold fewer.
constexpr std::array<doc::Rgb, 12> kDefaultTheme = {{{0x00, 0x00, 0x00},
                                                     {0xFF, 0xFF, 0xFF},
                                                     {0x0E, 0x28, 0x41},
                                                     {0xE8, 0xE8, 0xE8},
                                                     {0x15, 0x60, 0x82},
                                                     {0xE9, 0x71, 0x32},
                                                     {0x19, 0x6B, 0x24},
                                                     {0x0F, 0x9E, 0xD5},
                                                     {0xA0, 0x2B, 0x93},
                                                     {0x4E, 0xA7, 0x2E},
                                                     {0x46, 0x78, 0x86},
                                                     {0x96, 0x60, 0x7D}}};

doc::Rgb theme_slot(const ThemeColors& theme, std::size_t i) {
  return i < theme.size() ? theme[i] : kDefaultTheme[i % 12];
}

std::optional<std::size_t> scheme_index(std::string_view name) {
  static constexpr std::pair<std::string_view, std::size_t> kNames[] = {
      {"dk1", 0},     {"tx1", 0},     {"lt1", 1},     {"bg1", 1},      {"dk2", 2},     {"tx2", 2},
      {"lt2", 3},     {"bg2", 3},     {"accent1", 4}, {"accent2", 5},  {"accent3", 6}, {"accent4", 7},
      {"accent5", 8}, {"accent6", 9}, {"hlink", 10},  {"folHlink", 11}};
  for (const auto& [n, i] : kNames)
    if (n == name)
      return i;
  return std::nullopt;
}

struct Hsl {
  double h = 0, s = 0, l = 0;
};

Hsl to_hsl(doc::Rgb c) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out{0, 0, (mx + mn) / 2};
  if (mx != mn) {
    const double d = mx - mn;
    out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    out.h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    out.h /= 6;
  }
  return out;
}

doc::Rgb from_hsl(Hsl c) {
  const auto hue = [](double p, double q, double t) {
    t = t < 0 ? t + 1 : t > 1 ? t - 1 : t;
    return t < 1.0 / 6   ? p + (q - p) * 6 * t
           : t < 0.5     ? q
           : t < 2.0 / 3 ? p + (q - p) * (2.0 / 3 - t) * 6
                         : p;
  };
  double r = c.l, g = c.l, b = c.l;
  if (c.s != 0) {
    const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s, p = 2 * c.l - q;
    r = hue(p, q, c.h + 1.0 / 3);
    g = hue(p, q, c.h);
    b = hue(p, q, c.h - 1.0 / 3);
  }
  const auto to8 = [](double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  };
  return {to8(r), to8(g), to8(b)};
}

// Modifiers in thousandths of a percent, applied in document order.
doc::Rgb apply_modifiers(doc::Rgb c, const XmlElement& colour) {
  for (const auto& node : colour.children) {
    const XmlElement* m = node.element();
    if (!m)
      continue;
    const auto v = parse_number(m->attr("val").value_or(""));
    if (!v || !std::isfinite(*v))
      continue;
    const double f = *v / 100000.0;
    Hsl hsl = to_hsl(c);
    if (m->name == "a:lumMod")
      hsl.l *= f;
    else if (m->name == "a:lumOff")
      hsl.l += f;
    else if (m->name == "a:tint")
      hsl.l = hsl.l * f + (1 - f);
    else if (m->name == "a:shade")
      hsl.l *= f;
    else
      continue;
    hsl.l = std::clamp(hsl.l, 0.0, 1.0);
    c = from_hsl(hsl);
  }
  return c;
}

const XmlElement* first_descendant(const XmlElement* e, std::string_view name) {
  return e ? e->find_descendant(name) : nullptr;
}

struct Values {
  std::vector<std::optional<double>> values;
  std::optional<std::string> format;
};

Values read_chart_values(const XmlElement* holder, std::size_t limit) {
  Values out;
  const XmlElement* cache = first_descendant(holder, "c:numCache");
  if (!cache)
    cache = first_descendant(holder, "c:numLit");
  if (!cache)
    return out;
  if (const XmlElement* code = cache->child("c:formatCode")) {
    const std::string text = code->text();
    if (!text.empty() && text.size() <= 255)
      out.format = text;
  }
  for (const auto& point : read_chart_points(*cache, limit)) {
    std::optional<double> v;
    if (point)
      if (const auto n = parse_number(trim(*point)); n && std::isfinite(*n))
        v = *n;
    out.values.push_back(v);
  }
  return out;
}

bool is_general(std::string_view code) {
  if (code.size() != 7)
    return false;
  for (std::size_t i = 0; i < 7; ++i)
    if (std::tolower(static_cast<unsigned char>(code[i])) != "general"[i])
      return false;
  return true;
}

// A number as a spreadsheet's "General" format writes it.
std::string general_number(double v) {
  if (!std::isfinite(v))
    return "";
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    return fmt::format("{}", static_cast<long long>(v));
  std::string s = fmt::format("{:.10g}", v);
  if (s == "-0")
    s = "0";
  return s;
}

std::vector<std::string> split_sections(std::string_view code) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\\' && i + 1 < code.size() && !quoted) {
      out.back() += code.substr(i, 2);
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
      out.back() += c;
    } else if (c == ';' && !quoted) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

std::string group_thousands(std::string digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0)
      out += ',';
    out += digits[i];
  }
  return out;
}

// One section of a number format applied to a number whose sign the caller decided on.
std::string apply_number_section(double value, std::string_view section) {
  if (section.empty() || is_general(section))
    return general_number(value);
  std::string prefix, suffix;
  int int_zeros = 0, frac_zeros = 0, frac_hashes = 0, percents = 0, trailing_commas = 0;
  bool seen_digit = false, decimal = false, thousands = false, exponent = false, exp_plus = false;
  int exp_zeros = 0;
  std::string* literal = &prefix;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"') {
      const auto end = section.find('"', i + 1);
      *literal += section.substr(i + 1, (end == std::string_view::npos ? section.size() : end) - i - 1);
      i = end == std::string_view::npos ? section.size() : end;
    } else if (c == '\\' && i + 1 < section.size()) {
      *literal += section[++i];
    } else if (c == '_' && i + 1 < section.size()) {
      *literal += ' ';
      ++i;
    } else if (c == '*' && i + 1 < section.size()) {
      ++i;
    } else if (c == '[') {
      const auto end = section.find(']', i);
      i = end == std::string_view::npos ? section.size() : end;
    } else if (exponent && (c == '0' || c == '#')) {
      ++exp_zeros;
    } else if (c == '0' || c == '#' || c == '?') {
      if (trailing_commas > 0) {
        thousands = true;
        trailing_commas = 0;
      }
      seen_digit = true;
      literal = &suffix;
      if (decimal)
        (c == '0' ? frac_zeros : frac_hashes) += 1;
      else if (c == '0')
        ++int_zeros;
    } else if (c == '.' && !decimal && !exponent) {
      decimal = true;
      seen_digit = true;
      literal = &suffix;
    } else if (c == ',' && seen_digit && !decimal) {
      ++trailing_commas;
    } else if (c == '%') {
      ++percents;
      *literal += '%';
    } else if ((c == 'E' || c == 'e') && seen_digit && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      exponent = true;
      exp_plus = section[i + 1] == '+';
      ++i;
    } else {
      *literal += c;
    }
  }
  if (!seen_digit)
    return prefix + suffix;
  for (int i = 0; i < percents; ++i)
    value *= 100;
  for (int i = 0; i < trailing_commas; ++i)
    value /= 1000;
  int exp_value = 0;
  if (exponent && value != 0) {
    exp_value = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    value /= std::pow(10.0, exp_value);
  }
  const int decimals = frac_zeros + frac_hashes;
  std::string digits = fmt::format("{:.{}f}", std::fabs(value), decimals);
  std::string int_part = digits.substr(0, digits.find('.'));
  std::string frac_part = decimals > 0 ? digits.substr(digits.find('.') + 1) : "";
  while (frac_part.size() > static_cast<std::size_t>(frac_zeros) && frac_part.back() == '0')
    frac_part.pop_back();
  if (int_part == "0" && int_zeros == 0)
    int_part.clear();
  while (int_part.size() < static_cast<std::size_t>(int_zeros))
    int_part.insert(0, "0");
  if (thousands)
    int_part = group_thousands(int_part);
  std::string number = int_part;
  if (decimal && !frac_part.empty())
    number += "." + frac_part;
  else if (decimal && frac_zeros == 0 && decimals == 0)
    number += ".";
  if (exponent) {
    std::string e = std::to_string(std::abs(exp_value));
    while (e.size() < static_cast<std::size_t>(std::max(exp_zeros, 1)))
      e.insert(0, "0");
    number += std::string("E") + (exp_value < 0 ? "-" : exp_plus ? "+" : "") + e;
  }
  if (value < 0 && number.find_first_not_of("0.,E+-") != std::string::npos)
    number.insert(0, "-");
  return prefix + number + suffix;
}

struct Civil {
  int year = 1900, month = 1, day = 1, weekday = 0;
};

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
Civil civil_from_days(long long z) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  Civil c;
  c.year = static_cast<int>(y + (m <= 2));
  c.month = static_cast<int>(m);
  c.day = static_cast<int>(d);
  return c;
}

bool is_date_code(std::string_view code) {
  bool quoted = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"')
      quoted = !quoted;
    else if (c == '\\')
      ++i;
    else if (c == '[') {
      const auto end = code.find(']', i);
      i = end == std::string_view::npos ? code.size() : end;
    } else if (!quoted && std::string_view("yYdDhHsS").find(c) != std::string_view::npos)
      return true;
    else if (!quoted && (c == 'm' || c == 'M') && !is_general(code))
      return true;
  }
  return false;
}

std::string format_date(double serial, std::string_view code) {
  static constexpr std::string_view kMonths[] = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
  static constexpr std::string_view kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                               "Thursday", "Friday", "Saturday"};
  const long long whole = static_cast<long long>(std::floor(serial));
  Civil c;
  if (whole == 60) {
    c = {1900, 2, 29, 3};
  } else {
    // Serial 1 is 1900-01-01; the 1900 system counts a 29 February that never was.
    const long long days_from_epoch = whole - (whole > 60 ? 1 : 0) - 25568;
    c = civil_from_days(days_from_epoch);
    c.weekday = static_cast<int>(((days_from_epoch % 7) + 7 + 4) % 7);
  }
  long long seconds = std::llround((serial - static_cast<double>(whole)) * 86400.0);
  seconds = std::clamp<long long>(seconds, 0, 86399);
  const int hour = static_cast<int>(seconds / 3600), minute = static_cast<int>(seconds / 60 % 60),
            second = static_cast<int>(seconds % 60);
  const bool ampm =
      code.find("AM/PM") != std::string_view::npos || code.find("am/pm") != std::string_view::npos;
  std::string out;
  bool after_hour = false;
  for (std::size_t i = 0; i < code.size();) {
    const char c0 = code[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c0)));
    std::size_t run = 1;
    while (i + run < code.size() && std::tolower(static_cast<unsigned char>(code[i + run])) == lower)
      ++run;
    if (c0 == '"') {
      const auto end = code.find('"', i + 1);
      out += code.substr(i + 1, (end == std::string_view::npos ? code.size() : end) - i - 1);
      i = end == std::string_view::npos ? code.size() : end + 1;
      continue;
    }
    if (c0 == '\\' && i + 1 < code.size()) {
      out += code[i + 1];
      i += 2;
      continue;
    }
    if (c0 == '[') {
      const auto end = code.find(']', i);
      i = end == std::string_view::npos ? code.size() : end + 1;
      continue;
    }
    if (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm") {
      out += hour < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    // "m" after an hour or before seconds means minutes.
    const bool minutes = lower == 'm' && run <= 2 &&
                         (after_hour || code.substr(i + run).find_first_of("sS") <
                                            code.substr(i + run).find_first_of("dDyYhH"));
    switch (lower) {
      case 'y':
        out += run <= 2 ? fmt::format("{:02}", c.year % 100) : fmt::format("{:04}", c.year);
        break;
      case 'm':
        if (minutes)
          out += run == 1 ? fmt::format("{}", minute) : fmt::format("{:02}", minute);
        else if (run >= 4)
          out += kMonths[c.month - 1];
        else if (run == 3)
          out += kMonths[c.month - 1].substr(0, 3);
        else
          out += run == 1 ? fmt::format("{}", c.month) : fmt::format("{:02}", c.month);
        break;
      case 'd':
        if (run >= 4)
          out += kDays[c.weekday];
        else if (run == 3)
          out += kDays[c.weekday].substr(0, 3);
        else
          out += run == 1 ? fmt::format("{}", c.day) : fmt::format("{:02}", c.day);
        break;
      case 'h': {
        const int h = ampm ? (hour % 12 == 0 ? 12 : hour % 12) : hour;
        out += run == 1 ? fmt::format("{}", h) : fmt::format("{:02}", h);
        after_hour = true;
        i += run;
        continue;
      }
      case 's':
        out += run == 1 ? fmt::format("{}", second) : fmt::format("{:02}", second);
        break;
      default:
        // Literals such as ":" keep an hour's hold on the "m" that follows.
        out.append(code.substr(i, run));
        i += run;
        continue;
    }
    after_hour = false;
    i += run;
  }
  return out;
}

}  // namespace

std::optional<doc::Rgb> drawing_color(const XmlElement& holder, const ThemeColors& theme) {
  return drawing_color(holder, theme, std::nullopt);
}

std::optional<doc::Rgb> drawing_color(const XmlElement& holder,
                                      const ThemeColors& theme,
                                      std::optional<doc::Rgb> placeholder) {
  for (const auto& node : holder.children) {
    const XmlElement* c = node.element();
    if (!c)
      continue;
    std::optional<doc::Rgb> base;
    if (c->name == "a:srgbClr")
      base = doc::parse_hex_colour(c->attr("val").value_or(""));
    else if (c->name == "a:sysClr")
      base = doc::parse_hex_colour(c->attr("lastClr").value_or(""));
    else if (c->name == "a:schemeClr") {
      const auto val = c->attr("val").value_or("");
      if (const auto i = scheme_index(val))
        base = theme_slot(theme, *i);
      else if (val == "phClr")
        base = placeholder;
    } else if (c->name == "a:prstClr") {
      const auto v = c->attr("val").value_or("");
      base = v == "white"   ? doc::Rgb{255, 255, 255}
             : v == "black" ? doc::Rgb{0, 0, 0}
                            : std::optional<doc::Rgb>();
    } else {
      continue;
    }
    return base ? std::optional(apply_modifiers(*base, *c)) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<doc::Rgb> fill_color(const XmlElement& e, const ThemeColors& theme) {
  for (const auto& node : e.children) {
    const XmlElement* f = node.element();
    if (!f)
      continue;
    if (f->name == "a:solidFill")
      return drawing_color(*f, theme);
    if (f->name == "a:gradFill") {
      const XmlElement* list = f->child("a:gsLst");
      const XmlElement* stop = list ? list->child("a:gs") : nullptr;
      return stop ? drawing_color(*stop, theme) : std::nullopt;
    }
    if (f->name == "a:pattFill") {
      const XmlElement* fg = f->child("a:fgClr");
      return fg ? drawing_color(*fg, theme) : std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<float> chart_length(std::string_view text) {
  const auto v = parse_measure(text, 12700);
  return v && std::isfinite(*v) ? v : std::nullopt;
}

std::vector<std::optional<std::string>> read_chart_points(const XmlElement& holder, std::size_t limit) {
  std::vector<std::optional<std::string>> points;
  if (const XmlElement* count = holder.child("c:ptCount"))
    points.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(
        parse_int(count->attr("val").value_or("")).value_or(0), 0, static_cast<std::int64_t>(limit))));
  holder.for_each_child([&](const XmlElement& pt) {
    if (pt.name != "c:pt")
      return;
    const auto idx = parse_int(pt.attr("idx").value_or(""));
    if (!idx || *idx < 0 || static_cast<std::uint64_t>(*idx) >= limit)
      return;
    const auto i = static_cast<std::size_t>(*idx);
    if (points.size() <= i)
      points.resize(i + 1);
    const XmlElement* v = pt.child("c:v");
    points[i] = v ? std::optional(v->text()) : std::nullopt;
  });
  return points;
}

LabelFlag read_data_label_flag(const XmlElement* labels) {
  if (!labels)
    return LabelFlag::Unspecified;
  const auto is_true = [](std::optional<std::string_view> v) {
    const auto t = v ? trim(*v) : std::string_view();
    return t == "true" || t == "1";
  };
  if (const XmlElement* del = labels->child("c:delete"); del && is_true(del->attr("val")))
    return LabelFlag::Hide;
  const XmlElement* show = labels->child("c:showVal");
  if (!show)
    return LabelFlag::Unspecified;
  const auto v = show->attr("val");
  return !v || is_true(v) ? LabelFlag::Show : LabelFlag::Hide;
}

std::vector<SeriesData> read_chart_series(const XmlElement& kind, bool scatter, const ThemeColors& theme) {
  std::vector<SeriesData> out;
  std::size_t budget = 100'000;
  for (const auto& node : kind.children) {
    const XmlElement* ser = node.element();
    if (!ser || ser->name != "c:ser")
      continue;
    if (out.size() >= 256)
      break;
    SeriesData s;
    if (const XmlElement* v = first_descendant(ser->child("c:tx"), "c:v"))
      s.name = cut_chars(trim(v->text()), 200);
    const XmlElement* sp = ser->child("c:spPr");
    const XmlElement* ln = sp ? sp->child("a:ln") : nullptr;
    if (sp)
      s.color = fill_color(*sp, theme);
    if (!s.color && ln)
      s.color = fill_color(*ln, theme);
    if (!s.color)
      if (const XmlElement* marker = ser->child("c:marker"))
        if (const XmlElement* msp = marker->child("c:spPr"))
          s.color = fill_color(*msp, theme);
    if (ln) {
      if (const auto w = ln->attr("w"))
        if (const auto pts = chart_length(*w))
          s.line_width = std::clamp(*pts, 0.0f, 20.0f);
      if (ln->child("a:noFill"))
        s.line_visible = false;
    }
    const std::size_t limit = std::min(budget, kChartPointLimit);
    Values values = read_chart_values(ser->child(scatter ? "c:yVal" : "c:val"), limit);
    s.values = std::move(values.values);
    s.values_format = std::move(values.format);
    if (scatter) {
      Values xs = read_chart_values(ser->child("c:xVal"), limit);
      s.x_format = std::move(xs.format);
      s.x_values = std::move(xs.values);
      if (s.x_values.empty())
        for (std::size_t i = 0; i < s.values.size(); ++i)
          s.x_values.push_back(static_cast<double>(i + 1));
    }
    s.point_colors.resize(s.values.size());
    ser->for_each_child([&](const XmlElement& dpt) {
      const XmlElement* idx = dpt.name == "c:dPt" ? dpt.child("c:idx") : nullptr;
      const auto i = idx ? parse_int(idx->attr("val").value_or("")) : std::nullopt;
      if (!i || *i < 0 || static_cast<std::uint64_t>(*i) >= s.values.size())
        return;
      const XmlElement* psp = dpt.child("c:spPr");
      s.point_colors[static_cast<std::size_t>(*i)] = psp ? fill_color(*psp, theme) : std::nullopt;
    });
    s.labels = read_data_label_flag(ser->child("c:dLbls"));
    budget -= std::min(budget, std::max(s.values.size(), s.x_values.size()));
    out.push_back(std::move(s));
  }
  return out;
}

AxisProps read_chart_axis(const XmlElement* axis) {
  AxisProps a;
  if (!axis)
    return a;
  const auto number = [](const XmlElement* e) -> std::optional<double> {
    const auto v = e ? parse_number(e->attr("val").value_or("")) : std::nullopt;
    return v && std::isfinite(*v) ? v : std::nullopt;
  };
  if (const XmlElement* scaling = axis->child("c:scaling")) {
    a.minimum = number(scaling->child("c:min"));
    a.maximum = number(scaling->child("c:max"));
  }
  const XmlElement* del = axis->child("c:delete");
  const auto dv = del ? del->attr("val") : std::nullopt;
  a.deleted = dv && (trim(*dv) == "true" || trim(*dv) == "1");
  a.gridlines = axis->child("c:majorGridlines") != nullptr;
  const XmlElement* sp = axis->child("c:spPr");
  const XmlElement* ln = sp ? sp->child("a:ln") : nullptr;
  a.line_visible = !(ln && ln->child("a:noFill"));
  const XmlElement* cross = axis->child("c:crossBetween");
  a.mid_cat = cross && cross->attr("val") == "midCat";
  if (const XmlElement* fmt = axis->child("c:numFmt"); fmt && fmt->attr("sourceLinked") != "1")
    if (const auto code = fmt->attr("formatCode"); code && code->size() <= 255)
      a.format = std::string(*code);
  return a;
}

std::optional<std::string> read_chart_title(const XmlElement& chart, const std::vector<SeriesData>& series) {
  const XmlElement* title = chart.child("c:title");
  if (!title)
    return std::nullopt;
  std::string text;
  if (const XmlElement* tx = title->child("c:tx")) {
    if (const XmlElement* rich = tx->child("c:rich")) {
      const std::function<void(const XmlElement&, std::size_t)> collect = [&](const XmlElement& e,
                                                                              std::size_t depth) {
        if (depth > XmlLimits::kDepth)
          return;
        e.for_each_child([&](const XmlElement& c) {
          if (c.name == "a:t")
            text += c.text();
          else
            collect(c, depth + 1);
        });
      };
      collect(*rich, 0);
    } else if (const XmlElement* v = tx->find_descendant("c:v")) {
      text = v->text();
    }
  }
  text = cut_chars(trim(text), 200);
  if (!text.empty())
    return text;
  const XmlElement* deleted = chart.child("c:autoTitleDeleted");
  const auto dv = deleted ? deleted->attr("val") : std::nullopt;
  const bool auto_deleted = dv && (trim(*dv) == "true" || trim(*dv) == "1");
  if (series.size() == 1 && !series[0].name.empty() && !auto_deleted)
    return series[0].name;
  return std::nullopt;
}

std::string format_chart_number(double value, std::string_view code, double step) {
  const auto sections = split_sections(code);
  if (std::fabs(value) < 1e-9 * std::fabs(step))
    value = 0;
  if (value < 0 && sections.size() >= 2)
    return apply_number_section(-value, sections[1]);
  return apply_number_section(value, sections[0]);
}

std::string format_chart_value(double value, std::string_view code, double step, bool date1904) {
  if (!is_date_code(code))
    return format_chart_number(value, code, step);
  const double serial = date1904 ? value + 1462 : value;
  if (serial < 0 || !std::isfinite(serial))
    return format_chart_number(value, code, step);
  return format_date(serial, split_sections(code)[0]);
}

std::optional<std::string> data_label_text(const SeriesData& series, std::size_t index) {
  if (index >= series.label_values.size() || !series.label_values[index])
    return std::nullopt;
  const double v = *series.label_values[index];
  if (series.values_format && !is_general(*series.values_format))
    return format_chart_number(v, *series.values_format, 1);
  if (std::fabs(v) < 1e15 && v == std::floor(v))
    return fmt::format("{}", static_cast<long long>(v));
  std::string s = fmt::format("{:.6f}", v);
  while (s.ends_with('0'))
    s.pop_back();
  if (s.ends_with('.'))
    s.pop_back();
  return s == "-0" ? "0" : s;
}

Scale nice_axis_scale(double lo,
                      double hi,
                      bool force_zero,
                      std::optional<double> axis_min,
                      std::optional<double> axis_max) {
  const Scale fallback{0, 1, 0.2, {}};
  if (hi <= lo)
    hi = lo + 1;
  if (force_zero) {
    hi = std::max(hi, 0.0);
    lo = std::min(lo, 0.0);
  }
  const double pad = 0.05 * (hi - lo);
  if (lo < 0)
    lo -= pad;
  if (hi > 0)
    hi += pad;
  const double span = axis_max.value_or(hi) - axis_min.value_or(lo);
  const double wanted = span / 7.5;
  if (!std::isfinite(wanted) || wanted <= 0)
    return fallback;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  double step = 10 * power;
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * power >= wanted * (1 - 1e-12)) {
      step = m * power;
      break;
    }
  Scale s;
  s.step = step;
  s.minimum = axis_min.value_or(std::floor(lo / step + 1e-9) * step);
  s.maximum = axis_max.value_or(std::ceil(hi / step - 1e-9) * step);
  if (!std::isfinite(s.minimum) || !std::isfinite(s.maximum) || !std::isfinite(step) ||
      s.maximum <= s.minimum)
    return fallback;
  return s;
}

}  // namespace scrivlane_docx
