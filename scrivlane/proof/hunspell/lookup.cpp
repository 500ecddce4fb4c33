#include <algorithm>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

bool condition_holds_at_end(const std::vector<ConditionElement>& condition, std::string_view text) {
  std::size_t at = text.size();
  for (auto it = condition.rbegin(); it != condition.rend(); ++it) {
    if (at == 0)
      return false;
    if (!it->matches(uni::prev(text, at)))
      return false;
  }
  return true;
}

bool condition_holds_at_start(const std::vector<ConditionElement>& condition, std::string_view text) {
  std::size_t at = 0;
  for (const auto& element : condition) {
    if (at >= text.size())
      return false;
    if (!element.matches(uni::next(text, at)))
      return false;
  }
  return true;
}

// The last characters of a candidate, decoded once for all the rules of a group.
struct Tail {
  char32_t chars[16];  // chars[0] is the last character
  std::size_t count = 0;
  bool complete = false;  // the whole text fits in `chars`

  Tail(std::string_view text, std::size_t wanted) {
    std::size_t at = text.size();
    wanted = std::min<std::size_t>(wanted, 16);
    while (at > 0 && count < wanted)
      chars[count++] = uni::prev(text, at);
    complete = at == 0;
  }
  bool holds(const std::vector<ConditionElement>& condition, std::string_view text) const {
    std::size_t n = condition.size();
    if (n > count)
      return complete ? false : condition_holds_at_end(condition, text);
    for (std::size_t k = 0; k < n; ++k)
      if (!condition[n - 1 - k].matches(chars[k]))
        return false;
    return true;
  }
};

// Byte offsets where the last n characters begin, for n = 0 up to `limit` while the remainder
// stays non-empty.
std::size_t suffix_starts(std::string_view text, std::size_t limit, std::size_t* starts) {
  std::size_t count = 0;
  std::size_t at = text.size();
  starts[count++] = at;
  while (count <= limit) {
    uni::prev(text, at);
    if (at == 0)
      break;
    starts[count++] = at;
  }
  return count;
}

}  // namespace

bool WordCursor::next(std::string_view& stem) {
  if (at_ >= count_)
    return false;
  std::string_view s = dict_->stem(at_);
  if (!s.starts_with(prefix_)) {
    at_ = count_;
    return false;
  }
  stem = s;
  ++at_;
  return true;
}

const FlagSet* HunspellDict::lookup_stem(std::string_view text, const FlagSet& excluded) const {
  if (stem_slots.empty())
    return nullptr;
  std::size_t mask = stem_slots.size() - 1;
  std::uint64_t hash = stem_hash(text);
  std::size_t bits = stem_filter.size() * 64 - 1;
  std::size_t a = (hash >> 24) & bits, b = (hash >> 44) & bits;
  if (!((stem_filter[a / 64] >> (a % 64)) & 1) || !((stem_filter[b / 64] >> (b % 64)) & 1))
    return nullptr;
  std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
  std::size_t slot = hash & mask;
  for (std::size_t probes = 0; probes < stem_slots.size(); ++probes) {
    std::uint64_t entry = stem_slots[slot];
    if (entry == ~std::uint64_t{0})
      return nullptr;
    auto i = static_cast<std::uint32_t>(entry);
    if ((entry & 0xFFFFFFFF00000000ull) == tag && stem(i) == text) {
      const FlagSet& flags = stem_flags(i);
      return flags.meets(excluded) ? nullptr : &flags;
    }
    slot = (slot + 1) & mask;
  }
  return nullptr;
}

// Candidate stems are built in a buffer on the stack: words are at most 120 bytes and strips short.
class Scratch {
 public:
  std::string_view join(std::string_view a, std::string_view b) {
    if (a.size() + b.size() > sizeof(buffer_)) {
      spill_.assign(a);
      spill_.append(b);
      return spill_;
    }
    std::copy(a.begin(), a.end(), buffer_);
    std::copy(b.begin(), b.end(), buffer_ + a.size());
    return std::string_view(buffer_, a.size() + b.size());
  }

