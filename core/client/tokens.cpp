#include <algorithm>
#include <thread>

#include "core/client/device.h"
#include "core/client/json_text.h"
#include "core/client/log.h"
#include "core/client/native.h"
#include "core/client/refresh_lock.h"
#include "core/client/secret.h"
#include "core/client/sign_in.h"

namespace core_client::device {
namespace {

using Kind = SignInFailure::Kind;

bool ends_session(const SignInFailure& failure) {
  return failure.kind == Kind::Refused || failure.kind == Kind::Account ||
         failure.kind == Kind::DeviceRemoved;
}

std::optional<std::string> string_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  if (!member || !member->as_string())
    return std::nullopt;
  return *member->as_string();
}

// Swaps the stored refresh value for a new one. Runs under the process-wide
// rotation mutex and the refresh lock file; re-reads the stored session first,
// so a rotation that another thread or process finished meanwhile is not repeated.
std::expected<void, SignInFailure> rotate(Device& device) {
  std::lock_guard rotation(*device.rotation);
  const auto lock = RefreshLock::take(
      device.lock_path,
      {device.timings.lock_attempts, device.timings.lock_poll, device.timings.lock_stale_seconds});
  // Another process still rotates: its new value is stored when it ends, and the value held
  // now stays good until then, so this rotation is left to it rather than run alongside.
  if (!lock)
    return {};
  auto held = device.store->load(device.server);
  if (!held)
    return std::unexpected(SignInFailure::of(Kind::Refused));
  if (unix_now() - held->rotated < 86400)
    return {};
  std::optional<SignInFailure> last;
  for (int attempt = 0; attempt < device.timings.refresh_attempts; ++attempt) {
    json::Value body = json::Value::object();
    const Wiped body_wiped(body);
    body["refresh"] = held->refresh;
    auto reply = post_signed(device, "/device/refresh", body);
    const Wiped reply_wiped(reply);
    if (reply) {
      auto fresh = string_member(*reply, "refresh");
      const Wiped fresh_wiped(fresh);
      if (!fresh || fresh->empty())
        return std::unexpected(SignInFailure::failed("no credential"));
      Held rotated{held->device, held->session, std::move(*fresh), held->name, unix_now()};
      if (!device.store->save(device.server, rotated))
        return std::unexpected(SignInFailure::failed("the credential store refused the renewal"));
      return {};
    }
    if (reply.error().kind == Kind::Unreachable) {
      last = reply.error();
      std::this_thread::sleep_for(device.timings.refresh_retry);
      continue;
    }
    if (ends_session(reply.error())) {
      device.store->remove(device.server);
      return std::unexpected(keep_sign_in_failure(reply.error()));
    }
    return std::unexpected(reply.error());
  }
  return std::unexpected(last.value_or(SignInFailure::of(Kind::Unreachable)));
}

}  // namespace

std::expected<json::Value, SignInFailure> post_signed(Device& device,
                                                      std::string_view path,
                                                      const json::Value& body) {
  if (device.replaced->load())
    return std::unexpected(SignInFailure::of(Kind::Replaced));
  http::Request request;
  request.method = "POST";
  request.url = device.base + std::string(path);
  request.headers.push_back({"dpop", dpop_proof(device, "POST", request.url, std::nullopt)});
  request.headers.push_back({"content-type", "application/json"});
  request.body = to_text(body);
  const Wiped request_wiped(request);
  request.timeout = std::chrono::seconds(30);
  auto reply = device.client->send(request);
  const Wiped reply_wiped(reply);
  if (!reply) {
    log::event(log::Level::Warn, "core_client::device", "a sign-in request got no answer",
               {{"path", std::string(path)}, {"error", reply.error().text}});
    return std::unexpected(is_certificate_error(reply.error()));
  }
  const int status = reply->status;
  if (status < 200 || status > 299)
    log::event(log::Level::Warn, "core_client::device", "a sign-in request was refused",
               {{"path", std::string(path)}, {"status", std::to_string(status)}});
  if (status >= 200 && status <= 299) {
    if (reply->body_error)
      return std::unexpected(SignInFailure::of(Kind::NotUnderstood));
    auto value = parse_value(reply->body);
    if (!value)
      return std::unexpected(SignInFailure::of(Kind::NotUnderstood));
    return std::move(*value);
  }
  const json::Value refusal = parse_value(reply->body).value_or(json::Value());
  if (status == 401 || status == 403) {
    const auto error = string_member(refusal, "error");
    if (error == "account_disabled")
      return std::unexpected(SignInFailure::account_failure(AccountReason::Disabled));
    if (error == "account_elsewhere")
      return std::unexpected(SignInFailure::account_failure(AccountReason::Elsewhere));
    if (error == "account_refused")
      return std::unexpected(SignInFailure::account_failure(AccountReason::Unstated));
    if (error == "device_removed")
      return std::unexpected(SignInFailure::of(Kind::DeviceRemoved));
    return std::unexpected(SignInFailure::of(Kind::Refused));
  }
  if (status == 423) {
    const auto detail = string_member(refusal, "detail");
    constexpr std::string_view kPrefix = "locked until ";
    if (detail && detail->starts_with(kPrefix))
      return std::unexpected(
          SignInFailure::locked(parse_rfc3339(std::string_view(*detail).substr(kPrefix.size()))));
    return std::unexpected(SignInFailure::locked(std::nullopt));
  }
  return std::unexpected(status_failure(static_cast<std::uint16_t>(status)));
}

