#include <algorithm>
#include <array>

#include "scrivlane/proof/en/word_list.h"
#include "scrivlane/proof/hyphen/hyphen.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

bool is_apostrophe(char32_t c) {
  return c == '\'' || c == 0x02BC || c == 0x2019;
}
bool in(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}

char32_t lower_beyond_ascii(char32_t c) {
  if (c == 0x02BC || c == 0x2019)
    return '\'';
  if (c >= 0xC0) {
    std::u32string l = uni::lower_full(c);
    if (l.size() == 1)
      return l[0];
  }
  return c;
}

inline char32_t lower_for_hyphenation(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return lower_beyond_ascii(c);
}

void mask_word_points(std::uint64_t mask, std::size_t chars, Positions& out) {
  std::uint64_t limit = std::min<std::uint64_t>(chars, 64);
  for (std::uint64_t k = 1; k < limit; ++k)
    if (mask & (std::uint64_t{1} << k))
      out.push_back(k);
}

// The word as UTF-8 in a buffer of the thread's, for the list and exception lookups.
const std::string& utf8_of(const Chars& word) {
  thread_local std::string text;
  bool ascii = true;
  text.resize_and_overwrite(word.size(), [&](char* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      ascii = ascii && word[i] < 0x80;
      out[i] = static_cast<char>(word[i]);
    }
    return n;
  });
  if (!ascii) {
    text.clear();
    for (char32_t c : word)
      uni::append(text, c);
  }
  return text;
}

void english_points(const Chars& word, Positions& out) {
  const EnglishWordList& list = english_word_list();
  std::string_view text = utf8_of(word);
  if (auto bits = list.mask_of(text))
    return mask_word_points(*bits, word.size(), out);
  for (std::string_view ending : {"'s", "s", "es", "ed", "d"}) {
    if (!text.ends_with(ending))
      continue;
    std::string_view stem = text.substr(0, text.size() - ending.size());
    std::size_t stem_chars = uni::count(stem);
    if (stem_chars < 2)
      continue;
    if (auto bits = list.mask_of(stem))
      return mask_word_points(*bits, stem_chars, out);
  }
  const HyphenPatterns& patterns = pattern_set(PatternSet::EnglishUs);
  if (patterns.available() && patterns.hyphenate_into(word, out))
    return;
  out = en::hyphenate_by_rules(word);
}

// A listed exception's points into `out`; false when the word is not one.
bool exception_points(const HyphenPatterns& patterns, const Chars& word, Positions& out) {
  if (patterns.exceptions().empty())
    return false;
  auto found = patterns.exceptions().find(utf8_of(word));
  if (found == patterns.exceptions().end())
    return false;
  out.assign(found->second.begin(), found->second.end());
  return true;
}

void pattern_points(PatternSet set, const Chars& word, Positions& out) {
  const HyphenPatterns& patterns = pattern_set(set);
  if (exception_points(patterns, word, out))
    return;
  if (patterns.available() && patterns.hyphenate_into(word, out))
    return;
  out = en::hyphenate_by_rules(word);
}

void polish_points(const Chars& word, Positions& out) {
  const HyphenPatterns& patterns = pattern_set(PatternSet::Polish);
  if (exception_points(patterns, word, out))
    return;
  if (patterns.available() && patterns.hyphenate_into(word, out))
    return;
  out.clear();
  bool letters = std::all_of(word.begin(), word.end(), [](char32_t c) { return uni::is_letter(c); });
  if (word.size() >= 4 && letters)
    out = pl::hyphenate_by_syllables(word);
}

bool all_in_range(const Chars& word, char32_t lo, char32_t hi, char32_t also = 0) {
  return std::all_of(word.begin(), word.end(), [&](char32_t c) { return (c >= lo && c <= hi) || c == also; });
}

struct TextWord {
  std::size_t first, end;  // character positions, apostrophes trimmed
};

}  // namespace

bool is_hyphenation_vowel(char32_t c) {
  if (c < 0x80) {
    c = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
  }
  if (c <= 0xA9)
    return false;
  if (c >= 0xC0) {
    std::u32string l = uni::lower_full(c);
    if (l.size() == 1)
      c = l[0];
  }
  return uni::is_alphabetic(c) && !in(U"łńśćźżçčďđğģķļľĺňñņřŕšşșťţțžßŋðþ", c);
}

