#include "scrivlane/doc/props.h"

#include <cstdio>

#include "scrivlane/doc/enum_names.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

template <class T>
bool is_set(const std::optional<T>& v) {
  return v.has_value();
}
template <class T>
bool is_set(const Box<T>& v) {
  return v.has_value();
}
template <class T>
void unset(std::optional<T>& v) {
  v.reset();
}
template <class T>
void unset(Box<T>& v) {
  v.reset();
}

// Every field that `other` sets replaces the same field of `self`, except those `skip` names.
template <class R, class Skip>
void overlay_fields(R& self, const R& other, Skip skip) {
  for_each_field<R>([&](auto field) {
    if (skip(field.name))
      return;
    const auto& theirs = other.*field.member;
    if (is_set(theirs))
      self.*field.member = theirs;
  });
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Names that map several spellings onto one value; tables with one name per value, in the
// enumeration's order, go through `enum_from_name`.
template <class E>
struct Name {
  std::string_view text;
  E value;
};

template <class E, std::size_t N>
std::optional<E> lookup(const Name<E> (&table)[N], std::string_view name) {
  for (const auto& entry : table)
    if (entry.text == name)
      return entry.value;
  return std::nullopt;
}

}  // namespace

void CharProps::overlay(const CharProps& other) {
  overlay_fields(*this, other, [](std::string_view name) { return name == "textEffects"; });
  if (other.textEffects)
    overlay_effects(*other.textEffects);
}

CharProps CharProps::overlaid(const CharProps& other) && {
  overlay(other);
  return std::move(*this);
}

void CharProps::overlay_effects(const TextEffects& other) {
  if (!textEffects)
    textEffects.emplace();
  TextEffects& mine = *textEffects;
  if (other.fill)
    mine.fill = other.fill;
  if (other.outline)
    mine.outline = other.outline;
  if (other.shadow)
    mine.shadow = other.shadow;
  if (other.glow)
    mine.glow = other.glow;
  if (other.reflection)
    mine.reflection = other.reflection;
}

CharProps CharProps::clone_without_change() const {
  CharProps copy = *this;
  copy.link.reset();
  copy.ins.reset();
  copy.del.reset();
  copy.fmtChange.reset();
  return copy;
}

CharProps CharProps::without_link() const {
  CharProps copy = *this;
  if (copy.link) {
    copy.link.reset();
    if (copy.style && *copy.style == "Hyperlink")
      copy.style.reset();
  }
  return copy;
}

CharProps CharProps::without_sym_font() && {
  symFont.reset();
  return std::move(*this);
}

CharProps CharProps::strip_matching(const CharProps& base) && {
  for_each_field<CharProps>([&](auto field) {
    if (field.name == "textEffects" || field.name == "fmtChange")
      return;
    if (this->*field.member == base.*field.member)
      unset(this->*field.member);
  });
  return std::move(*this);
}

CharProps CharProps::keep_non_formatting() const {
  CharProps kept;
  kept.symFont = symFont;
  kept.link = link;
  kept.ins = ins;
  kept.del = del;
  kept.fmtChange = fmtChange;
  return kept;
}

bool CharProps::is_empty() const {
  return *this == CharProps{};
}

void ParaProps::overlay(const ParaProps& other) {
  overlay_fields(*this, other,
                 [](std::string_view name) { return name == "numChange" || name == "fmtChange"; });
}

ParaProps ParaProps::clone_without_change() const {
  ParaProps copy = *this;
  copy.numChange.reset();
  copy.fmtChange.reset();
  return copy;
}

bool ParaProps::is_empty() const {
  return *this == ParaProps{};
}

std::optional<Rgb> parse_hex_colour(std::string_view text) {
  std::string_view s = utf8::trim_white_space(text);
  if (!s.empty() && s.front() == '#')
    s.remove_prefix(1);
  if (s.size() != 6)
    return std::nullopt;
  std::uint8_t channels[3];
  for (int i = 0; i < 3; ++i) {
    int hi = hex_digit(s[2 * i]), lo = hex_digit(s[2 * i + 1]);
    if (hi < 0 || lo < 0)
      return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return Rgb{channels[0], channels[1], channels[2]};
}

std::string format_hex_colour(Rgb c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

std::optional<DocColor> parse_colour_or_auto(std::string_view text) {
  if (utf8::iequals_ascii(text, "auto") || utf8::iequals_ascii(text, "automatic"))
    return DocColor{AutoColor{}};
  if (auto rgb = parse_hex_colour(text))
    return DocColor{*rgb};
  return std::nullopt;
}

Underline parse_underline(std::string_view name) {
  using U = Underline;
  static constexpr Name<U> names[] = {
      {"none", U::None},
      {"single", U::Single},
      {"words", U::Words},
      {"double", U::Double},
      {"thick", U::Thick},
      {"dotted", U::Dotted},
      {"dottedHeavy", U::Dotted},
      {"dash", U::Dash},
      {"dashLong", U::Dash},
      {"thickDash", U::Dash},
      {"dashedHeavy", U::Dash},
      {"dashLongHeavy", U::Dash},
      {"dotDash", U::DotDash},
      {"dashDotHeavy", U::DotDash},
      {"dotDotDash", U::DotDotDash},
      {"dashDotDotHeavy", U::DotDotDash},
      {"wave", U::Wave},
      {"wavyHeavy", U::Wave},
      {"wavyDouble", U::DoubleWave},
  };
  return lookup(names, name).value_or(U::Single);
}

BorderStyle parse_border_style(std::string_view name) {
  using B = BorderStyle;
  static constexpr Name<B> names[] = {
      {"nil", B::None},        {"none", B::None},           {"double", B::Double}, {"dotted", B::Dotted},
      {"dashed", B::Dashed},   {"dashSmallGap", B::Dashed}, {"thick", B::Thick},   {"triple", B::Triple},
      {"dotDash", B::DotDash}, {"dotDotDash", B::DotDash},  {"wave", B::Wave},     {"doubleWave", B::Wave},
  };
  return lookup(names, name).value_or(B::Single);
}

std::optional<RubyAlign> parse_ruby_align(std::string_view name) {
  static constexpr std::string_view names[] = {"center", "distributeLetter", "distributeSpace", "left",
                                               "right",  "rightVertical"};
  return enum_from_name<RubyAlign>(names, name);
}

TextDirection parse_text_direction(std::string_view name) {
  using T = TextDirection;
  static constexpr Name<T> names[] = {
      {"tbRl", T::Down},  {"rl", T::Down},  {"tbRlV", T::Down}, {"rlV", T::Down},
      {"tbLrV", T::Down}, {"lrV", T::Down}, {"btLr", T::Up},    {"lr", T::Up},
  };
  return lookup(names, name).value_or(T::Horizontal);
}

std::optional<Rgb> highlight_colour(Highlight h) {
  static constexpr Rgb colours[] = {
      {0, 0, 0},       {0xFF, 0xFF, 0},    {0, 0xFF, 0},    {0, 0xFF, 0xFF},    {0xFF, 0, 0xFF},
      {0, 0, 0xFF},    {0xFF, 0, 0},       {0, 0, 0x80},    {0, 0x80, 0x80},    {0, 0x80, 0},
      {0x80, 0, 0x80}, {0x80, 0, 0},       {0x80, 0x80, 0}, {0x80, 0x80, 0x80}, {0xC0, 0xC0, 0xC0},
      {0, 0, 0},       {0xFF, 0xFF, 0xFF},
  };
  if (h == Highlight::None)
    return std::nullopt;
  return colours[static_cast<int>(h)];
}

}  // namespace scrivlane_doc
