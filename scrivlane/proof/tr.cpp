#include "scrivlane/proof/tr.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <sstream>

#include "lib/base/utf8.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/hunspell/discovery.h"
#include "scrivlane/proof/log.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

std::optional<std::uint16_t> flag_number(std::string_view text) {
  if (text.starts_with('+'))
    text.remove_prefix(1);
  if (text.empty())
    return std::nullopt;
  unsigned value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value > 65535)
    return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

bool is_number(std::string_view text) {
  if (text.starts_with('+'))
    text.remove_prefix(1);
  if (text.empty())
    return false;
  std::uint64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <typename Each>
void each_line(std::string_view text, Each each) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    each(text.substr(0, end));
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
}

std::optional<std::string> read_utf8(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  if (!in.good() && !in.eof())
    return std::nullopt;
  std::string text = s.str();
  if (!base::utf8::valid(text))
    return std::nullopt;
  return text;
}

struct TurkishSlot {
  std::shared_mutex lock;
  std::shared_ptr<const TurkishDict> dict;
};

TurkishSlot& slot() {
  static TurkishSlot s;
  return s;
}

std::shared_ptr<const TurkishDict> load() {
  auto files = find_hunspell_dictionary(dictionary_module(ProofLanguage::Turkish)->tags);
  if (!files) {
    log_line(LogLevel::Info, "scrivlane_proof::tr",
             "Turkish spelling: no Hunspell tr_TR dictionary installed");
    return std::make_shared<const TurkishDict>();
  }
  auto affix = read_utf8(files->aff);
  auto words = affix ? read_utf8(files->dic) : std::nullopt;
  if (!affix || !words)
    return std::make_shared<const TurkishDict>();
  return std::make_shared<const TurkishDict>(TurkishDict::parse(*affix, *words));
}

std::string turkish_lower(std::string_view w) {
  return uni::to_lower_turkish(w);
}

}  // namespace

TurkishDict TurkishDict::parse(std::string_view affix_text, std::string_view word_text) {
  TurkishDict d;
  each_line(affix_text, [&](std::string_view line) {
    auto t = uni::split_white(line);
    if (t.size() < 4 || t[0] != "SFX")
      return;
    auto flag = flag_number(t[1]);
    if (!flag)
      return;
    if (t.size() == 4 && (t[2] == "Y" || t[2] == "N") && is_number(t[3]))
      return;
    SuffixRule rule{t[2] == "0" ? std::string() : std::string(t[2]),
                    t[3] == "0" ? std::string() : std::string(t[3]),
                    t.size() >= 5 ? std::string(t[4]) : std::string(".")};
    d.longest_ = std::max(d.longest_, uni::count(rule.appended));
    d.rules_[*flag].push_back(std::move(rule));
  });
  for (const auto& [flag, list] : d.rules_)
    for (std::size_t n = 0; n < list.size() && n <= 65535; ++n)
      d.index_[list[n].appended].emplace_back(flag, static_cast<std::uint16_t>(n));
  bool first = true;
  each_line(word_text, [&](std::string_view raw) {
    std::string_view line = uni::trim_white(raw);
    bool was_first = first;
    first = false;
    if (was_first && !line.empty() && is_number(line))
      return;
    if (line.empty())
      return;
    std::size_t slash = line.find('/');
    std::vector<std::uint16_t> flags;
    if (slash != std::string_view::npos) {
      std::string_view rest = line.substr(slash + 1);
      while (true) {
        std::size_t comma = rest.find(',');
        if (auto f = flag_number(rest.substr(0, comma)))
          flags.push_back(*f);
        if (comma == std::string_view::npos)
          break;
        rest.remove_prefix(comma + 1);
      }
    }
    flags.shrink_to_fit();
    d.words_[std::string(line.substr(0, slash))] = std::move(flags);
  });
  return d;
}

bool TurkishDict::contains(std::string_view w) const {
  if (w.empty() || words_.empty())
    return false;
  if (words_.find(w) != words_.end())
    return true;
  std::size_t n = uni::count(w);
  std::size_t m = std::min(n, longest_);
  std::size_t cut = w.size();
  std::string candidate;
  for (std::size_t k = 0; k <= m; ++k) {
    if (k > 0)
      uni::prev(w, cut);
    auto found = index_.find(w.substr(cut));
    if (found == index_.end())
      continue;
    for (const auto& [flag, i] : found->second) {
      auto list = rules_.find(flag);
      if (list == rules_.end() || i >= list->second.size())
        continue;
      candidate.assign(w.substr(0, cut));
      candidate += list->second[i].strip;
      auto word = words_.find(candidate);
      if (word != words_.end() &&
          std::find(word->second.begin(), word->second.end(), flag) != word->second.end())
        return true;
    }
  }
  return false;
}

namespace tr {

std::shared_ptr<const TurkishDict> dictionary() {
  {
    std::shared_lock lock(slot().lock);
    if (slot().dict)
      return slot().dict;
  }
  auto loaded = load();
  std::unique_lock lock(slot().lock);
  if (!slot().dict)
    slot().dict = std::move(loaded);
  return slot().dict;
}

void reset_dictionary() {
  std::unique_lock lock(slot().lock);
  slot().dict.reset();
}

bool check_word(const TurkishDict& d, std::string_view word) {
  if (d.word_count() == 0)
    return true;
  std::string_view w = trim_to_word(word);
  while (!w.empty() && (w.front() == '\'' || w.starts_with("\xE2\x80\x99")))
    w.remove_prefix(w.front() == '\'' ? 1 : 3);
  while (!w.empty() && (w.back() == '\'' || w.ends_with("\xE2\x80\x99")))
    w.remove_suffix(w.back() == '\'' ? 1 : 3);
  if (uni::count(w) <= 1)
    return true;
  if (w.find_first_of("0123456789") != std::string_view::npos)
    return true;
  bool letter = false;
  std::size_t at = 0;
  while (at < w.size())
    letter = uni::is_alphabetic(uni::next(w, at)) || letter;
  if (!letter)
    return true;
  if (user_words_present() && (is_user_word(turkish_lower(w)) || is_user_word(uni::to_lower(w))))
    return true;
  if (d.contains(w) || d.contains(turkish_lower(w)))
    return true;
  if (auto split = split_at_apostrophe(w))
    if (d.contains(split->first) || d.contains(turkish_lower(split->first)))
      return true;
  if (w.find('-') == std::string_view::npos)
    return false;
  return !any_part_rejected(d, w);
}

bool any_part_rejected(const TurkishDict& d, std::string_view w) {
  std::size_t at = 0;
  while (true) {
    std::size_t end = w.find('-', at);
    std::string_view part = w.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!part.empty() && !check_word(d, part))
      return true;
    if (end == std::string_view::npos)
      return false;
    at = end + 1;
  }
}

bool check_word(std::string_view word) {
  return check_word(*dictionary(), word);
}

}  // namespace tr
}  // namespace scrivlane_proof
