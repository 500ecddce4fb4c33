#include "scrivlane/docx/drawing_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using K = doc::ShapeKind;

std::optional<double> finite_number(std::string_view s) {
  const auto v = parse_number(trim(s));
  return v && std::isfinite(*v) ? v : std::nullopt;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

struct Named {
  std::string_view name;
  std::uint32_t rgb;
};

// The HTML colour names VML accepts.
constexpr Named kNamedColours[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// Three values from "r, g, b" pieces; a piece that is no number is skipped.
std::optional<doc::Rgb> parse_rgb_components(std::string_view inner) {
  std::vector<std::uint8_t> values;
  while (!inner.empty() || values.empty()) {
    const auto comma = inner.find(',');
    std::string_view piece = trim(inner.substr(0, comma));
    inner = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
    const bool percent = piece.ends_with('%');
    if (percent)
      piece.remove_suffix(1);
    if (const auto v = finite_number(piece)) {
      const double scaled = percent ? std::clamp(*v, 0.0, 100.0) * 255 / 100 : std::clamp(*v, 0.0, 255.0);
      values.push_back(static_cast<std::uint8_t>(std::round(scaled)));
    }
    if (comma == std::string_view::npos)
      break;
  }
  if (values.size() < 3)
    return std::nullopt;
  return doc::Rgb{values[0], values[1], values[2]};
}

}  // namespace

doc::ShapeKind shape_kind_from_preset(std::string_view prst) {
  static constexpr std::pair<std::string_view, K> kKinds[] = {
      {"roundRect", K::RoundedRectangle},
      {"round1Rect", K::RoundedRectangle},
      {"round2SameRect", K::RoundedRectangle},
      {"round2DiagRect", K::RoundedRectangle},
      {"snipRoundRect", K::RoundedRectangle},
      {"plaque", K::RoundedRectangle},
      {"wedgeRoundRectCallout", K::RoundedRectangle},
      {"flowChartTerminator", K::RoundedRectangle},
      {"flowChartAlternateProcess", K::RoundedRectangle},
      {"ellipse", K::Ellipse},
      {"donut", K::Ellipse},
      {"wedgeEllipseCallout", K::Ellipse},
      {"cloudCallout", K::Ellipse},
      {"cloud", K::Ellipse},
      {"flowChartConnector", K::Ellipse},
      {"flowChartOnlineStorage", K::Ellipse},
      {"flowChartOr", K::FlowchartOr},
      {"triangle", K::Triangle},
      {"flowChartExtract", K::Triangle},
      {"flowChartMerge", K::Triangle},
      {"rtTriangle", K::RightTriangle},
      {"diamond", K::Diamond},
      {"flowChartDecision", K::Diamond},
      {"line", K::Line},
      {"lineInv", K::Line},
      {"rightArrow", K::Arrow},
      {"stripedRightArrow", K::Arrow},
      {"notchedRightArrow", K::Arrow},
      {"leftRightArrow", K::Arrow},
      {"upDownArrow", K::Arrow},
      {"leftArrow", K::ArrowLeft},
      {"upArrow", K::ArrowUp},
      {"downArrow", K::ArrowDown},
      {"star4", K::Star},
      {"star5", K::Star},
      {"star6", K::Star},
      {"star7", K::Star},
      {"star8", K::Star},
      {"star10", K::Star},
      {"star12", K::Star},
      {"star16", K::Star},
      {"star24", K::Star},
      {"star32", K::Star},
      {"heart", K::Heart},
      {"straightConnector1", K::StraightConnector},
      {"bentConnector2", K::ElbowConnector},
      {"bentConnector3", K::ElbowConnector},
      {"bentConnector4", K::ElbowConnector},
      {"bentConnector5", K::ElbowConnector},
      {"curvedConnector2", K::CurvedConnector},
      {"curvedConnector3", K::CurvedConnector},
      {"curvedConnector4", K::CurvedConnector},
      {"curvedConnector5", K::CurvedConnector},
  };
  for (const auto& [name, kind] : kKinds)
    if (name == prst)
      return kind;
  return K::Rectangle;
}

std::optional<doc::ShapeKind> shape_kind_from_spt(std::uint32_t spt) {
  static constexpr std::pair<std::uint32_t, std::string_view> kPresets[] = {
      {2, "roundRect"},
      {3, "ellipse"},
      {4, "diamond"},
      {5, "triangle"},
      {6, "rtTriangle"},
      {12, "star5"},
      {13, "rightArrow"},
      {20, "line"},
      {32, "line"},
      {21, "plaque"},
      {23, "donut"},
      {33, "bentConnector2"},
      {34, "bentConnector3"},
      {35, "bentConnector4"},
      {36, "bentConnector5"},
      {37, "curvedConnector2"},
      {38, "curvedConnector3"},
      {39, "curvedConnector4"},
      {40, "curvedConnector5"},
      {58, "star8"},
      {59, "star16"},
      {60, "star32"},
      {62, "wedgeRoundRectCallout"},
      {63, "wedgeEllipseCallout"},
      {66, "leftArrow"},
      {67, "downArrow"},
      {68, "upArrow"},
      {69, "leftRightArrow"},
      {70, "upDownArrow"},
      {74, "heart"},
      {92, "star24"},
      {93, "stripedRightArrow"},
      {94, "notchedRightArrow"},
      {106, "cloudCallout"},
      {110, "flowChartDecision"},
      {116, "flowChartTerminator"},
      {120, "flowChartConnector"},
      {127, "flowChartExtract"},
      {128, "flowChartMerge"},
      {130, "flowChartOnlineStorage"},
      {176, "flowChartAlternateProcess"},
      {187, "star4"},
  };
  for (const auto& [number, preset] : kPresets)
    if (number == spt)
      return shape_kind_from_preset(preset);
  if (spt == 202)
    return K::TextBox;
  if (spt == 0 || (spt >= 24 && spt <= 31) || spt == 75 || (spt >= 136 && spt <= 175) || spt == 201 ||
      spt > 202)
    return std::nullopt;
  return K::Rectangle;
}

std::optional<float> parse_fraction(std::string_view text) {
  std::string_view t = trim(text);
  double scale = 1;
  if (t.ends_with('%')) {
    t.remove_suffix(1);
    scale = 0.01;
  } else if (t.ends_with('f')) {
    t.remove_suffix(1);
    scale = 1.0 / 65536;
  }
  const auto v = finite_number(t);
  if (!v)
    return std::nullopt;
  const float f = static_cast<float>(*v * scale);
  return std::isfinite(f) ? std::optional(f) : std::nullopt;
}

std::optional<std::uint32_t> parse_percentage(std::string_view text) {
  std::string_view t = trim(text);
  if (t.ends_with('%')) {
    const auto v = finite_number(t.substr(0, t.size() - 1));
    if (!v)
      return std::nullopt;
    const double thousandths = std::round(*v * 1000);
    if (!(thousandths >= 0 && thousandths <= 4294967295.0))
      return std::nullopt;
    return static_cast<std::uint32_t>(thousandths);
  }
  if (t.starts_with('+'))
    t.remove_prefix(1);
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size())
    return std::nullopt;
  return v;
}

