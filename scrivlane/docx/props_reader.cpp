// Values, paragraph and character properties, borders, shading, numbering levels and sections.

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::string cut_chars(std::string_view s, std::size_t n) {
  std::size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    std::size_t len = 1;
    scrivlane_doc::utf8::decode(s, i, len);
    i += len;
    ++count;
  }
  return std::string(s.substr(0, i));
}

std::string sanitize_text(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\t')
      out += '\t';
    else if (c == '\n' || c == '\r')
      out += ' ';
    else if (c < 0x20)
      continue;
    else if (c == 0xEF && s.substr(i, 3) == "\xEF\xBF\xBC")
      i += 2;
    else
      out += static_cast<char>(c);
  }
  return out;
}

bool attr_flag(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  if (!v)
    return false;
  return !(*v == "0" || *v == "off" || *v == "false");
}

bool toggle(const XmlElement* e) {
  if (!e)
    return false;
  const auto v = e->attr("w:val");
  if (!v)
    return true;
  return !(*v == "0" || *v == "off" || *v == "false" || *v == "False" || *v == "FALSE");
}

std::optional<double> parse_number(std::string_view s) {
  s = trim(s);
  if (s.starts_with('+'))
    s.remove_prefix(1);
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::optional<std::int64_t> parse_int(std::string_view s) {
  s = trim(s);
  if (s.starts_with('+'))
    s.remove_prefix(1);
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && end == s.data() + s.size())
    return v;
  // Some producers write integers with a fraction.
  if (auto d = parse_number(s); d && std::abs(*d) < 9e15)
    return static_cast<std::int64_t>(*d);
  return std::nullopt;
}

std::optional<std::uint32_t> parse_uint32(std::optional<std::string_view> v) {
  std::string_view t = v.value_or("");
  if (t.starts_with('+'))
    t.remove_prefix(1);
  std::uint32_t n = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    return std::nullopt;
  return n;
}

