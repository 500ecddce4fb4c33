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
#include "lib/ui/app.h"
#include "lib/ui/task.h"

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

// The size asked of the service for a wanted size: 32, 64, 128, 256 or 512,
// so that a person has at most five picture sizes.
std::uint32_t photo_size_bucket(std::uint32_t wanted);

// The window-wide source of people's pictures: the fetch of a person's key at
// a size, and the rule that turns the size wanted into the size fetched.
struct FaceSource {
  PictureFetcher fetch;
  std::function<std::uint32_t(std::uint32_t)> size_rule;
};

// Installs the source of people's pictures under "{base}/people/{key}/photo?size={bucket}",
// and the kit's picture cache that fetches through it.
void install_face_source(ui::App& app,
                         std::shared_ptr<core_client::http::Client> client,
                         std::string_view base,
                         std::shared_ptr<core_client::device::Device> device);
// The installed source, if any.
const FaceSource* face_source(const ui::App& app);

// Installs the source and starts fetching the account's own profile
// ("{base}/me") on the kit's network runtime; the task gives the profile.
ui::Task<std::optional<AccountProfile>> start_faces(ui::App& app,
                                                    std::shared_ptr<core_client::http::Client> client,
                                                    std::string_view base,
                                                    std::shared_ptr<core_client::device::Device> device);

}  // namespace core_shell::face
