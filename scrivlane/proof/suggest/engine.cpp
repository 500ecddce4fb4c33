#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_set>

#include "scrivlane/proof/suggest/suggest.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

using Groups = std::vector<std::vector<char32_t>>;
using Words = std::vector<std::string_view>;

enum class SplitMode { Lists, Czech, Russian };
enum class Generator { Standard, Russian };
enum class FinalOrder { BySequence, ByDifference };

struct SuggestProfile {
  std::u32string_view alphabet;  // fallback when the TRY text has no small letter
  bool sorted_try_alphabet = false;
  Groups fallback_groups;        // used when the dictionary has no MAP group
  bool russian_letters = false;  // built-in groups, rules and letter keys
  Words split_words;
  Words clitic_words;
  SplitMode split = SplitMode::Lists;
  bool keyboard = false;
  bool polish_final = false;
  bool variant_a = true;
  FinalOrder order = FinalOrder::ByDifference;
};

constexpr std::u32string_view kRussianGroups[] = {U"её", U"оа", U"еия", U"зс", U"дт", U"бп",
                                                  U"вф", U"гк", U"жш",  U"ьъ", U"еэ", U"ыи"};
const std::vector<std::pair<std::string_view, std::string_view>> kRussianRules = {
    {"жы", "жи"},     {"шы", "ши"},     {"чя", "ча"},   {"щя", "ща"},   {"чю", "чу"},    {"щю", "щу"},
    {"тся", "ться"},  {"ться", "тся"},  {"сч", "щ"},    {"щ", "сч"},    {"нн", "н"},     {"н", "нн"},
    {"сс", "с"},      {"с", "сс"},      {"лл", "л"},    {"л", "лл"},    {"тт", "т"},     {"т", "тт"},
    {"мм", "м"},      {"м", "мм"},      {"рр", "р"},    {"р", "рр"},    {"ье", "ъе"},    {"ъе", "ье"},
    {"раст", "рост"}, {"рост", "раст"}, {"лож", "лаг"}, {"лаг", "лож"}, {"аст", "авст"}, {"уст", "увст"},
    {"лнц", "лц"},    {"лц", "лнц"},    {"сн", "стн"},  {"стн", "сн"},  {"зн", "здн"},   {"здн", "зн"},
    {"ц", "тс"},      {"тс", "ц"}};
const Words kRussianPrepositions = {"в",   "с",   "к",   "о",   "у",   "во",  "на",  "со",
                                    "ко",  "об",  "от",  "до",  "из",  "за",  "по",  "обо",
                                    "ото", "изо", "под", "над", "при", "про", "без", "для"};

std::vector<char32_t> russian_alternatives(char32_t c) {
  std::vector<char32_t> out;
  for (auto group : kRussianGroups)
    if (group.find(c) != std::u32string_view::npos)
      for (char32_t m : group)
        if (m != c)
          out.push_back(m);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

char32_t russian_key(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c | 0x20 : c;
  if (c >= 0xC0)
    c = uni::lower_full(c)[0];
  if (c < 0x80)
    return c;
  for (auto group : kRussianGroups)
    if (group.find(c) != std::u32string_view::npos)
      return group[0];
  return c;
}

bool in(const Words& list, std::string_view w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

std::string encode_range(const std::vector<char32_t>& c, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i)
    uni::append(out, c[i]);
  return out;
}

struct Variant {
  std::string text;
  std::uint32_t cost;
};

void generate_variants(const std::vector<char32_t>& chars,
                       const std::vector<std::vector<char32_t>>& alternatives,
                       bool russian,
                       std::vector<Variant>& out) {
  std::size_t max_subs = russian ? 3 : 4;
  std::vector<char32_t> current = chars;
  std::function<void(std::size_t, std::size_t, std::uint32_t)> walk = [&](std::size_t i, std::size_t subs,
                                                                          std::uint32_t cost) {
    if (out.size() >= 4096)
      return;
    if (i == chars.size()) {
      if (subs > 0)
        out.push_back({uni::encode(current), cost});
      return;
    }
    walk(i + 1, subs, cost);
    if (subs >= max_subs)
      return;
    for (char32_t alt : alternatives[i]) {
      if (out.size() >= 4096)
        return;
      std::uint32_t step;
      if (russian) {
        bool yo = (chars[i] == U'е' && alt == U'ё') || (chars[i] == U'ё' && alt == U'е');
        step = yo ? 3 : 7;
      } else {
        bool from_ascii = chars[i] < 0x80, to_ascii = alt < 0x80;
        step = from_ascii == to_ascii ? 7 : (from_ascii ? 4 : 11);
      }
      current[i] = alt;
      walk(i + 1, subs + 1, cost + step);
      current[i] = chars[i];
    }
  };
  walk(0, 0, 0);
}

std::size_t difference_position(std::string_view text, const std::vector<char32_t>& chars, std::size_t n) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (at >= text.size())
      return n;
    if (uni::next(text, at) != chars[i])
      return i;
  }
  return n;
}