void take_object_id(DocxReader& r, doc::Shape& shape, const XmlElement* non_visual) {
  const auto id = non_visual ? parse_int(non_visual->attr("id").value_or("")) : std::nullopt;
  if (!id || *id <= 0)
    return;
  shape.extra.id = static_cast<std::uint32_t>(std::min<std::int64_t>(*id, 4'294'967'295));
  r.has_object_ids = true;
}

std::optional<float> parse_measure(std::string_view s, double per_point) {
  s = trim(s);
  struct Unit {
    std::string_view name;
    double points;
  };
  static constexpr Unit kUnits[] = {{"pt", 1},  {"in", 72}, {"cm", 72 / 2.54}, {"mm", 72 / 25.4},
                                    {"pc", 12}, {"pi", 12}, {"px", 0.75},      {"emu", 1 / 12700.0}};
  double points;
  bool done = false;
  for (const auto& u : kUnits)
    if (s.size() > u.name.size() && s.ends_with(u.name)) {
      auto v = parse_number(s.substr(0, s.size() - u.name.size()));
      if (!v)
        return std::nullopt;
      points = *v * u.points;
      done = true;
      break;
    }
  if (!done) {
    auto v = parse_number(s);
    if (!v)
      return std::nullopt;
    points = *v / per_point;
  }
  return static_cast<float>(std::clamp(points, -14400.0, 14400.0));
}

namespace {

std::optional<float> measure_attr(const XmlElement& e, std::string_view name, double per_point) {
  const auto v = e.attr(name);
  return v ? parse_measure(*v, per_point) : std::nullopt;
}

std::optional<std::int64_t> int_attr(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  return v ? parse_int(*v) : std::nullopt;
}

// Tint and shade in hue, saturation and lightness.
doc::Rgb apply_tint_shade(doc::Rgb c, std::optional<double> tint, std::optional<double> shade) {
  double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  double h = 0, s = 0, l = (mx + mn) / 2;
  if (mx != mn) {
    const double d = mx - mn;
    s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    if (mx == r)
      h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
  }
  if (tint)
    l = l * *tint + (1 - *tint);
  if (shade)
    l = l * *shade;
  l = std::clamp(l, 0.0, 1.0);
  auto hue = [](double p, double q, double t) {
    if (t < 0)
      t += 1;
    if (t > 1)
      t -= 1;
    if (t < 1.0 / 6)
      return p + (q - p) * 6 * t;
    if (t < 0.5)
      return q;
    if (t < 2.0 / 3)
      return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double rr = l, gg = l, bb = l;
  if (s != 0) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    rr = hue(p, q, h + 1.0 / 3);
    gg = hue(p, q, h);
    bb = hue(p, q, h - 1.0 / 3);
  }
  auto to8 = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return {to8(rr), to8(gg), to8(bb)};
}

// A hexadecimal byte as a fraction of 255, after trimming and an optional "+".
std::optional<double> hex_fraction_attr(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  if (!v)
    return std::nullopt;
  std::string_view s = trim(*v);
  if (s.starts_with('+'))
    s.remove_prefix(1);
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || value > 255)
    return std::nullopt;
  return value / 255.0;
}

std::optional<doc::Rgb> theme_color(const DocxReader& r, const XmlElement& e) {
  const auto name = e.attr("w:themeColor");
  if (!name)
    return std::nullopt;
  static constexpr std::string_view kFixed[] = {"dark1", "light1", "dark2", "light2"};
  // Names that pass through the document's colour map, by slot.
  static constexpr std::string_view kMapped[] = {"text1",   "background1", "text2",     "background2",
                                                 "accent1", "accent2",     "accent3",   "accent4",
                                                 "accent5", "accent6",     "hyperlink", "followedHyperlink"};
  std::optional<std::size_t> index;
  for (std::size_t i = 0; i < 4; ++i)
    if (*name == kFixed[i])
      index = i;
  for (std::size_t i = 0; i < 12 && !index; ++i)
    if (*name == kMapped[i])
      index = r.color_map ? (*r.color_map)[i] : i;
  if (!index || *index >= r.theme.colors.size())
    return std::nullopt;
  return apply_tint_shade(r.theme.colors[*index], hex_fraction_attr(e, "w:themeTint"),
                          hex_fraction_attr(e, "w:themeShade"));
}

std::string theme_font(const DocxReader& r, std::string_view theme) {
  return theme.starts_with("major") ? r.theme.major_latin : r.theme.minor_latin;
}

std::optional<doc::Highlight> parse_highlight(std::string_view v) {
  static constexpr std::pair<std::string_view, doc::Highlight> kTable[] = {
      {"none", doc::Highlight::None},
      {"yellow", doc::Highlight::Yellow},
      {"green", doc::Highlight::Green},
      {"cyan", doc::Highlight::Turquoise},
      {"magenta", doc::Highlight::Pink},
      {"blue", doc::Highlight::Blue},
      {"red", doc::Highlight::Red},
      {"darkBlue", doc::Highlight::DarkBlue},
      {"darkCyan", doc::Highlight::Teal},
      {"darkGreen", doc::Highlight::Green},
      {"darkMagenta", doc::Highlight::Violet},
      {"darkRed", doc::Highlight::DarkRed},
      {"darkYellow", doc::Highlight::DarkYellow},
      {"darkGray", doc::Highlight::Gray50},
      {"lightGray", doc::Highlight::Gray25},
      {"black", doc::Highlight::Black},
      {"white", doc::Highlight::White}};
  if (v == "green")
    return doc::Highlight::BrightGreen;
  for (const auto& [n, h] : kTable)
    if (n == v)
      return h;
  return std::nullopt;
}

}  // namespace

doc::Align parse_jc(std::string_view v) {
  if (v == "center")
    return doc::Align::Center;
  if (v == "right" || v == "end")
    return doc::Align::Right;
  if (v == "both" || v == "justify" || v == "lowKashida" || v == "mediumKashida" || v == "highKashida")
    return doc::Align::Justify;
  if (v == "distribute" || v == "thaiDistribute")
    return doc::Align::Distribute;
  return doc::Align::Left;
}

std::string map_style_id(const DocxReader& r, std::string_view id) {
  if (auto it = r.style_id_map.find(id); it != r.style_id_map.end())
    return it->second;
  return std::string(id);
}

std::optional<doc::Rgb> read_shading(DocxReader& r, const XmlElement& e) {
  // The theme's fill attributes go through the one theme-colour reader under its usual names.
  const auto themed = [&](std::string_view color, std::string_view tint, std::string_view shade) {
    XmlElement probe;
    for (const auto& [from, to] :
         {std::pair{color, "w:themeColor"}, std::pair{tint, "w:themeTint"}, std::pair{shade, "w:themeShade"}})
      if (auto v = e.attr(from))
        probe.attrs.emplace_back(to, std::string(*v));
    return theme_color(r, probe);
  };
  if (auto c = themed("w:themeFill", "w:themeFillTint", "w:themeFillShade"))
    return c;
  const bool solid = e.attr("w:val") == "solid";
  const auto fill = e.attr("w:fill");
  const auto fill_colour = fill ? doc::parse_hex_colour(trim(*fill)) : std::nullopt;
  if (solid && !fill_colour)
    if (auto c = themed("w:themeColor", "w:themeTint", "w:themeShade"))
      return c;
  if (fill_colour)
    return fill_colour;
  if (solid) {
    const auto color = e.attr("w:color");
    return color ? doc::parse_hex_colour(trim(*color)) : std::nullopt;
  }
  return std::nullopt;
}

doc::Border read_border(const XmlElement& e) {
  doc::Border b;
  b.style = doc::parse_border_style(e.attr("w:val").value_or("single"));
  b.width = std::clamp(measure_attr(e, "w:sz", 8).value_or(0.5f), 0.0f, 12.0f);
  b.space = std::clamp(measure_attr(e, "w:space", 1).value_or(0.0f), 0.0f, 31.0f);
  if (const auto c = e.attr("w:color"))
    b.color = doc::parse_hex_colour(*c);
  return b;
}

doc::Borders read_borders(const XmlElement& e) {
  doc::Borders out;
  e.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.local_name();
    std::optional<doc::Border>* side = nullptr;
    if (n == "top")
      side = &out.top;
    else if (n == "left" || n == "start")
      side = &out.left;
    else if (n == "bottom")
      side = &out.bottom;
    else if (n == "right" || n == "end")
      side = &out.right;
    else if (n == "between" || n == "insideH")
      side = &out.between;
    else if (n == "insideV")
      side = &out.inside_v;
    if (side)
      *side = read_border(c);
  });
  return out;
}