 private:
  char buffer_[256];
  std::string spill_;
};

bool HunspellDict::check(std::string_view word, const FlagSet& excluded) const {
  if (word.empty() || word.size() > 120)
    return false;
  if (lookup_stem(word, excluded))
    return true;
  if (check_suffixed(word, FlagSet{}, excluded))
    return true;
  Scratch scratch;
  for (const AffixEntry& p : prefixes) {
    if (word.size() <= p.append.size() || !word.starts_with(p.append))
      continue;
    std::string_view candidate = scratch.join(p.strip, word.substr(p.append.size()));
    if (!condition_holds_at_start(p.condition, candidate))
      continue;
    if (const FlagSet* s = lookup_stem(candidate, excluded); s && s->contains(p.own))
      return true;
    if (carries_flag(candidate, p.own, excluded))
      return true;
    if (p.cross_product && check_suffixed(candidate, p.own, excluded))
      return true;
  }
  return false;
}

bool HunspellDict::check_suffixed(std::string_view text,
                                  const FlagSet& required,
                                  const FlagSet& excluded) const {
  if (suffix_index.empty())
    return false;
  std::size_t starts[130];
  std::size_t limit = std::min<std::size_t>(max_suffix_chars, 128);
  std::size_t count = suffix_starts(text, limit, starts);
  Scratch scratch;
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t cut = starts[n];
    std::size_t key = suffix_filter_key(text.substr(cut));
    if (!((suffix_filter[key / 64] >> (key % 64)) & 1))
      continue;
    auto found = suffix_index.find(text.substr(cut));
    if (found == suffix_index.end())
      continue;
    std::string_view remainder = text.substr(0, cut);
    for (const SuffixGroup& group : found->second) {
      // Only a rule whose flag some continuation carries can take part in a twofold suffix.
      bool twofold = required.empty() && all_continuations.meets(group.owns);
      std::string_view candidate = scratch.join(remainder, group.strip);
      // No stem can help when no rule of the group fits the candidate's end.
      Tail tail(candidate, group.longest_condition);
      bool fits = false;
      for (std::uint32_t r : group.rules)
        if (r < suffixes.size() && (required.empty() || suffixes[r].cross_product) &&
            tail.holds(suffixes[r].condition, candidate)) {
          fits = true;
          break;
        }
      if (!fits)
        continue;
      const FlagSet* s = lookup_stem(candidate, excluded);
      if (!s && !twofold)
        continue;
      if (s && s->contains(required) && s->meets(group.owns)) {
        for (std::uint32_t r : group.rules) {
          if (r >= suffixes.size())
            continue;
          const AffixEntry& rule = suffixes[r];
          if (s->contains(rule.own) && (required.empty() || rule.cross_product) &&
              tail.holds(rule.condition, candidate))
            return true;
        }
      }
      if (twofold) {
        for (std::uint32_t r : group.rules) {
          if (r >= suffixes.size())
            continue;
          const AffixEntry& rule = suffixes[r];
          if (!all_continuations.meets(rule.own))
            continue;
          if (tail.holds(rule.condition, candidate) && carries_flag(candidate, rule.own, excluded))
            return true;
        }
      }
    }
  }
  return false;
}

