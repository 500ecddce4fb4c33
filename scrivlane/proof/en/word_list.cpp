#include "scrivlane/proof/en/word_list.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "lib/base/utf8.h"
#include "scrivlane/proof/data/data.h"
#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/log.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

std::expected<std::string, std::string> inflate_raw(std::string_view deflated) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK)
    return std::unexpected(std::string("init"));
  std::string out;
  std::array<char, 1 << 16> buffer{};
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  z.avail_in = static_cast<uInt>(deflated.size());
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef*>(buffer.data());
    z.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      std::string name = z.msg ? z.msg : (status == Z_BUF_ERROR ? "unexpected end of data" : "error");
      inflateEnd(&z);
      return std::unexpected(name);
    }
    out.append(buffer.data(), buffer.size() - z.avail_out);
  }
  inflateEnd(&z);
  return out;
}

const std::unordered_set<std::string, StringHash, std::equal_to<>>& supplement() {
  static const auto set = [] {
    std::unordered_set<std::string, StringHash, std::equal_to<>> words;
    std::string_view rest = data::text(data::kEnSupplement, data::kEnSupplement_size);
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      std::string_view line = uni::trim_white(rest.substr(0, end));
      if (!line.empty() && line[0] != '#')
        words.emplace(line);
      if (end == std::string_view::npos)
        break;
      rest.remove_prefix(end + 1);
    }
    return words;
  }();
  return set;
}

constexpr std::uint8_t kOverflow = 0x80;
constexpr std::uint8_t kCountBits = 0x7F;
constexpr std::uint8_t kLongWord = 0xFF;
constexpr std::size_t kEntryHead = 13;  // length, index, mask

std::size_t entry_size(std::size_t word_bytes) {
  return kEntryHead + (word_bytes <= EnglishWordList::kInlineBytes ? word_bytes : 0);
}

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  return x ^ (x >> 33);
}

// The index's hash: whole 8-byte reads and one mix per read, as words are short.
std::uint64_t word_hash(std::string_view word) {
  const char* p = word.data();
  std::size_t n = word.size();
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    h = mix(h ^ x);
  }
  if (n >= 4) {
    std::uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + n - 4, 4);
    h = mix(h ^ ((std::uint64_t{a} << 32) | b));
  } else if (n > 0) {
    auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    h = mix(h ^ ((byte(0) << 16) | (byte(n / 2) << 8) | byte(n - 1)));
  }
  return h;
}

std::size_t home_bucket(std::uint64_t hash, std::size_t buckets) {
  return static_cast<std::size_t>(((hash >> 32) * buckets) >> 32);
}

}  // namespace

std::pair<std::string, std::uint64_t> strip_hyphen_marks(std::string_view line) {
  std::string word;
  std::uint64_t mask = 0;
  std::size_t kept = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t start = at;
    char32_t c = uni::next(line, at);
    if (c == '-') {
      if (kept >= 1 && kept <= 63)
        mask |= std::uint64_t{1} << kept;
      continue;
    }
    word.append(line.substr(start, at - start));
    ++kept;
  }
  return {word, mask};
}

std::vector<std::uint64_t> mask_points(std::uint64_t mask, std::uint64_t first, std::uint64_t limit) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t k = first; k < limit && k < 64; ++k)
    if (mask & (std::uint64_t{1} << k))
      out.push_back(k);
  return out;
}