doc::CharProps read_rpr(DocxReader& r, const XmlElement& rpr) {
  doc::CharProps p;
  rpr.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    const auto val = c.attr("w:val");
    if (n == "w:rStyle") {
      if (val && !val->empty())
        p.style = map_style_id(r, *val);
      else
        p.style.reset();
    } else if (n == "w:rFonts") {
      auto font = [&](std::string_view plain, std::string_view themed) -> std::optional<std::string> {
        if (auto t = c.attr(themed))
          return theme_font(r, *t);
        if (auto f = c.attr(plain); f && !f->empty())
          return cut_chars(*f, 64);
        return std::nullopt;
      };
      if (auto f = font("w:ascii", "w:asciiTheme"))
        p.font = f;
      else if (auto h = font("w:hAnsi", "w:hAnsiTheme"))
        p.font = h;
      if (auto f = font("w:eastAsia", "w:eastAsiaTheme"))
        p.fontEa = f;
      if (auto f = font("w:cs", "w:cstheme"))
        p.fontCs = f;
    } else if (n == "w:sz") {
      if (auto v = measure_attr(c, "w:val", 2); v && *v > 0)
        p.size = std::clamp(*v, 1.0f, 1638.0f);
    } else if (n == "w:szCs") {
      if (auto v = measure_attr(c, "w:val", 2); v && *v > 0)
        p.sizeCs = std::clamp(*v, 1.0f, 1638.0f);
    } else if (n == "w:b")
      p.bold = toggle(&c);
    else if (n == "w:bCs")
      p.boldCs = toggle(&c);
    else if (n == "w:i")
      p.italic = toggle(&c);
    else if (n == "w:iCs")
      p.italicCs = toggle(&c);
    else if (n == "w:strike")
      p.strike = toggle(&c);
    else if (n == "w:dstrike")
      p.doubleStrike = toggle(&c);
    else if (n == "w:caps")
      p.caps = toggle(&c);
    else if (n == "w:smallCaps")
      p.smallCaps = toggle(&c);
    else if (n == "w:vanish")
      p.hidden = toggle(&c);
    else if (n == "w:outline")
      p.outline = toggle(&c);
    else if (n == "w:shadow")
      p.shadow = toggle(&c);
    else if (n == "w:emboss")
      p.emboss = toggle(&c);
    else if (n == "w:imprint")
      p.engrave = toggle(&c);
    else if (n == "w:noProof")
      p.noProof = toggle(&c);
    else if (n == "w:rtl")
      p.rtl = toggle(&c);
    else if (n == "w:cs")
      p.cs = toggle(&c);
    else if (n == "w:u") {
      if (val)
        p.underline = doc::parse_underline(*val == "thick" ? "thick" : *val);
      if (auto col = c.attr("w:color"); col && *col != "auto")
        p.underlineColor = doc::parse_hex_colour(*col);
    } else if (n == "w:color") {
      if (auto t = theme_color(r, c))
        p.color = doc::DocColor(*t);
      else if (val)
        p.color = doc::parse_colour_or_auto(*val);
    } else if (n == "w:highlight") {
      if (val)
        p.highlight = parse_highlight(*val);
    } else if (n == "w:shd") {
      p.shading = read_shading(r, c);
    } else if (n == "w:bdr") {
      p.border = read_border(c);
    } else if (n == "w:vertAlign") {
      if (val == "superscript")
        p.vertAlign = doc::VertAlign::Superscript;
      else if (val == "subscript")
        p.vertAlign = doc::VertAlign::Subscript;
      else if (val == "baseline")
        p.vertAlign = doc::VertAlign::Baseline;
    } else if (n == "w:spacing") {
      p.spacing = measure_attr(c, "w:val", 20);
    } else if (n == "w:w") {
      if (auto v = int_attr(c, "w:val"))
        p.scale = static_cast<float>(std::clamp<std::int64_t>(*v, 1, 600));
    } else if (n == "w:position") {
      p.position = measure_attr(c, "w:val", 2);
    } else if (n == "w:kern") {
      p.kern = measure_attr(c, "w:val", 2);
    } else if (n == "w:lang") {
      if (val && !val->empty())
        p.lang = cut_chars(*val, 32);
      if (auto v = c.attr("w:eastAsia"); v && !v->empty())
        p.langEa = cut_chars(*v, 32);
      if (auto v = c.attr("w:bidi"); v && !v->empty())
        p.langBidi = cut_chars(*v, 32);
    }
  });
  return p;
}

