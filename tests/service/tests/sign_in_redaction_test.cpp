// Everything telemetry writes after real sign-ins, a token rotation and failed
// requests, read back whole: no secret of the session may be in it.

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "core/telemetry/crash.h"
#include "core/telemetry/diagnostics.h"
#include "core/telemetry/setup.h"
#include "lib/logging/logging.h"
#include "tests/service/tests/sign_in_fixture.h"

namespace {

using sign_in_test::SignIn;

std::string unzip_all(const std::filesystem::path& bundle) {
  std::string out;
  FILE* pipe = ::popen(("unzip -p " + bundle.string()).c_str(), "r");
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string read_folder(const std::filesystem::path& folder) {
  std::string all;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    all += entry.path().filename().string() + "\n" + base::read_file(entry.path()).value_or("") + "\n";
  return all;
}

TEST_F(SignIn, NoSecretOfTheSessionReachesTheJournalCrashRecordsOrBundle) {
  const auto local = folder / "local";
  ::setenv("LOCALAPPDATA", local.c_str(), 1);
  ::setenv("CORE_LOG", "trace", 1);
  auto telemetry = core_telemetry::setup_telemetry("zel");
  ASSERT_TRUE(telemetry.has_journal());
  std::vector<std::string> secrets{"heslo 1", "654321", "123456"};

  auto device = start();
  auto first = core_client::device::sign_in_password(*device, "ema", "heslo 1");
  ASSERT_TRUE(first);
  const auto challenge =
      std::get<core_client::device::PasswordOutcome::SecondFactor>(first->outcome).challenge;
  secrets.push_back(challenge);
  EXPECT_FALSE(core_client::device::sign_in_second(*device, challenge, "654321"));
  ASSERT_TRUE(core_client::device::sign_in_second(*device, challenge, "123456"));
  secrets.push_back(device->store->load(service.base())->refresh);

  auto signed_request =
      core_client::device::sign_request(*device, {"GET", service.base() + "/core/me"}, false);
  ASSERT_TRUE(signed_request);
  for (const auto& header : signed_request->headers)
    secrets.push_back(header.value.substr(header.value.find(' ') + 1));

  // A day later the refresh value rotates.
  auto held = *device->store->load(service.base());
  held.rotated -= 90000;
  ASSERT_TRUE(device->store->save(service.base(), held));
  ASSERT_TRUE(core_client::device::sign_request(*device, {"GET", service.base() + "/core/me"}, true));
  const auto rotated = device->store->load(service.base())->refresh;
  EXPECT_NE(rotated, held.refresh);
  secrets.push_back(rotated);

  // Failed requests, and a browser sign-in whose code is refused the second time.
  service.fault("POST", "/core/device/token", {.status = 503, .body = R"({"refresh":")" + rotated + "\"}"});
  EXPECT_FALSE(core_client::device::sign_request(*device, {"GET", service.base() + "/core/me"}, true));
  const auto browser = use_browser("follow");
  ASSERT_TRUE(core_client::native::native_sign_in(*device, provider(), nullptr, landing()));
  browser_log(browser);
  secrets.push_back(base::read_file(browser.string() + ".code").value_or("no code"));

  // What careless callers might write: the redaction stands between them and the disk.
  const std::string token = signed_request->headers[0].value;
  logging::event(logging::Level::Warn, "zel_app::net", "request failed",
                 {{"authorization", token},
                  {"dpop", signed_request->headers[1].value},
                  {"refresh_token", rotated},
                  {"detail", "sent authorization: " + token + " with password=heslo+1&next=1"}});
  spdlog::warn("retrying with {}", token);
  core_telemetry::record_panic("died holding " + token, "sign_in.cpp:1:1",
                               "frame refresh_token=" + rotated + "\n");
  telemetry.flush();

  const auto logs = core_telemetry::logs_dir("zel");
  std::ofstream(folder / "prefs.json")
      << R"({"account":{"refresh_token":")" << rotated << R"("},"theme":"dark"})";
  auto bundle = core_telemetry::collect_diagnostics({"zel",
                                                     logs,
                                                     {"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"},
                                                     {{"prefs.json", folder / "prefs.json"}},
                                                     folder / "out",
                                                     7});
  ASSERT_TRUE(bundle) << bundle.error();

  const std::string journal_and_records = read_folder(logs);
  const std::string packed = unzip_all(*bundle);
  EXPECT_NE(journal_and_records.find("a sign-in request was refused"), std::string::npos);
  EXPECT_NE(journal_and_records.find("\"kind\":\"panic\""), std::string::npos);
  EXPECT_NE(packed.find("request failed"), std::string::npos);
  for (const auto& secret : secrets) {
    SCOPED_TRACE(secret);
    ASSERT_GE(secret.size(), 6u);
    EXPECT_EQ(journal_and_records.find(secret), std::string::npos);
    EXPECT_EQ(packed.find(secret), std::string::npos);
  }
  core_telemetry::remove_running_marker();
  ::unsetenv("LOCALAPPDATA");
  ::unsetenv("CORE_LOG");
}

}  // namespace
