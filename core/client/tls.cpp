#include "core/client/tls.h"

#include <openssl/ssl.h>

#include "lib/base/check.h"

namespace core_client::tls {
namespace {

ClientConfig make_config() {
  ClientConfig config;
  config.min_version = TLS1_2_VERSION;
  config.max_version = TLS1_3_VERSION;
  config.tls13_suites = "TLS_AES_256_GCM_SHA384:TLS_AES_128_GCM_SHA256:TLS_CHACHA20_POLY1305_SHA256";
  config.tls12_ciphers =
      "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-ECDSA-CHACHA20-POLY1305:"
      "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-CHACHA20-POLY1305";
  config.groups = "X25519:P-256:P-384";
  // A build whose OpenSSL cannot serve both versions with these suites and
  // groups is broken; nothing sensible can run on it.
  SSL_CTX* probe = SSL_CTX_new(TLS_client_method());
  const bool usable = probe && apply(config, probe);
  SSL_CTX_free(probe);
  BASE_CHECK(usable) << "TLS 1.2 and 1.3 with the chosen suites and groups";
  return config;
}

}  // namespace

const ClientConfig& client_config() {
  static const ClientConfig config = make_config();
  return config;
}

bool apply(const ClientConfig& config, void* ssl_ctx) {
  auto* ctx = static_cast<SSL_CTX*>(ssl_ctx);
  return SSL_CTX_set_min_proto_version(ctx, config.min_version) == 1 &&
         SSL_CTX_set_max_proto_version(ctx, config.max_version) == 1 &&
         SSL_CTX_set_ciphersuites(ctx, config.tls13_suites.c_str()) == 1 &&
         SSL_CTX_set_cipher_list(ctx, config.tls12_ciphers.c_str()) == 1 &&
         SSL_CTX_set1_groups_list(ctx, config.groups.c_str()) == 1 &&
         SSL_CTX_set_default_verify_paths(ctx) == 1;
}

}  // namespace core_client::tls