doc::ParaProps read_ppr(DocxReader& r, const XmlElement& ppr, doc::CharProps* mark) {
  doc::ParaProps p;
  ppr.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    const auto val = c.attr("w:val");
    static constexpr std::pair<std::string_view, std::optional<bool> doc::ParaProps::*> kToggles[] = {
        {"w:keepNext", &doc::ParaProps::keepNext},
        {"w:keepLines", &doc::ParaProps::keepLines},
        {"w:pageBreakBefore", &doc::ParaProps::pageBreakBefore},
        {"w:widowControl", &doc::ParaProps::widowControl},
        {"w:contextualSpacing", &doc::ParaProps::contextualSpacing},
        {"w:mirrorIndents", &doc::ParaProps::mirrorIndents},
        {"w:suppressAutoHyphens", &doc::ParaProps::suppressHyphens},
        {"w:suppressLineNumbers", &doc::ParaProps::suppressLineNumbers},
        {"w:bidi", &doc::ParaProps::bidi},
        {"w:kinsoku", &doc::ParaProps::kinsoku},
        {"w:wordWrap", &doc::ParaProps::wordWrap},
        {"w:overflowPunct", &doc::ParaProps::overflowPunct},
        {"w:topLinePunct", &doc::ParaProps::topLinePunct},
        {"w:autoSpaceDE", &doc::ParaProps::autoSpaceDE},
        {"w:autoSpaceDN", &doc::ParaProps::autoSpaceDN},
        {"w:snapToGrid", &doc::ParaProps::snapToGrid},
    };
    for (const auto& [name, field] : kToggles)
      if (n == name) {
        p.*field = toggle(&c);
        return;
      }
    if (n == "w:pStyle") {
      if (val && !val->empty())
        p.style = map_style_id(r, *val);
      else
        p.style.reset();
    } else if (n == "w:jc") {
      if (val)
        p.align = parse_jc(*val);
      else
        p.align.reset();
    } else if (n == "w:outlineLvl") {
      auto v = val ? parse_int(*val) : std::nullopt;
      if (v)
        p.outlineLevel = static_cast<std::uint8_t>(std::clamp<std::int64_t>(*v, 0, 9));
      else
        p.outlineLevel.reset();
    } else if (n == "w:numPr") {
      std::optional<std::int64_t> id, lvl;
      if (const auto* e = c.child("w:numId"))
        id = int_attr(*e, "w:val");
      if (const auto* e = c.child("w:ilvl"))
        lvl = int_attr(*e, "w:val");
      const auto level = static_cast<std::uint8_t>(lvl ? std::clamp<std::int64_t>(*lvl, 0, 8) : 0);
      if (id)
        p.numbering =
            doc::NumRef{static_cast<std::uint32_t>(std::clamp<std::int64_t>(*id, 0, 4294967295)), level};
      else if (lvl)
        p.numbering = doc::NumRef{4294967295u, level};
    } else if (n == "w:ind") {
      if (auto v = measure_attr(c, "w:left", 20))
        p.indentLeft = v;
      else if (auto s = measure_attr(c, "w:start", 20))
        p.indentLeft = s;
      if (auto v = measure_attr(c, "w:right", 20))
        p.indentRight = v;
      else if (auto e = measure_attr(c, "w:end", 20))
        p.indentRight = e;
      if (auto h = measure_attr(c, "w:hanging", 20))
        p.indentFirst = -*h;
      else if (auto f = measure_attr(c, "w:firstLine", 20))
        p.indentFirst = f;
      auto chars = [&](std::string_view a) -> std::optional<float> {
        auto v = int_attr(c, a);
        if (!v)
          return std::nullopt;
        return static_cast<float>(std::clamp<std::int64_t>(*v, -158400, 158400)) / 100.0f;
      };
      if (auto v = chars("w:leftChars"))
        p.indentLeftChars = v;
      else if (auto s = chars("w:startChars"))
        p.indentLeftChars = s;
      if (auto v = chars("w:rightChars"))
        p.indentRightChars = v;
      else if (auto e = chars("w:endChars"))
        p.indentRightChars = e;
      const auto hanging = chars("w:hangingChars"), first = chars("w:firstLineChars");
      if (hanging && (*hanging != 0 || !first))
        p.indentFirstChars = -*hanging;
      else if (first)
        p.indentFirstChars = first;
    } else if (n == "w:spacing") {
      if (auto v = measure_attr(c, "w:before", 20))
        p.spaceBefore = std::max(0.0f, *v);
      if (auto v = measure_attr(c, "w:after", 20))
        p.spaceAfter = std::max(0.0f, *v);
      auto is_true = [](std::string_view v) {
        v = trim(v);
        return v == "true" || v == "on" || v == "1";
      };
      if (auto v = c.attr("w:beforeAutospacing"))
        p.spaceBeforeAuto = is_true(*v);
      if (auto v = c.attr("w:afterAutospacing"))
        p.spaceAfterAuto = is_true(*v);
      if (auto line = c.attr("w:line")) {
        std::string rule(c.attr("w:lineRule").value_or("auto"));
        for (auto& ch : rule)
          ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (rule == "exact" || rule == "atleast") {
          auto v = parse_measure(*line, 20);
          if (v)
            p.lineSpacing = doc::LineSpacing{
                rule == "exact" ? doc::LineRule::Exactly : doc::LineRule::AtLeast, std::abs(*v)};
          else
            p.lineSpacing.reset();
        } else {
          std::optional<float> v;
          if (auto bare = parse_number(*line))
            v = static_cast<float>(*bare / 240.0);
          else if (auto m = parse_measure(*line, 20))
            v = *m / 12.0f;
          if (v)
            p.lineSpacing =
                doc::LineSpacing{doc::LineRule::Multiple, std::clamp(std::abs(*v), 0.06f, 132.0f)};
          else
            p.lineSpacing.reset();
        }
      }
    } else if (n == "w:tabs") {
      std::vector<doc::TabStop> tabs;
      std::size_t seen = 0;
      c.for_each_child([&](const XmlElement& t) {
        if (t.name != "w:tab" || seen++ >= 64)
          return;
        if (auto stop = read_tab_stop(t))
          tabs.push_back(*stop);
      });
      p.tabs = std::move(tabs);
    } else if (n == "w:pBdr") {
      p.borders = read_borders(c);
    } else if (n == "w:shd") {
      p.shading = read_shading(r, c);
    } else if (n == "w:rPr") {
      if (mark)
        *mark = read_rpr(r, c);
    } else if (n == "w:framePr") {
      const auto drop = c.attr("w:dropCap");
      if (drop == "drop" || drop == "margin") {
        auto lines = int_attr(c, "w:lines");
        p.dropCap = static_cast<std::uint8_t>(lines ? std::clamp<std::int64_t>(*lines, 1, 10) : 3);
        if (drop == "margin")
          p.dropCapMargin = true;
        if (auto d = measure_attr(c, "w:hSpace", 20); d && *d > 0)
          p.dropCapDistance = std::min(*d, 1584.0f);
      } else {
        doc::TextFrame f;
        auto m = [&](std::string_view a) -> std::optional<float> {
          auto v = measure_attr(c, a, 20);
          if (!v)
            return std::nullopt;
          return std::clamp(*v, -1584.0f, 1584.0f);
        };
        if (auto w = m("w:w"); w && *w > 0)
          f.w = w;
        if (auto h = m("w:h"); h && std::abs(*h) > 0)
          f.h = std::abs(*h);
        f.hExact = c.attr("w:hRule") == "exact";
        f.x = m("w:x").value_or(0);
        f.y = m("w:y").value_or(0);
        auto one_of = [](std::optional<std::string_view> v,
                         std::initializer_list<std::string_view> allowed) -> std::optional<std::string> {
          if (v && std::find(allowed.begin(), allowed.end(), *v) != allowed.end())
            return std::string(*v);
          return std::nullopt;
        };
        f.xAlign = one_of(c.attr("w:xAlign"), {"left", "right", "center", "inside", "outside"});
        f.yAlign = one_of(c.attr("w:yAlign"), {"top", "center", "bottom", "inside", "outside"});
        f.hAnchor = one_of(c.attr("w:hAnchor"), {"margin", "text", "page"}).value_or("page");
        f.vAnchor = one_of(c.attr("w:vAnchor"), {"margin", "text", "page"}).value_or("page");
        f.wrap = one_of(c.attr("w:wrap"), {"auto", "none", "tight", "around", "through", "notBeside"})
                     .value_or("auto");
        f.hSpace = std::max(0.0f, m("w:hSpace").value_or(0));
        f.vSpace = std::max(0.0f, m("w:vSpace").value_or(0));
        p.frame = f;
      }
    }
  });
  return p;
}

