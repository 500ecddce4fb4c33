#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/client/http.h"

namespace core_client {

// Why the device client could not do what was asked; the sign-in form shows it.
enum class AccountReason { Disabled, Elsewhere, Unstated };

struct SignInFailure {
  enum class Kind {
    Unreachable,
    Untrusted,
    NotOffered,
    Refused,
    TooManyTries,
    Locked,
    ProviderRefused,
    TimedOut,
    Cancelled,
    NoBrowser,
    Account,
    DeviceRemoved,
    NotUnderstood,
    Replaced,
    Failed,
  };
  Kind kind = Kind::Failed;
  std::optional<std::int64_t> locked_until;         // Locked: the instant, Unix seconds, when given
  AccountReason account = AccountReason::Unstated;  // Account
  std::string text;                                 // Failed

  static SignInFailure of(Kind kind) {
    return SignInFailure{kind, std::nullopt, AccountReason::Unstated, {}};
  }
  static SignInFailure failed(std::string text) {
    return SignInFailure{Kind::Failed, std::nullopt, AccountReason::Unstated, std::move(text)};
  }
  static SignInFailure locked(std::optional<std::int64_t> until) {
    return SignInFailure{Kind::Locked, until, AccountReason::Unstated, {}};
  }
  static SignInFailure account_failure(AccountReason reason) {
    return SignInFailure{Kind::Account, std::nullopt, reason, {}};
  }
  bool operator==(const SignInFailure&) const = default;

  // The user's text in the current language; empty for Cancelled (nothing to show).
  std::string message() const;
  // "Locked(Some(1797411903))", "Account(Elsewhere)", "Failed(\"no token\")": for logs.
  std::string debug() const;
};

// The current time in whole Unix seconds.
std::int64_t unix_now();

// A request that got no reply: Untrusted when the client's description names a
// certificate problem, else Unreachable.
SignInFailure is_certificate_error(const http::Error& error);

namespace device {

// Keeps the failure for the sign-in form unless it is Refused; always gives Refused.
SignInFailure keep_sign_in_failure(SignInFailure failure);
// The kept failure, once.
std::optional<SignInFailure> take_sign_in_failure();

// What a reply status other than the handled ones means.
SignInFailure status_failure(std::uint16_t status);

}  // namespace device
}  // namespace core_client
