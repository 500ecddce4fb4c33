#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core_identity {

// Base64url: the URL-safe alphabet of RFC 4648 ("-" and "_") without "=".
std::string base64url(std::string_view bytes);
// Standard base64 of RFC 4648 with "=" padding.
std::string base64(std::string_view bytes);
// Nothing when the text holds a character outside the alphabet or a length no
// encoding gives.
std::optional<std::string> base64url_decode(std::string_view text);

// The 32-byte SHA-256 digest.
std::string sha256(std::string_view bytes);

// Bytes from the cryptographic random source. The process ends with "the random
// source answers" when the source fails: nothing that needs these bytes can go on.
std::string random_bytes(std::size_t count);

}  // namespace core_identity