bool has_white(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size())
    if (uni::is_white(uni::next(text, at)))
      return true;
  return false;
}

void similar_words_with(const std::vector<char32_t>& chars,
                        const HunspellDict& dict,
                        SuggestionCollector& collector,
                        const std::function<char32_t(char32_t)>& fold,
                        const std::vector<char32_t>& first_alts);

std::vector<std::string> run_engine(std::string_view word,
                                    const HunspellDict& dict,
                                    std::uint64_t limit,
                                    const SuggestProfile& profile) {
  std::string_view trimmed = uni::trim_white(word);
  std::size_t n = uni::count(trimmed);
  if (limit == 0 || n < 1 || n > 40 || dict.word_count() == 0 || has_white(trimmed))
    return {};
  CasePattern pattern = case_pattern(trimmed);
  std::string lower = uni::to_lower(trimmed);
  std::vector<char32_t> chars = uni::decode(lower);
  SuggestionCollector collector(lower, dict, profile.variant_a);

  if (dict.check(lower, dict.forbidden_mask) && trimmed != lower) {
    collector.accept(lower, 0);
  } else {
    std::string cap = capitalize_first(lower);
    if (dict.check(cap, dict.forbidden_mask) && cap != trimmed)
      collector.accept(cap, 0);
  }

  std::vector<std::vector<char32_t>> alternatives;
  if (profile.russian_letters) {
    for (char32_t c : chars)
      alternatives.push_back(russian_alternatives(c));
  } else {
    const Groups& groups = dict.map_groups.empty() && !profile.fallback_groups.empty()
                               ? profile.fallback_groups
                               : dict.map_groups;
    alternatives = map_alternatives(chars, groups);
  }
  std::vector<Variant> variants;
  generate_variants(chars, alternatives, profile.russian_letters, variants);
  std::stable_sort(variants.begin(), variants.end(),
                   [](const Variant& a, const Variant& b) { return a.cost < b.cost; });
  for (const auto& v : variants)
    collector.try_candidate(v.text, v.cost);

  auto replace_all = [&](std::string_view from, std::string_view to, std::uint32_t cost) {
    if (from.empty())
      return;
    for (std::size_t p = lower.find(from); p != std::string::npos; p = lower.find(from, p + from.size()))
      collector.try_candidate(lower.substr(0, p) + std::string(to) + lower.substr(p + from.size()), cost);
  };
  if (profile.russian_letters) {
    for (const auto& [from, to] : kRussianRules)
      replace_all(from, to, 9);
  } else {
    for (const auto& [from, to] : dict.replacements)
      replace_all(from, to, 10);
  }

  for (std::size_t b = 1; b < chars.size(); ++b) {
    std::string left = encode_range(chars, 0, b), right = encode_range(chars, b, chars.size());
    std::size_t lc = b, rc = chars.size() - b;
    std::optional<std::uint32_t> cost;
    if (profile.split == SplitMode::Czech) {
      cost = lc >= 3 && rc >= 3 ? 12 : 17;
    } else if (profile.split == SplitMode::Russian) {
      bool preposition = in(kRussianPrepositions, left);
      bool infinitive =
          (lower.ends_with("ть") && right.size() >= 4) || (lower.ends_with("ти") && right.size() >= 4) ||
          (lower.ends_with("чь") && right.size() >= 4) || (lower.ends_with("ться") && right.size() >= 8);
      if (preposition && infinitive)
        continue;
      if (preposition && lc <= 2 && in(profile.split_words, left) && rc > 2)
        cost = 17;
      else if (in(profile.split_words, left) && rc > 2)
        cost = 12;
      else if (lc >= 3 && in(profile.clitic_words, right))
        cost = 12;
      else if (lc >= 3 && rc >= 3)
        cost = 18;
    } else {
      if (in(profile.split_words, left) && rc > 2)
        cost = 12;
      else if (lc >= 3 && in(profile.clitic_words, right))
        cost = 12;
      else if (lc > 2 && rc > 2)
        cost = 18;
    }
    if (cost)
      collector.try_candidate(left + " " + right, *cost);
  }

  if (profile.keyboard) {
    std::string_view keys = dict.key_text;
    std::size_t rows = 0;
    while (rows < 32) {
      std::size_t bar = keys.find('|');
      std::vector<char32_t> row = uni::decode(keys.substr(0, bar));
      if (row.size() > 128)
        row.resize(128);
      ++rows;
      for (std::size_t k = 0; row.size() >= 2 && k + 1 < row.size(); ++k)
        for (std::size_t i = 0; i < chars.size(); ++i) {
          char32_t with = chars[i] == row[k] ? row[k + 1] : chars[i] == row[k + 1] ? row[k] : 0;
          if (!with)
            continue;
          std::vector<char32_t> changed = chars;
          changed[i] = with;
          collector.try_candidate(uni::encode(changed), 13);
        }
      if (bar == std::string_view::npos)
        break;
      keys.remove_prefix(bar + 1);
    }
  }

  std::vector<char32_t> alphabet;
  if (profile.sorted_try_alphabet) {
    alphabet = lowercase_letters(dict.try_chars);
    if (alphabet.size() > 128)
      alphabet.resize(128);
    std::sort(alphabet.begin(), alphabet.end());
    alphabet.erase(std::unique(alphabet.begin(), alphabet.end()), alphabet.end());
  } else {
    alphabet = lowercase_letters(dict.try_chars);
    if (alphabet.empty())
      alphabet.assign(profile.alphabet.begin(), profile.alphabet.end());
  }

  auto try_edit = [&](const std::vector<char32_t>& edited, EditPass pass, std::size_t at, char32_t letter) {
    std::uint32_t cost = pass == EditPass::Swap ? 14 : pass == EditPass::Replace ? 16 : 15;
    if (profile.polish_final && pass == EditPass::Replace && at == n - 1 &&
        ((chars[at] == 'k' && letter == 'g') || (chars[at] == 'p' && letter == 'b') ||
         (chars[at] == 't' && letter == 'd')))
      cost = 3;
    collector.try_candidate(uni::encode(edited), cost);
    return true;
  };
  each_single_edit(chars, std::min(n, chars.size()), alphabet,
                   {EditPass::Swap, EditPass::Delete, EditPass::Insert, EditPass::Replace}, try_edit);

  if (collector.count_at_most(16) < limit) {
    if (profile.russian_letters) {
      similar_words_with(chars, dict, collector, russian_key, russian_alternatives(chars[0]));
    } else {
      similar_words(chars, dict, collector);
    }
  }

  auto entries = collector.entries();
  std::vector<std::size_t> diff(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    diff[i] = difference_position(entries[i].text, chars, n);
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (entries[a].cost != entries[b].cost)
      return entries[a].cost < entries[b].cost;
    if (profile.order == FinalOrder::ByDifference && diff[a] != diff[b])
      return diff[a] < diff[b];
    return entries[a].sequence < entries[b].sequence;
  });
  std::vector<std::string> out;
  for (std::size_t i : order) {
    if (out.size() >= limit)
      break;
    std::string text = entries[i].text;
    if (pattern == CasePattern::Title)
      text = capitalize_first(text);
    else if (pattern == CasePattern::Capitals && n > 1)
      text = uni::to_upper(text);
    if (text == trimmed || std::find(out.begin(), out.end(), text) != out.end())
      continue;
    out.push_back(std::move(text));
  }
  return out;
}

