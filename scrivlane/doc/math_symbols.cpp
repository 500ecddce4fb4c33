#include "scrivlane/doc/math_symbols.h"

#include <algorithm>
#include <array>

#include "scrivlane/doc/equation_text.h"

namespace scrivlane_doc {
namespace {

struct Hole {
  char32_t from, to;
};

char32_t fill_hole(char32_t c, std::initializer_list<Hole> holes, char32_t fallback) {
  for (const Hole& h : holes)
    if (h.from == c)
      return h.to;
  return fallback;
}

// The start of a 26-letter range, capitals or small letters.
char32_t letter(char32_t c, char32_t capitals, char32_t small) {
  return c <= 'Z' ? capitals + (c - 'A') : small + (c - 'a');
}

char32_t styled_letter(char32_t c, bool bold, bool italic, MScr variant) {
  switch (variant) {
    case MScr::Script:
      if (bold)
        return letter(c, 0x1D4D0, 0x1D4EA);
      return fill_hole(c,
                       {{'B', 0x212C},
                        {'E', 0x2130},
                        {'F', 0x2131},
                        {'H', 0x210B},
                        {'I', 0x2110},
                        {'L', 0x2112},
                        {'M', 0x2133},
                        {'R', 0x211B},
                        {'e', 0x212F},
                        {'g', 0x210A},
                        {'o', 0x2134}},
                       letter(c, 0x1D49C, 0x1D4B6));
    case MScr::Fraktur:
      if (bold)
        return letter(c, 0x1D56C, 0x1D586);
      return fill_hole(c, {{'C', 0x212D}, {'H', 0x210C}, {'I', 0x2111}, {'R', 0x211C}, {'Z', 0x2128}},
                       letter(c, 0x1D504, 0x1D51E));
    case MScr::DoubleStruck:
      return fill_hole(c,
                       {{'C', 0x2102},
                        {'H', 0x210D},
                        {'N', 0x2115},
                        {'P', 0x2119},
                        {'Q', 0x211A},
                        {'R', 0x211D},
                        {'Z', 0x2124}},
                       letter(c, 0x1D538, 0x1D552));
    case MScr::SansSerif:
      if (bold && italic)
        return letter(c, 0x1D63C, 0x1D656);
      if (bold)
        return letter(c, 0x1D5D4, 0x1D5EE);
      if (italic)
        return letter(c, 0x1D608, 0x1D622);
      return letter(c, 0x1D5A0, 0x1D5BA);
    case MScr::Monospace:
      return letter(c, 0x1D670, 0x1D68A);
    case MScr::Roman:
      break;
  }
  if (bold && italic)
    return letter(c, 0x1D468, 0x1D482);
  if (bold)
    return letter(c, 0x1D400, 0x1D41A);
  if (italic)
    return c == 'h' ? 0x210E : letter(c, 0x1D434, 0x1D44E);
  return c;
}

char32_t styled_digit(char32_t c, bool bold, MScr variant) {
  const char32_t d = c - '0';
  switch (variant) {
    case MScr::Roman:
      return bold ? 0x1D7CE + d : c;
    case MScr::DoubleStruck:
      return 0x1D7D8 + d;
    case MScr::SansSerif:
      return (bold ? 0x1D7EC : 0x1D7E2) + d;
    case MScr::Monospace:
      return 0x1D7F6 + d;
    default:
      return c;
  }
}

char32_t styled_greek(char32_t c, bool bold, bool italic) {
  // Capital alpha of the bold, italic and bold italic ranges; small alpha follows 26 places on.
  const char32_t base = bold && italic ? 0x1D71C : bold ? 0x1D6A8 : 0x1D6E2;
  if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
    return base + (c - 0x0391);
  if (c >= 0x03B1 && c <= 0x03C9)
    return base + 26 + (c - 0x03B1);
  static constexpr std::array<char32_t, 7> kSymbols = {0x2202, 0x03F5, 0x03D1, 0x03F0,
                                                       0x03D5, 0x03F1, 0x03D6};
  auto at = std::find(kSymbols.begin(), kSymbols.end(), c);
  // The seven symbols exist in the italic ranges (with or without bold) and, for bold alone, in
  // the bold range at the same places; we give them their bold forms too.
  if (at != kSymbols.end())
    return base + 26 + 25 + static_cast<char32_t>(at - kSymbols.begin());
  return c;
}

}  // namespace

char32_t math_styled_char(char32_t c, bool bold, bool italic, MScr variant) {
  if (static_cast<std::uint8_t>(variant) > 5)
    variant = MScr::Roman;
  if (c >= '0' && c <= '9')
    return styled_digit(c, bold, variant);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
    return styled_letter(c, bold, italic, variant);
  if (variant == MScr::Roman && (bold || italic))
    return styled_greek(c, bold, italic);
  return c;
}

std::optional<char32_t> math_symbol_by_name(std::string_view name) {
  for (const MathKeyword& k : math_keywords())
    if (k.word == name)
      return k.ch;
  if (name.size() <= 5)
    return std::nullopt;
  struct Family {
    std::string_view prefix;
    MScr scr;
  };
  for (const Family f : {Family{"double", MScr::DoubleStruck}, Family{"script", MScr::Script},
                         Family{"fraktur", MScr::Fraktur}}) {
    if (!name.starts_with(f.prefix) || name.size() != f.prefix.size() + 1)
      continue;
    const char32_t c = static_cast<unsigned char>(name.back());
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
      return std::nullopt;
    const char32_t styled = math_styled_char(c, false, false, f.scr);
    return styled != c ? std::optional<char32_t>(styled) : std::nullopt;
  }
  return std::nullopt;
}

bool has_non_alnum_char(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  });
}

bool math_has_backslash(std::size_t depth, const MNode& node) {
  if (const MRun* r = node.get_if<MRun>())
    return r->text.find('\\') != std::string::npos;
  if (const auto* d = node.get_if<MNode::Delim>(); d && d->beg != kNoMathChar && d->end == kNoMathChar)
    return true;
  if (depth + 1 > kMathDepthLimit)
    return false;
  const std::size_t slots = slot_count(node);
  for (std::size_t s = 0; s < slots; ++s)
    if (const MList* l = node.arg(s))
      for (const MNode& n : *l)
        if (math_has_backslash(depth + 1, n))
          return true;
  return false;
}

std::vector<MathPath> filter_empty_slots(const MList& nodes, const std::vector<MathPath>& paths) {
  std::vector<MathPath> out;
  for (const MathPath& p : paths)
    if (const MList* l = math_list_at(nodes, p); l && l->empty())
      out.push_back(p);
  return out;
}

MList apply_math_run_style(MList nodes, const MathRunStyle& style) {
  return restyle_math_nodes(std::move(nodes), style.sty, style.scr, style.nor);
}

}  // namespace scrivlane_doc