std::optional<doc::Rgb> vml_named_colour(std::string_view name) {
  for (const auto& [n, rgb] : kNamedColours)
    if (iequals(n, name))
      return doc::Rgb{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                      static_cast<std::uint8_t>(rgb & 0xFF)};
  return std::nullopt;
}

std::optional<doc::Rgb> parse_vml_color(std::string_view text) {
  const std::string_view t = trim(text);
  for (const std::string_view prefix : {"rgba(", "rgb("})
    if (t.starts_with(prefix)) {
      std::string_view inner = t.substr(prefix.size());
      while (inner.ends_with(')'))
        inner.remove_suffix(1);
      if (auto c = parse_rgb_components(inner))
        return c;
      break;
    }
  const auto end = t.find_first_of(" \t\r\n");
  std::string_view word = t.substr(0, end);
  if (word.empty())
    return std::nullopt;
  std::string_view hex = word;
  if (hex.starts_with('#'))
    hex.remove_prefix(1);
  const bool all_hex = !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c));
  });
  if (all_hex && hex.size() == 3)
    return doc::parse_hex_colour(std::string{hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]});
  if (all_hex && hex.size() == 6)
    return doc::parse_hex_colour(hex);
  return vml_named_colour(word);
}

doc::TabLeader parse_tab_leader(std::string_view name) {
  if (name == "dot")
    return doc::TabLeader::Dot;
  if (name == "hyphen")
    return doc::TabLeader::Hyphen;
  if (name == "underscore" || name == "heavy")
    return doc::TabLeader::Underscore;
  if (name == "middleDot")
    return doc::TabLeader::MiddleDot;
  return doc::TabLeader::None;
}

std::optional<doc::TabStop> read_tab_stop(const XmlElement& tab) {
  const auto pos_text = tab.attr("w:pos");
  const auto pos = pos_text ? parse_measure(*pos_text, 20) : std::nullopt;
  if (!pos)
    return std::nullopt;
  doc::TabStop stop;
  stop.pos = *pos;
  const auto v = tab.attr("w:val").value_or("left");
  if (v == "center")
    stop.align = doc::TabAlign::Center;
  else if (v == "right" || v == "end")
    stop.align = doc::TabAlign::Right;
  else if (v == "decimal")
    stop.align = doc::TabAlign::Decimal;
  else if (v == "bar")
    stop.align = doc::TabAlign::Bar;
  else if (v == "clear")
    stop.align = doc::TabAlign::Clear;
  else
    stop.align = doc::TabAlign::Left;
  stop.leader = parse_tab_leader(tab.attr("w:leader").value_or("none"));
  return stop;
}

std::optional<doc::GradStop> parse_vml_gradient_stop(std::string_view entry, float transparency) {
  const std::string_view t = doc::utf8::trim_white_space(entry);
  const auto space = t.find(' ');
  if (space == std::string_view::npos)
    return std::nullopt;
  const auto fraction = parse_fraction(t.substr(0, space));
  if (!fraction)
    return std::nullopt;
  const auto color = parse_vml_color(t.substr(space + 1));
  if (!color)
    return std::nullopt;
  doc::GradStop stop;
  stop.pos = *fraction * 100;
  stop.color = *color;
  stop.transparency = transparency;
  return stop;
}

void collect_node_text(const std::vector<XmlNode>& nodes, std::string& out) {
  for (const auto& n : nodes)
    if (const auto* t = n.text(); t && !doc::utf8::trim_white_space(*t).empty())
      out += *t;
}

}  // namespace scrivlane_docx
