#pragma once

// The sign-in window: the sign-in page of one `SignIn` entity in a window of
// its own. When the user has signed in, the window closes and the
// application hears of it; when the user closes it, the application is told
// that nobody signed in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/kit/shell/app/sign_in.h"
#include "core/kit/shell/app/sign_in_page.h"
#include "lib/ui/window.h"

namespace core_shell::app::sign_in {

// What the application hands to its sign-in window.
struct SignInSetup {
  std::string server_base;
  std::optional<std::string> join_link;
  std::string_view display_name;
  std::string_view product;
  std::string_view logo;  // an encoded picture
  std::uint32_t brand_colour = 0;
  bool dark = false;
  std::shared_ptr<core_client::http::Client> client;
};

// A completed sign-in, with the join link of the setup.
using OnSignedIn =
    std::function<void(const SignedIn&, const std::optional<std::string>& join_link, ui::App&)>;
// The user closed the window without signing in.
using OnClosed = std::function<void(ui::App&)>;

struct SignInWindowOptions {
  SignInHooks hooks = default_hooks();
  // Drawn offscreen only (tests).
  bool headless = false;
  TakeUpdate take_update;
};

// Opens the window; its entity fetches the offer once the window is up.
ui::WindowHandle open_sign_in_window(ui::App& app,
                                     SignInSetup setup,
                                     OnSignedIn on_signed_in,
                                     OnClosed on_closed,
                                     SignInWindowOptions options = {});

// The sign-in entity of an open sign-in window (tests drive it).
std::optional<ui::Entity<SignIn>> sign_in_of(ui::App& app, ui::WindowHandle window);

}  // namespace core_shell::app::sign_in
