#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/failure.h"
#include "core/client/session.h"

namespace core_client::device {
struct Device;
}

namespace core_client::native {

// What the device sign-in service offers ("{base}/login/native", 20 seconds).
std::expected<Options, SignInFailure> sign_in_options(device::Device& device);

// 32 random bytes in unpadded base64url (43 characters).
std::string random_code();

// One query value of a redirect: "+" is a space, "%" and two hex digits a byte,
// anything else as it stands; invalid UTF-8 becomes U+FFFD.
std::string decode_query_value(std::string_view raw);

std::string escape_html(std::string_view text);

struct LandingPage {
  std::string language;
  std::string title;
  std::string icon;
  std::string success_heading;
  std::string success_text;
  std::string failure_heading;
  std::function<std::string(const SignInFailure&)> failure_text;
  // 24-bit RGB colours.
  std::uint32_t light_background = 0;
  std::uint32_t light_text = 0;
  std::uint32_t dark_background = 0;
  std::uint32_t dark_text = 0;
  std::uint32_t header_background = 0;
  std::uint32_t header_text = 0;
};

// The HTML page the loopback listener shows when the browser sign-in has ended.
std::string landing_page(const LandingPage& page, const std::optional<SignInFailure>& failure);

}  // namespace core_client::native

namespace core_client {

// Opens a URL in the user's browser: the program named by CORE_BROWSER (the
// whole value is its path), else the desktop's URL handler. NoBrowser when the
// program cannot be started.
std::expected<void, SignInFailure> open_browser(std::string_view url);

}  // namespace core_client
