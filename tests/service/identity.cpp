#include "tests/service/identity.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include "core/identity/crypto.h"
#include "tests/service/json_util.h"
#include "tests/service/sign_in.h"

namespace test_service {
namespace {

std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos)
      return parts;
    start = dot + 1;
  }
}

// Verifies an ES256 signature (r||s) over `input` with the public point (x, y).
bool verify_es256(const std::string& x,
                  const std::string& y,
                  std::string_view input,
                  const std::string& signature) {
  if (x.size() != 32 || y.size() != 32 || signature.size() != 64)
    return false;
  std::string point = "\x04" + x + y;
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>("P-256"), 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()),
      OSSL_PARAM_construct_end(),
  };
  EVP_PKEY_CTX* from = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
  EVP_PKEY* key = nullptr;
  const bool made = from && EVP_PKEY_fromdata_init(from) > 0 &&
                    EVP_PKEY_fromdata(from, &key, EVP_PKEY_PUBLIC_KEY, params) > 0;
  EVP_PKEY_CTX_free(from);
  if (!made)
    return false;
  ECDSA_SIG* sig = ECDSA_SIG_new();
  ECDSA_SIG_set0(sig, BN_bin2bn(reinterpret_cast<const unsigned char*>(signature.data()), 32, nullptr),
                 BN_bin2bn(reinterpret_cast<const unsigned char*>(signature.data()) + 32, 32, nullptr));
  unsigned char* der = nullptr;
  const int der_length = i2d_ECDSA_SIG(sig, &der);
  ECDSA_SIG_free(sig);
  const std::string digest = core_identity::sha256(input);
  EVP_PKEY_CTX* verify = EVP_PKEY_CTX_new(key, nullptr);
  const bool ok = verify && EVP_PKEY_verify_init(verify) > 0 &&
                  EVP_PKEY_verify(verify, der, static_cast<size_t>(der_length),
                                  reinterpret_cast<const unsigned char*>(digest.data()), digest.size()) == 1;
  EVP_PKEY_CTX_free(verify);
  OPENSSL_free(der);
  EVP_PKEY_free(key);
  return ok;
}

std::string random_part(std::size_t bytes) {
  return core_identity::base64url(core_identity::random_bytes(bytes));
}

}  // namespace

std::string IdentityState::add_session(const std::string& device, const std::string& refresh) {
  std::lock_guard lock(mutex_);
  const std::string id = "session-" + std::to_string(next_session_++);
  sessions_[id] = Session{device, refresh, {}, 0, {}};
  return id;
}

std::optional<std::string> IdentityState::refresh_of(const std::string& session) const {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(session);
  if (it == sessions_.end())
    return std::nullopt;
  return it->second.refresh;
}

void IdentityState::refuse_session(const std::string& session, int status, const std::string& error) {
  std::lock_guard lock(mutex_);
  auto& s = sessions_[session];
  s.refuse_status = status;
  s.refuse_error = error;
}

void IdentityState::revoke_tokens() {
  std::lock_guard lock(mutex_);
  tokens_.clear();
}

std::string IdentityState::last_refusal() const {
  std::lock_guard lock(mutex_);
  return last_refusal_;
}

int IdentityState::token_requests(const std::string& audience) const {
  std::lock_guard lock(mutex_);
  if (audience.empty()) {
    int total = 0;
    for (const auto& [_, count] : token_requests_)
      total += count;
    return total;
  }
  auto it = token_requests_.find(audience);
  return it == token_requests_.end() ? 0 : it->second;
}

int IdentityState::refresh_requests() const {
  std::lock_guard lock(mutex_);
  return refresh_requests_;
}

int IdentityState::rotations() const {
  std::lock_guard lock(mutex_);
  return rotations_;
}

