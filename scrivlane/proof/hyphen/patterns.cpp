#include <mutex>

#include "scrivlane/proof/data/data.h"
#include "scrivlane/proof/hyphen/hyphen.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

enum class Mode { Patterns, Exceptions, Skip };

std::string_view strip_closers(std::string_view content) {
  while (content.ends_with('}')) content.remove_suffix(1);
  return content;
}

void shift_in(Key128& key, std::uint8_t code) {
  key.hi = (key.hi << 6) | (key.lo >> 58);
  key.lo = (key.lo << 6) | code;
}

Key128 key_of(const std::vector<std::uint8_t>& codes, std::size_t from, std::size_t n) {
  Key128 key;
  for (std::size_t i = 0; i < n; ++i) shift_in(key, codes[from + i]);
  key.hi = (key.hi & ((std::uint64_t{1} << 56) - 1)) | (static_cast<std::uint64_t>(n) << 56);
  return key;
}

}  // namespace

std::optional<std::uint8_t> HyphenPatterns::code_of(char32_t c) const {
  if (c < 128) {
    if (ascii_codes_[c]) return ascii_codes_[c];
    return std::nullopt;
  }
  for (const auto& [cp, code] : other_codes_)
    if (cp == c) return code;
  return std::nullopt;
}

HyphenPatterns HyphenPatterns::parse(std::string_view text) {
  HyphenPatterns set;
  set.ascii_codes_['.'] = 1;
  Mode mode = Mode::Patterns;
  auto handle = [&](std::string_view content, Mode in) {
    content = strip_closers(content);
    if (content.empty() || in == Mode::Skip) return;
    if (in == Mode::Exceptions || content.find('-') != std::string_view::npos) set.add_exception(content);
    else set.add_pattern(content);
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = uni::trim_white(line);
    if (line.empty() || line[0] == '#') continue;
    line = line.substr(0, line.find('%'));
    std::size_t at = 0;
    while (at < line.size()) {
      std::size_t start = at;
      while (at < line.size()) {
        std::size_t here = at;
        if (uni::is_white(uni::next(line, at))) {
          at = here;
          break;
        }
      }
      std::string_view token = line.substr(start, at - start);
      while (at < line.size()) {
        std::size_t here = at;
        if (!uni::is_white(uni::next(line, at))) {
          at = here;
          break;
        }
      }
      if (token.empty()) continue;
      if (token[0] == '\\') {
        std::size_t brace = token.find('{');
        std::string_view name = token.substr(1, brace == std::string_view::npos ? std::string_view::npos : brace - 1);
        Mode selected = name == "patterns"      ? Mode::Patterns
                        : name == "hyphenation" ? Mode::Exceptions
                        : brace != std::string_view::npos ? Mode::Skip
                                                          : Mode::Patterns;
        std::string_view content = brace == std::string_view::npos ? std::string_view() : token.substr(brace + 1);
        mode = selected;
        if (!content.empty()) {
          handle(content, selected);
          if (content.ends_with('}')) mode = Mode::Patterns;
        }
      } else {
        handle(token, mode);
        if (token.ends_with('}')) mode = Mode::Patterns;
      }
    }
  }
  return set;
}

void HyphenPatterns::add_pattern(std::string_view token) {
  std::vector<std::uint8_t> codes;
  std::vector<std::uint8_t> digits{0};
  std::size_t at = 0;
  while (at < token.size()) {
    char32_t c = uni::next(token, at);
    if (c >= '0' && c <= '9') {
      digits.back() = static_cast<std::uint8_t>(c - '0');
      continue;
    }
    auto code = code_of(c);
    if (!code) {
      if (next_code_ > 62) return;
      code = next_code_++;
      if (c < 128) ascii_codes_[c] = *code;
      else other_codes_.emplace_back(c, *code);
    }
    codes.push_back(*code);
    digits.push_back(0);
  }
  if (codes.empty() || codes.size() > 20) return;
  max_pattern_letters_ = std::max(max_pattern_letters_, codes.size());
  patterns_[key_of(codes, 0, codes.size())] = std::move(digits);
}

