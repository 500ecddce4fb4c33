#include <array>
#include <unordered_set>

#include "scrivlane/proof/data/data.h"
#include "scrivlane/proof/hunspell/discovery.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

// Russian: the ё/е equivalence, a built-in supplement of modern words, and words derived from
// known words (не-, productive prefixes, verb prefixes, compounds, hyphenated words).
namespace scrivlane_proof::ru {
namespace {

using Words = std::vector<std::string_view>;

const Words kNeEndings = {"ый",  "ий",   "ой",   "ая",    "яя",    "ое",    "ее",     "ые",
                          "ие",  "ого",  "его",  "ому",   "ему",   "ым",    "ую",     "юю",
                          "ых",  "их",   "ыми",  "ими",   "ние",   "ния",   "нию",    "нием",
                          "нии", "ость", "ости", "остью", "остей", "остям", "остями", "остях"};
const Words kPrefixes = {"ультра", "супер", "гипер",  "мега",     "микро", "макро",  "мульти", "мини",
                         "макси",  "анти",  "псевдо", "квази",    "контр", "сверх",  "полу",   "само",
                         "авто",   "видео", "аудио",  "фото",     "радио", "теле",   "эко",    "био",
                         "нано",   "агро",  "медиа",  "интернет", "веб",   "бизнес", "онлайн", "спец",
                         "гос",    "мед",   "юр",     "орг",      "проф",  "соц"};
const Words kVerbPrefixes = {"с",   "со",   "за",   "по",   "про", "на", "вы", "от", "ото", "пере",
                             "под", "подо", "при",  "раз",  "рас", "из", "ис", "у",  "о",   "об",
                             "обо", "до",   "недо", "пред", "в",   "во", "вз", "вс"};
const Words kVerbEndings = {"ть",  "ться", "ти",  "чь",  "ю",   "ешь", "ет", "ем",  "ют",
                            "ете", "ишь",  "ит",  "им",  "ите", "ят",  "ал", "ала", "ало",
                            "али", "ил",   "ила", "ило", "или", "ся",  "сь"};
const Words kParticles = {"с", "то", "ка", "де", "либо", "таки", "нибудь"};

bool in(const Words& list, std::string_view w) {
  for (auto e : list)
    if (e == w)
      return true;
  return false;
}

struct Supplement {
  std::unordered_set<std::string> common;
  std::unordered_set<std::string> names;
};

std::vector<std::string> attach_endings(std::string_view stem, const Words& endings) {
  std::vector<std::string> out;
  for (auto e : endings)
    out.push_back(std::string(stem) + std::string(e));
  return out;
}

bool ends_in_any(std::string_view s, const Words& letters) {
  for (auto l : letters)
    if (s.ends_with(l))
      return true;
  return false;
}

void append(std::vector<std::string>& to, std::vector<std::string> from) {
  for (auto& s : from)
    to.push_back(std::move(s));
}

std::vector<std::string> adjective_forms(std::string_view base) {
  const Words hushing = {"ж", "ч", "ш", "щ"};
  const Words velar = {"г", "к", "х"};
  if (base.ends_with("ый") || base.ends_with("ой")) {
    std::string_view stem = base.substr(0, base.size() - 4);
    auto out = attach_endings(stem, {"ого", "ому", "ым", "ом", "ая", "ой", "ую", "ое", "ые", "ых", "ыми"});
    out.emplace_back(base);
    return out;
  }
  if (base.ends_with("ий")) {
    std::string_view stem = base.substr(0, base.size() - 4);
    if (ends_in_any(stem, hushing))
      return attach_endings(stem,
                            {"ий", "его", "ему", "им", "ем", "ая", "ей", "ую", "ее", "ие", "их", "ими"});
    if (ends_in_any(stem, velar))
      return attach_endings(stem,
                            {"ий", "ого", "ому", "им", "ом", "ая", "ой", "ую", "ое", "ие", "их", "ими"});
    return attach_endings(stem, {"ий", "его", "ему", "им", "ем", "яя", "ей", "юю", "ее", "ие", "их", "ими"});
  }
  return {std::string(base)};
}

std::vector<std::string> forms_of(std::string_view base, std::string_view cls) {
  const Words hard_i = {"г", "ж", "к", "х", "ч", "ш", "щ"};
  const Words hushing = {"ж", "ч", "ш", "щ"};
  const Words sibilant = {"ж", "ц", "ч", "ш", "щ"};
  if (cls.starts_with('=')) {
    std::vector<std::string> out;
    std::string_view rest = cls.substr(1);
    std::size_t at = 0;
    while (at < rest.size()) {
      while (at < rest.size() && (rest[at] == ' ' || rest[at] == '\t'))
        ++at;
      std::size_t end = rest.find_first_of(" \t", at);
      if (end == std::string_view::npos)
        end = rest.size();
      if (end > at)
        out.emplace_back(rest.substr(at, end - at));
      at = end;
    }
    out.emplace_back(base);
    return out;
  }
  auto with_stem = [&](std::string_view ending, auto&& build) -> std::vector<std::string> {
    if (!base.ends_with(ending))
      return {std::string(base)};
    return build(base.substr(0, base.size() - ending.size()));
  };
  if (cls == "m") {
    std::string_view stem = base;
    auto out = attach_endings(stem, {"", "а", "у", "ом", "е"});
    out.push_back(std::string(stem) + (ends_in_any(stem, hard_i) ? "и" : "ы"));
    out.push_back(std::string(stem) + (ends_in_any(stem, hushing) ? "ей" : "ов"));
    append(out, attach_endings(stem, {"ам", "ами", "ах"}));
    if (ends_in_any(base, sibilant))
      out.push_back(std::string(base) + "ем");
    return out;
  }
  if (cls == "f")
    return with_stem("а", [&](std::string_view stem) {
      auto out = attach_endings(stem, {"а"});
      out.push_back(std::string(stem) + (ends_in_any(stem, hard_i) ? "и" : "ы"));
      append(out, attach_endings(stem, {"е", "у", "ой", "ою", "", "ам", "ами", "ах"}));
      if (ends_in_any(stem, sibilant))
        append(out, attach_endings(stem, {"ей", "ею"}));
      return out;
    });
  if (cls == "fia")
    return with_stem("ия", [](std::string_view stem) {
      return attach_endings(stem, {"ия", "ии", "ию", "ией", "иею", "ий", "иям", "иями", "иях"});
    });
  if (cls == "fs")
    return with_stem("ь", [](std::string_view stem) {
      return attach_endings(stem, {"ь", "и", "ью", "ей", "ям", "ями", "ях"});
    });
  if (cls == "nie")
    return with_stem("ие", [](std::string_view stem) {
      return attach_endings(stem, {"ие", "ия", "ию", "ием", "ии", "ий", "иям", "иями", "иях"});
    });
  if (cls == "no")
    return with_stem("о", [](std::string_view stem) {
      return attach_endings(stem, {"о", "а", "у", "ом", "е", "", "ам", "ами", "ах"});
    });
  if (cls == "adj")
    return adjective_forms(base);
  if (cls == "ovat")
    return with_stem("овать", [](std::string_view stem) {
      auto out =
          attach_endings(stem, {"овать",   "ую",      "уешь",    "ует",     "уем",   "уете",    "уют",
                                "овал",    "овала",   "овало",   "овали",   "уя",    "уй",      "уйте",
                                "уется",   "уются",   "уюсь",    "уешься",  "уемся", "уетесь",  "овался",
                                "овалась", "овалось", "овались", "оваться", "овав",  "овавшись"});
      for (std::string_view participle : {"уемый", "ованный", "ующий", "овавший"})
        append(out, adjective_forms(std::string(stem) + std::string(participle)));
      for (std::string_view participle : {"ующий", "овавший"})
        for (auto& form : adjective_forms(std::string(stem) + std::string(participle)))
          out.push_back(form + "ся");
      out.push_back(std::string(stem) + "ован");
      append(out, attach_endings(stem, {"ована", "овано", "ованы"}));
      return out;
    });
  return {std::string(base)};
}

const Supplement& supplement() {
  static const Supplement built = [] {
    Supplement s;
    std::string_view rest = data::text(data::kRuSupplement, data::kRuSupplement_size);
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = rest.substr(0, end);
      if (line.ends_with('\r'))
        line.remove_suffix(1);
      line = uni::trim_white(line);
      if (!line.empty() && line[0] != '#') {
        std::size_t tab = line.find('\t');
        std::string_view base = uni::trim_white(line.substr(0, tab));
        std::string_view cls =
            tab == std::string_view::npos ? std::string_view() : uni::trim_white(line.substr(tab + 1));
        std::size_t at = 0;
        char32_t first = base.empty() ? 0 : uni::next(base, at);
        bool name = (first >= 'A' && first <= 'Z') || (first >= 0xC0 && uni::is_upper(first));
        for (const auto& form : forms_of(base, cls))
          (name ? s.names : s.common).insert(uni::to_lower(form));
      }
      if (end == std::string_view::npos)
        break;
      rest.remove_prefix(end + 1);
    }
    return s;
  }();
  return built;
}

bool is_cyrillic_letter(char32_t c) {
  return c >= 0x400 && c <= 0x52F && uni::is_alphabetic(c);
}

std::string_view trim_to_hyphenated_word(std::string_view w) {
  auto keep = [](char32_t c) {
    if (c < 0x80)
      return (c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9') || c == '-';
    return uni::is_alphabetic(c) || uni::is_numeric_gc(c);
  };
  std::size_t start = 0, end = w.size();
  while (start < end) {
    std::size_t at = start;
    if (keep(uni::next(w, at)))
      break;
    start = at;
  }
  while (end > start) {
    std::size_t at = end;
    if (keep(uni::prev(w, at)))
      break;
    end = at;
  }
  return w.substr(start, end - start);
}

bool forms_known(const HunspellDict& dict, std::string_view w) {
  return dict.check_word_forms(w, dict.forbidden_mask);
}

bool check_compound_split(const HunspellDict& dict, const std::vector<char32_t>& c, std::size_t i) {
  if (i == 0 || i > c.size())
    return false;
  if (c[i - 1] != U'о' && c[i - 1] != U'е')
    return false;
  std::string first =
      uni::encode(std::vector<char32_t>(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(i)));
  std::string second =
      uni::encode(std::vector<char32_t>(c.begin() + static_cast<std::ptrdiff_t>(i), c.end()));
  if (!lookup_word(dict, second))
    return false;
  if (lookup_word(dict, first))
    return true;
  return check_linking_stem(dict, first);
}

}  // namespace

bool in_supplement(std::string_view word) {
  std::string lower = uni::to_lower(word);
  if (supplement().common.contains(lower))
    return true;
  std::size_t at = 0;
  char32_t first = word.empty() ? 0 : uni::next(word, at);
  return uni::is_capital(first) && supplement().names.contains(lower);
}

std::optional<std::filesystem::path> find_dictionary() {
  auto found = find_hunspell_dictionary(dictionary_module(ProofLanguage::Russian)->tags);
  if (!found)
    return std::nullopt;
  return found->dic;
}

bool lookup_word(const HunspellDict& dict, std::string_view w) {
  if (forms_known(dict, w))
    return true;
  if (user_words_present() && is_user_word(uni::to_lower(w)))
    return true;
  if (in_supplement(w))
    return true;
  std::string a(w);
  for (std::size_t p = a.find("ё"); p != std::string::npos; p = a.find("ё", p))
    a.replace(p, 2, "е");
  for (std::size_t p = a.find("Ё"); p != std::string::npos; p = a.find("Ё", p))
    a.replace(p, 2, "Е");
  if (a != w) {
    if (forms_known(dict, a))
      return true;
    if (user_words_present() && is_user_word(uni::to_lower(a)))
      return true;
  }
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (a.compare(i, 2, "е") == 0 || a.compare(i, 2, "Е") == 0)
      offsets.push_back(i);
  if (offsets.empty() || offsets.size() > 4)
    return false;
  auto restore = [](std::string& s, std::size_t i) {
    s.replace(i, 2, s.compare(i, 2, "е") == 0 ? "ё" : "Ё");
  };
  for (std::size_t x = 0; x < offsets.size(); ++x) {
    std::string one = a;
    restore(one, offsets[x]);
    if (forms_known(dict, one))
      return true;
    for (std::size_t y = x + 1; y < offsets.size(); ++y) {
      std::string two = one;
      restore(two, offsets[y]);
      if (forms_known(dict, two))
        return true;
    }
  }
  return false;
}

bool check_linking_stem(const HunspellDict& dict, std::string_view t) {
  if (t.empty())
    return false;
  std::size_t at = t.size();
  char32_t last = uni::prev(t, at);
  if (last != U'о' && last != U'О' && last != U'е' && last != U'Е')
    return false;
  std::string_view s = t.substr(0, at);
  if (uni::count(s) < 2)
    return false;
  for (std::string_view ending : {"", "ый", "ий", "ой", "ь"})
    if (lookup_word(dict, std::string(s) + std::string(ending)))
      return true;
  return false;
}

bool check_derived_word(const HunspellDict& dict, std::string_view w) {
  std::string l = uni::to_lower(w);
  std::size_t n = uni::count(l);
  if (n < 7 || n > 40)
    return false;
  if (l.starts_with("не")) {
    std::string_view r = std::string_view(l).substr(4);
    if (uni::count(r) >= 4) {
      for (auto ending : kNeEndings) {
        if (l.ends_with(ending) && uni::count(ending) <= uni::count(r)) {
          if (lookup_word(dict, r))
            return true;
          break;
        }
      }
    }
  }
  for (auto prefix : kPrefixes) {
    if (!l.starts_with(prefix))
      continue;
    std::string_view r = std::string_view(l).substr(prefix.size());
    if (uni::count(r) >= 4 && lookup_word(dict, r))
      return true;
  }
  for (auto prefix : kVerbPrefixes) {
    if (!l.starts_with(prefix))
      continue;
    std::string_view r = std::string_view(l).substr(prefix.size());
    if (uni::count(r) < 5)
      continue;
    bool verb = false;
    for (auto ending : kVerbEndings)
      verb = verb || r.ends_with(ending);
    if (verb && lookup_word(dict, r))
      return true;
  }
  std::vector<char32_t> c = uni::decode(l);
  for (std::size_t i = 4; i + 4 <= n; ++i)
    if (check_compound_split(dict, c, i))
      return true;
  return false;
}

bool check_hyphenated(const HunspellDict& dict, std::string_view w) {
  auto parts = uni::split_on(w, '-');
  for (auto part : parts)
    if (part.empty())
      return false;
  if (parts.size() > 4)
    return false;
  std::vector<std::string> lower;
  for (auto part : parts)
    lower.push_back(uni::to_lower(part));
  for (std::size_t k = 1; k < lower.size(); ++k) {
    if (!in(kParticles, lower[k]))
      continue;
    bool all = true;
    for (std::size_t j = k + 1; j < lower.size(); ++j)
      all = all && in(kParticles, lower[j]);
    if (!all)
      break;
    std::size_t base_end = static_cast<std::size_t>(parts[k - 1].data() + parts[k - 1].size() - w.data());
    std::string_view base = w.substr(0, base_end);
    if (lookup_word(dict, base))
      return true;
    if (base.find('-') != std::string_view::npos)
      return check_hyphenated(dict, base);
    return false;
  }
  if (parts.size() == 2 && lower[0] == "по") {
    if (lookup_word(dict, parts[1]))
      return true;
    if (lower[1].ends_with("ски") || lower[1].ends_with("цки") || lower[1].ends_with("ьи"))
      return lookup_word(dict, std::string(parts[1]) + "й");
    return false;
  }
  if (parts.size() == 2 && (lower[0] == "кое" || lower[0] == "кой"))
    return lookup_word(dict, parts[1]);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string_view part = parts[i];
    if (lookup_word(dict, part))
      continue;
    bool lower_letter = false;
    std::size_t at = 0;
    while (at < part.size())
      lower_letter = uni::is_lower(uni::next(part, at)) || lower_letter;
    if (!lower_letter && uni::count(part) <= 6)
      continue;
    if (i + 1 < parts.size() && check_linking_stem(dict, part))
      continue;
    return false;
  }
  return true;
}

