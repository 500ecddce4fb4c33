#pragma once

// Signing a device in: the offer of the sign-in service, name and password
// with an optional second factor, storing the session a sign-in returns, and
// signing the requests of the shell with the device's access token.

#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/client/device.h"
#include "core/client/failure.h"
#include "core/client/http.h"
#include "core/client/session.h"

namespace core_client {

// What the service offers applications: providers, password sign-in, token audience.
using SignInOffer = Options;

}  // namespace core_client

namespace core_client::native {

// GET "{api}/login/native" (20 seconds), no credentials.
std::expected<SignInOffer, SignInFailure> fetch_offer(std::string_view api, http::Client& client);

// Tries "{server}/core", then "{server}/api"; the base that answered and its offer.
std::expected<std::pair<std::string, SignInOffer>, SignInFailure> find_offer(std::string_view server,
                                                                             http::Client& client);

}  // namespace core_client::native

namespace core_client::device {

struct PasswordOutcome {
  struct SignedIn {
    std::string name;
  };
  struct SecondFactor {
    std::string challenge;
  };
  std::variant<SignedIn, SecondFactor> outcome;
};

// Stores the session of a successful sign-in reply; the account name, or the
// reason ("no session", "no name", "the credential store refused the sign-in").
std::expected<std::string, std::string> keep_session(Device& device,
                                                     const json::Value& reply,
                                                     std::string_view proposed_device);

// "/device/signin/password" with the device body, "name" and "password".
std::expected<PasswordOutcome, SignInFailure> sign_in_password(Device& device,
                                                               std::string_view name,
                                                               std::string_view password);
// "/device/signin/second" with "pending" and the trimmed "code"; the account name.
std::expected<std::string, SignInFailure> sign_in_second(Device& device,
                                                         std::string_view challenge,
                                                         std::string_view code);

// Ends the stored session: "/device/out" with its refresh value (a 401 means it had
// ended already), then forgets it on this computer and drops the cached tokens,
// whatever the server answered. No stored session: nothing is sent.
std::expected<void, SignInFailure> sign_out(Device& device);

// The token audience of the sign-in service's own paths, fetched once.
std::expected<std::string, SignInFailure> audience(Device& device);

// A copy of the request with "authorization" and "dpop" for the service's
// audience; the template stays with the caller to be signed again.
std::expected<http::Request, SignInFailure> sign_request(Device& device,
                                                         const http::Request& request,
                                                         bool activity);

}  // namespace core_client::device