std::expected<EnglishWordList, std::string> EnglishWordList::decode(std::string_view data) {
  if (!data.starts_with("VLHYPH1\n"))
    return std::unexpected(std::string("hyphenation dictionary: bad header"));
  EnglishWordList list;
  list.bounds.push_back(0);
  std::string previous;
  bool first = true;
  std::size_t at = 8;
  while (at < data.size()) {
    auto prefix = static_cast<unsigned char>(data[at++]);
    std::size_t end = data.find('\n', at);
    if (end == std::string_view::npos)
      return std::unexpected(std::string("hyphenation dictionary: truncated"));
    if ((first && prefix != 0) || prefix > previous.size())
      return std::unexpected(std::string("hyphenation dictionary: bad prefix"));
    std::string line = previous.substr(0, prefix);
    line.append(data.substr(at, end - at));
    if (!base::utf8::valid(line))
      return std::unexpected(std::string("hyphenation dictionary: bad utf-8"));
    auto [word, mask] = strip_hyphen_marks(line);
    list.text += word;
    list.bounds.push_back(static_cast<std::uint32_t>(list.text.size()));
    list.masks.push_back(mask);
    previous = std::move(line);
    first = false;
    at = end + 1;
  }
  // At most half of the bucket bytes used, so that few entries leave their home bucket. Then some
  // bucket is at most half full, and an entry (at most half a bucket) always finds room, and a
  // lookup always reaches a bucket that nothing passed over.
  std::size_t total = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    total += entry_size(list.bounds[i + 1] - list.bounds[i]);
  list.buckets.assign(total / ((sizeof(Bucket) - 1) / 2) + 1, Bucket{});
  std::vector<std::uint8_t> used(list.buckets.size(), 1);
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string_view word = word_at(list, i);
    std::size_t size = entry_size(word.size());
    std::size_t b = home_bucket(word_hash(word), list.buckets.size());
    while (used[b] + size > sizeof(Bucket)) {
      list.buckets[b].bytes[0] |= kOverflow;
      b = b + 1 == list.buckets.size() ? 0 : b + 1;
    }
    std::uint8_t* entry = list.buckets[b].bytes + used[b];
    bool inline_bytes = word.size() <= kInlineBytes;
    entry[0] = inline_bytes ? static_cast<std::uint8_t>(word.size()) : kLongWord;
    auto index = static_cast<std::uint32_t>(i);
    std::memcpy(entry + 1, &index, 4);
    std::memcpy(entry + 5, &list.masks[i], 8);
    if (inline_bytes)
      std::memcpy(entry + kEntryHead, word.data(), word.size());
    used[b] = static_cast<std::uint8_t>(used[b] + size);
    ++list.buckets[b].bytes[0];
  }
  return list;
}

std::expected<EnglishWordList, std::string> EnglishWordList::from_deflated(std::string_view deflated) {
  auto inflated = inflate_raw(deflated);
  if (!inflated)
    return std::unexpected("hyphenation dictionary: inflate failed: " + inflated.error());
  return decode(*inflated);
}

const std::uint8_t* EnglishWordList::entry_of(std::string_view word) const {
  std::size_t b = home_bucket(word_hash(word), buckets.size());
  bool inline_bytes = word.size() <= kInlineBytes;
  auto length = inline_bytes ? static_cast<std::uint8_t>(word.size()) : kLongWord;
  for (;;) {
    const std::uint8_t* bucket = buckets[b].bytes;
    const std::uint8_t* entry = bucket + 1;
    for (std::size_t k = bucket[0] & kCountBits; k > 0; --k) {
      if (entry[0] == length) {
        if (inline_bytes) {
          if (std::memcmp(entry + kEntryHead, word.data(), word.size()) == 0)
            return entry;
        } else {
          std::uint32_t index;
          std::memcpy(&index, entry + 1, 4);
          if (word_at(*this, index) == word)
            return entry;
        }
      }
      entry += entry[0] == kLongWord ? kEntryHead : kEntryHead + entry[0];
    }
    if (!(bucket[0] & kOverflow))
      return nullptr;
    b = b + 1 == buckets.size() ? 0 : b + 1;
  }
}

std::optional<std::uint64_t> EnglishWordList::mask_of(std::string_view word) const {
  if (buckets.empty()) {
    auto i = find(word);
    if (!i)
      return std::nullopt;
    return masks[*i];
  }
  const std::uint8_t* entry = entry_of(word);
  if (!entry)
    return std::nullopt;
  std::uint64_t bits;
  std::memcpy(&bits, entry + 5, 8);
  return bits;
}

std::optional<std::size_t> EnglishWordList::find(std::string_view word) const {
  if (!buckets.empty()) {
    const std::uint8_t* entry = entry_of(word);
    if (!entry)
      return std::nullopt;
    std::uint32_t index;
    std::memcpy(&index, entry + 1, 4);
    return index;
  }
  std::size_t lo = 0, hi = size();
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    std::string_view w = word_at(*this, mid);
    if (w == word)
      return mid;
    if (w < word)
      lo = mid + 1;
    else
      hi = mid;
  }
  return std::nullopt;
}

const EnglishWordList& english_word_list() {
  static const EnglishWordList list = [] {
    auto decoded = EnglishWordList::from_deflated(
        data::text(data::kEnHyphenationDictionary, data::kEnHyphenationDictionary_size));
    if (decoded)
      return std::move(*decoded);
    log_line(LogLevel::Error, "scrivlane_proof::hyphen", decoded.error());
    return EnglishWordList{};
  }();
  return list;
}

