#include "scrivlane/engine/json_form/format_steps.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine::json_form {

using namespace scrivlane_doc;

namespace {

constexpr float kIndentLimit = 1584, kHangingStep = 36;

float clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}

bool is_letter(char32_t c) {
  return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ||
         (c > 0xA9 && u_isalpha(static_cast<UChar32>(c)));
}

}  // namespace

void set_size(CharProps& run, float size) {
  run.size = size;
  run.sizeCs = size;
}

void set_font(CharProps& run,
              const std::optional<std::string>& name,
              const std::optional<std::string>& east_asia) {
  if (name) {
    run.font = *name;
    run.fontCs = *name;
  }
  if (east_asia)
    run.fontEa = *east_asia;
}

void set_underline_color(CharProps& run, const DocColor& color) {
  if (const auto* rgb = std::get_if<Rgb>(&color))
    run.underlineColor = *rgb;
  else
    run.underlineColor.reset();
}

void clear_formatting(CharProps& run) {
  run = run.keep_non_formatting();
}

void reset_char(CharProps& run) {
  auto style = run.style;
  run = run.keep_non_formatting();
  run.style = std::move(style);
}

void set_link(CharProps& run, const std::string& target) {
  run.link = target;
  run.style = "Hyperlink";
}

void remove_link(CharProps& run) {
  run.link.reset();
  if (run.style == "Hyperlink")
    run.style.reset();
}

void clear_formatting(ParaProps& p) {
  p = ParaProps{};
}

void horizontal_line(ParaProps& p) {
  Borders borders;
  borders.bottom = Border{BorderStyle::Single, 1.5f, std::nullopt, 0};
  p.borders = borders;
}

void drop_cap(ParaProps& p,
              DropCapPosition position,
              std::optional<double> lines,
              std::optional<float> distance,
              std::optional<std::string_view> font) {
  const double count = lines && std::isfinite(*lines) ? std::round(*lines) : 3;
  if (position == DropCapPosition::None || (lines && count <= 0)) {
    p.dropCap.reset();
    p.dropCapMargin.reset();
    p.dropCapDistance.reset();
    p.dropCapFont.reset();
    return;
  }
  p.dropCap = static_cast<std::uint8_t>(std::clamp(count, 1.0, 10.0));
  if (position == DropCapPosition::Margin)
    p.dropCapMargin = true;
  else
    p.dropCapMargin.reset();
  if (distance && *distance > 0)
    p.dropCapDistance = std::min(*distance, kIndentLimit);
  else
    p.dropCapDistance.reset();
  std::string name = font ? std::string(text::trim(*font)) : std::string();
  if (name.empty()) {
    p.dropCapFont.reset();
    return;
  }
  // At most 64 characters, cut on a character boundary.
  std::size_t end = 0;
  for (int n = 0; n < 64 && end < name.size(); ++n) {
    std::size_t len = 0;
    utf8::decode(name, end, len);
    end += std::max<std::size_t>(len, 1);
  }
  p.dropCapFont = name.substr(0, end);
}

void hanging_indent(ParaProps& p) {
  p.indentLeft = p.indentLeft.value_or(0) + kHangingStep;
  p.indentFirst = -kHangingStep;
  p.indentLeftChars = 0;
  p.indentFirstChars = 0;
}

void remove_hanging(ParaProps& p) {
  p.indentLeft = std::max(0.0f, p.indentLeft.value_or(0) - kHangingStep);
  p.indentFirst = 0;
  p.indentLeftChars = 0;
  p.indentFirstChars = 0;
}

void set_indents(ParaProps& p,
                 std::optional<float> left,
                 std::optional<float> right,
                 std::optional<float> first) {
  const auto set = [](std::optional<float> v, std::optional<float>& points, std::optional<float>& chars) {
    if (!v || !std::isfinite(*v))
      return;
    points = clamp(*v, -kIndentLimit, kIndentLimit);
    chars = 0;
  };
  set(left, p.indentLeft, p.indentLeftChars);
  set(right, p.indentRight, p.indentRightChars);
  set(first, p.indentFirst, p.indentFirstChars);
}

