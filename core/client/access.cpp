#include "core/client/access.h"

#include <algorithm>

#include "lib/json/writer.h"

namespace core_client::access {

using Kind = SignInFailure::Kind;

Access Access::make(std::string_view server, std::shared_ptr<device::Device> device) {
  Access access;
  while (server.ends_with('/'))
    server.remove_suffix(1);
  access.base_ = std::string(server);
  access.ended_ = std::make_shared<std::atomic<bool>>(false);
  access.device_ = std::move(device);
  return access;
}

std::optional<std::string> Access::token_for(std::string_view audience) const {
  if (!device_ || ended_->load())
    return std::nullopt;
  auto token = device::request_device_token(*device_, audience, false);
  if (token)
    return std::move(*token);
  if (token.error().kind == Kind::Refused)
    ended_->store(true);
  return std::nullopt;
}

std::optional<std::string> Access::token() const {
  return token_for("zel");
}
std::optional<std::string> Access::files_token() const {
  return token_for("files");
}

std::optional<std::string> Access::renew_frame(std::optional<std::string>& remembered) const {
  return renew_frame_for(remembered, token());
}

std::optional<std::string> Access::files_renew_frame(std::optional<std::string>& remembered) const {
  return renew_frame_for(remembered, files_token());
}

bool Access::refresh() const {
  if (!device_ || ended_->load())
    return ended_->load();
  auto current = device::request_device_token(*device_, "zel", false);
  if (!current) {
    if (current.error().kind == Kind::Refused) {
      ended_->store(true);
      return true;
    }
    return ended_->load();
  }
  return std::holds_alternative<Ended>(fresh_token(*ended_, device_, "zel", *current));
}

std::optional<Credentials> authorize(const Access& access, std::string_view method, std::string_view url) {
  const auto& device = access.device();
  if (!device || access.ended())
    return std::nullopt;
  const std::string& base = access.base();
  if (url.size() <= base.size() || !url.starts_with(base) || url[base.size()] != '/')
    return std::nullopt;
  const std::string_view path = url.substr(base.size());
  std::expected<device::AuthorizationPair, SignInFailure> pair = std::unexpected(SignInFailure{});
  if (path.starts_with("/core/")) {
    pair = device::core_authorization(*device, method, url);
  } else {
    const std::string_view audience = path.starts_with("/files/")    ? "files"
                                      : path.starts_with("/gobrin/") ? "gobrin"
                                                                     : "zel";
    pair = device::authorization(*device, method, url, audience, false);
  }
  if (!pair) {
    if (pair.error().kind == Kind::Refused)
      access.ended_flag()->store(true);
    return std::nullopt;
  }
  return Credentials{std::move(pair->authorization), std::move(pair->dpop)};
}

FreshToken fresh_token(std::atomic<bool>& ended,
                       const std::shared_ptr<device::Device>& device,
                       std::string_view audience,
                       std::string_view refused) {
  if (!device)
    return Nothing{};
  if (ended.load())
    return Ended{};
  auto token = device::request_device_token(*device, audience, true);
  if (token) {
    if (*token == refused)
      return Nothing{};
    return Token{std::move(*token)};
  }
  if (token.error().kind == Kind::Refused) {
    ended.store(true);
    return Ended{};
  }
  return Nothing{};
}

std::optional<std::string> renew_frame_for(std::optional<std::string>& remembered,
                                           const std::optional<std::string>& token) {
  if (!token)
    return std::nullopt;
  if (std::count(token->begin(), token->end(), '.') != 2)
    return std::nullopt;
  if (remembered == token)
    return std::nullopt;
  remembered = token;
  json::Writer w;
  w.begin_object().key("t").string("renew").key("token").string(*token).end_object();
  return w.take();
}

}  // namespace core_client::access

namespace core_client {

std::chrono::nanoseconds reconnect_delay(std::chrono::nanoseconds delay, double r) {
  const double factor = 0.8 + 0.4 * std::clamp(r, 0.0, 1.0);
  const double seconds = std::chrono::duration<double>(delay).count() * factor;
  if (seconds > 5.0)
    return std::chrono::seconds(5);
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
}

}  // namespace core_client
