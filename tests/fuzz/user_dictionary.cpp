// The user dictionary file: merged into the session's words and written again; every word kept
// is one the dictionary would accept.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scrivlane/proof/user_dictionary.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(user_dictionary) {
  // A folder of its own for each input, left behind by nothing.
  const auto folder =
      std::filesystem::temp_directory_path() / ("fuzz-user-dictionary-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "custom-dictionary.txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  scrivlane_proof::UserDictionary::clear();
  if (scrivlane_proof::UserDictionary::save(path, {})) {
    for (const auto& word : scrivlane_proof::UserDictionary::sorted_words())
      ZEL_FUZZ_REQUIRE(scrivlane_proof::validate_dictionary_word(word) == word,
                       "a kept word is not one the dictionary accepts");
  }
  scrivlane_proof::UserDictionary::clear();
  std::filesystem::remove_all(folder);
}