Positions hyphenate_by_vowel_rules(const Chars& word) {
  return en::hyphenate_by_rules(word);
}

namespace en {
Positions hyphenate_by_rules(const Chars& c) {
  std::size_t n = c.size();
  if (n <= 3)
    return {};
  for (char32_t ch : c)
    if (!uni::is_alphabetic(ch))
      return {};
  std::vector<bool> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = is_hyphenation_vowel(c[i]);
  auto next_vowel = [&](std::size_t i) {
    while (i < n && !v[i])
      ++i;
    return i;
  };
  bool ends_ed_es = n >= 2 && c[n - 2] == 'e' && (c[n - 1] == 'd' || c[n - 1] == 's');
  auto word_end = [&](std::size_t g) -> std::size_t {
    if (ends_ed_es && g <= n - 2)
      return n - 2;
    if (c[n - 1] == 'e')
      return n - 1;
    return n;
  };
  static constexpr std::array<std::u32string_view, 25> kPairs = {
      U"ch", U"gh", U"ph", U"sh", U"th", U"wh", U"bl", U"cl", U"fl", U"gl", U"kl", U"pl", U"sl",
      U"br", U"cr", U"dr", U"fr", U"gr", U"kr", U"pr", U"tr", U"sc", U"sk", U"sp", U"st"};
  auto pair = [&](std::size_t i) {
    for (auto p : kPairs)
      if (c[i] == p[0] && c[i + 1] == p[1])
        return true;
    return false;
  };
  Positions out;
  bool seen = false;
  for (std::size_t g = 1; g < n; ++g) {
    seen = seen || v[g - 1];
    bool candidate = false;
    if (v[g - 1] && !v[g] && g + 1 < n && v[g + 1])
      candidate = true;
    else if (v[g - 1] && !v[g] && g + 1 < n && !v[g + 1] && g + 2 < n && pair(g) && v[g + 2])
      candidate = true;
    else if (!v[g - 1] && !v[g] && g >= 2 && g + 1 < n && v[g - 2] && v[g + 1] && !pair(g - 1))
      candidate = true;
    else if (c[g - 1] == c[g] && !v[g] && g >= 2 && v[g - 2])
      candidate = true;
    if (!candidate || !seen)
      continue;
    std::size_t end = word_end(g);
    std::size_t nv = next_vowel(g);
    if (nv >= end)
      continue;
    std::size_t bytes = 0;
    for (std::size_t k = g; k < end; ++k)
      bytes += c[k] < 0x80 ? 1 : c[k] < 0x800 ? 2 : c[k] < 0x10000 ? 3 : 4;
    if (bytes <= 1)
      continue;
    out.push_back(g);
  }
  return out;
}
}  // namespace en

namespace bg {
Positions hyphenate(const Chars& w) {
  if (w.size() < 2 || !all_in_range(w, 0x430, 0x44F, 0x45D))
    return {};
  std::vector<std::size_t> vowels;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (in(U"аеиоуъюяѝ", w[i]))
      vowels.push_back(i);
  Positions out;
  for (std::size_t k = 0; k + 1 < vowels.size(); ++k) {
    std::size_t b = vowels[k], v = vowels[k + 1];
    std::size_t consonants = v - b - 1;
    std::size_t a = consonants <= 1 ? b + 1 : b + 2;
    if (consonants >= 2 && (w[v - 1] == U'л' || w[v - 1] == U'р') && in(U"бвгдзкпстфх", w[v - 2]))
      a = v - 2;
    if (a > b + 1 && w[a - 1] == U'д' && (w[a] == U'ж' || w[a] == U'з'))
      a = a - 1;
    if (b + 1 < a && a < v && w[a] == U'ь')
      a = a - 1;
    if (w[a - 1] != U'ь')
      out.push_back(a);
  }
  return out;
}
}  // namespace bg

