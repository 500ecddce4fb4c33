#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/failure.h"
#include "core/client/http.h"
#include "core/client/session.h"
#include "core/identity/dpop.h"
#include "lib/json/value.h"
#include "lib/platform/credentials.h"
#include "lib/platform/key_storage.h"

namespace core_client::device {

// The device key's public part as a JSON Web Key.
struct Jwk : core_identity::identity::dpop::Jwk {
  // From an uncompressed 65-byte P-256 point (0x04, X, Y); nothing for anything else.
  static std::optional<Jwk> from_point(std::string_view point);
};

// The device key: the private part never leaves its key storage.
class DeviceKey {
 public:
  virtual ~DeviceKey() = default;
  virtual Jwk public_jwk() const = 0;
  // SHA-256 and ECDSA P-256 of the bytes, r then s (64 bytes); empty when the
  // key storage refuses (an error event is logged, nothing is thrown).
  virtual std::string sign(std::string_view bytes) const = 0;
  // "tpm" or "software".
  virtual std::string_view assurance() const = 0;
  virtual void delete_key() = 0;
};

// The device key kept in the platform's key storage.
class CngKey final : public DeviceKey {
 public:
  CngKey(Jwk jwk, std::string assurance, std::unique_ptr<platform::KeyHandle> handle)
      : jwk_(std::move(jwk)), assurance_(std::move(assurance)), handle_(std::move(handle)) {}
  Jwk public_jwk() const override { return jwk_; }
  std::string sign(std::string_view bytes) const override;
  std::string_view assurance() const override { return assurance_; }
  void delete_key() override;

 private:
  Jwk jwk_;
  std::string assurance_;
  mutable std::mutex handle_mutex_;  // only guards delete against a signature in flight
  std::unique_ptr<platform::KeyHandle> handle_;
};

// The name under which the device key is kept.
inline constexpr std::string_view kDeviceKeyName = "core-suite-device-key";

// Opens (or, with `create`, makes) the device key in one provider; nothing when
// that provider gives no usable key.
std::unique_ptr<CngKey> create_device_key(platform::KeyStorage& storage,
                                          std::string_view provider,
                                          std::string_view assurance,
                                          bool create);

// Where the device session is kept, by server address.
class SessionStore {
 public:
  virtual ~SessionStore() = default;
  virtual std::optional<Held> load(std::string_view key) = 0;
  virtual bool save(std::string_view key, const Held& held) = 0;
  virtual void remove(std::string_view key) = 0;
};

// The session as the generic credential "suite:{key}" of the credential store.
class CredentialStore final : public SessionStore {
 public:
  explicit CredentialStore(platform::CredentialBackend& backend = platform::credential_backend())
      : backend_(backend) {}
  std::optional<Held> load(std::string_view key) override;
  bool save(std::string_view key, const Held& held) override;
  void remove(std::string_view key) override;

 private:
  platform::CredentialBackend& backend_;
};

struct CachedToken {
  std::string token;
  std::int64_t expires_at = 0;
  // Every copy wipes its token when it is dropped.
  ~CachedToken() { platform::wipe(token); }
};

// Timings of the refresh lock and of the refresh retries.
struct Timings {
  int lock_attempts = 200;
  std::chrono::milliseconds lock_poll{50};
  // Past the longest rotation: three refresh requests of 30 seconds and their pauses.
  std::int64_t lock_stale_seconds = 120;
  std::chrono::milliseconds refresh_retry{300};
  int refresh_attempts = 3;
};

// The device client of one sign-in service and server, shared by reference.
struct Device {
  std::string base;    // the sign-in service's address, no trailing "/"
  std::string server;  // the server address as given: the key of the stored session
  std::string app;
  std::filesystem::path lock_path;
  std::shared_ptr<http::Client> client;
  std::shared_ptr<DeviceKey> key;
  std::shared_ptr<SessionStore> store;
  // Shared by every Device of the process.
  std::shared_ptr<std::mutex> rotation;
  std::shared_ptr<std::atomic<bool>> replaced;

  std::mutex tokens_mutex;  // held across one "/device/token" exchange
  std::map<std::string, CachedToken> tokens;

  std::mutex core_audience_mutex;  // one caller at a time fills the cell
  std::optional<std::string> core_audience;

  Timings timings;

  // Finds or makes the device key (TPM provider first, existing keys before new
  // ones); the failure is "no device key could be made".
  static std::expected<std::shared_ptr<Device>, std::string> open(
      std::shared_ptr<http::Client> client,
      std::string_view base,
      std::string_view server,
      std::string_view app,
      platform::KeyStorage& storage = platform::key_storage());
  static std::shared_ptr<Device> make(std::shared_ptr<http::Client> client,
                                      std::string_view base,
                                      std::string_view server,
                                      std::string_view app,
                                      std::shared_ptr<DeviceKey> key,
                                      std::shared_ptr<SessionStore> store,
                                      std::filesystem::path lock_path);

  // The name in the stored session, if one is stored.
  std::optional<std::string> stored_session_name();
};

// The refresh lock file: LOCALAPPDATA (else HOME, else $XDG_RUNTIME_DIR; never a
// folder other users share), then "suite", then "refresh.lock".
std::expected<std::filesystem::path, std::string> default_lock_path();

// The process-wide superseded flag: set when a newer version was installed
// over this copy; every token request then fails with Replaced.
std::shared_ptr<std::atomic<bool>> replaced_flag();

// The DPoP proof of a request, signed with the device key, at the current time.
std::string dpop_proof(const Device& device,
                       std::string_view method,
                       std::string_view url,
                       const std::optional<std::string>& access_token);

// POSTs a JSON object to a path under the device's base with a proof and no
// token; the reply's JSON value, or the failure the reply means.
std::expected<json::Value, SignInFailure> post_signed(Device& device,
                                                      std::string_view path,
                                                      const json::Value& body);

// An access token for an audience: from the cache while it has more than 60
// seconds left (unless `activity`), else from "/device/token", after rotating
// the refresh value when it is a day old.
std::expected<std::string, SignInFailure> request_device_token(Device& device,
                                                               std::string_view audience,
                                                               bool activity);

// The "authorization" and "dpop" values of a request for an audience.
struct AuthorizationPair {
  std::string authorization;
  std::string dpop;
};
std::expected<AuthorizationPair, SignInFailure> authorization(Device& device,
                                                              std::string_view method,
                                                              std::string_view url,
                                                              std::string_view audience,
                                                              bool activity);
// The same for the sign-in service's own paths, whose audience its options name.
std::expected<AuthorizationPair, SignInFailure> core_authorization(Device& device,
                                                                   std::string_view method,
                                                                   std::string_view url);

// "dev-" and 32 lower-case hex digits, or the stored session's device.
std::string new_device_id(Device& device);
// {"device", "assurance", "app"}: the members every sign-in body starts with.
json::Value device_body(const Device& device, std::string_view device_id);

}  // namespace core_client::device
