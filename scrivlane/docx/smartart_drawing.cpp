// The SmartArt drawing part: a graphic already laid out as positioned shapes with one fitted font
// size, for consumers that do not run the layout; the engine draws its own graphics from it too.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/diagram_drawing.h"
#include "scrivlane/docx/smartart.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace {

// The Unicode White_Space characters, as the words of a text are split at them.
bool is_space(char32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The words of a text with their lengths in Unicode scalar values.
std::vector<std::pair<std::string_view, std::size_t>> words_of(std::string_view text) {
  std::vector<std::pair<std::string_view, std::size_t>> words;
  std::size_t i = 0, start = 0, chars = 0;
  bool in_word = false;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = lead;
    if (len > 1 && i + len <= text.size()) {
      c = lead & (0xFF >> (len + 1));
      for (std::size_t k = 1; k < len; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    const std::size_t step = std::min(len, text.size() - i);
    if (is_space(c)) {
      if (in_word)
        words.emplace_back(text.substr(start, i - start), chars);
      in_word = false;
    } else {
      if (!in_word) {
        start = i;
        chars = 0;
      }
      in_word = true;
      ++chars;
    }
    i += step;
  }
  if (in_word)
    words.emplace_back(text.substr(start), chars);
  return words;
}

}  // namespace

std::vector<std::string> wrap_text(std::string_view text, float size, float width, std::size_t max_lines) {
  const bool unlimited = !(width > 0) || !(size > 0);
  const float per_char = 0.55f * size;
  std::vector<std::string> lines;
  float line_width = 0;
  bool open = false;
  for (const auto& [word, chars] : words_of(text)) {
    const float w = static_cast<float>(chars) * per_char;
    if (open && (unlimited || line_width + per_char + w <= width)) {
      lines.back() += ' ';
      lines.back() += word;
      line_width += per_char + w;
      continue;
    }
    if (lines.size() >= max_lines)
      break;
    lines.emplace_back(word);
    line_width = w;
    open = true;
  }
  return lines;
}

namespace smartart {

namespace doc = scrivlane_doc;

namespace {

constexpr float kEmu = 12700;

std::string position(float points) {
  if (!std::isfinite(points))
    return "0";
  const double v = std::clamp(std::round(static_cast<double>(points) * kEmu), -1e9, 1e9);
  return std::to_string(static_cast<std::int64_t>(v));
}

std::string size(float points) {
  if (!std::isfinite(points))
    return "0";
  const double v = std::min(std::round(std::max(static_cast<double>(points), 0.0) * kEmu), 1e9);
  return std::to_string(static_cast<std::int64_t>(v));
}

std::string font_size(float points) {
  return std::to_string(static_cast<std::int64_t>(std::lround(static_cast<double>(points) * 100)));
}

float sub_size(float main) {
  return std::round(1.6f * main) / 2;
}

bool fits(const std::vector<SmartArtShape>& shapes, float main) {
  const float sub = sub_size(main);
  for (const auto& shape : shapes) {
    if (shape.lines.empty())
      continue;
    float height = 0;
    for (const auto& line : shape.lines) {
      const float s = line.bullet ? sub : main;
      for (const auto& [word, chars] : words_of(line.text))
        if (static_cast<float>(chars) * s * 0.55f > shape.text_w)
          return false;
      const auto wrapped = wrap_text(line.text, s, shape.text_w, 10000);
      height += s * static_cast<float>(std::max<std::size_t>(wrapped.size(), 1)) * 1.2f;
    }
    if (shape.text_h < height)
      return false;
  }
  return true;
}

std::string_view text_colour(const SmartArtShape& s) {
  return s.dark_text ? "tx1" : "lt1";
}

void style_refs(XmlWriter& out, std::string_view font_colour) {
  for (const auto& [name, idx] : {std::pair<std::string_view, std::string_view>{"a:lnRef", "2"},
                                  {"a:fillRef", "1"},
                                  {"a:effectRef", "0"}}) {
    out.start(name, {{"idx", std::string(idx)}});
    out.empty("a:scrgbClr", {{"r", "0"}, {"g", "0"}, {"b", "0"}});
    out.end(name);
  }
  out.start("a:fontRef", {{"idx", "minor"}});
  out.empty("a:schemeClr", {{"val", std::string(font_colour)}});
  out.end("a:fontRef");
}

void write_shape(XmlWriter& out, const SmartArtShape& s, std::size_t i, float main) {
  out.start("dsp:sp", {{"modelId", fmt::format("{{5743A57A-0000-4000-8000-{:012X}}}", 65536 + i)}});
  out.start("dsp:nvSpPr");
  out.empty("dsp:cNvPr", {{"id", "0"}, {"name", ""}});
  out.empty("dsp:cNvSpPr");
  out.end("dsp:nvSpPr");
  out.start("dsp:spPr");
  XmlWriter::Attrs xfrm;
  if (s.rotation != 0) {
    double deg = std::fmod(static_cast<double>(s.rotation), 360.0);
    if (deg < 0)
      deg += 360;
    xfrm.emplace_back("rot", std::to_string(std::llround(std::isfinite(deg) ? deg * 60000 : 0)));
  }
  if (s.flip_h)
    xfrm.emplace_back("flipH", "1");
  out.start("a:xfrm", xfrm);
  out.empty("a:off", {{"x", position(s.x)}, {"y", position(s.y)}});
  out.empty("a:ext", {{"cx", size(s.cx)}, {"cy", size(s.cy)}});
  out.end("a:xfrm");
  out.start("a:prstGeom", {{"prst", std::string(s.preset)}});
  if (s.adjust) {
    out.start("a:avLst");
    out.empty("a:gd", {{"name", "adj"}, {"fmla", fmt::format("val {}", *s.adjust)}});
    out.end("a:avLst");
  } else {
    out.empty("a:avLst");
  }
  out.end("a:prstGeom");
  write_fill(out, s.fill, s.has_alpha, s.alpha);
  if (std::holds_alternative<NoFill>(s.line) || !(s.line_width > 0)) {
    out.start("a:ln");
    out.empty("a:noFill");
    out.end("a:ln");
  } else {
    const double w = std::min(std::round(static_cast<double>(s.line_width) * kEmu), 1e9);
    out.start("a:ln", {{"w", std::isfinite(w) ? std::to_string(static_cast<std::int64_t>(w)) : "0"}});
    write_fill(out, s.line, false, 0);
    out.end("a:ln");
  }
  out.end("dsp:spPr");
  out.start("dsp:style");
  style_refs(out, text_colour(s));
  out.end("dsp:style");
  if (!s.lines.empty()) {
    out.start("dsp:txBody");
    out.start("a:bodyPr", {{"spcFirstLastPara", "0"},
                           {"vert", "horz"},
                           {"wrap", "square"},
                           {"lIns", "0"},
                           {"tIns", "0"},
                           {"rIns", "0"},
                           {"bIns", "0"},
                           {"numCol", "1"},
                           {"spcCol", "0"},
                           {"anchor", "ctr"},
                           {"anchorCtr", "0"}});
    out.empty("a:noAutofit");
    out.end("a:bodyPr");
    out.empty("a:lstStyle");
    const float sub = sub_size(main);
    for (const auto& line : s.lines) {
      const std::string sz = font_size(line.bullet ? sub : main);
      out.start("a:p");
      out.start("a:pPr", {{"lvl", line.bullet ? "1" : "0"}, {"algn", line.bullet ? "l" : "ctr"}});
      out.empty("a:buNone");
      out.end("a:pPr");
      if (line.text.empty()) {
        out.empty("a:endParaRPr", {{"lang", "en-US"}, {"sz", sz}});
      } else {
        out.start("a:r");
        out.start("a:rPr", {{"lang", "en-US"}, {"sz", sz}});
        out.start("a:solidFill");
        out.empty("a:schemeClr", {{"val", std::string(text_colour(s))}});
        out.end("a:solidFill");
        out.end("a:rPr");
        out.text_element("a:t", {}, line.text);
        out.end("a:r");
      }
      out.end("a:p");
    }
    out.end("dsp:txBody");
    out.start("dsp:txXfrm");
    out.empty("a:off", {{"x", position(s.text_x)}, {"y", position(s.text_y)}});
    out.empty("a:ext", {{"cx", size(s.text_w)}, {"cy", size(s.text_h)}});
    out.end("dsp:txXfrm");
  }
  out.end("dsp:sp");
}

}  // namespace

float fit_font_size(const std::vector<SmartArtShape>& shapes) {
  float main = 24;
  while (!fits(shapes, main)) {
    main -= 0.5f;
    if (main <= 5)
      return 5;
  }
  return main;
}

void write_fill(XmlWriter& out, const ShapeFill& fill, bool has_alpha, std::uint32_t alpha) {
  if (std::holds_alternative<NoFill>(fill)) {
    out.empty("a:noFill");
    return;
  }
  out.start("a:solidFill");
  if (std::holds_alternative<LightFill>(fill)) {
    out.empty("a:schemeClr", {{"val", "lt1"}});
  } else {
    const auto& accent = std::get<AccentFill>(fill);
    const std::string val = fmt::format("accent{}", std::clamp<std::uint64_t>(accent.accent, 1, 6));
    if (!accent.tint && !has_alpha) {
      out.empty("a:schemeClr", {{"val", val}});
    } else {
      out.start("a:schemeClr", {{"val", val}});
      if (accent.tint)
        out.empty("a:tint", {{"val", std::to_string(*accent.tint)}});
      if (has_alpha)
        out.empty("a:alpha", {{"val", std::to_string(alpha)}});
      out.end("a:schemeClr");
    }
  }
  out.end("a:solidFill");
}

std::string write_drawing_part(const doc::SmartArtSpec& spec, float width, float height) {
  const auto shapes = layout_shapes(spec, width, height);
  const float main = shapes.empty() ? 24 : fit_font_size(shapes);
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("dsp:drawing", {{"xmlns:dgm", std::string(kDiagramNs)},
                            {"xmlns:dsp", std::string(kDrawingNs)},
                            {"xmlns:a", std::string(kMainNs)}});
  out.start("dsp:spTree");
  out.start("dsp:nvGrpSpPr");
  out.empty("dsp:cNvPr", {{"id", "0"}, {"name", ""}});
  out.empty("dsp:cNvGrpSpPr");
  out.end("dsp:nvGrpSpPr");
  out.empty("dsp:grpSpPr");
  for (std::size_t i = 0; i < shapes.size(); ++i)
    write_shape(out, shapes[i], i, main);
  out.end("dsp:spTree");
  out.end("dsp:drawing");
  return std::move(out).take();
}

std::vector<doc::GraphicItem> drawing_shapes(const doc::SmartArtSpec& spec,
                                             const std::vector<doc::Rgb>& theme,
                                             float width,
                                             float height) {
  const auto tree = parse_xml_tree(write_drawing_part(spec, width, height));
  if (!tree)
    return {};
  return read_diagram_drawing(*tree, theme, width, height, [](std::string_view) { return std::string(); });
}

}  // namespace smartart

}  // namespace scrivlane_docx