namespace ru {
Positions hyphenate(const Chars& w) {
  if (w.size() < 4)
    return {};
  for (char32_t c : w)
    if (c < 0x400 || c > 0x52F || !uni::is_alphabetic(c))
      return {};
  std::vector<std::size_t> vowels;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (in(U"аеиоуыэюяё", w[i]))
      vowels.push_back(i);
  Positions out;
  for (std::size_t k = 0; k + 1 < vowels.size(); ++k) {
    std::size_t a = vowels[k], b = vowels[k + 1], c = b;
    if (b != a + 1 && w[b - 1] != U'ъ') {
      std::vector<std::size_t> consonants;
      for (std::size_t i = a + 1; i < b; ++i)
        if (!in(U"йъь", w[i]))
          consonants.push_back(i);
      if (consonants.size() == 1)
        c = consonants[0];
      else if (consonants.size() >= 2)
        c = consonants[1];
    }
    if (c >= 2 && w.size() - c >= 2 && (out.empty() || out.back() < c))
      out.push_back(c);
  }
  return out;
}
}  // namespace ru

namespace tr {
Positions hyphenate(const Chars& w) {
  if (w.size() < 2)
    return {};
  for (char32_t c : w)
    if (!uni::is_letter(c))
      return {};
  std::vector<std::size_t> vowels;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (in(U"aeıioöuüAEIİOÖUÜ", w[i]))
      vowels.push_back(i);
  Positions out;
  for (std::size_t k = 0; k + 1 < vowels.size(); ++k) {
    std::size_t a = vowels[k], b = vowels[k + 1], g = b - a - 1;
    out.push_back(g == 0 ? a + 1 : g == 1 ? b - 1 : g == 2 ? a + 2 : b - 1);
  }
  return out;
}
}  // namespace tr

namespace pl {
std::vector<bool> nucleus_flags(const Chars& w) {
  std::vector<bool> vowel(w.size()), nucleus(w.size());
  for (std::size_t i = 0; i < w.size(); ++i)
    vowel[i] = is_hyphenation_vowel(w[i]);
  for (std::size_t p = 0; p < w.size(); ++p)
    nucleus[p] = vowel[p] && !(w[p] == 'i' && p > 0 && !vowel[p - 1] && p + 1 < w.size() && vowel[p + 1]);
  return nucleus;
}

Positions hyphenate_by_syllables(const Chars& w) {
  auto nucleus = nucleus_flags(w);
  std::vector<std::size_t> nuclei;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (nucleus[i])
      nuclei.push_back(i);
  static constexpr std::array<std::u32string_view, 7> kUnits = {U"cz", U"ch", U"dz", U"dź",
                                                                U"dż", U"rz", U"sz"};
  Positions out;
  for (std::size_t k = 0; k + 1 < nuclei.size(); ++k) {
    std::size_t v = nuclei[k], h = nuclei[k + 1];
    if (h == v + 1)
      continue;
    std::vector<std::pair<std::size_t, std::size_t>> units;  // [start, end)
    std::size_t i = v + 1;
    while (i < h) {
      std::size_t len = 1;
      if (i + 1 < h)
        for (auto u : kUnits)
          if (w[i] == u[0] && w[i + 1] == u[1])
            len = 2;
      std::size_t end = i + len;
      if (end < h && w[end] == 'i')
        ++end;
      units.emplace_back(i, end);
      i = end;
    }
    std::size_t brk = v + 1;
    if (units.size() >= 2 && units[0].second - units[0].first == 1) {
      char32_t c = w[v + 1];
      if (in(U"jlłmnńr", c) || (v + 2 < w.size() && w[v + 2] == c))
        brk = v + 2;
    }
    out.push_back(brk);
  }
  return out;
}
}  // namespace pl

void shift_word_points(Positions& text_points,
                       const Positions& word_points,
                       const Chars& word,
                       std::uint64_t word_start) {
  for (std::uint64_t p : word_points) {
    if (p == 0 || p >= word.size())
      continue;
    if (word[p - 1] == '\'' || word[p] == '\'')
      continue;
    text_points.push_back(word_start + p);
  }
}

