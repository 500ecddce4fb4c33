// Proofing benchmark: words checked per second and suggestion milliseconds per misspelled word,
// ours against libhunspell with the same cs_CZ dictionary, and our built-in English lists against
// hunspell's en_US; hyphenated words per second against libhyphen with hyphen-en-us.
//
// usage: proof_bench [--hyphenation] [dictionary folder, default /usr/share/hunspell]
//                    [hyphen folder, default /usr/share/hyphen]
// --hyphenation measures hyphenation alone (the same words as a full run).

#include <hyphen.h>
#include <hunspell.hxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/timing/timing.h"
#include "scrivlane/proof/check.h"
#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/hyphen/hyphen.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/suggest/suggest.h"
#include "scrivlane/proof/unicode.h"

using namespace scrivlane_proof;
using Clock = std::chrono::steady_clock;

namespace {

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string slip(std::string word, std::mt19937& rng) {
  std::vector<char32_t> c = uni::decode(word);
  if (c.size() < 3)
    return word;
  std::size_t at = 1 + rng() % (c.size() - 2);
  switch (rng() % 3) {
    case 0:
      c.erase(c.begin() + static_cast<std::ptrdiff_t>(at));
      break;
    case 1:
      std::swap(c[at], c[at - 1]);
      break;
    default:
      c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), c[at]);
      break;
  }
  return uni::encode(c);
}

// Running words: nine in ten spelled right, one with a typing slip.
std::vector<std::string> czech_words(const HunspellDict& dict, std::size_t n, std::mt19937& rng) {
  std::vector<std::string> out;
  std::uniform_int_distribution<std::size_t> pick(0, dict.word_count() - 1);
  while (out.size() < n) {
    auto forms = dict.word_forms(dict.stem(pick(rng)));
    if (forms.empty())
      continue;
    std::string w = forms[rng() % forms.size()];
    out.push_back(rng() % 10 == 0 ? slip(w, rng) : w);
  }
  return out;
}

std::vector<std::string> english_words(std::size_t n, std::mt19937& rng) {
  std::vector<std::string> list;
  std::ifstream in("/usr/share/dict/american-english-large");
  for (std::string line; std::getline(in, line);)
    if (line.find('\'') == std::string::npos)
      list.push_back(line);
  std::vector<std::string> out;
  while (out.size() < n && !list.empty()) {
    std::string w = list[rng() % list.size()];
    out.push_back(rng() % 10 == 0 ? slip(w, rng) : w);
  }
  return out;
}

// Words per second of one pass over the words.
template <typename Check>
double pass_rate(const std::vector<std::string>& words, Check& check, std::size_t& accepted) {
  const double seconds = bench::best_seconds(1, [&] {
    accepted = 0;
    for (const auto& w : words)
      accepted += check(w);
  });
  return static_cast<double>(words.size()) / seconds;
}

// Words per second of the best of three passes over the words.
template <typename Check>
double words_per_second(const std::vector<std::string>& words, Check check, std::size_t& accepted) {
  const double seconds = bench::best_seconds(3, [&] {
    accepted = 0;
    for (const auto& w : words)
      accepted += check(w);
  });
  return static_cast<double>(words.size()) / seconds;
}

template <typename Suggest>
double ms_per_word(const std::vector<std::string>& words, Suggest suggest) {
  auto start = Clock::now();
  std::size_t total = 0;
  for (const auto& w : words)
    total += suggest(w);
  double ms = seconds_since(start) * 1000.0 / static_cast<double>(words.size());
  std::printf("      (%zu suggestions in all)\n", total);
  return ms;
}

void line(const char* what, double ours, double peer, const char* unit, bool higher_is_better) {
  double ratio = higher_is_better ? ours / peer : peer / ours;
  std::printf("  %-44s ours %12.1f  peer %12.1f  %s   ours is %.2fx the peer\n", what, ours, peer, unit,
              ratio);
}

