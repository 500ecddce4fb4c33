#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/client/browser_sign_in.h"
#include "core/client/device.h"
#include "core/client/sign_in.h"
#include "core/kit/shell/face.h"
#include "lib/base/file.h"
#include "lib/platform/credentials.h"
#include "lib/platform/key_storage.h"
#include "tests/service/service.h"
#include "tests/service/sign_in.h"
#include "tests/service/tests/fixture.h"

namespace sign_in_test {

using identity_test::fresh_folder;

// A device that is not signed in yet, against a local service over TLS that
// knows one account ("ema", with an authenticator code) and offers one provider.
class SignIn : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fresh_folder("device");
    ::setenv("SSL_CERT_FILE", service.ca().ca_file.c_str(), 1);
    keys = platform::file_key_storage(folder / "keys");
    credentials = platform::file_credentials(folder / "credentials");
    client = core_client::http::Client::make();
    service.sign_in().add_account(
        {"ema", "heslo 1", "Ema Nová", "123456", 0, "", "u-1", "ema@example.cz", "cs"});
    service.sign_in().add_account(
        {"petr", "tajné", "Petr Malý", std::nullopt, 0, "", "u-2", "petr@example.cz", "en"});
    service.sign_in().set_offer({true, {"idp"}, "petr", std::nullopt});
  }
  void TearDown() override {
    ::unsetenv("SSL_CERT_FILE");
    ::unsetenv("CORE_BROWSER");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // The device client as a start of the application opens it: the offer's
  // base, the key and the stored sessions of this machine.
  std::shared_ptr<core_client::device::Device> start() {
    auto found = core_client::native::find_offer(service.base(), *client);
    EXPECT_TRUE(found);
    auto opened =
        core_client::device::Device::open(client, found ? found->first : "", service.base(), "zel", *keys);
    EXPECT_TRUE(opened);
    auto device = *opened;
    device->store = std::make_shared<core_client::device::CredentialStore>(*credentials);
    device->lock_path = folder / "suite" / "refresh.lock";
    return device;
  }

  core_client::native::LandingPage landing() const {
    core_client::native::LandingPage page;
    page.language = "cs";
    page.title = "Zel";
    page.icon = "data:image/png;base64,";
    page.success_heading = "You are signed in";
    page.success_text = "You can close this tab";
    page.failure_heading = "Sign-in did not finish";
    page.failure_text = [](const core_client::SignInFailure& failure) { return failure.message(); };
    return page;
  }

  // Points CORE_BROWSER at the test browser in the given mode; its log file.
  std::filesystem::path use_browser(const std::string& mode) {
    const auto log = folder / ("browser-" + std::to_string(browsers++) + ".log");
    ::setenv("CORE_BROWSER", TEST_BROWSER, 1);
    ::setenv("BROWSER_MODE", mode.c_str(), 1);
    ::setenv("BROWSER_LOG", log.c_str(), 1);
    return log;
  }

  // The test browser's log once it has finished.
  static std::string browser_log(const std::filesystem::path& log) {
    for (int i = 0; i < 500; ++i) {
      auto text = base::read_file(log).value_or("");
      if (text.find("done\n") != std::string::npos)
        return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return base::read_file(log).value_or("(no browser log)");
  }

  core_client::Provider provider() const {
    auto offer = core_client::native::fetch_offer(service.base() + "/core", *client);
    EXPECT_TRUE(offer && !offer->providers.empty());
    return offer && !offer->providers.empty() ? offer->providers.front() : core_client::Provider{};
  }

  // The signed profile of the account the device holds.
  std::optional<core_shell::face::AccountProfile> profile_of(core_client::device::Device& device) {
    return core_shell::face::fetch_profile(service.base() + "/core/me", device, *client);
  }

  test_service::Service service;
  std::filesystem::path folder;
  std::unique_ptr<platform::KeyStorage> keys;
  std::unique_ptr<platform::CredentialBackend> credentials;
  std::shared_ptr<core_client::http::Client> client;
  int browsers = 0;
};

}  // namespace sign_in_test
