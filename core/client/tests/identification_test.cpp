#include "core/client/identification.h"

#include <gtest/gtest.h>

#include "lib/platform/registry.h"

namespace {

// Sets Windows version values for one test and puts the stand-in's back.
struct VersionValues {
  explicit VersionValues(std::optional<std::uint32_t> ubr, std::string build = "26100") {
    platform::set_registry_value(platform::kWindowsVersionKey, "UBR",
                                 ubr ? std::optional<platform::RegistryValue>(*ubr) : std::nullopt);
    platform::set_registry_value(platform::kWindowsVersionKey, "CurrentBuildNumber", std::move(build));
  }
  ~VersionValues() {
    platform::set_registry_value(platform::kWindowsVersionKey, "UBR", std::nullopt);
    platform::set_registry_value(platform::kWindowsVersionKey, "CurrentBuildNumber", std::string("26100"));
  }
};

}  // namespace

TEST(WindowsVersion, HasAFourthNumberOnlyWithAnUpdateRevision) {
  {
    VersionValues values(std::nullopt);
    EXPECT_EQ(core_client::describe_windows_version(), "windows 10.0.26100");
  }
  {
    VersionValues values(2605);
    EXPECT_EQ(core_client::describe_windows_version(), "windows 10.0.26100.2605");
  }
  platform::set_registry_value(platform::kWindowsVersionKey, "CurrentMajorVersionNumber",
                               std::string("eleven"));
  EXPECT_EQ(core_client::describe_windows_version(), "windows 10.0.26100");
  platform::set_registry_value(platform::kWindowsVersionKey, "CurrentMajorVersionNumber", std::uint32_t{10});
}

TEST(ClientLabel, KeepsHeaderSafeCharactersAndItsOwnParentheses) {
  VersionValues values(std::nullopt, "261(00)\\x");
  EXPECT_EQ(core_client::client_label({"z el\xc3\xa9", "0.1.139", "", ""}),
            "zel/0.1.139 (windows 10.0.26100x)");
  EXPECT_EQ(core_client::header_token(std::string(70, 'a')), std::string(64, 'a'));
}

TEST(VersionLabel, LeavesOutWhatIsEmpty) {
  struct Case {
    core_client::BuildInfo build;
    std::string_view label;
  };
  const Case cases[] = {
      {{"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"}, "0.1.139 (c935208, 2026-11-27)"},
      {{"zel", "0.1.139", "", "2026-11-27T12:28:04Z"}, "0.1.139 (2026-11-27)"},
      {{"zel", "0.1.139", "c935208", ""}, "0.1.139 (c935208)"},
      {{"zel", "0.1.139", "", ""}, "0.1.139"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(core_client::version_label(c.build), c.label);
  }
}