std::expected<std::string, SignInFailure> request_device_token(Device& device,
                                                               std::string_view audience,
                                                               bool activity) {
  if (device.replaced->load())
    return std::unexpected(SignInFailure::of(Kind::Replaced));
  {
    std::lock_guard lock(device.tokens_mutex);
    auto it = device.tokens.find(std::string(audience));
    if (!activity && it != device.tokens.end() && it->second.expires_at - unix_now() >= 61)
      return it->second.token;
  }
  {
    auto held = device.store->load(device.server);
    if (!held)
      return std::unexpected(SignInFailure::of(Kind::Refused));
    if (unix_now() - held->rotated >= 86400) {
      if (auto rotated = rotate(device); !rotated)
        return std::unexpected(rotated.error());
    }
  }
  std::lock_guard lock(device.tokens_mutex);
  auto held = device.store->load(device.server);
  if (!held)
    return std::unexpected(SignInFailure::of(Kind::Refused));
  json::Value body = json::Value::object();
  const Wiped body_wiped(body);
  body["refresh"] = held->refresh;
  body["audience"] = audience;
  body["app"] = device.app;
  body["activity"] = activity;
  auto reply = post_signed(device, "/device/token", body);
  const Wiped reply_wiped(reply);
  if (!reply) {
    if (ends_session(reply.error())) {
      device.store->remove(device.server);
      device.tokens.clear();
      return std::unexpected(keep_sign_in_failure(reply.error()));
    }
    return std::unexpected(reply.error());
  }
  auto token = string_member(*reply, "access_token");
  const Wiped token_wiped(token);
  if (!token || token->empty())
    return std::unexpected(SignInFailure::failed("no token"));
  std::int64_t lifetime = 600;
  if (const json::Value* expires = reply->find("expires_in"); expires && expires->is_integer()) {
    // A hostile or broken server may send any number: the lifetime stays within a day.
    if (auto seconds = expires->as_i64())
      lifetime = std::clamp<std::int64_t>(*seconds, 0, 86400);
  }
  CachedToken& cached = device.tokens[std::string(audience)];
  platform::wipe(cached.token);
  cached = CachedToken{*token, unix_now() + lifetime};
  return std::string(*token);
}

std::expected<AuthorizationPair, SignInFailure> authorization(Device& device,
                                                              std::string_view method,
                                                              std::string_view url,
                                                              std::string_view audience,
                                                              bool activity) {
  auto token = request_device_token(device, audience, activity);
  if (!token)
    return std::unexpected(token.error());
  AuthorizationPair pair;
  pair.dpop = dpop_proof(device, method, url, *token);
  pair.authorization = "DPoP " + *token;
  return pair;
}

std::expected<AuthorizationPair, SignInFailure> core_authorization(Device& device,
                                                                   std::string_view method,
                                                                   std::string_view url) {
  auto wanted = audience(device);
  if (!wanted)
    return std::unexpected(wanted.error());
  return authorization(device, method, url, *wanted, false);
}

}  // namespace core_client::device
