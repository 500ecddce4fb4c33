// Agreement of our Hunspell-format check with libhunspell on the same Debian dictionaries.
// The running text is generated from each dictionary's own stems: the forms its affix rules
// derive, the same words with a typing slip, and capitalised and all-capital forms, 100,000
// words per language. Prints the share of words where both engines agree and the first
// disagreements, and asserts only a loose floor.

#include <gtest/gtest.h>
#include <iconv.h>
#include <hunspell.hxx>

#include <cstdio>
#include <filesystem>
#include <random>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

constexpr std::size_t kWordsPerLanguage = 100'000;

std::string from_utf8(std::string_view text, const std::string& encoding) {
  if (encoding == "UTF-8")
    return std::string(text);
  iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::string(text);
  std::string in(text), out(text.size() * 2 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  std::size_t done = iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1))
    return {};
  out.resize(out.size() - room);
  return out;
}

std::vector<std::string> running_words(const HunspellDict& dict, std::mt19937& rng) {
  std::vector<std::string> words;
  std::vector<char32_t> alphabet = uni::decode(dict.try_chars);
  if (alphabet.empty())
    alphabet = uni::decode("aeiou");
  std::uniform_int_distribution<std::size_t> pick_stem(0, dict.word_count() - 1);
  while (words.size() < kWordsPerLanguage) {
    auto forms = dict.word_forms(dict.stem(pick_stem(rng)));
    if (forms.empty())
      continue;
    std::string form = forms[std::uniform_int_distribution<std::size_t>(0, forms.size() - 1)(rng)];
    switch (rng() % 8) {
      case 0:
      case 1: {  // a typing slip: one character deleted, replaced or doubled
        std::vector<char32_t> c = uni::decode(form);
        std::size_t at = rng() % c.size();
        int kind = static_cast<int>(rng() % 3);
        if (kind == 0 && c.size() > 1)
          c.erase(c.begin() + static_cast<std::ptrdiff_t>(at));
        else if (kind == 1)
          c[at] = alphabet[rng() % alphabet.size()];
        else
          c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), c[at]);
        form = uni::encode(c);
        break;
      }
      case 2:
        form = capitalize_first(form);
        break;
      case 3:
        form = uni::to_upper(form);
        break;
      default:
        break;
    }
    words.push_back(std::move(form));
  }
  return words;
}

TEST(AgreementWithLibhunspell, SameDictionarySameVerdicts) {
  const char* names[] = {"cs_CZ", "pl_PL", "ru_RU", "it_IT", "es_ES", "pt_BR"};
  std::size_t measured = 0;
  for (const char* name : names) {
    std::string base = std::string("/usr/share/hunspell/") + name;
    if (!std::filesystem::exists(base + ".aff"))
      continue;
    auto ours = HunspellDict::from_files(base + ".aff", base + ".dic");
    ASSERT_TRUE(ours) << ours.error();
    Hunspell peer((base + ".aff").c_str(), (base + ".dic").c_str());
    std::string encoding = peer.get_dict_encoding();
    std::mt19937 rng(20240611);
    auto words = running_words(*ours, rng);
    std::size_t agree = 0, we_reject = 0, we_accept = 0;
    std::vector<std::string> examples;
    for (const auto& w : words) {
      bool a = ours->check_word_forms(w, ours->forbidden_mask);
      std::string peer_word = from_utf8(w, encoding);
      bool b = !peer_word.empty() && peer.spell(peer_word);
      if (a == b) {
        ++agree;
        continue;
      }
      (a ? we_accept : we_reject) += 1;
      if (examples.size() < 12)
        examples.push_back(w + (a ? " (+ours)" : " (+peer)"));
    }
    double share = 100.0 * static_cast<double>(agree) / static_cast<double>(words.size());
    std::printf("%s: %zu words, agreement %.3f%% (only ours accepts %zu, only libhunspell accepts %zu)\n",
                name, words.size(), share, we_accept, we_reject);
    for (const auto& e : examples)
      std::printf("    %s\n", e.c_str());
    EXPECT_GT(share, 95.0) << name;
    ++measured;
  }
  if (measured == 0)
    GTEST_SKIP() << "no Debian dictionaries installed";
}

}  // namespace
}  // namespace scrivlane_proof
