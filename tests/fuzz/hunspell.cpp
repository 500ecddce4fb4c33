// Dictionary files: an affix text and a word list (split at the first NUL byte), and every
// word of the input checked against the dictionary they make.

#include "scrivlane/proof/hunspell/dict.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(hunspell) {
  const auto split = input.find('\0');
  const std::string_view affix = input.substr(0, split);
  const std::string_view words =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  auto dict = scrivlane_proof::HunspellDict::parse(affix, words);
  if (!dict)
    return;
  const scrivlane_proof::FlagSet none{};
  std::size_t start = 0;
  for (int checked = 0; start < input.size() && checked < 64; ++checked) {
    auto end = input.find_first_of(" \n\t/", start);
    if (end == std::string_view::npos)
      end = input.size();
    if (end > start)
      (void)dict->check(input.substr(start, end - start), none);
    start = end + 1;
  }
}
