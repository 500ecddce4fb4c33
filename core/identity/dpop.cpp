#include "core/identity/dpop.h"

#include "core/identity/crypto.h"
#include "lib/json/writer.h"

namespace core_identity::identity::dpop {

std::string encode_part(const ProofHeader& header) {
  json::Writer w;
  w.begin_object();
  w.key("typ").string(header.typ);
  w.key("alg").string(header.alg);
  w.key("jwk").begin_object();
  w.key("kty").string(header.jwk.kty);
  w.key("crv").string(header.jwk.crv);
  w.key("x").string(header.jwk.x);
  w.key("y").string(header.jwk.y);
  w.end_object();
  w.end_object();
  return base64url(w.text());
}

std::string encode_part(const ProofClaims& claims) {
  json::Writer w;
  w.begin_object();
  w.key("jti").string(claims.jti);
  w.key("htm").string(claims.htm);
  w.key("htu").string(claims.htu);
  w.key("iat").integer(claims.iat);
  if (claims.ath)
    w.key("ath").string(*claims.ath);
  if (claims.nonce)
    w.key("nonce").string(*claims.nonce);
  w.end_object();
  return base64url(w.text());
}

std::string signing_input(const ProofInput& input, const Jwk& jwk) {
  ProofClaims claims;
  claims.jti = base64url(random_bytes(16));
  ProofHeader header;
  header.jwk = jwk;
  claims.htu = input.url.substr(0, input.url.find_first_of("?#"));
  claims.htm = input.method;
  for (char& c : claims.htm)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  if (input.access_token)
    claims.ath = base64url(sha256(*input.access_token));
  claims.nonce = input.nonce;
  claims.iat = input.iat;
  return encode_part(header) + "." + encode_part(claims);
}

std::string finish(std::string_view signing_input, std::string_view signature) {
  std::string proof(signing_input);
  proof += '.';
  proof += base64url(signature);
  return proof;
}

}  // namespace core_identity::identity::dpop
