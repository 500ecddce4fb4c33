#include "scrivlane/docx/crypto.h"

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_docx {
namespace {

const EVP_MD* md_of(HashAlgorithm h) {
  switch (h) {
    case HashAlgorithm::Sha1:
      return EVP_sha1();
    case HashAlgorithm::Sha256:
      return EVP_sha256();
    case HashAlgorithm::Sha384:
      return EVP_sha384();
    case HashAlgorithm::Sha512:
      return EVP_sha512();
  }
  return EVP_sha1();
}

}  // namespace

Secret utf16le(std::string_view password) {
  Secret out;
  for (std::size_t i = 0; i < password.size();) {
    std::size_t len = 1;
    char32_t c = scrivlane_doc::utf8::decode(password, i, len);
    i += len;
    auto unit = [&](char16_t u) {
      out.bytes() += static_cast<char>(u & 0xFF);
      out.bytes() += static_cast<char>(u >> 8);
    };
    if (c >= 0x10000) {
      c -= 0x10000;
      unit(static_cast<char16_t>(0xD800 + (c >> 10)));
      unit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(c));
    }
  }
  return out;
}

namespace {

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i)
    s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

void fit(std::string& s, std::size_t length) {
  if (s.size() > length)
    s.resize(length);
  else
    s.append(length - s.size(), '\x36');
}

const EVP_CIPHER* aes_of(std::size_t key_bytes, bool cbc) {
  switch (key_bytes) {
    case 16:
      return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
      return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
      return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
      return nullptr;
  }
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

DocxResult<std::string> aes_run(std::string_view key,
                                std::string_view iv,
                                std::string_view data,
                                bool cbc,
                                bool encrypt) {
  const EVP_CIPHER* cipher = aes_of(key.size(), cbc);
  if (!cipher)
    return std::unexpected(
        DocxError::encrypted(fmt::format("unsupported AES key length {} bits", key.size() * 8)));
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  std::string out(data.size(), '\0');
  int n = 0;
  if (!ctx || EVP_CipherInit_ex(
                  ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                  cbc ? reinterpret_cast<const unsigned char*>(iv.data()) : nullptr, encrypt ? 1 : 0) != 1)
    return std::unexpected(DocxError::encrypted("the cipher could not be set up"));
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  if (!data.empty() && EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                                        reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size())) != 1)
    return std::unexpected(DocxError::encrypted("the cipher failed"));
  return out;
}

}  // namespace

Secret& Secret::operator=(Secret&& o) noexcept {
  wipe();
  bytes_ = std::move(o.bytes_);
  return *this;
}

void Secret::wipe() {
  scrivlane_docx::wipe(bytes_);
}

void wipe(std::string& s) {
  s.resize(s.capacity());
  OPENSSL_cleanse(s.data(), s.size());
  s.clear();
}

std::size_t digest_length(HashAlgorithm h) {
  switch (h) {
    case HashAlgorithm::Sha1:
      return 20;
    case HashAlgorithm::Sha256:
      return 32;
    case HashAlgorithm::Sha384:
      return 48;
    case HashAlgorithm::Sha512:
      return 64;
  }
  return 20;
}

std::optional<HashAlgorithm> parse_hash_algorithm(std::string_view name) {
  std::string n;
  for (const char c : name)
    if (c != '-')
      n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (n == "SHA1")
    return HashAlgorithm::Sha1;
  if (n == "SHA256")
    return HashAlgorithm::Sha256;
  if (n == "SHA384")
    return HashAlgorithm::Sha384;
  if (n == "SHA512")
    return HashAlgorithm::Sha512;
  return std::nullopt;
}

std::string hash_parts(HashAlgorithm h, std::initializer_list<std::string_view> parts) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), md_of(h), nullptr);
  for (const auto p : parts)
    EVP_DigestUpdate(ctx.get(), p.data(), p.size());
  std::string out(digest_length(h), '\0');
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n);
  return out;
}

std::string hmac(HashAlgorithm h, std::string_view key, std::string_view data) {
  std::string out(EVP_MAX_MD_SIZE, '\0');
  unsigned int n = 0;
  HMAC(md_of(h), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(),
       reinterpret_cast<unsigned char*>(out.data()), &n);
  out.resize(n);
  return out;
}

