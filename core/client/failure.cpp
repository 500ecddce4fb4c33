#include "core/client/failure.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace core_client {
namespace {

struct Slot {
  std::mutex mutex;
  std::optional<SignInFailure> kept;
};

Slot& slot() {
  static Slot instance;
  return instance;
}

}  // namespace

std::int64_t unix_now() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::seconds>(now).count();
}

SignInFailure is_certificate_error(const http::Error& error) {
  const auto& text = error.text;
  if (text.find("certificate") != std::string::npos || text.find("Certificate") != std::string::npos ||
      text.find("UnknownIssuer") != std::string::npos)
    return SignInFailure::of(SignInFailure::Kind::Untrusted);
  return SignInFailure::of(SignInFailure::Kind::Unreachable);
}

namespace device {

SignInFailure keep_sign_in_failure(SignInFailure failure) {
  if (failure.kind != SignInFailure::Kind::Refused) {
    std::lock_guard lock(slot().mutex);
    slot().kept = std::move(failure);
  }
  return SignInFailure::of(SignInFailure::Kind::Refused);
}

std::optional<SignInFailure> take_sign_in_failure() {
  std::lock_guard lock(slot().mutex);
  return std::exchange(slot().kept, std::nullopt);
}

SignInFailure status_failure(std::uint16_t status) {
  switch (status) {
    case 401:
    case 403: return SignInFailure::of(SignInFailure::Kind::Refused);
    case 404:
    case 405:
    case 410:
    case 426:
    case 501: return SignInFailure::of(SignInFailure::Kind::NotUnderstood);
    case 429: return SignInFailure::of(SignInFailure::Kind::TooManyTries);
    default: return SignInFailure::failed("the server answered " + std::to_string(status));
  }
}

}  // namespace device
}  // namespace core_client
