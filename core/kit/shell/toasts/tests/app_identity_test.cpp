#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/kit/shell/toasts/app_identity.h"
#include "lib/base/file.h"

namespace shell_toasts {
namespace {

namespace fs = std::filesystem;

TEST(DesktopEntry, QuotesTheProgramAndNamesItsFolder) {
  EXPECT_EQ(desktop_entry("zél", "/opt/zel/bin/zel").value(),
            "[Desktop Entry]\nType=Application\nName=zél\nExec=\"/opt/zel/bin/zel\"\nPath=/opt/zel/bin\n");
  // Each of ", `, $ and \ takes a backslash inside the quotes, % is doubled, then every backslash is doubled.
  EXPECT_EQ(
      desktop_entry("a", "/x/100% \"$b`\\").value(),
      "[Desktop Entry]\nType=Application\nName=a\nExec=\"/x/100%% \\\\\"\\\\$b\\\\`\\\\\\\\\"\nPath=/x\n");
  // A program without a folder has no working directory.
  EXPECT_EQ(desktop_entry("a", "zel").value(), "[Desktop Entry]\nType=Application\nName=a\nExec=\"zel\"\n");
  EXPECT_FALSE(desktop_entry("a\nExec=evil", "/bin/zel").has_value());
  EXPECT_FALSE(desktop_entry("a", "/bin/zel\n").has_value());
}

class AppIdentityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("app-identity-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    if (const char* v = std::getenv("XDG_DATA_HOME"))
      saved_data_ = v;
    if (const char* v = std::getenv("HOME"))
      saved_home_ = v;
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    restore("XDG_DATA_HOME", saved_data_);
    restore("HOME", saved_home_);
    fs::remove_all(dir_);
  }
  static void restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  fs::path dir_;
  std::optional<std::string> saved_data_, saved_home_;
};

TEST_F(AppIdentityTest, WritesAMissingEntryForTheRunningProgram) {
  set_app_identity({"Marvask.Zel", "zél"});
  EXPECT_EQ(app_identity().id, "Marvask.Zel");
  const auto path = dir_ / "applications" / "Marvask.Zel.desktop";
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const auto text = base::read_file(path);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("Name=zél\n"), std::string::npos);
  EXPECT_NE(text->find(fs::read_symlink("/proc/self/exe").string()), std::string::npos);
  // Nothing but the entry is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "applications"), fs::directory_iterator()), 1);
}

TEST_F(AppIdentityTest, LeavesAnExistingEntryAlone) {
  fs::create_directories(dir_ / "applications");
  const auto path = dir_ / "applications" / "Marvask.Zel.desktop";
  ASSERT_TRUE(base::write_file_atomic(path, "mine"));
  set_app_identity({"Marvask.Zel", "zél"});
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(base::read_file(path).value(), "mine");
}

TEST_F(AppIdentityTest, WithoutADataFolderOnlyTheIdentityIsSet) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  set_app_identity({"Other.Id", "x"});
  EXPECT_EQ(app_identity().id, "Other.Id");
  EXPECT_FALSE(shortcut_path(app_identity()).has_value());
}

}  // namespace
}  // namespace shell_toasts
