#include <array>

#include "scrivlane/proof/records.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

constexpr std::array<std::string_view, 26> kBritishSpellingRegions = {
    "GB", "UK", "IE", "AU", "NZ", "ZA", "IN", "SG", "HK", "MY", "MT", "CY", "GI",
    "IM", "JE", "GG", "JM", "TT", "BS", "BB", "BZ", "KE", "NG", "GH", "PK", "150"};
constexpr std::array<std::string_view, 22> kLatinAmericanRegions = {
    "419", "005", "013", "029", "AR", "BO", "CL", "CO", "CR", "CU", "DO",
    "EC",  "GT",  "HN",  "NI",  "PA", "PE", "PR", "PY", "SV", "US", "VE"};

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}
char ascii_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
bool ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool ascii_digit(char c) {
  return c >= '0' && c <= '9';
}

bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i]))
      return false;
  return true;
}

template <std::size_t N>
bool in_table(std::string_view region, const std::array<std::string_view, N>& table) {
  for (auto entry : table)
    if (same_folded(region, entry))
      return true;
  return false;
}

struct PrimaryEntry {
  std::string_view subtag;
  ProofLanguage language;
};

// English and Spanish are resolved by region; their table rows only name the language.
constexpr PrimaryEntry kPrimary[] = {
    {"en", ProofLanguage::EnglishUs},   {"eng", ProofLanguage::EnglishUs}, {"es", ProofLanguage::SpanishEs},
    {"spa", ProofLanguage::SpanishEs},  {"pl", ProofLanguage::Polish},     {"pol", ProofLanguage::Polish},
    {"bg", ProofLanguage::Bulgarian},   {"bul", ProofLanguage::Bulgarian}, {"pt", ProofLanguage::Portuguese},
    {"por", ProofLanguage::Portuguese}, {"it", ProofLanguage::Italian},    {"ita", ProofLanguage::Italian},
    {"hr", ProofLanguage::Croatian},    {"hrv", ProofLanguage::Croatian},  {"tr", ProofLanguage::Turkish},
    {"tur", ProofLanguage::Turkish},    {"ru", ProofLanguage::Russian},    {"rus", ProofLanguage::Russian},
    {"cs", ProofLanguage::Czech},       {"ces", ProofLanguage::Czech},     {"cze", ProofLanguage::Czech},
    {"id", ProofLanguage::Indonesian},  {"in", ProofLanguage::Indonesian}, {"ind", ProofLanguage::Indonesian},
    {"de", ProofLanguage::German},      {"deu", ProofLanguage::German},    {"ger", ProofLanguage::German},
};

}  // namespace

std::optional<std::string_view> region_subtag(std::string_view tag) {
  std::size_t cut = tag.find_first_of(".@");
  std::string_view rest = tag.substr(0, cut);
  if (rest.find_first_of("-_") == std::string_view::npos)
    return std::nullopt;
  std::size_t at = rest.find_first_of("-_") + 1;
  while (true) {
    std::size_t end = rest.find_first_of("-_", at);
    std::string_view sub = rest.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (sub.size() == 2 && ascii_letter(sub[0]) && ascii_letter(sub[1]))
      return sub;
    if (sub.size() == 3 && ascii_digit(sub[0]) && ascii_digit(sub[1]) && ascii_digit(sub[2]))
      return sub;
    if (sub.size() == 1)
      return std::nullopt;
    if (end == std::string_view::npos)
      return std::nullopt;
    at = end + 1;
  }
}

ProofLanguage spanish_from_tag(std::string_view tag) {
  auto region = region_subtag(tag);
  if (!region)
    return ProofLanguage::SpanishEs;
  if (same_folded(*region, "MX"))
    return ProofLanguage::SpanishMx;
  if (same_folded(*region, "UY"))
    return ProofLanguage::SpanishUy;
  if (in_table(*region, kLatinAmericanRegions))
    return ProofLanguage::SpanishLatam;
  return ProofLanguage::SpanishEs;
}

ProofLanguage language_from_tag(std::optional<std::string_view> tag) {
  if (!tag)
    return ProofLanguage::EnglishUs;
  std::string_view trimmed = uni::trim_white(*tag);
  if (trimmed.empty())
    return ProofLanguage::EnglishUs;
  std::string_view primary = trimmed.substr(0, trimmed.find_first_of("-_"));
  if (primary.size() != 2 && primary.size() != 3)
    return ProofLanguage::Other;
  for (const auto& entry : kPrimary) {
    if (!same_folded(primary, entry.subtag))
      continue;
    if (entry.language == ProofLanguage::EnglishUs) {
      auto region = region_subtag(trimmed);
      if (!region)
        return ProofLanguage::EnglishUs;
      if (same_folded(*region, "CA"))
        return ProofLanguage::EnglishCa;
      if (in_table(*region, kBritishSpellingRegions))
        return ProofLanguage::EnglishGb;
      return ProofLanguage::EnglishUs;
    }
    if (entry.language == ProofLanguage::SpanishEs)
      return spanish_from_tag(trimmed);
    return entry.language;
  }
  return ProofLanguage::Other;
}

std::vector<std::string> canonical_subtags(const std::vector<std::string_view>& subtags,
                                           std::optional<std::size_t> first_singleton) {
  std::vector<std::string> out;
  out.reserve(subtags.size());
  for (std::size_t k = 0; k < subtags.size(); ++k) {
    std::string sub(subtags[k]);
    bool all_letters = true;
    for (char c : sub)
      all_letters = all_letters && ascii_letter(c);
    bool private_part = first_singleton && k >= *first_singleton;
    for (char& c : sub)
      c = ascii_lower(c);
    if (!private_part && k > 0 && all_letters) {
      if (sub.size() == 4)
        sub[0] = ascii_upper(sub[0]);
      if (sub.size() == 2)
        sub[0] = ascii_upper(sub[0]), sub[1] = ascii_upper(sub[1]);
    }
    out.push_back(std::move(sub));
  }
  return out;
}

std::optional<std::string> normalize_language_tag(std::string_view text) {
  std::string_view trimmed = uni::trim_white(text);
  if (trimmed.empty() || trimmed.size() > 35)
    return std::nullopt;
  for (char c : trimmed)
    if (!ascii_letter(c) && !ascii_digit(c) && c != '-' && c != '_')
      return std::nullopt;
  std::vector<std::string_view> subtags;
  std::size_t at = 0;
  while (true) {
    std::size_t end = trimmed.find_first_of("-_", at);
    subtags.push_back(trimmed.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  for (auto sub : subtags)
    if (sub.empty() || sub.size() > 8)
      return std::nullopt;
  std::string_view first = subtags[0];
  if (first.size() == 1) {
    if (ascii_lower(first[0]) != 'i' && ascii_lower(first[0]) != 'x')
      return std::nullopt;
  } else {
    for (char c : first)
      if (!ascii_letter(c))
        return std::nullopt;
  }
  std::optional<std::size_t> singleton;
  for (std::size_t k = 0; k < subtags.size(); ++k)
    if (subtags[k].size() == 1) {
      singleton = k;
      break;
    }
  std::string out;
  for (const auto& sub : canonical_subtags(subtags, singleton)) {
    if (!out.empty())
      out.push_back('-');
    out += sub;
  }
  return out;
}

}  // namespace scrivlane_proof
