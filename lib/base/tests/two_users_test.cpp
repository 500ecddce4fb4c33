#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "lib/base/file.h"
#include "lib/base/testing/other_user.h"

namespace fs = std::filesystem;

namespace {

// A second local account: it cannot read a secret written for us, and a folder or secret file it
// planted where ours would go is refused rather than used.
TEST(TwoUsers, AnotherAccountNeitherReadsNorPlantsSecrets) {
  if (::geteuid() != 0)
    GTEST_SKIP() << base::testing::kNotRoot;
  const auto root = fs::temp_directory_path() / ("base-two-users-" + std::to_string(::getpid()));
  fs::remove_all(root);
  ASSERT_TRUE(base::make_owned_folder(root, 055));
  ASSERT_TRUE(base::make_owned_folder(root / "ours"));
  ASSERT_TRUE(base::write_file_atomic(root / "ours" / "secret", "refresh value", 0600));
  ::chmod(root.c_str(), 0777);  // a shared folder, as /tmp is

  auto peer = base::testing::as_other_user([&] {
    if (base::read_file(root / "ours" / "secret"))
      return 1;
    if (base::make_owned_folder(root / "planted", 0)) {
      // Open to all, with a "secret" inside that its owner can read and change at will.
      ::chmod((root / "planted").c_str(), 0777);
      if (!base::write_file_atomic(root / "planted" / "secret", "planted", 0666))
        return 3;
      return 0;
    }
    return 2;
  });
  ASSERT_TRUE(peer);
  EXPECT_EQ(*peer, 0);
  auto folder = base::make_owned_folder(root / "planted");
  ASSERT_FALSE(folder);
  EXPECT_NE(folder.error().find("belongs to another user"), std::string::npos) << folder.error();
  EXPECT_EQ(base::open_secret(root / "planted" / "secret").error(), EPERM);
  fs::remove_all(root);
}

}  // namespace