namespace en {
namespace {

constexpr std::array<std::string_view, 207> kFunctionWords = {
    "a",     "an",      "the",    "and",   "or",      "but",     "if",     "of",     "to",    "in",
    "on",    "at",      "by",     "for",   "with",    "from",    "as",     "is",     "am",    "are",
    "was",   "were",    "be",     "been",  "being",   "it",      "its",    "we",     "us",    "our",
    "you",   "your",    "he",     "him",   "his",     "she",     "her",    "they",   "them",  "their",
    "i",     "me",      "my",     "mine",  "this",    "that",    "these",  "those",  "there", "here",
    "what",  "which",   "who",    "whom",  "whose",   "when",    "where",  "why",    "how",   "all",
    "any",   "both",    "each",   "few",   "more",    "most",    "other",  "some",   "such",  "no",
    "nor",   "not",     "only",   "own",   "same",    "so",      "than",   "too",    "very",  "can",
    "will",  "just",    "should", "now",   "do",      "does",    "did",    "done",   "has",   "have",
    "had",   "having",  "may",    "might", "must",    "shall",   "would",  "could",  "up",    "down",
    "out",   "over",    "under",  "again", "further", "then",    "once",   "off",    "into",  "onto",
    "upon",  "about",   "above",  "below", "between", "through", "during", "before", "after", "until",
    "while", "because", "per",    "via",   "vs",      "etc",     "ok",     "yes",    "yeah",  "oh",
    "ah",    "hi",      "hey",    "bye",   "one",     "two",     "three",  "four",   "five",  "six",
    "seven", "eight",   "nine",   "ten",   "first",   "last",    "next",   "new",    "old",   "get",
    "got",   "go",      "goes",   "went",  "gone",    "see",     "saw",    "seen",   "say",   "said",
    "make",  "made",    "take",   "took",  "come",    "came",    "give",   "gave",   "know",  "knew",
    "think", "thought", "look",   "want",  "need",    "use",     "used",   "find",   "found", "tell",
    "told",  "ask",     "asked",  "feel",  "felt",    "try",     "left",   "keep",   "let",   "put",
    "mean",  "set",     "run",    "show",  "turn",    "move",    "live",   "play",   "pay",   "hear",
    "hold",  "bring",   "begin",  "seem",  "help",    "talk",    "start"};

struct SuffixRule {
  std::string_view suffix;
  std::array<std::string_view, 2> replacements;
  std::size_t replacement_count;
  bool doubled;
};

constexpr SuffixRule kSuffixRules[] = {
    {"'s", {"", ""}, 1, false},       {"s", {"", ""}, 1, false},    {"es", {"", "e"}, 2, false},
    {"ies", {"y", ""}, 1, false},     {"ed", {"", "e"}, 2, true},   {"ied", {"y", ""}, 1, false},
    {"ing", {"", "e"}, 2, true},      {"ly", {"", "le"}, 2, false}, {"ily", {"y", ""}, 1, false},
    {"ically", {"ic", ""}, 1, false}, {"er", {"", "e"}, 2, true},   {"est", {"", "e"}, 2, true},
    {"ness", {"", ""}, 1, false},
};

constexpr std::array<std::string_view, 8> kPrefixes = {"un",   "re",    "non", "pre",
                                                       "over", "under", "co",  "mis"};

struct Candidate {
  unsigned distance;
  bool first_differs;
  std::size_t length_gap;
  std::string_view word;
};

// Optimal string alignment distance, giving up (returns 3) once a whole row exceeds 2.
unsigned osa_distance(const std::vector<char32_t>& a,
                      const std::vector<char32_t>& b,
                      std::vector<unsigned>& rows) {
  std::size_t m = b.size();
  rows.assign(3 * (m + 1), 0);
  unsigned* prev2 = rows.data();
  unsigned* prev = prev2 + (m + 1);
  unsigned* cur = prev + (m + 1);
  for (std::size_t j = 0; j <= m; ++j)
    prev[j] = static_cast<unsigned>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    cur[0] = static_cast<unsigned>(i);
    unsigned row_min = cur[0];
    for (std::size_t j = 1; j <= m; ++j) {
      unsigned cost = a[i - 1] == b[j - 1] ? 0 : 1;
      unsigned v = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        v = std::min(v, prev2[j - 2] + 1);
      cur[j] = v;
      row_min = std::min(row_min, v);
    }
    if (row_min > 2)
      return 3;
    std::swap(prev2, prev);
    std::swap(prev, cur);
  }
  return prev[m];
}

}  // namespace

