#pragma once
// The small cryptographic steps of password-protected packages: password rules, the password
// hashes and key derivations, AES over whole blocks, digests and HMAC. Buffers holding key
// material are `Secret`s, wiped before their memory is released.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

// A byte string wiped over its whole capacity when it dies.
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string bytes) : bytes_(std::move(bytes)) {}
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  Secret(Secret&& o) noexcept : bytes_(std::move(o.bytes_)) {}
  Secret& operator=(Secret&& o) noexcept;
  ~Secret() { wipe(); }
  void wipe();
  std::string& bytes() { return bytes_; }
  const std::string& bytes() const { return bytes_; }
  std::string_view view() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  std::string bytes_;
};
void wipe(std::string& s);

enum class HashAlgorithm : std::uint8_t { Sha1, Sha256, Sha384, Sha512 };
std::size_t digest_length(HashAlgorithm h);
std::optional<HashAlgorithm> parse_hash_algorithm(std::string_view name);
std::string hash_parts(HashAlgorithm h, std::initializer_list<std::string_view> parts);
std::string hmac(HashAlgorithm h, std::string_view key, std::string_view data);
bool equal_in_constant_time(std::string_view a, std::string_view b);

// The password's UTF-16LE bytes, without terminator or mark.
Secret utf16le(std::string_view password);
// Empty when the system's random generator fails.
Secret random_bytes(std::size_t n);

DocxResult<void> check_password_rules(std::string_view password);
Secret iterated_hash(HashAlgorithm h,
                     std::string_view salt,
                     std::string_view password,
                     std::uint32_t spin_count);
Secret derive_block_key(HashAlgorithm h,
                        std::string_view hash,
                        std::string_view block_key,
                        std::size_t length);
std::string derive_block_iv(HashAlgorithm h,
                            std::string_view salt,
                            std::optional<std::string_view> block_key,
                            std::size_t length);
Secret standard_key(std::string_view salt, std::string_view password, std::size_t length);

DocxResult<std::string> aes_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view data);
DocxResult<std::string> aes_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data);
DocxResult<std::string> aes_ecb_decrypt(std::string_view key, std::string_view data);
std::string zero_pad_blocks(std::string_view bytes);

}  // namespace scrivlane_docx
