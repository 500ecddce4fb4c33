#include "core/client/identification.h"

#include <gtest/gtest.h>

#include "lib/platform/registry.h"

namespace {

// Sets Windows version values for one test and puts the stand-in's back.
struct VersionValues {
  explicit VersionValues(std::optional<std::uint32_t> ubr, std::optional<std::string> build = "26100") {
    platform::set_registry_value(platform::kWindowsVersionKey, "UBR",
                                 ubr ? std::optional<platform::RegistryValue>(*ubr) : std::nullopt);
    platform::set_registry_value(platform::kWindowsVersionKey, "CurrentBuildNumber",
                                 build ? std::optional<platform::RegistryValue>(*build) : std::nullopt);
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

TEST(ClientLabel, CleansEachPartByItsOwnRules) {
  struct Case {
    std::string_view what;
    core_client::BuildInfo build;
    std::optional<std::uint32_t> revision;
    std::optional<std::string> build_number;
    std::string label;
  };
  const std::string long_version = "1.22.333.4444.55555.666666.7777777.88888888.999999999.0000000000.12345";
  const Case cases[] = {
      {"the update revision is the fourth number",
       {"zel", "0.1.139", "c935208", ""},
       4652,
       "26100",
       "zel/0.1.139 (windows 10.0.26100.4652)"},
      {"no update revision: three numbers",
       {"zel", "0.1.139", "", ""},
       std::nullopt,
       "26100",
       "zel/0.1.139 (windows 10.0.26100)"},
      {"no build number either: the third is empty",
       {"zel", "0.1.139", "", ""},
       std::nullopt,
       std::nullopt,
       "zel/0.1.139 (windows 10.0.)"},
      {"upper-case kept, space and non-ASCII letters dropped",
       {"Z\xC3\xA9l Suite_2+", "0.1-rc.1", "", ""},
       std::nullopt,
       "26100",
       "ZlSuite_2+/0.1-rc.1 (windows 10.0.26100)"},
      {"a 70-character version keeps its first 64",
       {"zel", long_version, "", ""},
       std::nullopt,
       "26100",
       "zel/" + long_version.substr(0, 64) + " (windows 10.0.26100)"},
      {"a tab, parentheses and a backslash leave the OS text; spaces stay",
       {"zel", "1", "", ""},
       7,
       "26 1\t0(0)\\",
       "zel/1 (windows 10.0.26 100.7)"},
      {"a name with nothing to keep",
       {"\xC3\xA9 /()", "\t", "", ""},
       std::nullopt,
       "26100",
       "/ (windows 10.0.26100)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(long_version.size(), 70u);
    VersionValues values(c.revision, c.build_number);
    EXPECT_EQ(core_client::client_label(c.build), c.label);
  }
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
