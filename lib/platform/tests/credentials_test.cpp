#include "lib/platform/credentials.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

class Credentials : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("platform-credentials-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    backend_ = platform::file_credentials(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
  std::unique_ptr<platform::CredentialBackend> backend_;
};

TEST_F(Credentials, RoundTripByTargetNameWithPrivateFiles) {
  EXPECT_EQ(platform::credential_read("suite", "https://a", *backend_).value(), std::nullopt);
  EXPECT_TRUE(platform::credential_delete("suite", "https://a", *backend_));
  ASSERT_TRUE(platform::credential_write("suite", "https://a", "blob-a", *backend_));
  ASSERT_TRUE(platform::credential_write("suite", "https://b/", std::string("\0b", 2), *backend_));
  EXPECT_EQ(platform::credential_read("suite", "https://a", *backend_).value(), "blob-a");
  EXPECT_EQ(platform::credential_read("suite", "https://b/", *backend_).value(), std::string("\0b", 2));
  EXPECT_EQ(platform::credential_read("other", "https://a", *backend_).value(), std::nullopt);
  ASSERT_TRUE(platform::credential_write("suite", "https://a", "", *backend_));
  EXPECT_EQ(platform::credential_read("suite", "https://a", *backend_).value(), "");

  for (const auto& entry : std::filesystem::directory_iterator(root_)) {
    struct stat info {};
    ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << entry.path();
  }
  ASSERT_TRUE(platform::credential_delete("suite", "https://a", *backend_));
  EXPECT_EQ(platform::credential_read("suite", "https://a", *backend_).value(), std::nullopt);
}

TEST_F(Credentials, BlobLimitIsCheckedBeforeTheStore) {
  EXPECT_TRUE(platform::credential_write("suite", "k", std::string(2560, 'x'), *backend_));
  auto refused = platform::credential_write("suite", "k2", std::string(2561, 'x'), *backend_);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("larger than 2560"), std::string::npos);
  EXPECT_EQ(platform::credential_read("suite", "k2", *backend_).value(), std::nullopt);
}

struct FailingBackend : platform::CredentialBackend {
  std::expected<std::optional<std::string>, long> read(std::string_view) override {
    return std::unexpected(5L);
  }
  std::expected<void, long> write(std::string_view, std::string_view) override {
    return std::unexpected(1783L);
  }
  std::expected<bool, long> remove(std::string_view) override { return std::unexpected(1168L); }
};

TEST(CredentialFailures, CarryTheCallAndCode) {
  FailingBackend backend;
  EXPECT_EQ(platform::credential_read("suite", "k", backend).error(), "CredRead: Windows error 5");
  EXPECT_EQ(platform::credential_write("suite", "k", "v", backend).error(), "CredWrite: Windows error 1783");
  // A credential that is not there counts as deleted.
  EXPECT_TRUE(platform::credential_delete("suite", "k", backend));
}

}  // namespace