bool in_supplement(std::string_view word) {
  return supplement().contains(word);
}

bool is_known_word(std::string_view word) {
  return english_word_list().contains(word) || in_supplement(word);
}

bool recognizes_word(std::string_view w) {
  if (english_word_list().contains(w))
    return true;
  if (in_supplement(w))
    return true;
  for (auto f : kFunctionWords)
    if (w == f)
      return true;
  if (is_user_word(w))
    return true;
  std::string candidate;
  for (const auto& rule : kSuffixRules) {
    if (!w.ends_with(rule.suffix) || w.size() - rule.suffix.size() < 2)
      continue;
    std::string_view stem = w.substr(0, w.size() - rule.suffix.size());
    for (std::size_t r = 0; r < rule.replacement_count; ++r) {
      candidate.assign(stem);
      candidate.append(rule.replacements[r]);
      if (is_known_word(candidate))
        return true;
    }
    if (rule.doubled && stem.size() >= 3 && stem[stem.size() - 1] == stem[stem.size() - 2] &&
        is_known_word(stem.substr(0, stem.size() - 1)))
      return true;
  }
  if (w.size() <= 1)
    return false;
  for (auto prefix : kPrefixes) {
    if (!w.starts_with(prefix) || w.size() - prefix.size() < 3)
      continue;
    std::string_view rest = w.substr(prefix.size());
    if (english_word_list().contains(rest) || in_supplement(rest))
      return true;
  }
  return false;
}

// Character count and the set of letters of every list word, for a quick bound on the distance:
// each letter that one word has and the other lacks costs at least one edit.
struct WordShape {
  std::uint32_t letters;
  std::uint8_t chars;
};

std::uint32_t letter_set(const std::vector<char32_t>& chars) {
  std::uint32_t set = 0;
  for (char32_t c : chars)
    set |= (c >= 'a' && c <= 'z') ? 1u << (c - 'a') : 1u << 31;
  return set;
}

const std::vector<WordShape>& word_shapes() {
  static const std::vector<WordShape> shapes = [] {
    const EnglishWordList& list = english_word_list();
    std::vector<WordShape> out(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::vector<char32_t> chars = uni::decode(word_at(list, i));
      out[i] = {letter_set(chars), static_cast<std::uint8_t>(std::min<std::size_t>(chars.size(), 255))};
    }
    return out;
  }();
  return shapes;
}

std::vector<std::string> suggest_from_lists(std::string_view word, std::uint64_t max_count) {
  std::string lower = uni::to_lower(word);
  std::vector<char32_t> w = uni::decode(lower);
  std::size_t n = w.size();
  if (n == 0 || n > 40)
    return {};
  const EnglishWordList& list = english_word_list();
  std::vector<Candidate> found;
  std::vector<unsigned> rows;
  std::vector<char32_t> chars;
  auto consider = [&](std::string_view candidate) {
    std::size_t c = uni::count(candidate);
    if (c + 2 < n || c > n + 2)
      return;
    chars.clear();
    std::size_t at = 0;
    while (at < candidate.size())
      chars.push_back(uni::next(candidate, at));
    unsigned d = osa_distance(w, chars, rows);
    if (d > 2)
      return;
    found.push_back({d, chars.empty() || chars[0] != w[0], c > n ? c - n : n - c, candidate});
  };
  const std::vector<WordShape>& shapes = word_shapes();
  std::uint32_t own = letter_set(w);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const WordShape& shape = shapes[i];
    if (std::size_t{shape.chars} + 2 < n || std::size_t{shape.chars} > n + 2)
      continue;
    if (std::popcount(shape.letters & ~own) > 2 || std::popcount(own & ~shape.letters) > 2)
      continue;
    consider(word_at(list, i));
  }
  std::vector<std::string_view> extra(supplement().begin(), supplement().end());
  std::sort(extra.begin(), extra.end());
  for (auto s : extra)
    consider(s);
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance)
      return a.distance < b.distance;
    if (a.first_differs != b.first_differs)
      return !a.first_differs;
    if (a.length_gap != b.length_gap)
      return a.length_gap < b.length_gap;
    return a.word < b.word;
  });
  std::vector<std::string> out;
  for (const auto& candidate : found) {
    if (out.size() >= max_count)
      break;
    out.push_back(match_case(word, candidate.word));
  }
  return out;
}

}  // namespace en
}  // namespace scrivlane_proof
