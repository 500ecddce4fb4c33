#include "core/identity/dpop.h"

#include <gtest/gtest.h>

#include "core/identity/crypto.h"

namespace {

namespace dpop = core_identity::identity::dpop;

const dpop::Jwk kJwk{"EC", "P-256", std::string(43, 'x'), std::string(43, 'y')};

std::string decoded(std::string_view part) {
  return core_identity::base64url_decode(part).value();
}

struct Parts {
  std::string header;
  std::string claims;
};

Parts split(const std::string& input) {
  const auto dot = input.find('.');
  return {decoded(input.substr(0, dot)), decoded(input.substr(dot + 1))};
}

TEST(DpopProof, HeaderAndClaimsAreCompactInTheirOrder) {
  const auto input = dpop::signing_input(
      {"get", "https://h.example/api/x?y=1#f", std::string("tok"), std::nullopt, 1700000000}, kJwk);
  const auto parts = split(input);
  EXPECT_EQ(parts.header, R"({"typ":"dpop+jwt","alg":"ES256","jwk":{"kty":"EC","crv":"P-256","x":")" +
                              std::string(43, 'x') + R"(","y":")" + std::string(43, 'y') + R"("}})");
  const std::string ath = core_identity::base64url(core_identity::sha256("tok"));
  ASSERT_EQ(ath.size(), 43u);
  const auto jti_start = parts.claims.find(R"("jti":")") + 7;
  const std::string jti = parts.claims.substr(jti_start, 22);
  EXPECT_EQ(parts.claims, R"({"jti":")" + jti +
                              R"(","htm":"GET","htu":"https://h.example/api/x","iat":1700000000,"ath":")" +
                              ath + R"("})");
}

TEST(DpopProof, ClaimsFollowTheRules) {
  struct Case {
    std::string method;
    std::string url;
    std::optional<std::string> nonce;
    std::int64_t iat;
    std::string claims_after_jti;
  };
  const Case cases[] = {
      {"pOsT", "https://h/a", std::nullopt, 5, R"("htm":"POST","htu":"https://h/a","iat":5})"},
      {"GET", "https://h/a#x?y", std::nullopt, -3, R"("htm":"GET","htu":"https://h/a","iat":-3})"},
      {"GET", "https://h/a?b#c", std::nullopt, 0, R"("htm":"GET","htu":"https://h/a","iat":0})"},
      {"GET", "https://H:443/a/", std::string("n/1"), 1,
       R"("htm":"GET","htu":"https://H:443/a/","iat":1,"nonce":"n/1"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto claims =
        split(dpop::signing_input({c.method, c.url, std::nullopt, c.nonce, c.iat}, kJwk)).claims;
    ASSERT_TRUE(claims.starts_with(R"({"jti":")"));
    EXPECT_EQ(claims.substr(8 + 22 + 2), c.claims_after_jti);
  }
}

TEST(DpopProof, EachProofHasItsOwnJtiAndFinishAppendsTheSignature) {
  const dpop::ProofInput input{"GET", "https://h/", std::nullopt, std::nullopt, 1};
  const auto a = dpop::signing_input(input, kJwk);
  const auto b = dpop::signing_input(input, kJwk);
  EXPECT_NE(a, b);
  EXPECT_EQ(dpop::finish(a, ""), a + ".");
  const auto proof = dpop::finish(a, std::string(64, '\x07'));
  EXPECT_EQ(proof.size(), a.size() + 1 + 86);
}

}  // namespace
