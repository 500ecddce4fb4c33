#pragma once

// The process start: build identity, the switches of the command line, the
// server base and the stored session.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/device.h"

namespace zel_app::main {

inline constexpr std::string_view kProduct = "zel";
inline constexpr std::string_view kDisplayName = "z\xC3\xA9l";
inline constexpr std::string_view kAppIdentity = "Marvask.Zel";

// The last `--join` and the link after it; a `--join` with nothing after it clears it.
std::optional<std::string> join_link(const std::vector<std::string>& args);
// The link after the first `--open`.
std::optional<std::string> open_link(const std::vector<std::string>& args);

// The service's base address without trailing "/": the build's own, unless
// `--server` or ZEL_SERVER names another.
std::string server_base(const std::vector<std::string>& args);

// The device for a server, or the failure as the user reads it.
std::expected<std::shared_ptr<core_client::device::Device>, std::string> open_device(std::string_view base);
// The name kept with the stored device session; nothing when nobody is signed in here.
std::optional<std::string> stored_session(std::string_view base);

}  // namespace zel_app::main