void similar_words_with(const std::vector<char32_t>& chars,
                        const HunspellDict& dict,
                        SuggestionCollector& collector,
                        const std::function<char32_t(char32_t)>& fold,
                        const std::vector<char32_t>& first_alts) {
  std::size_t k = chars.size();
  if (k == 0)
    return;
  std::vector<char32_t> folded(k);
  for (std::size_t i = 0; i < k; ++i)
    folded[i] = fold(chars[i]);
  auto pair_key = [](char32_t a, char32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; };
  std::vector<std::uint64_t> pairs;
  for (std::size_t i = 0; i < k; ++i)
    pairs.push_back(pair_key(i == 0 ? U' ' : folded[i - 1], folded[i]));
  std::sort(pairs.begin(), pairs.end());
  auto has_pair = [&](std::uint64_t key) { return std::binary_search(pairs.begin(), pairs.end(), key); };

  std::vector<char32_t> initials = {chars[0]};
  initials.insert(initials.end(), first_alts.begin(), first_alts.end());
  std::size_t base = initials.size();
  for (std::size_t i = 0; i < base; ++i)
    for (char32_t u : uni::upper_full(initials[i]))
      initials.push_back(u);
  std::sort(initials.begin(), initials.end());
  initials.erase(std::unique(initials.begin(), initials.end()), initials.end());

  struct StemMatch {
    std::uint32_t score;
    std::string_view stem;
  };
  std::vector<StemMatch> best;
  for (char32_t x : initials) {
    std::string prefix;
    uni::append(prefix, x);
    WordCursor cursor = dict.words_with_prefix(prefix);
    std::string_view stem;
    while (cursor.next(stem)) {
      std::size_t m = 0, shared = 0;
      char32_t previous = U' ';
      std::size_t at = 0;
      while (at < stem.size()) {
        char32_t f = fold(uni::next(stem, at));
        shared += has_pair(pair_key(previous, f));
        previous = f;
        ++m;
      }
      if (shared < 2)
        continue;
      std::size_t gap = k > m ? k - m : m - k;
      std::size_t penalty = 3 * (m > shared ? m - shared : 0) + 2 * (gap > 4 ? gap - 4 : 0);
      std::size_t gain = 4 * shared;
      if (penalty >= gain)
        continue;
      auto score = static_cast<std::uint32_t>(gain - penalty);
      if (best.size() < 48) {
        best.push_back({score, stem});
        continue;
      }
      auto lowest = std::min_element(
          best.begin(), best.end(), [](const StemMatch& a, const StemMatch& b) { return a.score < b.score; });
      if (lowest->score < score)
        *lowest = {score, stem};
    }
  }
  std::stable_sort(best.begin(), best.end(), [](const StemMatch& a, const StemMatch& b) {
    if (a.score != b.score)
      return a.score > b.score;
    return a.stem < b.stem;
  });

  std::vector<unsigned> rows(3 * (k + 1));
  for (const auto& match : best) {
    for (const auto& form : dict.word_forms(match.stem)) {
      std::vector<char32_t> lf = uni::decode(uni::to_lower(form));
      std::size_t p = lf.size();
      if ((p > k ? p - k : k - p) > 2)
        continue;
      unsigned d;
      if (p == 0) {
        d = std::min<unsigned>(static_cast<unsigned>(2 * k), 5);
      } else {
        unsigned* r2 = rows.data();
        unsigned* r1 = r2 + (k + 1);
        unsigned* r0 = r1 + (k + 1);
        for (std::size_t j = 0; j <= k; ++j)
          r1[j] = static_cast<unsigned>(2 * j);
        bool gave_up = false;
        for (std::size_t i = 1; i <= p; ++i) {
          r0[0] = static_cast<unsigned>(2 * i);
          unsigned row_min = ~0u;
          for (std::size_t j = 1; j <= k; ++j) {
            unsigned s = lf[i - 1] == chars[j - 1] ? 0 : fold(lf[i - 1]) == fold(chars[j - 1]) ? 1 : 2;
            unsigned v = std::min({r0[j - 1] + 2, r1[j] + 2, r1[j - 1] + s});
            if (i >= 2 && j >= 2 && lf[i - 1] == chars[j - 2] && lf[i - 2] == chars[j - 1])
              v = std::min(v, r2[j - 2] + 2);
            r0[j] = v;
            row_min = std::min(row_min, v);
          }
          if (row_min > 4) {
            gave_up = true;
            break;
          }
          std::swap(r2, r1);
          std::swap(r1, r0);
        }
        d = gave_up ? 5 : std::min<unsigned>(r1[k], 5);
      }
      if (d <= 4 && lf != chars)
        collector.accept(form, 20 + 3 * d);
    }
  }
}

