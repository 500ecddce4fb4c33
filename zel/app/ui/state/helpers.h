#pragma once

// Small helpers of the event application and the composers.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zel_app::ui::state {

// "{base}/core/branding/logo?v={version}", both as they are.
std::string branding_logo_url(std::string_view base, std::string_view version);

// The value kept under the key's full lower-case form (a table whose keys are lower case).
std::optional<std::string> lookup_lowercase(const std::map<std::string, std::string>& table,
                                            std::string_view key);

}  // namespace zel_app::ui::state
