#pragma once

// Browser sign-in with PKCE: a loopback listener of its own, the provider's
// page in the user's browser, the code that the browser brings back exchanged
// for a session, and a small landing page in the same tab.

#include <atomic>
#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "core/client/device.h"
#include "core/client/failure.h"
#include "core/client/native.h"
#include "core/client/session.h"

namespace core_client::native {

struct BrowserTimings {
  std::chrono::milliseconds redirect_wait{300000};
  std::chrono::milliseconds landing_window{5000};
  std::chrono::milliseconds poll{250};
  std::chrono::milliseconds read{2000};
};

// The provider's authorization address for one run.
std::string authorization_url(const Provider& provider,
                              std::string_view redirect_uri,
                              std::string_view state,
                              std::string_view nonce,
                              std::string_view challenge);

// Signs the device in through the browser; the account name. Stops with
// Cancelled when `cancel` is set while it waits for the browser.
std::expected<std::string, SignInFailure> native_sign_in(device::Device& device,
                                                         const Provider& provider,
                                                         const std::shared_ptr<std::atomic<bool>>& cancel,
                                                         const LandingPage& landing,
                                                         const BrowserTimings& timings = {});

// The second word of a request's first line, from one read of at most 4096
// bytes within `wait`; nothing when there is none.
std::optional<std::string> read_request_target(int connection, std::chrono::milliseconds wait);

// The next connection on any of the listeners within `wait` (nothing when none
// came), or the error of the listener that failed.
std::expected<std::optional<int>, std::error_code> accept_any(std::span<const int> listeners,
                                                              std::chrono::milliseconds wait);

}  // namespace core_client::native