void HyphenPatterns::add_exception(std::string_view token) {
  std::string word;
  Positions positions;
  std::uint64_t i = 0;
  bool just_recorded = false;
  std::size_t at = 0;
  while (at < token.size()) {
    char32_t c = uni::next(token, at);
    if (c == '-') {
      if (i != 0 && !just_recorded) positions.push_back(i);
      just_recorded = i != 0;
      continue;
    }
    just_recorded = false;
    ++i;
    if (c < 0x80) uni::append(word, (c >= 'A' && c <= 'Z') ? c + 32 : c);
    else if (c >= 0xC0) for (char32_t l : uni::lower_full(c)) uni::append(word, l);
    else uni::append(word, c);
  }
  std::erase_if(positions, [&](std::uint64_t p) { return p >= i; });
  if (i == 0) return;
  exceptions_[word] = std::move(positions);
}

std::optional<std::vector<std::uint8_t>> HyphenPatterns::letter_values(const Chars& word) const {
  std::vector<std::uint8_t> codes;
  codes.reserve(word.size() + 2);
  codes.push_back(1);
  for (char32_t c : word) {
    auto code = code_of(c);
    if (!code) return std::nullopt;
    codes.push_back(*code);
  }
  codes.push_back(1);
  std::size_t l = codes.size();
  std::vector<std::uint8_t> values(l + 1, 0);
  if (!patterns_.empty() && max_pattern_letters_ != 0) {
    std::size_t longest = std::min<std::size_t>(max_pattern_letters_, 20);
    for (std::size_t s = 0; s < l; ++s) {
      Key128 running;
      for (std::size_t n = 1; n <= longest && s + n <= l; ++n) {
        shift_in(running, codes[s + n - 1]);
        Key128 key = running;
        key.hi = (key.hi & ((std::uint64_t{1} << 56) - 1)) | (static_cast<std::uint64_t>(n) << 56);
        auto found = patterns_.find(key);
        if (found == patterns_.end()) continue;
        const auto& digits = found->second;
        for (std::size_t j = 0; j < digits.size(); ++j)
          if (digits[j] > values[s + j]) values[s + j] = digits[j];
      }
    }
  }
  return std::vector<std::uint8_t>(values.begin() + 1, values.begin() + static_cast<std::ptrdiff_t>(l));
}

std::optional<Positions> HyphenPatterns::hyphenate(const Chars& word) const {
  auto values = letter_values(word);
  if (!values) return std::nullopt;
  Positions out;
  for (std::size_t p = 1; p < word.size(); ++p)
    if ((*values)[p] % 2 == 1) out.push_back(p);
  return out;
}

Positions HyphenPatterns::hyphenate_word(const Chars& word) const {
  if (!exceptions_.empty()) {
    auto found = exceptions_.find(uni::encode(word));
    if (found != exceptions_.end()) return found->second;
  }
  if (!patterns_.empty())
    if (auto points = hyphenate(word)) return *points;
  return hyphenate_by_vowel_rules(word);
}

const HyphenPatterns& pattern_set(PatternSet set) {
  static std::once_flag once[5];
  static HyphenPatterns sets[5];
  auto index = static_cast<std::size_t>(set);
  std::call_once(once[index], [&] {
    switch (set) {
      case PatternSet::German: sets[index] = HyphenPatterns::parse(data::text(data::kDePatterns, data::kDePatterns_size)); break;
      case PatternSet::Italian: sets[index] = HyphenPatterns::parse(data::text(data::kItPatterns, data::kItPatterns_size)); break;
      case PatternSet::Polish: sets[index] = HyphenPatterns::parse(data::text(data::kPlPatterns, data::kPlPatterns_size)); break;
      case PatternSet::Portuguese: sets[index] = HyphenPatterns::parse(data::text(data::kPtPatterns, data::kPtPatterns_size)); break;
      case PatternSet::EnglishUs: sets[index] = HyphenPatterns::parse(data::text(data::kEnUsPatterns, data::kEnUsPatterns_size)); break;
    }
  });
  return sets[index];
}

}  // namespace scrivlane_proof
