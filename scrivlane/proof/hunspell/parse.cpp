#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <unordered_set>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

constexpr char32_t kPresentationSelector = 0xFE0F;

std::string_view drop_bom(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF"))
    text.remove_prefix(3);
  return text;
}

bool is_unsigned_number(std::string_view text) {
  if (text.starts_with('+'))
    text.remove_prefix(1);
  if (text.empty())
    return false;
  std::uint64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// One flag named by a field: leading and trailing U+FE0F are allowed around one character.
std::optional<char32_t> one_flag(std::string_view field) {
  std::size_t at = 0;
  std::optional<char32_t> flag;
  while (at < field.size()) {
    char32_t c = uni::next(field, at);
    if (c == kPresentationSelector)
      continue;
    if (flag)
      return std::nullopt;
    flag = c;
  }
  return flag;
}

template <typename... Args>
std::string line_message(std::size_t line, Args&&... parts) {
  std::string out = "line " + std::to_string(line) + ": ";
  (out.append(parts), ...);
  return out;
}

struct AffixRuleLine {
  std::string strip;
  std::string append;
  std::string continuation;
  char32_t flag = 0;
  bool cross_product = false;
  std::string condition;
};

struct Reading {
  std::vector<AffixRuleLine> prefixes;
  std::vector<AffixRuleLine> suffixes;
  std::map<std::pair<bool, char32_t>, bool> classes;
  std::string try_chars;
  std::size_t try_count = 0;
  std::string key_text;
  std::vector<std::vector<char32_t>> map_groups;
  bool map_count_seen = false;
  std::vector<std::pair<std::string, std::string>> replacements;
  bool rep_count_seen = false;
  std::optional<char32_t> forbidden;
  std::optional<char32_t> nosuggest;
};

constexpr std::array<std::string_view, 22> kRefused = {"AF",
                                                       "AM",
                                                       "ICONV",
                                                       "OCONV",
                                                       "IGNORE",
                                                       "KEEPCASE",
                                                       "CIRCUMFIX",
                                                       "FULLSTRIP",
                                                       "NEEDAFFIX",
                                                       "PSEUDOROOT",
                                                       "CHECKSHARPS",
                                                       "COMPOUNDEND",
                                                       "COMPOUNDMIN",
                                                       "SUBSTANDARD",
                                                       "COMPOUNDFLAG",
                                                       "COMPOUNDRULE",
                                                       "COMPOUNDBEGIN",
                                                       "LEMMA_PRESENT",
                                                       "COMPOUNDMIDDLE",
                                                       "ONLYINCOMPOUND",
                                                       "COMPLEXPREFIXES",
                                                       "COMPOUNDPERMITFLAG"};

std::string underscores_to_spaces(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

std::expected<void, std::string> read_affix_rule(Reading& r,
                                                 const std::vector<std::string_view>& f,
                                                 std::size_t line) {
  bool suffix = f[0] == "SFX";
  std::string_view flag_field = f.size() > 1 ? f[1] : std::string_view();
  auto flag = one_flag(flag_field);
  if (!flag)
    return std::unexpected(line_message(line, "flag `", flag_field, "` is not one character"));
  if (f.size() < 4)
    return std::unexpected(line_message(line, "short affix rule"));
  auto key = std::make_pair(suffix, *flag);
  if ((f[2] == "Y" || f[2] == "N") && is_unsigned_number(f[3]) && !r.classes.contains(key)) {
    r.classes[key] = f[2] == "Y";
    return {};
  }
  AffixRuleLine rule;
  rule.flag = *flag;
  rule.strip = f[2] == "0" ? std::string() : std::string(f[2]);
  std::string_view appended = f[3];
  std::size_t slash = appended.find('/');
  if (slash != std::string_view::npos) {
    rule.continuation = std::string(appended.substr(slash + 1));
    appended = appended.substr(0, slash);
  }
  rule.append = appended == "0" ? std::string() : std::string(appended);
  rule.condition = f.size() >= 5 ? std::string(f[4]) : std::string(".");
  auto condition = parse_condition(rule.condition);
  if (!condition)
    return std::unexpected(line_message(line, condition.error()));
  auto found = r.classes.find(key);
  rule.cross_product = found != r.classes.end() && found->second;
  (suffix ? r.suffixes : r.prefixes).push_back(std::move(rule));
  return {};
}

void read_suggestion_table(Reading& r, const std::vector<std::string_view>& f) {
  std::string_view value = f.size() > 1 ? f[1] : std::string_view();
  if (f[0] == "TRY") {
    r.try_chars.clear();
    r.try_count = 0;
    std::u32string seen;
    std::size_t at = 0;
    while (at < value.size() && seen.size() < 128) {
      char32_t c = uni::next(value, at);
      if (seen.find(c) != std::u32string::npos)
        continue;
      seen.push_back(c);
      uni::append(r.try_chars, c);
    }
    r.try_count = seen.size();
  } else if (f[0] == "KEY") {
    r.key_text = std::string(value);
  } else if (f[0] == "MAP") {
    if (!r.map_count_seen && is_unsigned_number(value)) {
      r.map_count_seen = true;
      return;
    }
    if (value.find('(') != std::string_view::npos)
      return;
    r.map_groups.push_back({});
    std::size_t at = 0;
    while (at < value.size())
      r.map_groups.back().push_back(uni::next(value, at));
  } else if (f[0] == "REP") {
    if (!r.rep_count_seen && f.size() == 2) {
      if (is_unsigned_number(f[1]))
        r.rep_count_seen = true;
      return;
    }
    if (f.size() >= 3)
      r.replacements.emplace_back(underscores_to_spaces(f[1]), underscores_to_spaces(f[2]));
  }
}

std::expected<void, std::string> read_affix_text(Reading& r, std::string_view text) {
  std::size_t line_no = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    ++line_no;
    at = end + 1;
    auto f = uni::split_white(line);
    if (f.empty() || f[0].starts_with('#')) {
      if (end == text.size())
        break;
      continue;
    }
    std::string_view directive = f[0];
    if (directive == "PFX" || directive == "SFX") {
      if (auto ok = read_affix_rule(r, f, line_no); !ok)
        return ok;
    } else if (directive == "TRY" || directive == "KEY" || directive == "MAP" || directive == "REP") {
      read_suggestion_table(r, f);
    } else if (directive == "FLAG") {
      if (f.size() > 1) {
        std::string_view v = f[1];
        if (v != "UTF8" && v != "UTF-8" && v != "utf-8" && v != "DEFAULT" && v != "default")
          return std::unexpected(
              line_message(line_no, "FLAG ", v, " is not supported (one-character flags only)"));
      }
    } else if (directive == "FORBIDDENWORD" || directive == "NOSUGGEST") {
      auto flag = one_flag(f.size() > 1 ? f[1] : std::string_view());
      if (!flag)
        return std::unexpected(line_message(line_no, directive, " needs one flag character"));
      (directive == "FORBIDDENWORD" ? r.forbidden : r.nosuggest) = flag;
    } else if (std::find(kRefused.begin(), kRefused.end(), directive) != kRefused.end()) {
      return std::unexpected(line_message(line_no, directive, " is not supported"));
    }
    if (end == text.size())
      break;
  }
  return {};
}

struct WordEntry {
  std::string word;
  std::u32string flags;
};

bool ascii_white(char c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// The first white-space-delimited token of a line.
std::string_view first_token(std::string_view line) {
  std::size_t at = 0;
  std::size_t start = std::string_view::npos;
  while (at < line.size()) {
    std::size_t here = at;
    auto b = static_cast<unsigned char>(line[at]);
    bool white;
    if (b < 0x80) {
      white = ascii_white(static_cast<char>(b));
      ++at;
    } else {
      white = uni::is_white(uni::next(line, at));
    }
    if (white) {
      if (start != std::string_view::npos)
        return line.substr(start, here - start);
    } else if (start == std::string_view::npos) {
      start = here;
    }
  }
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::vector<WordEntry> read_word_text(std::string_view text) {
  std::vector<WordEntry> entries;
  entries.reserve(text.size() / 12);
  std::size_t at = 0;
  std::size_t index = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    std::size_t this_index = index++;
    std::string_view token = first_token(line);
    if (token.empty())
      continue;
    if (this_index == 0 && is_unsigned_number(token))
      continue;
    WordEntry entry;
    std::size_t i = 0;
    bool in_flags = false;
    while (i < token.size()) {
      if (!in_flags) {
        char b = token[i];
        if (b == '\\' && i + 1 < token.size() && token[i + 1] == '/') {
          entry.word.push_back('/');
          i += 2;
        } else if (b == '/') {
          in_flags = true;
          ++i;
        } else {
          entry.word.push_back(b);
          ++i;
        }
      } else {
        char32_t c = uni::next(token, i);
        if (c != kPresentationSelector)
          entry.flags.push_back(c);
      }
    }
    if (entry.word.empty() || entry.word.size() > 120 || entry.word.find('/') != std::string::npos ||
        entry.word.find('\n') != std::string::npos)
      continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

struct FlagSetHash {
  std::size_t operator()(const FlagSet& s) const noexcept {
    return std::hash<std::uint64_t>()(s.lo * 0x9E3779B97F4A7C15ull ^ s.hi);
  }
};

class FlagBits {
 public:
  explicit FlagBits(const std::vector<char32_t>& table) : table_(table) {}
  std::optional<unsigned> bit_of(char32_t c) const {
    auto it = std::lower_bound(table_.begin(), table_.end(), c);
    if (it == table_.end() || *it != c)
      return std::nullopt;
    return static_cast<unsigned>(it - table_.begin());
  }
  FlagSet set_of(std::u32string_view flags) const {
    FlagSet s;
    for (char32_t c : flags)
      if (auto b = bit_of(c))
        s = s | FlagSet::bit(*b);
    return s;
  }

 private:
  const std::vector<char32_t>& table_;
};

std::vector<AffixEntry> build_affix_entries(const std::vector<AffixRuleLine>& lines, const FlagBits& bits) {
  std::vector<AffixEntry> out;
  out.reserve(lines.size());
  for (const auto& line : lines) {
    AffixEntry entry;
    entry.strip = line.strip;
    entry.append = line.append;
    entry.condition = *parse_condition(line.condition);
    entry.own = FlagSet::bit(*bits.bit_of(line.flag));
    std::u32string continuation;
    std::size_t at = 0;
    while (at < line.continuation.size())
      continuation.push_back(uni::next(line.continuation, at));
    entry.continuation = bits.set_of(continuation);
    entry.cross_product = line.cross_product;
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace

std::size_t StringHash::operator()(std::string_view s) const noexcept {
  return stem_hash(s);
}

std::uint64_t stem_hash(std::string_view bytes) {
  constexpr std::uint64_t k = 0x517CC1B727220A95ull;
  std::uint64_t h = 0;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t w = 0;
    for (int b = 7; b >= 0; --b)
      w = (w << 8) | static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(b)]);
    h = (std::rotl(h, 5) ^ w) * k;
  }
  for (; i < bytes.size(); ++i)
    h = (std::rotl(h, 5) ^ static_cast<unsigned char>(bytes[i])) * k;
  return h;
}

std::expected<std::vector<ConditionElement>, std::string> parse_condition(std::string_view text) {
  std::vector<ConditionElement> out;
  if (text == ".")
    return out;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c = uni::next(text, at);
    if (c == '.') {
      out.push_back({});
    } else if (c == '[') {
      ConditionElement set;
      set.kind = ConditionElement::Kind::Set;
      if (at < text.size() && text[at] == '^') {
        set.negated = true;
        ++at;
      }
      bool closed = false;
      while (at < text.size()) {
        char32_t m = uni::next(text, at);
        if (m == ']') {
          closed = true;
          break;
        }
        set.set.push_back(m);
      }
      if (!closed)
        return std::unexpected("unclosed `[` in condition `" + std::string(text) + "`");
      out.push_back(std::move(set));
    } else if (c == ']') {
      return std::unexpected("stray `]` in condition `" + std::string(text) + "`");
    } else {
      ConditionElement one;
      one.kind = ConditionElement::Kind::Char;
      one.ch = c;
      out.push_back(std::move(one));
    }
  }
  return out;
}

std::expected<HunspellDict, std::string> HunspellDict::parse(std::string_view affix_text,
                                                             std::string_view word_text) {
  affix_text = drop_bom(affix_text);
  word_text = drop_bom(word_text);
  Reading reading;
  if (auto ok = read_affix_text(reading, affix_text); !ok)
    return std::unexpected(ok.error());
  std::vector<WordEntry> entries = read_word_text(word_text);

  HunspellDict dict;
  std::vector<char32_t>& table = dict.flag_table;
  for (const auto& rule : reading.prefixes)
    table.push_back(rule.flag);
  for (const auto& rule : reading.suffixes)
    table.push_back(rule.flag);
  {
    std::unordered_set<char32_t> word_flags;
    for (const auto& entry : entries)
      word_flags.insert(entry.flags.begin(), entry.flags.end());
    table.insert(table.end(), word_flags.begin(), word_flags.end());
  }
  std::sort(table.begin(), table.end());
  table.erase(std::unique(table.begin(), table.end()), table.end());
  if (table.size() > 128)
    return std::unexpected(std::to_string(table.size()) + " distinct flags; at most 128 are supported");
  FlagBits bits(table);
  if (reading.forbidden)
    if (auto b = bits.bit_of(*reading.forbidden))
      dict.forbidden_mask = FlagSet::bit(*b);
  if (reading.nosuggest)
    if (auto b = bits.bit_of(*reading.nosuggest))
      dict.nosuggest_mask = FlagSet::bit(*b);

  std::stable_sort(entries.begin(), entries.end(),
                   [](const WordEntry& a, const WordEntry& b) { return a.word < b.word; });
  std::size_t total = 0;
  for (const auto& entry : entries)
    total += entry.word.size();
  dict.stems.reserve(total);
  dict.stem_offsets.reserve(entries.size() + 1);
  dict.stem_set_index.reserve(entries.size());
  std::unordered_map<FlagSet, std::uint16_t, FlagSetHash> interned;
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i;
    FlagSet set;
    while (j < entries.size() && entries[j].word == entries[i].word)
      set = set | bits.set_of(entries[j++].flags);
    auto found = interned.find(set);
    std::uint16_t index;
    if (found != interned.end()) {
      index = found->second;
    } else {
      if (dict.flag_sets.size() >= 65536)
        return std::unexpected("too many distinct flag sets");
      index = static_cast<std::uint16_t>(dict.flag_sets.size());
      dict.flag_sets.push_back(set);
      interned.emplace(set, index);
    }
    dict.stems += entries[i].word;
    if (dict.stems.size() >= (std::uint64_t{1} << 32))
      return std::unexpected("stems too large");
    dict.stem_offsets.push_back(static_cast<std::uint32_t>(dict.stems.size()));
    dict.stem_set_index.push_back(index);
    i = j;
  }
  entries.clear();
  entries.shrink_to_fit();

  dict.prefixes = build_affix_entries(reading.prefixes, bits);
  dict.suffixes = build_affix_entries(reading.suffixes, bits);
  for (std::size_t i = 0; i < dict.suffixes.size(); ++i) {
    const AffixEntry& rule = dict.suffixes[i];
    auto& groups = dict.suffix_index[rule.append];
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const SuffixGroup& g) { return g.strip == rule.strip; });
    if (group == groups.end()) {
      groups.push_back(
          {rule.strip, {static_cast<std::uint32_t>(i)}, rule.own, rule.continuation, rule.condition.size()});
    } else {
      group->longest_condition = std::max(group->longest_condition, rule.condition.size());
      group->rules.push_back(static_cast<std::uint32_t>(i));
      group->owns = group->owns | rule.own;
      group->continuations = group->continuations | rule.continuation;
    }
    dict.all_continuations = dict.all_continuations | rule.continuation;
    if (dict.suffix_filter.empty())
      dict.suffix_filter.assign(1024, 0);
    std::size_t key = suffix_filter_key(rule.append);
    dict.suffix_filter[key / 64] |= std::uint64_t{1} << (key % 64);
    dict.max_suffix_chars = std::max(dict.max_suffix_chars, uni::count(rule.append));
  }

  std::size_t n = dict.word_count();
  std::size_t size = 2;
  while (size < 2 * n)
    size *= 2;
  dict.stem_table.assign(size, 0xFFFFFFFFu);
  dict.stem_slots.assign(size, ~std::uint64_t{0});
  std::size_t filter_words = 1;
  while (filter_words * 64 < 8 * n)
    filter_words *= 2;
  dict.stem_filter.assign(filter_words, 0);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint64_t hash = stem_hash(dict.stem(i));
    std::size_t slot = hash & (size - 1);
    while (dict.stem_table[slot] != 0xFFFFFFFFu)
      slot = (slot + 1) & (size - 1);
    dict.stem_table[slot] = static_cast<std::uint32_t>(i);
    dict.stem_slots[slot] = (hash & 0xFFFFFFFF00000000ull) | i;
    std::size_t bits = filter_words * 64 - 1;
    std::size_t a = (hash >> 24) & bits, b = (hash >> 44) & bits;
    dict.stem_filter[a / 64] |= std::uint64_t{1} << (a % 64);
    dict.stem_filter[b / 64] |= std::uint64_t{1} << (b % 64);
  }

  dict.try_chars = std::move(reading.try_chars);
  dict.key_text = std::move(reading.key_text);
  dict.map_groups = std::move(reading.map_groups);
  dict.replacements = std::move(reading.replacements);
  return dict;
}

}  // namespace scrivlane_proof