bool equal_in_constant_time(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

DocxResult<void> check_password_rules(std::string_view password) {
  if (password.empty())
    return std::unexpected(DocxError::encrypted("the password is empty"));
  std::size_t chars = 0;
  for (std::size_t i = 0; i < password.size(); ++i)
    if ((static_cast<unsigned char>(password[i]) & 0xC0) != 0x80)
      ++chars;
  if (chars > 255)
    return std::unexpected(DocxError::encrypted(fmt::format("passwords are at most {} characters", 255)));
  return {};
}

Secret random_bytes(std::size_t n) {
  Secret s(std::string(n, '\0'));
  if (RAND_bytes(reinterpret_cast<unsigned char*>(s.bytes().data()), static_cast<int>(n)) != 1)
    s.bytes().clear();
  return s;
}

Secret iterated_hash(HashAlgorithm h,
                     std::string_view salt,
                     std::string_view password,
                     std::uint32_t spin_count) {
  Secret pw = utf16le(password);
  Secret out(hash_parts(h, {salt, pw.view()}));
  const std::uint32_t n = std::min<std::uint32_t>(spin_count, 10'000'000);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const EVP_MD* md = md_of(h);
  unsigned int len = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::string iter = le32(i);
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), iter.data(), 4);
    EVP_DigestUpdate(ctx.get(), out.bytes().data(), out.size());
    EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.bytes().data()), &len);
  }
  return out;
}

Secret derive_block_key(HashAlgorithm h,
                        std::string_view hash,
                        std::string_view block_key,
                        std::size_t length) {
  Secret out(hash_parts(h, {hash, block_key}));
  fit(out.bytes(), length);
  return out;
}

std::string derive_block_iv(HashAlgorithm h,
                            std::string_view salt,
                            std::optional<std::string_view> block_key,
                            std::size_t length) {
  std::string out = block_key ? hash_parts(h, {salt, *block_key}) : std::string(salt);
  fit(out, length);
  return out;
}

Secret standard_key(std::string_view salt, std::string_view password, std::size_t length) {
  Secret h = iterated_hash(HashAlgorithm::Sha1, salt, password, 50'000);
  Secret h2(hash_parts(HashAlgorithm::Sha1, {h.view(), le32(0)}));
  auto derive = [&](char fill) {
    Secret block(std::string(64, fill));
    for (std::size_t i = 0; i < 20; ++i)
      block.bytes()[i] = static_cast<char>(block.bytes()[i] ^ h2.bytes()[i]);
    return Secret(hash_parts(HashAlgorithm::Sha1, {block.view()}));
  };
  Secret x1 = derive('\x36'), x2 = derive('\x5C');
  Secret key(x1.bytes() + x2.bytes());
  key.bytes().resize(std::min(length, key.size()));
  return key;
}

DocxResult<std::string> aes_cbc_decrypt(std::string_view key, std::string_view iv, std::string_view data) {
  if (!aes_of(key.size(), true))
    return std::unexpected(
        DocxError::encrypted(fmt::format("unsupported AES key length {} bits", key.size() * 8)));
  if (data.size() % 16 != 0)
    return std::unexpected(DocxError::encrypted("encrypted data isn't a whole number of blocks"));
  if (iv.size() != 16)
    return std::unexpected(DocxError::encrypted("bad initialization vector"));
  return aes_run(key, iv, data, true, false);
}

DocxResult<std::string> aes_cbc_encrypt(std::string_view key, std::string_view iv, std::string_view data) {
  if (!aes_of(key.size(), true))
    return std::unexpected(
        DocxError::encrypted(fmt::format("unsupported AES key length {} bits", key.size() * 8)));
  if (iv.size() != 16)
    return std::unexpected(DocxError::encrypted("bad initialization vector"));
  if (data.size() % 16 != 0)
    return std::unexpected(DocxError::encrypted("encrypted data isn't a whole number of blocks"));
  return aes_run(key, iv, data, true, true);
}

DocxResult<std::string> aes_ecb_decrypt(std::string_view key, std::string_view data) {
  if (!aes_of(key.size(), false))
    return std::unexpected(
        DocxError::encrypted(fmt::format("unsupported AES key length {} bits", key.size() * 8)));
  if (data.size() % 16 != 0)
    return std::unexpected(DocxError::encrypted("encrypted data isn't a whole number of blocks"));
  return aes_run(key, {}, data, false, false);
}

std::string zero_pad_blocks(std::string_view bytes) {
  std::string out(bytes);
  out.append((16 - out.size() % 16) % 16, '\0');
  return out;
}

}  // namespace scrivlane_docx
