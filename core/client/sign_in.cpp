#include "core/client/sign_in.h"

#include <map>

#include "core/client/json_text.h"
#include "core/client/native.h"
#include "core/client/secret.h"
#include "core/client/utf8.h"

namespace core_client {
namespace {

using Kind = SignInFailure::Kind;

}  // namespace

namespace native {

std::expected<SignInOffer, SignInFailure> fetch_offer(std::string_view api, http::Client& client) {
  http::Request request;
  request.url = std::string(api) + "/login/native";
  request.timeout = std::chrono::seconds(20);
  auto reply = client.send(request);
  if (!reply)
    return std::unexpected(is_certificate_error(reply.error()));
  if (reply->status < 200 || reply->status > 299)
    return std::unexpected(SignInFailure::of(Kind::NotOffered));
  if (reply->body_error)
    return std::unexpected(SignInFailure::of(Kind::NotUnderstood));
  auto offer = read_options(reply->body);
  if (!offer)
    return std::unexpected(SignInFailure::of(Kind::NotUnderstood));
  return std::move(*offer);
}

std::expected<std::pair<std::string, SignInOffer>, SignInFailure> find_offer(std::string_view server,
                                                                             http::Client& client) {
  SignInFailure last = SignInFailure::of(Kind::NotOffered);
  for (const std::string_view suffix : {"/core", "/api"}) {
    std::string api = std::string(server) + std::string(suffix);
    auto offer = fetch_offer(api, client);
    if (offer)
      return std::pair{std::move(api), std::move(*offer)};
    if (offer.error().kind == Kind::Unreachable || offer.error().kind == Kind::Untrusted)
      return std::unexpected(offer.error());
    last = offer.error();
  }
  return std::unexpected(last);
}

}  // namespace native

namespace device {

std::expected<std::string, std::string> keep_session(Device& device,
                                                     const json::Value& reply,
                                                     std::string_view proposed_device) {
  auto refresh = text_member(reply, "refresh");
  auto session = text_member(reply, "session");
  const Wiped refresh_wiped(refresh);
  const Wiped session_wiped(session);
  if (!refresh || !session)
    return std::unexpected("no session");
  const auto name = text_member(reply, "name");
  if (!name)
    return std::unexpected("no name");
  const Held held{text_member(reply, "device").value_or(std::string(proposed_device)), *session, *refresh,
                  *name, unix_now()};
  if (!device.store->save(device.server, held))
    return std::unexpected("the credential store refused the sign-in");
  {
    // The tokens of an earlier session are not this session's.
    std::lock_guard lock(device.tokens_mutex);
    device.tokens.clear();
  }
  return *name;
}

std::expected<PasswordOutcome, SignInFailure> sign_in_password(Device& device,
                                                               std::string_view name,
                                                               std::string_view password) {
  const std::string id = new_device_id(device);
  json::Value body = device_body(device, id);
  const Wiped body_wiped(body);
  body["name"] = name;
  body["password"] = password;
  auto reply = post_signed(device, "/device/signin/password", body);
  const Wiped reply_wiped(reply);
  if (!reply)
    return std::unexpected(reply.error());
  if (const json::Value* second = reply->find("second_factor"); second && second->is_string())
    return PasswordOutcome{PasswordOutcome::SecondFactor{*second->as_string()}};
  auto kept = keep_session(device, *reply, id);
  if (!kept)
    return std::unexpected(SignInFailure::failed(kept.error()));
  return PasswordOutcome{PasswordOutcome::SignedIn{std::move(*kept)}};
}

std::expected<std::string, SignInFailure> sign_in_second(Device& device,
                                                         std::string_view challenge,
                                                         std::string_view code) {
  const std::string id = new_device_id(device);
  json::Value body = json::Value::object();
  const Wiped body_wiped(body);
  body["pending"] = challenge;
  body["code"] = trim_white(code);
  auto reply = post_signed(device, "/device/signin/second", body);
  const Wiped reply_wiped(reply);
  if (!reply)
    return std::unexpected(reply.error());
  auto kept = keep_session(device, *reply, id);
  if (!kept)
    return std::unexpected(SignInFailure::failed(kept.error()));
  return std::move(*kept);
}

std::expected<std::string, SignInFailure> audience(Device& device) {
  std::lock_guard lock(device.core_audience_mutex);
  if (!device.core_audience) {
    auto offer = native::fetch_offer(device.base, *device.client);
    if (!offer)
      return std::unexpected(offer.error());
    if (!offer->audience)
      return std::unexpected(SignInFailure::of(Kind::NotOffered));
    device.core_audience = std::move(offer->audience);
  }
  return *device.core_audience;
}

namespace {

std::string status_text(int status) {
  static const std::map<int, std::string_view> reasons = {{400, "Bad Request"},
                                                          {402, "Payment Required"},
                                                          {403, "Forbidden"},
                                                          {404, "Not Found"},
                                                          {405, "Method Not Allowed"},
                                                          {408, "Request Timeout"},
                                                          {409, "Conflict"},
                                                          {410, "Gone"},
                                                          {429, "Too Many Requests"},
                                                          {500, "Internal Server Error"},
                                                          {501, "Not Implemented"},
                                                          {502, "Bad Gateway"},
                                                          {503, "Service Unavailable"},
                                                          {504, "Gateway Timeout"}};
  auto found = reasons.find(status);
  return std::to_string(status) + (found == reasons.end() ? "" : " " + std::string(found->second));
}

}  // namespace

std::expected<void, SignInFailure> sign_out(Device& device) {
  auto held = device.store ? device.store->load(device.server) : std::nullopt;
  if (!held)
    return {};
  std::expected<void, SignInFailure> outcome;
  http::Request request;
  request.method = "POST";
  request.url = device.base + "/device/out";
  request.headers.push_back({"dpop", dpop_proof(device, "POST", request.url, std::nullopt)});
  request.headers.push_back({"content-type", "application/json"});
  json::Value body = json::Value::object();
  const Wiped body_wiped(body);
  body["refresh"] = held->refresh;
  request.body = to_text(body);
  const Wiped request_wiped(request);
  request.timeout = std::chrono::seconds(30);
  if (auto reply = device.client->send(request); !reply) {
    outcome = std::unexpected(SignInFailure::of(Kind::Unreachable));
  } else if ((reply->status < 200 || reply->status > 299) && reply->status != 401) {
    outcome = std::unexpected(SignInFailure::failed("the server answered " + status_text(reply->status)));
  }
  // Signed out here whatever the server said.
  device.store->remove(device.server);
  {
    std::lock_guard lock(device.tokens_mutex);
    device.tokens.clear();
  }
  return outcome;
}

std::expected<http::Request, SignInFailure> sign_request(Device& device,
                                                         const http::Request& request,
                                                         bool activity) {
  auto wanted = audience(device);
  if (!wanted)
    return std::unexpected(wanted.error());
  auto token = request_device_token(device, *wanted, activity);
  if (!token)
    return std::unexpected(token.error());
  if (request.url.empty() || request.method.empty())
    return std::unexpected(SignInFailure::failed("a request that cannot be repeated"));
  http::Request signed_request = request;
  signed_request.headers.push_back({"authorization", "DPoP " + *token});
  signed_request.headers.push_back(
      {"dpop", dpop_proof(device, signed_request.method, signed_request.url, *token)});
  return signed_request;
}

}  // namespace device
}  // namespace core_client
