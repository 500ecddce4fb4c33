#include "core/client/failure.h"

#include <chrono>
#include <mutex>
#include <utility>

#include "core/i18n/i18n.h"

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

std::string_view kind_name(SignInFailure::Kind kind) {
  using Kind = SignInFailure::Kind;
  switch (kind) {
    case Kind::Unreachable:
      return "Unreachable";
    case Kind::Untrusted:
      return "Untrusted";
    case Kind::NotOffered:
      return "NotOffered";
    case Kind::Refused:
      return "Refused";
    case Kind::TooManyTries:
      return "TooManyTries";
    case Kind::Locked:
      return "Locked";
    case Kind::ProviderRefused:
      return "ProviderRefused";
    case Kind::TimedOut:
      return "TimedOut";
    case Kind::Cancelled:
      return "Cancelled";
    case Kind::NoBrowser:
      return "NoBrowser";
    case Kind::Account:
      return "Account";
    case Kind::DeviceRemoved:
      return "DeviceRemoved";
    case Kind::NotUnderstood:
      return "NotUnderstood";
    case Kind::Replaced:
      return "Replaced";
    case Kind::Failed:
      return "Failed";
  }
  return "Failed";
}

std::string_view message_id(const SignInFailure& failure) {
  using Kind = SignInFailure::Kind;
  switch (failure.kind) {
    case Kind::Unreachable:
      return "Server neodpovídá.";
    case Kind::Untrusted:
      return "Certifikátu serveru tento počítač nevěří.";
    case Kind::NotOffered:
      return "Tento server přihlášení pro aplikace nenabízí.";
    case Kind::Refused:
      return "Přihlášení se nezdařilo.";
    case Kind::TooManyTries:
      return "Příliš mnoho pokusů.";
    case Kind::Locked:
      return "Účet je na chvíli zamčený.";
    case Kind::ProviderRefused:
      return "Poskytovatel přihlášení odmítl.";
    case Kind::TimedOut:
      return "Přihlášení nebylo dokončeno včas.";
    case Kind::Cancelled:
      return "";
    case Kind::NoBrowser:
      return "Nepodařilo se otevřít prohlížeč.";
    case Kind::Account:
      switch (failure.account) {
        case AccountReason::Disabled:
          return "This account is disabled.";
        case AccountReason::Elsewhere:
          return "This account is not in this organisation.";
        case AccountReason::Unstated:
          return "This account is not allowed in.";
      }
      return "This account is not allowed in.";
    case Kind::DeviceRemoved:
      return "This device was removed. Sign in again.";
    case Kind::NotUnderstood:
      return "The server's answer was not understood.";
    case Kind::Replaced:
      return "A newer version is installed. Restart to use it.";
    case Kind::Failed:
      return "Přihlášení se nepodařilo.";
  }
  return "Přihlášení se nepodařilo.";
}

}  // namespace

std::string SignInFailure::message() const {
  if (kind == Kind::Cancelled)
    return {};
  return std::string(core_i18n::tr(message_id(*this)));
}

std::string SignInFailure::debug() const {
  std::string text(kind_name(kind));
  if (kind == Kind::Locked) {
    text += locked_until ? "(Some(" + std::to_string(*locked_until) + "))" : "(None)";
  } else if (kind == Kind::Account) {
    text += account == AccountReason::Disabled    ? "(Disabled)"
            : account == AccountReason::Elsewhere ? "(Elsewhere)"
                                                  : "(Unstated)";
  } else if (kind == Kind::Failed) {
    text += "(\"";
    for (const char c : this->text) {
      if (c == '"' || c == '\\')
        text += '\\';
      if (c == '\n') {
        text += "\\n";
        continue;
      }
      text += c;
    }
    text += "\")";
  }
  return text;
}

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
    case 403:
      return SignInFailure::of(SignInFailure::Kind::Refused);
    case 404:
    case 405:
    case 410:
    case 426:
    case 501:
      return SignInFailure::of(SignInFailure::Kind::NotUnderstood);
    case 429:
      return SignInFailure::of(SignInFailure::Kind::TooManyTries);
    default:
      return SignInFailure::failed("the server answered " + std::to_string(status));
  }
}

}  // namespace device
}  // namespace core_client
