#pragma once

// What the browser sign-in's local page needs, prepared on the UI thread, and
// bringing the window back to the front after the user was in the browser.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/client/native.h"

namespace ui {
class Window;
}

namespace core_shell::app::sign_in {

// The application's branding as the sign-in shows it.
struct SignInBrand {
  std::string_view name;     // as users see it
  std::string_view app;      // the short name the device client is opened with
  std::string_view logo;     // an encoded picture
  std::uint32_t accent = 0;  // 0xRRGGBB
  bool dark = false;
};

core_client::native::LandingPage build_landing_page(const SignInBrand& brand);

// The logo fitted into 128 x 128 pixels as a PNG data address ("data:image/png;base64," alone when it
// does not decode).
std::string landing_picture(std::string_view logo);

// The header's colours: the accent (deepened in a dark brand) and the text on it.
std::pair<std::uint32_t, std::uint32_t> landing_accent(std::uint32_t accent, bool dark);

void raise_window(ui::Window& window);

}  // namespace core_shell::app::sign_in
