// A second process of the device client: asks for one access token with the
// device key and the stored session under the given folder. Exit code 0 when a
// token came back.
#include <cstdio>
#include <cstdlib>

#include "core/client/device.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: refresh_child <server> <ca file> <folder>\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[3];
  ::setenv("SSL_CERT_FILE", argv[2], 1);
  auto keys = platform::file_key_storage(folder / "keys");
  auto credentials = platform::file_credentials(folder / "credentials");
  auto key = core_client::device::create_device_key(*keys, platform::kSoftwareKeyProvider, "software", false);
  if (!key)
    return 3;
  auto device = core_client::device::Device::make(
      core_client::http::Client::make(), std::string(argv[1]) + "/core", argv[1], "zel", std::move(key),
      std::make_shared<core_client::device::CredentialStore>(*credentials),
      folder / "suite" / "refresh.lock");
  auto token = core_client::device::request_device_token(*device, "zel", false);
  return token ? 0 : 1;
}
