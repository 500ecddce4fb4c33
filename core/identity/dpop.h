#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core_identity::identity::dpop {

// A P-256 public key as a JSON Web Key; x and y are the 32-byte coordinates in base64url.
struct Jwk {
  std::string kty = "EC";
  std::string crv = "P-256";
  std::string x;
  std::string y;
  bool operator==(const Jwk&) const = default;
};

struct ProofInput {
  std::string method;
  std::string url;
  std::optional<std::string> access_token;
  std::optional<std::string> nonce;
  std::int64_t iat = 0;
};

struct ProofHeader {
  std::string typ = "dpop+jwt";
  std::string alg = "ES256";
  Jwk jwk;
};

struct ProofClaims {
  std::string jti;
  std::string htm;
  std::string htu;
  std::int64_t iat = 0;
  std::optional<std::string> ath;
  std::optional<std::string> nonce;
};

// The header and claims of a proof, each as compact JSON in base64url, joined by
// a full stop: the bytes that the device key signs. Draws a fresh "jti".
std::string signing_input(const ProofInput& input, const Jwk& jwk);
// The signing input, a full stop and the signature in base64url. An empty
// signature leaves the third part empty.
std::string finish(std::string_view signing_input, std::string_view signature);
// A header or claims record as compact JSON (keys in their fixed order, absent
// optional claims left out), in base64url.
std::string encode_part(const ProofHeader& header);
std::string encode_part(const ProofClaims& claims);

}  // namespace core_identity::identity::dpop
