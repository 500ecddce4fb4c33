#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "lib/base/file.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

class UserDictionaryFile : public ::testing::Test {
 protected:
  void SetUp() override {
    UserDictionary::clear();
    IgnoredWords::clear();
    dir_ = std::filesystem::temp_directory_path() / ("proof_user_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    UserDictionary::clear();
    IgnoredWords::clear();
  }
  void write(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string read(const std::filesystem::path& path) { return base::read_file(path).value_or("<missing>"); }

  std::filesystem::path dir_;
};

TEST(DictionaryWords, ValidateAndNormalize) {
  struct Case {
    std::string text;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"  Apple  ", "apple"},
      {"two words", std::nullopt},
      {"two\twords", std::nullopt},
      {"two\xC2\xA0words", std::nullopt},
      {"two\xE3\x80\x80words", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"bad\x01", std::nullopt},
      {"bad\xEF\xBF\xBD", std::nullopt},
      {std::string(64, 'a'), std::string(64, 'a')},
      {std::string(65, 'a'), std::nullopt},
      {"\xC4\xB0stanbul", "i\xCC\x87stanbul"},
      {"Cafe\xCC\x81", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(validate_dictionary_word(c.text), c.expected);
  }
  std::string sixty_four_accents;
  for (int i = 0; i < 64; ++i) sixty_four_accents += "\xC3\xA9";
  EXPECT_TRUE(validate_dictionary_word(sixty_four_accents));
}

TEST_F(UserDictionaryFile, LookupLeavesLowerCasingToTheCaller) {
  std::uint64_t before = dictionary_generation();
  UserDictionary::add("Zelig");
  EXPECT_EQ(dictionary_generation(), before + 1);
  UserDictionary::add("zelig");
  EXPECT_EQ(dictionary_generation(), before + 1);
  EXPECT_TRUE(is_user_word("zelig"));
  EXPECT_FALSE(is_user_word("Zelig"));
  IgnoredWords::add("Xyzzy");
  EXPECT_TRUE(is_user_word("xyzzy"));
  EXPECT_TRUE(UserDictionary::remove("ZELIG"));
  EXPECT_FALSE(UserDictionary::remove("zelig"));
  EXPECT_FALSE(is_user_word("zelig"));
}

TEST_F(UserDictionaryFile, SaveMergesTheFileAndRewritesItSorted) {
  auto path = dir_ / "sub" / "custom-dictionary.txt";
  std::filesystem::create_directories(path.parent_path());
  write(path, "zeta\r\nfoo\r\nbad\xFF line\r\nA\xCC\x88pfel\r\nalpha");
  UserDictionary::add("mid");
  std::uint64_t before = dictionary_generation();
  ASSERT_TRUE(UserDictionary::save(path, {"Foo"}));
  EXPECT_GT(dictionary_generation(), before);
  EXPECT_EQ(read(path), "alpha\nmid\nzeta\n\xC3\xA4pfel\n");
  EXPECT_FALSE(is_user_word("foo"));
  EXPECT_TRUE(is_user_word("\xC3\xA4pfel"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" / (".custom-dictionary.txt." + std::to_string(::getpid()) + ".tmp")));
}

TEST_F(UserDictionaryFile, SaveCreatesFoldersAndWritesAnEmptyDictionary) {
  auto path = dir_ / "a" / "b" / "words.txt";
  ASSERT_TRUE(UserDictionary::save(path, {}));
  EXPECT_EQ(read(path), "");
}

TEST_F(UserDictionaryFile, ReadsOnlyTheFirstMillionBytes) {
  auto path = dir_ / "big.txt";
  // 6 + 999,990 + 1 bytes come before the last line, so the limit cuts it after "abc".
  write(path, "first\n" + std::string(999'990, 'y') + "\nabcdefgh\n");
  ASSERT_TRUE(UserDictionary::save(path, {}));
  EXPECT_TRUE(is_user_word("first"));
  EXPECT_TRUE(is_user_word("abc"));
  EXPECT_FALSE(is_user_word("abcdefgh"));
}

TEST_F(UserDictionaryFile, FailedSaveKeepsTheOldFileAndRemovesTheTemporary) {
  auto path = dir_ / "words.txt";
  write(path, "kept\n");
  // A folder where the temporary file would go makes the write fail.
  auto temp = dir_ / (".words.txt." + std::to_string(::getpid()) + ".tmp");
  std::filesystem::create_directories(temp / "inner");
  UserDictionary::add("new");
  EXPECT_FALSE(UserDictionary::save(path, {}));
  EXPECT_EQ(read(path), "kept\n");
  EXPECT_TRUE(is_user_word("kept"));
  EXPECT_TRUE(is_user_word("new"));
}

}  // namespace
}  // namespace scrivlane_proof
