#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/client/access.h"
#include "core/client/device.h"
#include "lib/platform/credentials.h"
#include "lib/platform/key_storage.h"
#include "tests/service/identity.h"
#include "tests/service/service.h"

namespace identity_test {

inline std::filesystem::path fresh_folder(const std::string& name) {
  static std::atomic<int> counter{0};
  auto folder = std::filesystem::temp_directory_path() /
                ("zel-identity-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A signed-in device against a local service over TLS: a key and a credential
// store of its own under a fresh folder, the service's CA as the system trust.
class SignedIn : public ::testing::Test {
 protected:
  explicit SignedIn(test_service::Options options = {}) : service(std::move(options)) {}

  void SetUp() override {
    folder = fresh_folder("device");
    ::setenv("SSL_CERT_FILE", service.ca().ca_file.c_str(), 1);
    keys = platform::file_key_storage(folder / "keys");
    credentials = platform::file_credentials(folder / "credentials");
    client = core_client::http::Client::make();
    auto key =
        core_client::device::create_device_key(*keys, platform::kSoftwareKeyProvider, "software", true);
    ASSERT_TRUE(key);
    store = std::make_shared<core_client::device::CredentialStore>(*credentials);
    device = core_client::device::Device::make(client, service.base() + "/core", service.base(), "zel",
                                               std::move(key), store, folder / "suite" / "refresh.lock");
    session = service.identity().add_session("dev-1", "refresh-1");
    ASSERT_TRUE(store->save(service.base(), core_client::Held{"dev-1", session, "refresh-1", "Ema Nová",
                                                              core_client::unix_now()}));
  }

  void TearDown() override {
    ::unsetenv("SSL_CERT_FILE");
    std::filesystem::remove_all(folder);
  }

  core_client::access::Access access() { return core_client::access::Access::make(service.base(), device); }

  test_service::Service service;
  std::filesystem::path folder;
  std::unique_ptr<platform::KeyStorage> keys;
  std::unique_ptr<platform::CredentialBackend> credentials;
  std::shared_ptr<core_client::http::Client> client;
  std::shared_ptr<core_client::device::CredentialStore> store;
  std::shared_ptr<core_client::device::Device> device;
  std::string session;
};

}  // namespace identity_test
