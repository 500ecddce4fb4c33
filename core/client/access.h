#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/client/device.h"

namespace core_client::access {

// What a request must carry: the "authorization" and "dpop" values.
using Credentials = std::pair<std::string, std::string>;

struct Token {
  std::string value;
};
struct Ended {};
struct Nothing {};
using FreshToken = std::variant<Token, Ended, Nothing>;

// The app's one holder of request authorisation. Copies share the ended flag
// and the Device. Every operation blocks its caller while the token work runs.
class Access {
 public:
  static Access make(std::string_view server, std::shared_ptr<device::Device> device);

  const std::string& base() const { return base_; }
  const std::shared_ptr<device::Device>& device() const { return device_; }
  bool ended() const { return ended_->load(); }
  const std::shared_ptr<std::atomic<bool>>& ended_flag() const { return ended_; }

  // The current token of the "zel" audience (the live socket) and of "files".
  std::optional<std::string> token() const;
  std::optional<std::string> files_token() const;
  // A renew frame when the audience's token differs from the remembered one.
  std::optional<std::string> renew_frame(std::optional<std::string>& remembered) const;
  std::optional<std::string> files_renew_frame(std::optional<std::string>& remembered) const;
  // Renews the "zel" token after a refusal; true when the device session has ended.
  bool refresh() const;

 private:
  std::optional<std::string> token_for(std::string_view audience) const;
  std::string base_;
  std::shared_ptr<std::atomic<bool>> ended_;
  std::shared_ptr<device::Device> device_;
};

// The two header values for a request, or nothing: no Device, an ended session,
// an address outside the server, or a token that could not be had.
std::optional<Credentials> authorize(const Access& access, std::string_view method, std::string_view url);

FreshToken fresh_token(std::atomic<bool>& ended,
                       const std::shared_ptr<device::Device>& device,
                       std::string_view audience,
                       std::string_view refused);

// {"t":"renew","token":...} when the token has three dot-separated parts and
// differs from the remembered one, which it then becomes.
std::optional<std::string> renew_frame_for(std::optional<std::string>& remembered,
                                           const std::optional<std::string>& token);

}  // namespace core_client::access

namespace core_client {

// The wait before reconnecting: 80 to 120 percent of `delay` by r (clamped to
// 0..1), at most 5 seconds.
std::chrono::nanoseconds reconnect_delay(std::chrono::nanoseconds delay, double r);

}  // namespace core_client