// Hyphenated words per second, ours against libhyphen, over lower-cased running words.
bool hyphenation(const std::vector<std::string>& en_words, const std::string& hyphens) {
  std::printf("Hyphenation, English (ours: word list, then patterns; peer: libhyphen hyph_en_US)\n");
  HyphenDict* hd = hnj_hyphen_load((hyphens + "/hyph_en_US.dic").c_str());
  if (!hd) {
    std::printf("  no hyph_en_US.dic in %s\n", hyphens.c_str());
    return false;
  }
  std::vector<std::string> lower;
  for (const auto& w : en_words)
    lower.push_back(uni::to_lower(w));
  HyphenationOptions hopts;
  std::size_t points = 0;
  Positions found;  // one buffer for every word, as libhyphen is given below
  auto ours = [&](const std::string& w) {
    hyphenation_points(w, hopts, ProofLanguage::EnglishUs, found);
    return found.size();
  };
  std::size_t peer_points = 0;
  std::vector<char> buf(256), hyph(512);
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  auto peer = [&](const std::string& w) {
    int n = static_cast<int>(w.size());
    if (n + 5 > static_cast<int>(buf.size()))
      return std::size_t{0};
    hnj_hyphen_hyphenate2(hd, w.c_str(), n, buf.data(), hyph.data(), &rep, &pos, &cut);
    std::size_t found = 0;
    for (int i = 0; i < n; ++i)
      found += buf[static_cast<std::size_t>(i)] & 1;
    if (rep) {
      for (int i = 0; i < n; ++i)
        std::free(rep[i]);
      std::free(rep);
      std::free(pos);
      std::free(cut);
      rep = nullptr, pos = nullptr, cut = nullptr;
    }
    return found;
  };
  // Rounds of one pass each, ours then the peer's, so that a load that comes and goes meets both
  // alike; the best of each side counts, and the rounds' own ratios show the spread.
  ours(std::string("qxzvk"));  // an unlisted word: builds the word list and the patterns before timing
  double ours_h = 0, peer_h = 0, low = 0, high = 0;
  for (int round = 0; round < 5; ++round) {
    double a = pass_rate(lower, ours, points);
    double b = pass_rate(lower, peer, peer_points);
    ours_h = std::max(ours_h, a);
    peer_h = std::max(peer_h, b);
    low = round == 0 ? a / b : std::min(low, a / b);
    high = std::max(high, a / b);
  }
  line("hyphenated words/s", ours_h, peer_h, "words/s", true);
  std::printf("      ratio by round: %.2fx to %.2fx\n", low, high);
  std::printf("      points: ours %zu (after the 5/2/2 options), libhyphen %zu (raw)\n", points, peer_points);
  hnj_hyphen_free(hd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool hyphenation_only = argc > 1 && std::string_view(argv[1]) == "--hyphenation";
  if (hyphenation_only)
    --argc, ++argv;
  std::string dicts = argc > 1 ? argv[1] : "/usr/share/hunspell";
  std::string hyphens = argc > 2 ? argv[2] : "/usr/share/hyphen";
  ::setenv("SCRIVLANE_DICTIONARIES", dicts.c_str(), 1);
  std::mt19937 rng(7);
  // The English sample has its own generator, so that it does not depend on the Czech one.
  std::mt19937 en_rng(11);
  if (hyphenation_only)
    return hyphenation(english_words(400'000, en_rng), hyphens) ? 0 : 1;

  std::printf("Checking and suggestions, cs_CZ (same dictionary for both)\n");
  SharedDict cs_dict = cs::dictionary();
  if (cs_dict->word_count() == 0) {
    std::printf("  no cs_CZ dictionary in %s\n", dicts.c_str());
    return 1;
  }
  Hunspell cs_peer((dicts + "/cs_CZ.aff").c_str(), (dicts + "/cs_CZ.dic").c_str());
  auto cs_words = czech_words(*cs_dict, 400'000, rng);
  std::size_t ours_ok = 0, peer_ok = 0;
  double ours_lookup = words_per_second(
      cs_words, [&](const std::string& w) { return cs_dict->check_word_forms(w, cs_dict->forbidden_mask); },
      ours_ok);
  double peer_rate = words_per_second(
      cs_words, [&](const std::string& w) { return cs_peer.spell(w); }, peer_ok);
  line("dictionary lookup, words/s", ours_lookup, peer_rate, "words/s", true);
  std::size_t full_ok = 0;
  ProofOptions options{};
  double ours_full = words_per_second(
      cs_words, [&](const std::string& w) { return check_word(w, ProofLanguage::Czech, options); }, full_ok);
  line("full Czech word check, words/s", ours_full, peer_rate, "words/s", true);
  std::printf("      accepted: lookup %zu, word check %zu, libhunspell %zu of %zu\n", ours_ok, full_ok,
              peer_ok, cs_words.size());

  std::vector<std::string> cs_wrong;
  for (const auto& w : cs_words)
    if (!cs_peer.spell(w) && cs_wrong.size() < 100)
      cs_wrong.push_back(w);
  double ours_cs_ms =
      ms_per_word(cs_wrong, [&](const std::string& w) { return suggest(w, 5, ProofLanguage::Czech).size(); });
  double peer_cs_ms = ms_per_word(cs_wrong, [&](const std::string& w) { return cs_peer.suggest(w).size(); });
  line("suggestions, ms per misspelled Czech word", ours_cs_ms, peer_cs_ms, "ms     ", false);

  std::printf("English: built-in lists (ours) against hunspell en_US\n");
  Hunspell en_peer((dicts + "/en_US.aff").c_str(), (dicts + "/en_US.dic").c_str());
  auto en_words = english_words(400'000, en_rng);
  double ours_en = words_per_second(
      en_words, [&](const std::string& w) { return check_word(w, ProofLanguage::EnglishUs, options); },
      ours_ok);
  double peer_en = words_per_second(
      en_words, [&](const std::string& w) { return en_peer.spell(w); }, peer_ok);
  line("word check, words/s", ours_en, peer_en, "words/s", true);
  std::printf("      accepted: ours %zu, hunspell %zu of %zu\n", ours_ok, peer_ok, en_words.size());
  std::vector<std::string> en_wrong;
  for (const auto& w : en_words)
    if (!check_word(w, ProofLanguage::EnglishUs, options) && en_wrong.size() < 100)
      en_wrong.push_back(w);
  double ours_en_ms = ms_per_word(
      en_wrong, [&](const std::string& w) { return suggest(w, 6, ProofLanguage::EnglishUs).size(); });
  double peer_en_ms = ms_per_word(en_wrong, [&](const std::string& w) { return en_peer.suggest(w).size(); });
  line("suggestions, ms per misspelled English word", ours_en_ms, peer_en_ms, "ms     ", false);

  if (!hyphenation(en_words, hyphens))
    return 1;
  std::printf(
      "Goals: checking >= 2x libhunspell; suggestions < 5 ms (English), < 15 ms (Czech); hyphenation >= 2x "
      "libhyphen\n");
  return 0;
}