void set_spacing(ParaProps& p,
                 std::optional<float> before,
                 std::optional<float> after,
                 std::optional<bool> before_auto,
                 std::optional<bool> after_auto) {
  if (before && std::isfinite(*before))
    p.spaceBefore = clamp(*before, 0, kIndentLimit);
  if (after && std::isfinite(*after))
    p.spaceAfter = clamp(*after, 0, kIndentLimit);
  if (before_auto)
    p.spaceBeforeAuto = *before_auto;
  if (after_auto)
    p.spaceAfterAuto = *after_auto;
}

void add_space_before(ParaProps& p, bool has_space, bool automatic) {
  p.spaceBefore = has_space ? 0.0f : 12.0f;
  if (automatic)
    p.spaceBeforeAuto = false;
}

void remove_space_after(ParaProps& p, bool has_space, bool automatic) {
  p.spaceAfter = has_space ? 0.0f : 8.0f;
  if (automatic)
    p.spaceAfterAuto = false;
}

void reset_paragraph(ParaProps& p) {
  ParaProps kept;
  kept.style = std::move(p.style);
  kept.numbering = p.numbering;
  kept.dropCap = p.dropCap;
  kept.dropCapMargin = p.dropCapMargin;
  kept.dropCapDistance = p.dropCapDistance;
  kept.dropCapFont = std::move(p.dropCapFont);
  p = std::move(kept);
}

void set_list_level(ParaProps& p, std::uint8_t level) {
  if (p.numbering)
    p.numbering->level = level;
}

void set_shading(ParaProps& p, std::optional<Rgb> color) {
  p.shading = color;
}

void set_outline_level(ParaProps& p, std::optional<std::uint8_t> level) {
  p.outlineLevel = level;
}

bool list_level_matches_kind(const Level& current, std::uint8_t level, ListKind kind, bool compare_text) {
  const auto built = level_presets(kind);
  if (level >= built.size())
    return false;
  const Level& wanted = built[level];
  if ((wanted.format == NumFmt::bullet) != (current.format == NumFmt::bullet))
    return false;
  return !compare_text || wanted.text == current.text;
}

std::string colour_report(const std::optional<Rgb>& color) {
  if (!color)
    return "auto";
  return fmt::format("{:02X}{:02X}{:02X}", color->r, color->g, color->b);
}

std::string colour_report(const std::optional<DocColor>& color) {
  if (!color || std::holds_alternative<AutoColor>(*color))
    return "auto";
  return colour_report(std::optional<Rgb>(std::get<Rgb>(*color)));
}

std::expected<DocColor, std::string> parse_colour_argument(const json::Value* value) {
  const std::string* text = value ? value->as_string() : nullptr;
  if (!text)
    return std::unexpected(std::string("`color` (string) is required"));
  if (text::ascii_iequals(*text, "auto") || text::ascii_iequals(*text, "automatic"))
    return DocColor{AutoColor{}};
  std::string_view digits = *text;
  if (!digits.empty() && digits.front() == '#')
    digits.remove_prefix(1);
  const bool hex = digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](char c) {
                     return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                   });
  const auto rgb = hex ? parse_hex_colour(digits) : std::nullopt;
  if (!rgb)
    return std::unexpected(std::string("color must be RRGGBB or auto"));
  return DocColor{*rgb};
}

std::string lower_char(std::string_view text, std::size_t off, char32_t c, bool turkic) {
  std::string out;
  if (c == 0x03A3) {
    const bool after_letter = off > 0 && is_letter(utf8::decode_at(text, utf8::prev_boundary(text, off)));
    std::size_t len = 0;
    utf8::decode(text, off, len);
    const std::size_t next = off + std::max<std::size_t>(len, 1);
    const bool before_letter = next < text.size() && is_letter(utf8::decode_at(text, next));
    if (after_letter && !before_letter) {
      utf8::append(out, 0x03C2);
      return out;
    }
  }
  if (turkic || c > 0xBF) {
    UChar in[2];
    int32_t n = 0;
    U16_APPEND_UNSAFE(in, n, static_cast<UChar32>(c));
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t m = u_strToLower(lowered, 8, in, n, turkic ? "tr" : "", &status);
    if (U_SUCCESS(status)) {
      for (int32_t i = 0; i < m;) {
        UChar32 cp;
        U16_NEXT(lowered, i, m, cp);
        utf8::append(out, static_cast<char32_t>(cp));
      }
      return out;
    }
  }
  utf8::append(out, c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

}  // namespace scrivlane_engine::json_form
