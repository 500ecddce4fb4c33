#include "scrivlane/proof/en/variants.h"

#include "scrivlane/proof/data/data.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {

bool is_ascii_lowercase_word(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < 'a' || c > 'z')
      return false;
  return true;
}

namespace en {
namespace {

bool vowel(char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}

std::vector<std::string_view> suffixes_for(std::string_view a, std::string_view b) {
  auto strip_eq = [](std::string_view x, std::size_t nx, std::string_view y, std::size_t ny) {
    return x.substr(0, x.size() - nx) == y.substr(0, y.size() - ny);
  };
  if (a.size() >= 2) {
    if (a.ends_with("or") && b.ends_with("our") && strip_eq(a, 2, b, 3))
      return {"s", "ed", "ing", "er", "ers", "ful", "fully", "less", "able", "ably"};
    if (a.ends_with("er") && b.ends_with("re") && strip_eq(a, 2, b, 2))
      return {"s", "ed", "ing"};
  }
  if (a.size() == b.size()) {
    std::size_t diffs = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
      diffs += a[i] != b[i];
    if (diffs == 1) {
      if (a.ends_with('y') && b.ends_with('y'))
        return {"s", "er", "est", "ly", "ness"};
      if (a.ends_with('e') && b.ends_with('e')) {
        if (a.size() >= 3 && (a.ends_with("ize") || a.ends_with("yze")))
          return {"s", "ed", "ing", "er", "ers", "ation", "ations", "ational", "able"};
        return {"s", "ed", "ing", "er", "ers"};
      }
    }
  }
  return {"s"};
}

std::optional<std::uint8_t> policy_value(char c) {
  if (c == 'u')
    return 0;
  if (c == 'b')
    return 1;
  if (c == '*')
    return 2;
  return std::nullopt;
}

}  // namespace

std::optional<VariantEntry> parse_variant_line(std::string_view line) {
  line = uni::trim_white(line);
  if (line.empty() || line[0] == '#')
    return std::nullopt;
  auto f = uni::split_white(line);
  if (f.size() != 3 || f[1] == f[2] || f[0].size() != 3)
    return std::nullopt;
  VariantEntry entry;
  for (int i = 0; i < 3; ++i) {
    auto v = policy_value(f[0][static_cast<std::size_t>(i)]);
    if (!v)
      return std::nullopt;
    entry.policy[static_cast<std::size_t>(i)] = *v;
  }
  if (!is_ascii_lowercase_word(f[1]) || !is_ascii_lowercase_word(f[2]))
    return std::nullopt;
  entry.american = std::string(f[1]);
  entry.british = std::string(f[2]);
  return entry;
}

std::vector<VariantEntry> parse_variants(std::string_view text) {
  std::vector<VariantEntry> out;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (auto entry = parse_variant_line(text.substr(0, end)))
      out.push_back(std::move(*entry));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return out;
}

const std::vector<VariantEntry>& variant_list() {
  static const std::vector<VariantEntry> list =
      parse_variants(data::text(data::kEnVariantList, data::kEnVariantList_size));
  return list;
}

std::string inflect(std::string_view stem, std::string_view suffix) {
  std::string s(stem);
  char last = stem.empty() ? '\0' : stem.back();
  bool after_vowel = stem.size() >= 2 && vowel(stem[stem.size() - 2]);
  std::string_view minus = stem.empty() ? stem : stem.substr(0, stem.size() - 1);
  if (suffix == "s") {
    if (last == 's' || last == 'x' || last == 'z')
      return s + "es";
    if (last == 'y' && !after_vowel)
      return std::string(minus) + "ies";
    if (stem.size() >= 2 && (stem.ends_with("ch") || stem.ends_with("sh")))
      return s + "es";
    return s + "s";
  }
  if (last == 'y') {
    if (after_vowel || suffix.starts_with('i'))
      return s + std::string(suffix);
    return std::string(minus) + "i" + std::string(suffix);
  }
  if (last == 'e' && !suffix.empty() && vowel(suffix[0]))
    return std::string(minus) + std::string(suffix);
  return s + std::string(suffix);
}

EnglishVariantTables build_variant_tables(int column, const std::vector<VariantEntry>& entries) {
  EnglishVariantTables t;
  for (const auto& entry : entries) {
    std::vector<std::pair<std::string, std::string>> pairs = {{entry.american, entry.british}};
    for (auto suffix : suffixes_for(entry.american, entry.british))
      pairs.emplace_back(inflect(entry.american, suffix), inflect(entry.british, suffix));
    for (const auto& [a, b] : pairs) {
      if (a == b)
        continue;
      switch (entry.policy[static_cast<std::size_t>(column)]) {
        case 0:
          t.flagged[b] = a;
          t.accepted[a] = b;
          break;
        case 1:
          t.flagged[a] = b;
          t.accepted[b] = a;
          break;
        default:
          t.accepted[a] = b;
          t.accepted[b] = a;
      }
    }
  }
  std::erase_if(t.flagged, [&](const auto& kv) {
    return t.accepted.contains(kv.first) || (kv.first.size() > 3 && kv.first.ends_with("yses"));
  });
  return t;
}

const EnglishVariantTables& variant_tables(int column) {
  static const std::array<EnglishVariantTables, 3> tables = {build_variant_tables(0, variant_list()),
                                                             build_variant_tables(1, variant_list()),
                                                             build_variant_tables(2, variant_list())};
  return tables[static_cast<std::size_t>(column)];
}

int variant_column(ProofLanguage language) {
  switch (language) {
    case ProofLanguage::EnglishUs:
      return 0;
    case ProofLanguage::EnglishCa:
      return 1;
    case ProofLanguage::EnglishGb:
      return 2;
    default:
      return -1;
  }
}

std::optional<std::string> variant_spelling(std::string_view word, ProofLanguage language) {
  int column = variant_column(language);
  if (column < 0)
    return std::nullopt;
  const auto& flagged = variant_tables(column).flagged;
  if (word.size() > 2 && word.ends_with("'s")) {
    auto found = flagged.find(word.substr(0, word.size() - 2));
    if (found == flagged.end())
      return std::nullopt;
    return found->second + "'s";
  }
  auto found = flagged.find(word);
  if (found == flagged.end())
    return std::nullopt;
  return found->second;
}

std::optional<std::string> variant_spelling_of_parts(std::string_view word, ProofLanguage language) {
  std::string out;
  bool changed = false;
  std::size_t at = 0;
  while (true) {
    std::size_t end = word.find('-', at);
    std::string_view part =
        word.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (auto v = variant_spelling(part, language)) {
      out += *v;
      changed = true;
    } else {
      out += part;
    }
    if (end == std::string_view::npos)
      break;
    out.push_back('-');
    at = end + 1;
  }
  if (!changed)
    return std::nullopt;
  return out;
}

}  // namespace en
}  // namespace scrivlane_proof