SuggestProfile czech_profile() {
  SuggestProfile p;
  p.sorted_try_alphabet = true;
  p.split = SplitMode::Czech;
  p.keyboard = true;
  return p;
}

}  // namespace

bool each_single_edit(const std::vector<char32_t>& chars,
                      std::size_t bound,
                      std::span<const char32_t> alphabet,
                      std::initializer_list<EditPass> passes,
                      const EditTaker& take) {
  std::vector<char32_t> work;
  for (EditPass pass : passes) {
    switch (pass) {
      case EditPass::Swap:
        for (std::size_t l = 0; l + 1 < bound; ++l) {
          if (chars[l] == chars[l + 1])
            continue;
          work = chars;
          std::swap(work[l], work[l + 1]);
          if (!take(work, pass, l, work[l]))
            return false;
        }
        break;
      case EditPass::Delete:
        for (std::size_t l = 0; l < bound; ++l) {
          work = chars;
          work.erase(work.begin() + static_cast<std::ptrdiff_t>(l));
          if (!take(work, pass, l, 0))
            return false;
        }
        break;
      case EditPass::Insert:
        for (std::size_t l = 0; l <= bound; ++l)
          for (char32_t a : alphabet) {
            work = chars;
            work.insert(work.begin() + static_cast<std::ptrdiff_t>(l), a);
            if (!take(work, pass, l, a))
              return false;
          }
        break;
      case EditPass::Replace:
        for (std::size_t l = 0; l < bound; ++l)
          for (char32_t a : alphabet) {
            if (a == chars[l])
              continue;
            work = chars;
            work[l] = a;
            if (!take(work, pass, l, a))
              return false;
          }
        break;
    }
  }
  return true;
}

