#include <algorithm>
#include <mutex>

#include "scrivlane/proof/data/data.h"
#include "scrivlane/proof/hyphen/hyphen.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

enum class Mode { Patterns, Exceptions, Skip };

std::string_view strip_closers(std::string_view content) {
  while (content.ends_with('}'))
    content.remove_suffix(1);
  return content;
}

constexpr std::size_t kMaxPatternLetters = 20;

std::uint64_t edge_key(std::uint32_t node, std::uint8_t code) {
  return ((std::uint64_t{node} << 6) | code) + 1;
}

std::size_t edge_slot(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

std::optional<std::uint8_t> HyphenPatterns::code_of(char32_t c) const {
  if (c < 128) {
    if (ascii_codes_[c])
      return ascii_codes_[c];
    return std::nullopt;
  }
  for (const auto& [cp, code] : other_codes_)
    if (cp == c)
      return code;
  return std::nullopt;
}

HyphenPatterns HyphenPatterns::parse(std::string_view text) {
  HyphenPatterns set;
  set.ascii_codes_['.'] = 1;
  Mode mode = Mode::Patterns;
  auto handle = [&](std::string_view content, Mode in) {
    content = strip_closers(content);
    if (content.empty() || in == Mode::Skip)
      return;
    if (in == Mode::Exceptions || content.find('-') != std::string_view::npos)
      set.add_exception(content);
    else
      set.add_pattern(content);
  };
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    line = uni::trim_white(line);
    if (line.empty() || line[0] == '#')
      continue;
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
      if (token.empty())
        continue;
      if (token[0] == '\\') {
        std::size_t brace = token.find('{');
        std::string_view name =
            token.substr(1, brace == std::string_view::npos ? std::string_view::npos : brace - 1);
        Mode selected = name == "patterns"                ? Mode::Patterns
                        : name == "hyphenation"           ? Mode::Exceptions
                        : brace != std::string_view::npos ? Mode::Skip
                                                          : Mode::Patterns;
        std::string_view content =
            brace == std::string_view::npos ? std::string_view() : token.substr(brace + 1);
        mode = selected;
        if (!content.empty()) {
          handle(content, selected);
          if (content.ends_with('}'))
            mode = Mode::Patterns;
        }
      } else {
        handle(token, mode);
        if (token.ends_with('}'))
          mode = Mode::Patterns;
      }
    }
  }
  return set;
}

std::uint32_t HyphenPatterns::child(std::uint32_t node, std::uint8_t code) const {
  if (node == 0)
    return root_children_[code];
  if (edges_.empty())
    return 0;
  std::uint64_t key = edge_key(node, code);
  std::size_t mask = edges_.size() - 1;
  for (std::size_t slot = edge_slot(key, mask);; slot = (slot + 1) & mask) {
    std::uint64_t edge = edges_[slot];
    if (edge == 0)
      return 0;
    if ((edge >> 32) == key)
      return static_cast<std::uint32_t>(edge);
  }
}

std::uint32_t HyphenPatterns::add_child(std::uint32_t node, std::uint8_t code) {
  if (std::uint32_t found = child(node, code))
    return found;
  if (node_values_.empty())
    node_values_.push_back(0);  // the root
  auto made = static_cast<std::uint32_t>(node_values_.size());
  node_values_.push_back(0);
  if (node == 0)
    return root_children_[code] = made;
  if (2 * (edge_count_ + 1) > edges_.size()) {
    std::vector<std::uint64_t> old = std::move(edges_);
    edges_.assign(std::max<std::size_t>(64, 2 * old.size()), 0);
    std::size_t mask = edges_.size() - 1;
    for (std::uint64_t edge : old) {
      if (edge == 0)
        continue;
      std::size_t slot = edge_slot(edge >> 32, mask);
      while (edges_[slot] != 0)
        slot = (slot + 1) & mask;
      edges_[slot] = edge;
    }
  }
  std::uint64_t key = edge_key(node, code);
  std::size_t mask = edges_.size() - 1;
  std::size_t slot = edge_slot(key, mask);
  while (edges_[slot] != 0)
    slot = (slot + 1) & mask;
  edges_[slot] = (key << 32) | made;
  ++edge_count_;
  return made;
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
      if (next_code_ > 62)
        return;
      code = next_code_++;
      if (c < 128)
        ascii_codes_[c] = *code;
      else
        other_codes_.emplace_back(c, *code);
    }
    codes.push_back(*code);
    digits.push_back(0);
  }
  if (codes.empty() || codes.size() > kMaxPatternLetters)
    return;
  max_pattern_letters_ = std::max(max_pattern_letters_, codes.size());
  std::uint32_t node = 0;
  for (std::uint8_t code : codes)
    node = add_child(node, code);
  std::uint32_t& at_node = node_values_[node];
  if (at_node != 0) {
    // A repeated pattern replaces the earlier one; it has as many digits.
    std::copy(digits.begin(), digits.end(), values_.begin() + at_node);
    return;
  }
  values_.push_back(static_cast<std::uint8_t>(digits.size()));
  at_node = static_cast<std::uint32_t>(values_.size());
  values_.insert(values_.end(), digits.begin(), digits.end());
  ++pattern_count_;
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
      if (i != 0 && !just_recorded)
        positions.push_back(i);
      just_recorded = i != 0;
      continue;
    }
    just_recorded = false;
    ++i;
    if (c < 0x80)
      uni::append(word, (c >= 'A' && c <= 'Z') ? c + 32 : c);
    else if (c >= 0xC0)
      for (char32_t l : uni::lower_full(c))
        uni::append(word, l);
    else
      uni::append(word, c);
  }
  std::erase_if(positions, [&](std::uint64_t p) { return p >= i; });
  if (i == 0)
    return;
  exceptions_[word] = std::move(positions);
}