doc::Level read_level(DocxReader& r, const XmlElement& lvl) {
  doc::Level l = doc::Level::standard();
  l.text.clear();
  l.indent = 0;
  l.hanging = 0;
  if (auto v = lvl.child_val("w:start"))
    l.start = static_cast<std::uint32_t>(std::clamp<std::int64_t>(parse_int(*v).value_or(1), 0, 32767));
  if (auto v = lvl.child_val("w:numFmt"))
    l.format = doc::parse_num_fmt(*v);
  if (auto v = lvl.child_val("w:lvlText"))
    l.text = cut_chars(*v, 256);
  if (auto v = lvl.child_val("w:lvlJc"))
    l.align = parse_jc(*v);
  if (auto v = lvl.child_val("w:suff"))
    l.suffix = *v == "space"     ? doc::LevelSuffix::Space
               : *v == "nothing" ? doc::LevelSuffix::Nothing
                                 : doc::LevelSuffix::Tab;
  if (auto v = lvl.child_val("w:lvlRestart")) {
    const auto k = parse_int(*v).value_or(-1);
    if (k == 0)
      l.restart = false;
    else if (k > 0 && k <= 9)
      l.restartAfter = static_cast<std::uint8_t>(k);
  }
  if (auto v = lvl.child_val("w:pStyle"))
    l.style = std::string(*v);
  l.legal = toggle(lvl.child("w:isLgl"));
  if (const auto* ppr = lvl.child("w:pPr")) {
    const auto p = read_ppr(r, *ppr, nullptr);
    if (p.indentLeft)
      l.indent = *p.indentLeft;
    if (p.indentFirst && *p.indentFirst < 0)
      l.hanging = -*p.indentFirst;
    if (p.tabs && !p.tabs->empty())
      l.tab = p.tabs->front().pos;
  }
  if (const auto* rpr = lvl.child("w:rPr"))
    l.chr = read_rpr(r, *rpr);
  return l;
}