SuggestionCollector::SuggestionCollector(std::string word, const HunspellDict& dict, bool variant_a)
    : word_(std::move(word)),
      dict_(dict),
      variant_a_(variant_a),
      excluded_(variant_a ? dict.forbidden_mask | dict.nosuggest_mask : dict.forbidden_mask) {}

void SuggestionCollector::try_candidate(std::string_view text, std::uint32_t cost) {
  if (text.empty() || text == word_)
    return;
  if (!tried_.emplace(text).second)
    return;
  std::string joined;
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find(' ', at);
    std::string_view piece =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!joined.empty() || at > 0)
      joined.push_back(' ');
    if (dict_.check(piece, excluded_)) {
      joined.append(piece);
    } else {
      std::string cap = capitalize_first(piece);
      if (!dict_.check(cap, excluded_))
        return;
      joined.append(cap);
      ++cost;
    }
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  accept(joined, cost);
}

void SuggestionCollector::accept(std::string_view text, std::uint32_t cost) {
  if (variant_a_) {
    std::size_t at = 0;
    while (true) {
      std::size_t end = text.find(' ', at);
      std::string_view piece =
          text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      if (!dict_.check_word_forms(piece, excluded_))
        return;
      if (end == std::string_view::npos)
        break;
      at = end + 1;
    }
  }
  std::uint64_t sequence = ++counter_;
  auto found = found_.find(text);
  if (found == found_.end()) {
    found_.emplace(std::string(text), std::make_pair(cost, sequence));
  } else if (found->second.first > cost) {
    found->second = {cost, sequence};
  }
}

