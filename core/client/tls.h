#pragma once

#include <string>

namespace core_client::tls {

// The one TLS configuration of every client connection of the process: TLS 1.3
// and 1.2 only, the listed suites and groups, the system's trust decision, no
// client certificate. Made once; shared read-only afterwards.
struct ClientConfig {
  // OpenSSL protocol version numbers.
  int min_version = 0;
  int max_version = 0;
  // TLS 1.3 suites and TLS 1.2 ciphers in order of preference, OpenSSL names.
  std::string tls13_suites;
  std::string tls12_ciphers;
  // Key-exchange groups in order of preference.
  std::string groups;
};

const ClientConfig& client_config();

// Applies the configuration to an OpenSSL context: versions, suites, groups and
// the system trust store (the default verify paths, which also honour
// SSL_CERT_FILE and SSL_CERT_DIR, as an organisation's own roots are installed).
// `ssl_ctx` is an SSL_CTX*. False when OpenSSL refuses a setting.
bool apply(const ClientConfig& config, void* ssl_ctx);

}  // namespace core_client::tls
