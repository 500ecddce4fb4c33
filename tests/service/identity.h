#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "tests/service/service.h"

namespace test_service {

// The device sign-in side of the service: device sessions with their refresh
// values, access tokens bound to the device key that asked for them, and the
// checks of every DPoP proof (signature, method, address, time window, token
// hash, nonce, replay).
class IdentityState {
 public:
  explicit IdentityState(Service& service) : service_(service) {}

  // A signed-in device; its key is bound at its first token request.
  std::string add_session(const std::string& device, const std::string& refresh);
  // The current refresh value of a session.
  std::optional<std::string> refresh_of(const std::string& session) const;
  // From now on the session's token and refresh requests are refused with this
  // status and "error" member (e.g. 403 and "account_disabled").
  void refuse_session(const std::string& session, int status, const std::string& error);
  // Every token issued so far stops being valid (the next request gets 401).
  void revoke_tokens();

  // Checks a request for a route's Auth; the session behind it, or the refusal
  // word that goes into the 401 reply's "error".
  std::expected<std::string, std::string> check(const Request& request, Auth auth);

  // Token and refresh exchanges (the route handlers).
  Response token(const Request& request, const std::string& session);
  Response refresh(const Request& request, const std::string& session);
  // "/device/out": the session of the refresh value ends, with its tokens.
  Response sign_out(const Request& request);
  int sign_outs() const;

  // What the proofs and tokens of the last refusal were refused for.
  std::string last_refusal() const;
  int token_requests(const std::string& audience = "") const;
  int refresh_requests() const;
  int rotations() const;

  // Settings a test changes.
  struct Settings {
    std::optional<std::int64_t> expires_in = 600;  // nothing: the reply leaves it out
    std::string audience = "core";                 // what "/login/native" announces for "/core/" paths
    std::int64_t proof_window = 60;                // seconds an "iat" may be off
    std::optional<std::string> nonce;              // when set, proofs must carry it
  };
  Settings settings() const;
  void set_settings(const Settings& settings);

  // The audience that a path's token must be for.
  std::string audience_of(const std::string& path) const;

 private:
  struct Session {
    std::string device;
    std::string refresh;
    std::string key;  // the thumbprint of the device key, once known
    int refuse_status = 0;
    std::string refuse_error;
  };
  struct Token {
    std::string session;
    std::string audience;
    std::string key;
    std::int64_t expires_at = 0;
  };
  // The thumbprint of the proof's key, or the refusal word.
  std::expected<std::string, std::string> check_proof(const Request& request, const std::string* token);
  std::string refuse(std::string why);
  std::string audience_locked(const std::string& path) const;

  Service& service_;
  mutable std::mutex mutex_;
  Settings settings_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, Token> tokens_;
  std::set<std::string> seen_jti_;
  std::map<std::string, int> token_requests_;
  int refresh_requests_ = 0;
  int rotations_ = 0;
  int sign_outs_ = 0;
  int next_session_ = 1;
  std::string last_refusal_;
};

}  // namespace test_service