IdentityState::Settings IdentityState::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void IdentityState::set_settings(const Settings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

std::string IdentityState::audience_of(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return audience_locked(path);
}

std::string IdentityState::audience_locked(const std::string& path) const {
  if (path.starts_with("/files/"))
    return "files";
  if (path.starts_with("/gobrin/"))
    return "gobrin";
  if (path.starts_with("/core/"))
    return settings_.audience;
  return "zel";
}

std::string IdentityState::refuse(std::string why) {
  last_refusal_ = why;
  return why;
}

std::expected<std::string, std::string> IdentityState::check_proof(const Request& request,
                                                                   const std::string* token) {
  auto proof = request.header("dpop");
  if (!proof)
    return std::unexpected(refuse("missing_dpop_proof"));
  const auto parts = split_dots(*proof);
  if (parts.size() != 3)
    return std::unexpected(refuse("invalid_dpop_proof"));
  auto header_text = core_identity::base64url_decode(parts[0]);
  auto claims_text = core_identity::base64url_decode(parts[1]);
  auto signature = core_identity::base64url_decode(parts[2]);
  if (!header_text || !claims_text || !signature)
    return std::unexpected(refuse("invalid_dpop_proof"));
  auto header = parse_json(*header_text);
  auto claims = parse_json(*claims_text);
  if (!header || !claims || !header->is_object() || !claims->is_object())
    return std::unexpected(refuse("invalid_dpop_proof"));
  const json::Value* jwk = header->find("jwk");
  if (string_member(*header, "typ") != "dpop+jwt" || string_member(*header, "alg") != "ES256" || !jwk ||
      string_member(*jwk, "kty") != "EC" || string_member(*jwk, "crv") != "P-256")
    return std::unexpected(refuse("invalid_dpop_header"));
  const auto x_text = string_member(*jwk, "x").value_or("");
  const auto y_text = string_member(*jwk, "y").value_or("");
  auto x = core_identity::base64url_decode(x_text);
  auto y = core_identity::base64url_decode(y_text);
  const std::string input(proof->substr(0, parts[0].size() + 1 + parts[1].size()));
  if (!x || !y || !verify_es256(*x, *y, input, *signature))
    return std::unexpected(refuse("invalid_dpop_signature"));

  if (string_member(*claims, "htm") != request.method)
    return std::unexpected(refuse("dpop_method_mismatch"));
  const std::string htu = request.url.substr(0, request.url.find_first_of("?#"));
  if (string_member(*claims, "htu") != htu)
    return std::unexpected(refuse("dpop_url_mismatch"));
  const json::Value* iat = claims->find("iat");
  const auto settings = settings_;
  if (!iat || !iat->as_i64() || std::llabs(*iat->as_i64() - service_.now()) > settings.proof_window)
    return std::unexpected(refuse("dpop_stale"));
  if (token) {
    if (string_member(*claims, "ath") != core_identity::base64url(core_identity::sha256(*token)))
      return std::unexpected(refuse("dpop_token_hash_mismatch"));
  }
  if (settings.nonce && string_member(*claims, "nonce") != settings.nonce)
    return std::unexpected(refuse("use_dpop_nonce"));
  auto jti = string_member(*claims, "jti");
  if (!jti || jti->empty() || !seen_jti_.insert(*jti).second)
    return std::unexpected(refuse("dpop_replayed"));

  // RFC 7638 thumbprint: the required members in lexical order, no white space.
  const std::string thumb_input =
      R"({"crv":"P-256","kty":"EC","x":")" + x_text + R"(","y":")" + y_text + R"("})";
  return core_identity::base64url(core_identity::sha256(thumb_input));
}

std::expected<std::string, std::string> IdentityState::check(const Request& request, Auth auth) {
  std::lock_guard lock(mutex_);
  if (auth == Auth::Proof) {
    auto key = check_proof(request, nullptr);
    if (!key)
      return std::unexpected(key.error());
    return std::string();
  }
  auto authorization = request.header("authorization");
  if (!authorization || !authorization->starts_with("DPoP "))
    return std::unexpected(refuse("missing_token"));
  const std::string token(authorization->substr(5));
  auto it = tokens_.find(token);
  if (it == tokens_.end())
    return std::unexpected(refuse("invalid_token"));
  const Token found = it->second;
  if (found.expires_at <= service_.now())
    return std::unexpected(refuse("token_expired"));
  if (found.audience != audience_locked(request.path))
    return std::unexpected(refuse("wrong_audience"));
  auto key = check_proof(request, &token);
  if (!key)
    return std::unexpected(key.error());
  if (*key != found.key)
    return std::unexpected(refuse("token_bound_to_another_key"));
  return found.session;
}

Response IdentityState::token(const Request& request, const std::string&) {
  auto body = parse_json(request.body);
  if (!body || !body->is_object())
    return Response::json(R"({"error":"bad_request"})", 400);
  const auto refresh = string_member(*body, "refresh");
  const auto audience = string_member(*body, "audience");
  // The key of the proof that the route has checked.
  auto proof_key = [&]() -> std::string {
    auto parts = split_dots(request.header("dpop").value_or(""));
    auto header = parse_json(core_identity::base64url_decode(parts[0]).value_or(""));
    const json::Value* jwk = header ? header->find("jwk") : nullptr;
    const std::string input = R"({"crv":"P-256","kty":"EC","x":")" + string_member(*jwk, "x").value_or("") +
                              R"(","y":")" + string_member(*jwk, "y").value_or("") + R"("})";
    return core_identity::base64url(core_identity::sha256(input));
  }();
  std::lock_guard lock(mutex_);
  ++token_requests_[audience.value_or("")];
  for (auto& [id, session] : sessions_) {
    if (!refresh || session.refresh != *refresh)
      continue;
    if (session.refuse_status)
      return Response::json(R"({"error":")" + session.refuse_error + R"("})", session.refuse_status);
    if (session.key.empty())
      session.key = proof_key;
    if (session.key != proof_key)
      return Response::json(R"({"error":"device_key_mismatch"})", 401);
    const std::string value =
        core_identity::base64url(R"({"typ":"at"})") + "." + random_part(24) + "." + random_part(32);
    const std::int64_t lifetime = settings_.expires_in.value_or(600);
    tokens_[value] = Token{id, audience.value_or(""), session.key, service_.now() + lifetime};
    json::Value reply = json::Value::object();
    reply["access_token"] = value;
    reply["token_type"] = "DPoP";
    if (settings_.expires_in)
      reply["expires_in"] = *settings_.expires_in;
    return Response::json(to_json(reply));
  }
  return Response::json(R"({"error":"session_unknown"})", 401);
}