bool HunspellDict::carries_flag(std::string_view text, const FlagSet& flag, const FlagSet& excluded) const {
  if (const FlagSet* s = lookup_stem(text, excluded); s && s->meets(flag))
    return true;
  if (suffix_index.empty() || text.empty() || !all_continuations.meets(flag))
    return false;
  std::size_t starts[130];
  std::size_t limit = std::min<std::size_t>(max_suffix_chars, 128);
  std::size_t count = suffix_starts(text, limit, starts);
  Scratch scratch;
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t cut = starts[n];
    std::size_t key = suffix_filter_key(text.substr(cut));
    if (!((suffix_filter[key / 64] >> (key % 64)) & 1))
      continue;
    auto found = suffix_index.find(text.substr(cut));
    if (found == suffix_index.end())
      continue;
    std::string_view remainder = text.substr(0, cut);
    for (const SuffixGroup& group : found->second) {
      if (!group.continuations.meets(flag))
        continue;
      std::string_view candidate = scratch.join(remainder, group.strip);
      const FlagSet* s = lookup_stem(candidate, excluded);
      if (!s)
        continue;
      for (std::uint32_t r : group.rules) {
        if (r >= suffixes.size())
          continue;
        const AffixEntry& rule = suffixes[r];
        if (rule.continuation.meets(flag) && s->contains(rule.own) &&
            condition_holds_at_end(rule.condition, candidate))
          return true;
      }
    }
  }
  return false;
}

WordCase word_case(std::string_view text) {
  switch (case_pattern(text)) {
    case CasePattern::None:
      return WordCase::Lower;
    case CasePattern::Title:
      return WordCase::Title;
    case CasePattern::Capitals:
      return WordCase::Upper;
    case CasePattern::Mixed:
      return WordCase::Mixed;
  }
  return WordCase::Mixed;
}

bool HunspellDict::check_word_forms(std::string_view word, const FlagSet& excluded) const {
  if (check(word, excluded))
    return true;
  switch (word_case(word)) {
    case WordCase::Title:
      return check(uni::to_lower(word), excluded);
    case WordCase::Upper: {
      std::string lower = uni::to_lower(word);
      if (check(capitalize_first(lower), excluded))
        return true;
      return check(lower, excluded);
    }
    case WordCase::Lower:
    case WordCase::Mixed:
      return false;
  }
  return false;
}

WordCursor HunspellDict::words_with_prefix(std::string_view prefix) const {
  std::size_t lo = 0;
  std::size_t hi = word_count();
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (stem(mid) < prefix)
      lo = mid + 1;
    else
      hi = mid;
  }
  return WordCursor(std::string(prefix), *this, lo, word_count());
}

std::vector<std::string> HunspellDict::word_forms(std::string_view stem_text) const {
  std::vector<std::string> out;
  const FlagSet* s = lookup_stem(stem_text, forbidden_mask);
  if (!s)
    return out;
  out.emplace_back(stem_text);
  std::vector<std::string> cross;
  std::vector<std::pair<std::string, FlagSet>> continued;
  for (const AffixEntry& rule : suffixes) {
    if (!s->contains(rule.own))
      continue;
    if (!condition_holds_at_end(rule.condition, stem_text) || !stem_text.ends_with(rule.strip))
      continue;
    std::string form(stem_text.substr(0, stem_text.size() - rule.strip.size()));
    form += rule.append;
    if (rule.cross_product)
      cross.push_back(form);
    if (!rule.continuation.empty())
      continued.emplace_back(form, rule.continuation);
    out.push_back(std::move(form));
  }
  for (const auto& [form, flags] : continued) {
    for (const AffixEntry& rule : suffixes) {
      if (!flags.contains(rule.own))
        continue;
      if (!condition_holds_at_end(rule.condition, form) || !std::string_view(form).ends_with(rule.strip))
        continue;
      out.push_back(form.substr(0, form.size() - rule.strip.size()) + rule.append);
    }
  }
  for (const AffixEntry& rule : prefixes) {
    if (!s->contains(rule.own))
      continue;
    if (condition_holds_at_start(rule.condition, stem_text) && stem_text.starts_with(rule.strip))
      out.push_back(rule.append + std::string(stem_text.substr(rule.strip.size())));
    if (!rule.cross_product)
      continue;
    for (const auto& form : cross)
      if (std::string_view(form).starts_with(rule.strip))
        out.push_back(rule.append + form.substr(rule.strip.size()));
  }
  return out;
}

}  // namespace scrivlane_proof