doc::NoteProps read_note_props(const XmlElement& e, bool read_format) {
  doc::NoteProps p;
  if (const auto v = e.child_val("w:pos"))
    p.pos = *v == "pageBottom"    ? std::optional(doc::NotePos::PageBottom)
            : *v == "beneathText" ? std::optional(doc::NotePos::BeneathText)
            : *v == "sectEnd"     ? std::optional(doc::NotePos::SectEnd)
            : *v == "docEnd"      ? std::optional(doc::NotePos::DocEnd)
                                  : std::nullopt;
  if (read_format)
    if (const auto v = e.child_val("w:numFmt"))
      p.numFmt = doc::parse_num_fmt(*v);
  if (const auto v = e.child_val("w:numStart"))
    if (const auto n = parse_int(*v))
      p.numStart = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*n, 1, 32767));
  if (const auto v = e.child_val("w:numRestart"))
    p.numRestart = *v == "continuous" ? std::optional(doc::NoteRestart::Continuous)
                   : *v == "eachSect" ? std::optional(doc::NoteRestart::EachSect)
                   : *v == "eachPage" ? std::optional(doc::NoteRestart::EachPage)
                                      : std::nullopt;
  return p;
}

doc::SectionProps read_sect_props(DocxReader& r, const XmlElement& s) {
  doc::SectionProps p;
  (void)r;
  // "0", "off" and "false", in lower case only, switch a column separator off.
  const auto exactly_off = [](std::optional<std::string_view> v) {
    return v == "false" || v == "off" || v == "0";
  };
  s.for_each_child([&](const XmlElement& c) {
    const std::string_view n = c.name;
    if (n == "w:type") {
      const auto v = c.attr("w:val");
      p.start = v == "continuous"   ? doc::SectionStart::Continuous
                : v == "evenPage"   ? doc::SectionStart::EvenPage
                : v == "oddPage"    ? doc::SectionStart::OddPage
                : v == "nextColumn" ? doc::SectionStart::NextColumn
                                    : doc::SectionStart::NextPage;
    } else if (n == "w:pgSz") {
      if (auto w = measure_attr(c, "w:w", 20); w && *w >= 36)
        p.pageW = *w;
      if (auto h = measure_attr(c, "w:h", 20); h && *h >= 36)
        p.pageH = *h;
      if (const auto orient = c.attr("w:orient"))
        p.landscape = *orient == "landscape";
      else
        p.landscape = p.pageW > p.pageH;
    } else if (n == "w:pgMar") {
      for (const auto& [name, field] :
           {std::pair{"w:top", &p.marginTop}, std::pair{"w:bottom", &p.marginBottom},
            std::pair{"w:left", &p.marginLeft}, std::pair{"w:right", &p.marginRight},
            std::pair{"w:header", &p.header}, std::pair{"w:footer", &p.footer},
            std::pair{"w:gutter", &p.gutter}})
        if (auto v = measure_attr(c, name, 20))
          *field = std::abs(*v);
      // No margin can exceed the page, as large as it is at this point.
      const float cap = std::max(p.pageW, p.pageH);
      for (float* field :
           {&p.marginTop, &p.marginBottom, &p.marginLeft, &p.marginRight, &p.header, &p.footer, &p.gutter})
        *field = std::min(*field, cap);
    } else if (n == "w:cols") {
      doc::Columns cols;
      cols.count =
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(int_attr(c, "w:num").value_or(1), 1, 45));
      if (const auto space = c.attr("w:space"))
        cols.space = std::max(0.0f, parse_measure(*space, 20).value_or(36.0f));
      const auto sep = c.attr("w:sep");
      cols.separator = sep && !exactly_off(sep);
      if (exactly_off(c.attr("w:equalWidth"))) {
        c.for_each_child([&](const XmlElement& col) {
          if (col.name != "w:col" || cols.widths.size() >= 45)
            return;
          const auto positive = [&](std::string_view a) {
            const float v = measure_attr(col, a, 20).value_or(0);
            return v > 0 ? v : 0.0f;
          };
          cols.widths.emplace_back(positive("w:w"), positive("w:space"));
        });
        if (!cols.widths.empty())
          cols.count = static_cast<std::uint32_t>(cols.widths.size());
      }
      p.columns = std::move(cols);
    } else if (n == "w:bidi") {
      p.rtl = toggle(&c);
    } else if (n == "w:vAlign") {
      const auto v = c.attr("w:val");
      p.valign = v == "center"   ? doc::PageVAlign::Center
                 : v == "both"   ? doc::PageVAlign::Justify
                 : v == "bottom" ? doc::PageVAlign::Bottom
                                 : doc::PageVAlign::Top;
    } else if (n == "w:titlePg") {
      p.titlePage = toggle(&c);
    } else if (n == "w:docGrid") {
      doc::DocGrid grid;
      const auto type = c.attr("w:type");
      grid.type = type == "lines"           ? doc::DocGridType::Lines
                  : type == "linesAndChars" ? doc::DocGridType::LinesAndChars
                  : type == "snapToChars"   ? doc::DocGridType::SnapToChars
                                            : doc::DocGridType::Default;
      const auto pitch = measure_attr(c, "w:linePitch", 20);
      grid.linePitch = pitch && *pitch > 0 ? std::min(*pitch, 1584.0f) : 18.0f;
      grid.charSpace = static_cast<float>(
          std::clamp<std::int64_t>(int_attr(c, "w:charSpace").value_or(0), -6'488'064, 6'488'064));
      p.docGrid = grid;
    } else if (n == "w:formProt") {
      p.formProt = toggle(&c);
    } else if (n == "w:footnotePr") {
      p.footnotePr = read_note_props(c, true);
    } else if (n == "w:endnotePr") {
      p.endnotePr = read_note_props(c, true);
    } else if (n == "w:pgNumType") {
      const auto start = int_attr(c, "w:start");
      p.pageNumStart = start ? std::optional(static_cast<std::uint32_t>(std::clamp<std::int64_t>(
                                   *start, 0, std::numeric_limits<std::uint32_t>::max())))
                             : std::nullopt;
      if (const auto f = c.attr("w:fmt"))
        p.pageNumFormat = doc::parse_num_fmt(*f);
      p.pageNumSet = !p.pageNumStart && p.pageNumFormat == doc::NumFmt::decimal;
    } else if (n == "w:lnNumType") {
      doc::LineNumbering ln;
      ln.countBy =
          static_cast<std::uint32_t>(std::clamp<std::int64_t>(int_attr(c, "w:countBy").value_or(1), 1, 100));
      ln.start = static_cast<std::uint32_t>(
          std::clamp<std::int64_t>(int_attr(c, "w:start").value_or(0), 0, 32767) + 1);
      ln.distance = std::max(0.0f, measure_attr(c, "w:distance", 20).value_or(0));
      const auto rs = c.attr("w:restart");
      ln.restart = rs == "newSection"   ? doc::LineNumberRestart::Section
                   : rs == "continuous" ? doc::LineNumberRestart::Continuous
                                        : doc::LineNumberRestart::Page;
      p.lineNumbers = ln;
    } else if (n == "w:pgBorders") {
      p.pageBorders = read_borders(c);
    } else if (n == "w:textDirection") {
      const auto v = c.attr("w:val").value_or("");
      p.textDirection = doc::parse_text_direction(v);
      p.textDirectionSet = v == "lrTb";
    }
  });
  return p;
}

}  // namespace scrivlane_docx