namespace {

void word_points(const Chars& word, ProofLanguage language, Positions& points) {
  points.clear();
  switch (language) {
    case ProofLanguage::Polish:
      polish_points(word, points);
      break;
    case ProofLanguage::Bulgarian:
      if (all_in_range(word, 0x430, 0x44F, 0x45D))
        points = bg::hyphenate(word);
      else
        english_points(word, points);
      break;
    case ProofLanguage::Portuguese:
      pattern_points(PatternSet::Portuguese, word, points);
      break;
    case ProofLanguage::Italian:
      pattern_points(PatternSet::Italian, word, points);
      break;
    case ProofLanguage::German:
      pattern_points(PatternSet::German, word, points);
      break;
    case ProofLanguage::Turkish:
      if (std::all_of(word.begin(), word.end(), [](char32_t c) { return uni::is_letter(c); }))
        points = tr::hyphenate(word);
      else
        english_points(word, points);
      break;
    case ProofLanguage::Russian:
      if (all_in_range(word, 0x400, 0x52F))
        points = ru::hyphenate(word);
      else
        english_points(word, points);
      break;
    default:
      english_points(word, points);
  }
}

// Walks the words of a text and hands each word's candidates, as text positions, to `take`
// together with the word's span.
template <typename Take>
void walk_words(std::string_view text, ProofLanguage language, Take take) {
  // Buffers of the thread's, kept from call to call so that a word costs no allocation.
  struct Buffers {
    Chars chars, word;
    Positions points, shifted;
  };
  thread_local Buffers buffers;
  auto& [chars, word, points, shifted] = buffers;
  chars.resize(text.size());
  std::size_t at = 0, n = 0;
  while (at < text.size())
    chars[n++] = uni::next(text, at);
  chars.resize(n);
  std::size_t i = 0;
  while (i < chars.size()) {
    if (!uni::is_alphabetic(chars[i]) && !is_apostrophe(chars[i])) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < chars.size() && (uni::is_alphabetic(chars[i]) || is_apostrophe(chars[i])))
      ++i;
    std::size_t end = i;
    while (start < end && is_apostrophe(chars[start]))
      ++start;
    while (end > start && is_apostrophe(chars[end - 1]))
      --end;
    if (end - start < 2)
      continue;
    word.resize(end - start);
    for (std::size_t k = start; k < end; ++k)
      word[k - start] = lower_for_hyphenation(chars[k]);
    word_points(word, language, points);
    shifted.clear();
    shift_word_points(shifted, points, word, start);
    take(chars, TextWord{start, end}, shifted);
  }
}

}  // namespace

Positions hyphenate_words(std::string_view text, ProofLanguage language) {
  Positions out;
  walk_words(text, language, [&](const Chars&, TextWord, const Positions& points) {
    out.insert(out.end(), points.begin(), points.end());
  });
  return out;
}

Positions hyphenation_points(std::string_view text,
                             const HyphenationOptions& options,
                             ProofLanguage language) {
  Positions out;
  hyphenation_points(text, options, language, out);
  return out;
}

void hyphenation_points(std::string_view text,
                        const HyphenationOptions& options,
                        ProofLanguage language,
                        Positions& out) {
  out.clear();
  std::uint64_t min_word = std::max<std::uint64_t>(options.min_word, 2);
  std::uint64_t min_before = std::max<std::uint64_t>(options.min_before, 1);
  std::uint64_t min_after = std::max<std::uint64_t>(options.min_after, 1);
  walk_words(text, language, [&](const Chars& chars, TextWord w, const Positions& points) {
    if (points.empty())
      return;
    // Letters (not apostrophes) of the word before each of its positions.
    std::uint64_t letters = 0, capitals = 0;
    for (std::size_t k = w.first; k < w.end; ++k) {
      if (!uni::is_alphabetic(chars[k]))
        continue;
      ++letters;
      capitals += uni::is_capital(chars[k]);
    }
    if (letters < min_word || capitals == letters)
      return;
    if (!options.allow_capitalized && uni::is_capital(chars[w.first]))
      return;
    std::size_t k = w.first;
    std::uint64_t before = 0;
    for (std::uint64_t p : points) {
      for (; k < p; ++k)
        before += uni::is_alphabetic(chars[k]);
      if (before < min_before || letters - before < min_after)
        continue;
      out.push_back(p);
    }
  });
}

}  // namespace scrivlane_proof