bool check_word(const HunspellDict& dict, std::string_view word) {
  if (dict.word_count() == 0)
    return true;
  std::string_view w = trim_to_hyphenated_word(word);
  while (!w.empty() && w.front() == '-')
    w.remove_prefix(1);
  while (!w.empty() && w.back() == '-')
    w.remove_suffix(1);
  std::vector<char32_t> c = uni::decode(w);
  if (c.size() < 2)
    return true;
  bool digit = false, letter = false, lower = false, mixed = false, foreign = false;
  for (std::size_t i = 0; i < c.size(); ++i) {
    char32_t ch = c[i];
    digit = digit || (ch >= '0' && ch <= '9') || uni::is_numeric_gc(ch);
    bool is_letter = uni::is_alphabetic(ch);
    letter = letter || is_letter;
    lower = lower || uni::is_lower(ch);
    if (i + 1 < c.size() && uni::is_lower(ch) && uni::is_upper(c[i + 1]))
      mixed = true;
    if (is_letter && !is_cyrillic_letter(ch))
      foreign = true;
  }
  if (digit || !letter)
    return true;
  if (!lower && c.size() <= 6)
    return true;
  if (mixed)
    return true;
  if (c.size() <= 10 && uni::is_upper(c[0]) && uni::is_upper(c[1]) && lower)
    return true;
  if (foreign)
    return true;
  if (lookup_word(dict, w))
    return true;
  if (w.find('-') != std::string_view::npos)
    return check_hyphenated(dict, w);
  return check_derived_word(dict, w);
}

}  // namespace scrivlane_proof::ru