std::vector<SuggestionCollector::Entry> SuggestionCollector::entries() const {
  std::vector<Entry> out;
  out.reserve(found_.size());
  for (const auto& [text, value] : found_)
    out.push_back({text, value.first, value.second});
  return out;
}

std::size_t SuggestionCollector::count_at_most(std::uint32_t cost) const {
  std::size_t n = 0;
  for (const auto& [text, value] : found_)
    n += value.first <= cost;
  return n;
}

char32_t fold_letter(char32_t c, const Groups& groups) {
  c = c < 0x80 ? ((c >= 'A' && c <= 'Z') ? c + 0x20 : c) : c > 0xBF ? uni::lower_simple(c) : c;
  for (const auto& group : groups)
    if (std::find(group.begin(), group.end(), c) != group.end())
      return group.front();
  return c;
}

void similar_words(const std::vector<char32_t>& chars,
                   const HunspellDict& dict,
                   SuggestionCollector& collector) {
  if (chars.empty())
    return;
  std::vector<char32_t> alts = map_alternatives({chars[0]}, dict.map_groups)[0];
  // The folding of the Latin, Greek and Cyrillic blocks, worked out once for this call.
  constexpr char32_t kTable = 0x530;
  std::vector<char32_t> table(kTable);
  for (char32_t c = 0; c < kTable; ++c)
    table[c] = fold_letter(c, dict.map_groups);
  similar_words_with(
      chars, dict, collector,
      [&](char32_t c) { return c < kTable ? table[c] : fold_letter(c, dict.map_groups); }, alts);
}

namespace cs {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = czech_profile();
  return run_engine(word, dict, limit, profile);
}
}  // namespace cs

namespace pl {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = [] {
    SuggestProfile p;
    p.alphabet = U"aioeznrwcysptkmdłuljągbhęśćóżfńźvqx";
    p.split_words = {"a",   "i",   "o",  "u",   "w",   "z",   "we",    "ze",    "na",     "po",   "do",
                     "od",  "za",  "co", "to",  "nie", "jak", "tak",   "przy",  "bez",    "pod",  "nad",
                     "dla", "że",  "by", "czy", "już", "ani", "przed", "przez", "przede", "ku",   "aż",
                     "bo",  "ten", "ta", "te",  "tym", "tej", "też",   "jest",  "ode",    "beze", "nade"};
    p.clitic_words = {"mi",  "mu",  "ci", "go",  "je",  "im",  "by",  "no",   "ją",
                      "nam", "wam", "że", "jej", "ich", "się", "cię", "mnie", "tobie"};
    p.polish_final = true;
    p.order = FinalOrder::BySequence;
    return p;
  }();
  return run_engine(word, dict, limit, profile);
}
}  // namespace pl

namespace hr {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = [] {
    SuggestProfile p;
    p.alphabet = U"aeiourntsjkvlmdpbgczčćšžđfh";
    p.fallback_groups = {{U'c', U'č', U'ć'}, {U'd', U'đ'}, {U's', U'š'}, {U'z', U'ž'}};
    p.split_words = {"a",   "ali", "i",   "ili",  "da",   "do",   "od",  "na",  "ne",  "ni",  "o",    "po",
                     "pod", "pri", "sa",  "s",    "se",   "su",   "u",   "uz",  "za",  "iz",  "je",   "će",
                     "bi",  "bih", "što", "koji", "koja", "koje", "kao", "kad", "dok", "bez", "pred", "nad"};
    p.clitic_words = {"i",  "a",  "u",  "je", "su", "se", "ga", "mi",  "ti", "mu", "ih",
                      "im", "li", "bi", "na", "za", "od", "do", "joj", "će", "ću", "bih"};
    p.variant_a = false;
    return p;
  }();
  return run_engine(word, dict, limit, profile);
}
}  // namespace hr

