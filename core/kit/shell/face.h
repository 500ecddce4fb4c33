#pragma once

// The signed-in account's profile and people's pictures, fetched from the
// sign-in service with the device's access token. Failures give nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/device.h"
#include "core/client/http.h"

namespace core_shell::face {

struct AccountProfile {
  std::optional<std::string> id;
  std::optional<std::string> email;
  std::optional<std::string> language;
  bool operator==(const AccountProfile&) const = default;
};

// GET of the profile address ("{base}/me"), whatever its status, read as JSON.
std::optional<AccountProfile> fetch_profile(std::string_view url,
                                            core_client::device::Device& device,
                                            core_client::http::Client& client);

// A person's picture at one of the sizes of `picture_size`: the reply's bytes.
using PictureFetcher = std::function<std::optional<std::string>(std::string_view key, std::uint32_t size)>;

// The fetcher of "{base}/people/{key}/photo?size={size}" (trailing "/" of the base dropped).
PictureFetcher fetch_picture(std::string base,
                             std::shared_ptr<core_client::device::Device> device,
                             std::shared_ptr<core_client::http::Client> client);

// The size asked of the service for a wanted size: 32, 64, 128, 256 or 512.
std::uint32_t picture_size(std::uint32_t wanted);

}  // namespace core_shell::face
