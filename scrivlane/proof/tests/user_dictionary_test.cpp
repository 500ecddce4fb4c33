#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <fstream>

#include "lib/base/file.h"
#include "lib/base/testing/file_size_limit.h"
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
  for (int i = 0; i < 64; ++i)
    sixty_four_accents += "\xC3\xA9";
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
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sub" /
                                       (".custom-dictionary.txt." + std::to_string(::getpid()) + ".tmp")));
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
  UserDictionary::add("new");
  {
    base::testing::FileSizeLimit limit(6);  // "kept\nnew\n" does not fit
    EXPECT_FALSE(UserDictionary::save(path, {}));
  }
  EXPECT_EQ(read(path), "kept\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(is_user_word("kept"));
  EXPECT_TRUE(is_user_word("new"));
}

// A save killed after writing its temporary leaves it behind (220 KB for a big dictionary); the
// next save clears it away, while a temporary of a save still running in another process stays.
TEST_F(UserDictionaryFile, SaveRemovesTemporariesOfKilledSaves) {
  auto path = dir_ / "words.txt";
  const pid_t killed = ::fork();
  if (killed == 0) {
    ::pause();
    ::_exit(0);
  }
  const auto killed_temp = dir_ / (".words.txt.tmp-" + std::to_string(killed) + "-00112233445566ff");
  const auto running_temp = dir_ / ".words.txt.tmp-1-00112233445566ff";
  write(killed_temp, std::string(220'000, 'w'));
  write(running_temp, "half");
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  UserDictionary::add("word");
  ASSERT_TRUE(UserDictionary::save(path, {}));
  EXPECT_FALSE(std::filesystem::exists(killed_temp));
  EXPECT_TRUE(std::filesystem::exists(running_temp));
  EXPECT_EQ(read(path), "word\n");
}

}  // namespace
}  // namespace scrivlane_proof