Response IdentityState::refresh(const Request& request, const std::string&) {
  auto body = parse_json(request.body);
  const auto refresh = body ? string_member(*body, "refresh") : std::nullopt;
  std::lock_guard lock(mutex_);
  ++refresh_requests_;
  for (auto& [id, session] : sessions_) {
    if (!refresh || session.refresh != *refresh)
      continue;
    if (session.refuse_status)
      return Response::json(R"({"error":")" + session.refuse_error + R"("})", session.refuse_status);
    session.refresh = "refresh-" + random_part(18);
    ++rotations_;
    json::Value reply = json::Value::object();
    reply["refresh"] = session.refresh;
    return Response::json(to_json(reply));
  }
  return Response::json(R"({"error":"session_unknown"})", 401);
}

Response IdentityState::sign_out(const Request& request) {
  auto body = parse_json(request.body);
  const auto refresh = body ? string_member(*body, "refresh") : std::nullopt;
  std::lock_guard lock(mutex_);
  ++sign_outs_;
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (!refresh || it->second.refresh != *refresh)
      continue;
    const std::string session = it->first;
    sessions_.erase(it);
    std::erase_if(tokens_, [&](const auto& token) { return token.second.session == session; });
    return Response::json("{}");
  }
  return Response::json(R"({"error":"session_unknown"})", 401);
}

int IdentityState::sign_outs() const {
  std::lock_guard lock(mutex_);
  return sign_outs_;
}

void register_identity_routes(Service& service) {
  service.route("GET", "/core/login/native", Auth::None, [](Call& call) {
    json::Value reply = call.service.sign_in().offer_json();
    reply["audience"] = call.service.identity().settings().audience;
    return Response::json(to_json(reply));
  });
  service.route("POST", "/core/device/token", Auth::Proof,
                [](Call& call) { return call.service.identity().token(call.request, call.session); });
  service.route("POST", "/core/device/refresh", Auth::Proof,
                [](Call& call) { return call.service.identity().refresh(call.request, call.session); });
  service.route("POST", "/core/device/out", Auth::Proof,
                [](Call& call) { return call.service.identity().sign_out(call.request); });
}

}  // namespace test_service