namespace it {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = [] {
    SuggestProfile p;
    p.alphabet = U"aeiortnslcdupmghfbqvàèéìòóùz";
    p.split_words = {"a",     "e",     "è",     "di",     "da",     "in",    "con",   "su",     "per",
                     "tra",   "fra",   "che",   "chi",    "cui",    "non",   "si",    "ci",     "vi",
                     "ne",    "più",   "meno",  "molto",  "tanto",  "come",  "dove",  "quando", "mai",
                     "qui",   "qua",   "lì",    "là",     "ogni",   "altro", "tutto", "questo", "quello",
                     "bene",  "male",  "anche", "ancora", "sempre", "già",   "poi",   "ed",     "od",
                     "ad",    "un",    "uno",   "una",    "il",     "lo",    "la",    "i",      "gli",
                     "le",    "del",   "al",    "dal",    "nel",    "sul",   "col",   "pel",    "allo",
                     "dello", "nello", "sullo", "della",  "alla",   "dalla", "nella", "sulla",  "degli",
                     "agli",  "dagli", "negli", "sugli",  "delle",  "alle",  "dalle", "nelle",  "sulle",
                     "dei",   "ai",    "dai",   "nei",    "sui",    "coi"};
    p.clitic_words = {"mi", "ti",  "si",  "ci",  "vi",  "ne",  "lo",  "la",   "li",   "le",   "me",  "te",
                      "è",  "gli", "lui", "lei", "noi", "voi", "che", "loro", "cosa", "come", "dove"};
    p.variant_a = false;
    return p;
  }();
  return run_engine(word, dict, limit, profile);
}
}  // namespace it

namespace pt {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = [] {
    SuggestProfile p;
    p.alphabet = U"aeiousrntmdlcpvgqbzfhjxçãõáéíóúâêôkw";
    p.split_words = {"a",       "o",        "e",        "é",      "de",      "do",      "da",      "dos",
                     "das",     "em",       "no",       "na",     "nos",     "nas",     "por",     "para",
                     "com",     "sem",      "sob",      "sobre",  "ao",      "aos",     "à",       "às",
                     "que",     "se",       "não",      "como",   "mas",     "mais",    "já",      "até",
                     "entre",   "contra",   "perante",  "desde",  "após",    "ante",    "durante", "mediante",
                     "segundo", "conforme", "salvo",    "fora",   "onde",    "quando",  "bem",     "mal",
                     "pois",    "logo",     "portanto", "porém",  "todavia", "contudo", "assim",   "tão",
                     "tanto",   "tudo",     "nada",     "algo",   "cada",    "outro",   "mesmo",   "próprio",
                     "ainda",   "tampouco", "quase",    "talvez", "nunca",   "sempre"};
    p.clitic_words = {"o",   "a",   "me",  "te",   "se",   "os",   "as",   "ti",   "si",
                      "eu",  "tu",  "de",  "em",   "é",    "lhe",  "nos",  "vos",  "ele",
                      "ela", "mim", "que", "lhes", "eles", "elas", "isso", "isto", "aquilo"};
    return p;
  }();
  return run_engine(word, dict, limit, profile);
}
}  // namespace pt

namespace ru {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit) {
  static const SuggestProfile profile = [] {
    SuggestProfile p;
    p.alphabet = U"оеаинтсрвлкмдпуяыьгзбчйхжшюцщэфъё";
    p.russian_letters = true;
    p.split = SplitMode::Russian;
    p.split_words = {"не",  "ни",  "в",   "во",  "на",  "с",   "со",  "к",      "ко",    "о",   "об",
                     "обо", "от",  "ото", "до",  "из",  "изо", "за",  "по",     "под",   "над", "при",
                     "про", "без", "для", "у",   "а",   "и",   "но",  "да",     "же",    "как", "так",
                     "то",  "что", "уже", "еще", "ещё", "все", "всё", "потому", "чтобы", "это"};
    p.clitic_words = {"ж", "б", "ли", "же", "бы", "что"};
    p.variant_a = false;
    p.order = FinalOrder::BySequence;
    return p;
  }();
  return run_engine(word, dict, limit, profile);
}
}  // namespace ru

}  // namespace scrivlane_proof
