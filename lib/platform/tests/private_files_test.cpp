#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "lib/base/file.h"
#include "lib/base/testing/other_user.h"
#include "lib/platform/credentials.h"
#include "lib/platform/key_storage.h"
#include "lib/platform/paths.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears environment variables for one test and puts them back after it.
class Environment {
 public:
  void set(const char* name, const char* value) {
    if (!saved_.contains(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

fs::path fresh_folder(const char* name) {
  auto folder =
      fs::temp_directory_path() / (std::string("platform-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  return folder;
}

TEST(PrivateLocalRoot, NeverFallsBackToASharedFolder) {
  Environment env;
  env.set("XDG_DATA_HOME", nullptr);
  env.set("HOME", nullptr);
  env.set("XDG_RUNTIME_DIR", nullptr);
  auto root = platform::standin_root();
  ASSERT_FALSE(root) << *root;
  EXPECT_EQ(root.error(),
            "no private folder for local state: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR are all unset");
  env.set("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(platform::standin_root().value(), fs::path("/run/user/1000/suite"));
  env.set("HOME", "/home/ana");
  EXPECT_EQ(platform::standin_root().value(), fs::path("/home/ana/.local/share/suite"));
}

TEST(PrivateFiles, SecretsOthersCouldReachAreRefused) {
  auto root = fresh_folder("reach");
  auto credentials = platform::file_credentials(root / "credentials");
  ASSERT_TRUE(credentials->write("suite:a", "refresh"));
  for (const auto& entry : fs::directory_iterator(root / "credentials"))
    ::chmod(entry.path().c_str(), 0644);
  EXPECT_FALSE(credentials->read("suite:a"));

  auto keys = platform::file_key_storage(root / "keys")->open_provider(platform::kSoftwareKeyProvider);
  ASSERT_NE(keys->create_key("k"), nullptr);
  ::chmod((root / "keys" / "software" / "k.pem").c_str(), 0640);
  EXPECT_EQ(keys->open_key("k"), nullptr);
  // A link in place of the key is not followed.
  ::chmod((root / "keys" / "software" / "k.pem").c_str(), 0600);
  fs::rename(root / "keys" / "software" / "k.pem", root / "elsewhere.pem");
  fs::create_symlink(root / "elsewhere.pem", root / "keys" / "software" / "k.pem");
  EXPECT_EQ(keys->open_key("k"), nullptr);
  // So is a store folder that others may enter.
  ::chmod((root / "credentials").c_str(), 0755);
  EXPECT_FALSE(credentials->write("suite:b", "x"));
  fs::remove_all(root);
}

// A key creation killed between writing the private key and linking it into place.
TEST(PrivateFiles, TemporariesOfKilledWritesAreRemovedWhenTheStoreOpens) {
  auto root = fresh_folder("stale");
  const pid_t killed = ::fork();
  if (killed == 0) {
    ::pause();
    ::_exit(0);
  }
  ::kill(killed, SIGKILL);
  ::waitpid(killed, nullptr, 0);
  ASSERT_TRUE(base::make_owned_folder(root / "keys" / "software"));
  ASSERT_TRUE(base::make_owned_folder(root / "credentials"));
  const std::string temp = ".k.pem.tmp-" + std::to_string(killed) + "-0011223344556677";
  ASSERT_TRUE(base::write_file_atomic(root / "keys" / "software" / temp, "PRIVATE KEY", 0600));
  ASSERT_TRUE(base::write_file_atomic(root / "credentials" / temp, "refresh", 0600));
  auto keys = platform::file_key_storage(root / "keys")->open_provider(platform::kSoftwareKeyProvider);
  EXPECT_FALSE(fs::exists(root / "keys" / "software" / temp));
  auto credentials = platform::file_credentials(root / "credentials");
  EXPECT_TRUE(credentials->read("suite:a"));
  EXPECT_FALSE(fs::exists(root / "credentials" / temp));
  fs::remove_all(root);
}

// Another local account pre-creates the store folder with a device key of its own in it: the
// key is not used and nothing is stored where that account can read it.
TEST(PrivateFiles, AFolderPlantedByAnotherUserIsRefused) {
  if (::geteuid() != 0)
    GTEST_SKIP() << base::testing::kNotRoot;
  auto root = fresh_folder("planted");
  ASSERT_TRUE(base::make_owned_folder(root, 055));
  ::chmod(root.c_str(), 01777);  // shared like /tmp
  auto planted = base::testing::as_other_user([&] {
    auto keys = platform::file_key_storage(root / "keys")->open_provider(platform::kSoftwareKeyProvider);
    if (!keys || !keys->create_key("device"))
      return 1;
    ::chmod((root / "keys" / "software").c_str(), 0777);
    if (::mkdir((root / "credentials").c_str(), 0777) != 0)
      return 2;
    ::chmod((root / "credentials").c_str(), 0777);
    return 0;
  });
  ASSERT_TRUE(planted);
  ASSERT_EQ(*planted, 0);
  auto keys = platform::file_key_storage(root / "keys")->open_provider(platform::kSoftwareKeyProvider);
  EXPECT_EQ(keys->open_key("device"), nullptr);
  EXPECT_EQ(keys->create_key("device"), nullptr);
  auto credentials = platform::file_credentials(root / "credentials");
  EXPECT_FALSE(credentials->write("suite:a", "refresh"));
  EXPECT_TRUE(fs::is_empty(root / "credentials"));
  fs::remove_all(root);
}

}  // namespace
