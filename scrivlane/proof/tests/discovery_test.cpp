#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "scrivlane/proof/check.h"
#include "scrivlane/proof/hunspell/discovery.h"
#include "scrivlane/proof/log.h"
#include "scrivlane/proof/modules.h"

namespace scrivlane_proof {
namespace {

// Runs discovery against folders of its own: no system folders, HOME and the environment
// pointing into a fresh temporary tree.
class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("proof_discovery_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "home");
    saved_env_ = getenv_or("SCRIVLANE_DICTIONARIES");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("SCRIVLANE_DICTIONARIES");
    set_system_dictionary_folders({}, {});
    change_dictionary_folder(std::nullopt);
  }
  void TearDown() override {
    set_system_dictionary_folders({"/usr/share/hunspell"}, {});
    if (saved_env_)
      ::setenv("SCRIVLANE_DICTIONARIES", saved_env_->c_str(), 1);
    change_dictionary_folder(std::nullopt);
    std::filesystem::remove_all(root_);
  }
  static std::optional<std::string> getenv_or(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::filesystem::path install(const std::filesystem::path& folder,
                                std::string_view name,
                                std::string_view dic = "1\nslovo\n") {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (std::string(name) + ".aff")) << "SET UTF-8\n";
    std::ofstream(folder / (std::string(name) + ".dic")) << dic;
    return folder;
  }

  std::filesystem::path root_;
  std::optional<std::string> saved_env_;
};

TEST_F(Discovery, NamesExtensionFolders) {
  EXPECT_EQ(extension_folder_names({"cs_CZ", "cs-CZ", "cs"}),
            (std::vector<std::string>{"dict-cs", "dict-cs-CZ"}));
  EXPECT_EQ(extension_folder_names({"cs"}), (std::vector<std::string>{"dict-cs"}));
  EXPECT_TRUE(extension_folder_names({}).empty());
  EXPECT_FALSE(find_hunspell_dictionary({}));
}

TEST_F(Discovery, FolderOrderWinsOverTagOrder) {
  auto env = install(root_ / "env", "cs");
  install(root_ / "home" / ".config" / "hunspell", "cs_CZ");
  ::setenv("SCRIVLANE_DICTIONARIES", env.c_str(), 1);
  auto found = find_hunspell_dictionary({"cs_CZ", "cs-CZ", "cs"});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->aff, env / "cs.aff");
  ::setenv("SCRIVLANE_DICTIONARIES", "", 1);
  found = find_hunspell_dictionary({"cs_CZ", "cs-CZ", "cs"});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->dic, root_ / "home" / ".config" / "hunspell" / "cs_CZ.dic");
}

TEST_F(Discovery, NeedsBothFilesAndNoFolders) {
  auto folder = root_ / "chosen";
  std::filesystem::create_directories(folder / "pl_PL.dic");
  std::ofstream(folder / "pl_PL.aff") << "";
  install(folder, "pl");
  change_dictionary_folder(folder.string());
  auto found = find_hunspell_dictionary({"pl_PL", "pl-PL", "pl"});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->dic, folder / "pl.dic");
}

TEST_F(Discovery, AvailabilityListsTwelveLanguages) {
  auto none = dictionary_availability();
  ASSERT_EQ(none.size(), 12u);
  for (const auto& entry : none)
    EXPECT_FALSE(entry.location);
  EXPECT_EQ(none[0].language, ProofLanguage::Polish);
  EXPECT_EQ(none[11].language, ProofLanguage::SpanishUy);

  auto folder = install(root_ / "chosen", "es_ANY");
  install(folder, "in_ID");
  change_dictionary_folder(folder.string());
  auto found = dictionary_availability();
  for (const auto& entry : found) {
    bool spanish = is_spanish(entry.language);
    bool indonesian = entry.language == ProofLanguage::Indonesian;
    EXPECT_EQ(bool(entry.location), spanish || indonesian) << int(entry.language);
  }
}

TEST_F(Discovery, MissingDictionaryIsLoggedOnceAndAcceptsEverything) {
  std::vector<std::string> lines;
  auto previous = set_log_observer([&](LogLevel level, std::string_view target, std::string_view text) {
    if (level == LogLevel::Info)
      lines.push_back(std::string(target) + " " + std::string(text));
  });
  EXPECT_EQ(cs::dictionary()->word_count(), 0u);
  EXPECT_EQ(cs::dictionary()->word_count(), 0u);
  EXPECT_TRUE(check_word("qwrtzp", ProofLanguage::Czech, {}));
  EXPECT_EQ(es::dictionary(ProofLanguage::SpanishMx)->word_count(), 0u);
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "scrivlane_proof::cs Czech spelling: no Hunspell cs_CZ dictionary installed",
                "scrivlane_proof::es Spanish (Mexico) spelling: no Hunspell es_MX dictionary installed"}));
  // After the folder changes the slots are searched again.
  change_dictionary_folder(install(root_ / "chosen", "cs_CZ").string());
  EXPECT_EQ(cs::dictionary()->word_count(), 1u);
  EXPECT_FALSE(check_word("qwrtzp", ProofLanguage::Czech, {}));
  EXPECT_TRUE(check_word("slovo", ProofLanguage::Czech, {}));
  set_log_observer(previous);
}

TEST_F(Discovery, BrokenDictionaryIsLoggedAsAWarning) {
  auto folder = root_ / "chosen";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "it_CH.aff") << "KEEPCASE\n";
  std::ofstream(folder / "it_CH.dic") << "1\nciao\n";
  change_dictionary_folder(folder.string());
  std::vector<std::string> warnings;
  auto previous = set_log_observer([&](LogLevel level, std::string_view, std::string_view text) {
    if (level == LogLevel::Warning)
      warnings.emplace_back(text);
  });
  EXPECT_EQ(language_dictionary(ProofLanguage::Italian)->word_count(), 0u);
  EXPECT_EQ(warnings, (std::vector<std::string>{"Italian spelling: line 1: KEEPCASE is not supported"}));
  set_log_observer(previous);
}

}  // namespace
}  // namespace scrivlane_proof