bool HyphenPatterns::fill_values(const Chars& word,
                                 std::vector<std::uint8_t>& codes,
                                 std::vector<std::uint8_t>& values) const {
  codes.resize(word.size() + 2);
  codes[0] = 1;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char32_t c = word[i];
    std::uint8_t code = c < 128 ? ascii_codes_[c] : code_of(c).value_or(0);
    if (code == 0)
      return false;
    codes[i + 1] = code;
  }
  codes.back() = 1;
  std::size_t l = codes.size();
  values.assign(l + 1, 0);
  if (pattern_count_ == 0)
    return true;
  // Every pattern that starts at `s` lies on the trie path spelled by the codes from `s` on.
  for (std::size_t s = 0; s < l; ++s) {
    std::uint32_t node = 0;
    for (std::size_t e = s; e < l; ++e) {
      node = child(node, codes[e]);
      if (node == 0)
        break;
      std::uint32_t at = node_values_[node];
      if (at == 0)
        continue;
      const std::uint8_t* digits = values_.data() + at;
      std::size_t count = values_[at - 1];
      for (std::size_t j = 0; j < count; ++j)
        values[s + j] = std::max(values[s + j], digits[j]);
    }
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> HyphenPatterns::letter_values(const Chars& word) const {
  std::vector<std::uint8_t> codes, values;
  if (!fill_values(word, codes, values))
    return std::nullopt;
  return std::vector<std::uint8_t>(values.begin() + 1, values.end() - 1);
}

bool HyphenPatterns::hyphenate_into(const Chars& word, Positions& out) const {
  thread_local std::vector<std::uint8_t> codes, values;
  out.clear();
  if (!fill_values(word, codes, values))
    return false;
  // values[p + 1] is the value between the word's characters p - 1 and p.
  for (std::size_t p = 1; p < word.size(); ++p)
    if (values[p + 1] % 2 == 1)
      out.push_back(p);
  return true;
}

std::optional<Positions> HyphenPatterns::hyphenate(const Chars& word) const {
  Positions out;
  if (!hyphenate_into(word, out))
    return std::nullopt;
  return out;
}

Positions HyphenPatterns::hyphenate_word(const Chars& word) const {
  if (!exceptions_.empty()) {
    auto found = exceptions_.find(uni::encode(word));
    if (found != exceptions_.end())
      return found->second;
  }
  Positions out;
  if (available() && hyphenate_into(word, out))
    return out;
  return hyphenate_by_vowel_rules(word);
}

const HyphenPatterns& pattern_set(PatternSet set) {
  static std::once_flag once[5];
  static HyphenPatterns sets[5];
  auto index = static_cast<std::size_t>(set);
  std::call_once(once[index], [&] {
    switch (set) {
      case PatternSet::German:
        sets[index] = HyphenPatterns::parse(data::text(data::kDePatterns, data::kDePatterns_size));
        break;
      case PatternSet::Italian:
        sets[index] = HyphenPatterns::parse(data::text(data::kItPatterns, data::kItPatterns_size));
        break;
      case PatternSet::Polish:
        sets[index] = HyphenPatterns::parse(data::text(data::kPlPatterns, data::kPlPatterns_size));
        break;
      case PatternSet::Portuguese:
        sets[index] = HyphenPatterns::parse(data::text(data::kPtPatterns, data::kPtPatterns_size));
        break;
      case PatternSet::EnglishUs:
        sets[index] = HyphenPatterns::parse(data::text(data::kEnUsPatterns, data::kEnUsPatterns_size));
        break;
    }
  });
  return sets[index];
}

}  // namespace scrivlane_proof
