#include "scrivlane/docx/protection.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <memory>

#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr std::array<std::uint16_t, 15> kInitialCodes = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C,
                                                         0x0E10, 0xF1CE, 0x313E, 0x1872, 0xE139,
                                                         0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};

// Rows by character position counted back from the fifteenth, columns by bit.
constexpr std::uint16_t kEncryptionMatrix[15][7] = {
    {0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09},
    {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
    {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0},
    {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
    {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5},
    {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
    {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9},
    {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
    {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC},
    {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
    {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168},
    {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
    {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD},
    {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
    {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4},
};

std::optional<std::uint32_t> parse_u32(std::string_view s) {
  if (s.starts_with('+'))
    s.remove_prefix(1);
  std::uint32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return v;
}

std::optional<HashAlgorithm> legacy_algorithm(std::uint32_t sid) {
  switch (sid) {
    case 4:
      return HashAlgorithm::Sha1;
    case 12:
      return HashAlgorithm::Sha256;
    case 13:
      return HashAlgorithm::Sha384;
    case 14:
      return HashAlgorithm::Sha512;
    default:
      return std::nullopt;
  }
}

std::string_view drop_mark(std::string_view password) {
  return password.starts_with("\xEF\xBB\xBF") ? password.substr(3) : password;
}

}  // namespace

std::optional<std::string_view> protection_attr(const ProtectionAttrs& attrs, std::string_view name) {
  for (const auto& [n, v] : attrs)
    if (n == name)
      return trim(v);
  return std::nullopt;
}

Secret protection_hash(HashAlgorithm algorithm,
                       std::string_view salt,
                       std::string_view password,
                       std::uint32_t spin_count) {
  const Secret pw = utf16le(password);
  Secret h(hash_parts(algorithm, {salt, pw.view()}));
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  const EVP_MD* md = EVP_get_digestbyname(algorithm == HashAlgorithm::Sha1     ? "SHA1"
                                          : algorithm == HashAlgorithm::Sha256 ? "SHA256"
                                          : algorithm == HashAlgorithm::Sha384 ? "SHA384"
                                                                               : "SHA512");
  unsigned int len = 0;
  for (std::uint32_t i = 0; i < spin_count; ++i) {
    const unsigned char round[4] = {
        static_cast<unsigned char>(i & 0xFF), static_cast<unsigned char>((i >> 8) & 0xFF),
        static_cast<unsigned char>((i >> 16) & 0xFF), static_cast<unsigned char>(i >> 24)};
    EVP_DigestInit_ex(ctx.get(), md, nullptr);
    EVP_DigestUpdate(ctx.get(), h.bytes().data(), h.size());
    EVP_DigestUpdate(ctx.get(), round, 4);
    EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(h.bytes().data()), &len);
  }
  return h;
}

std::string legacy_password_bytes(std::string_view password) {
  const Secret units = utf16le(password);
  std::string out;
  for (std::size_t i = 0; i + 1 < units.size() && out.size() < 15; i += 2) {
    const auto low = static_cast<unsigned char>(units.bytes()[i]);
    out += static_cast<char>(low != 0 ? low : static_cast<unsigned char>(units.bytes()[i + 1]));
  }
  return out;
}

std::string legacy_password_key(std::string_view password) {
  Secret bytes(legacy_password_bytes(drop_mark(password)));
  const std::size_t n = bytes.size();
  std::uint32_t key = 0;
  if (n > 0) {
    std::uint16_t high = kInitialCodes[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<unsigned char>(bytes.bytes()[i]);
      for (int bit = 0; bit < 7; ++bit)
        if (byte & (1u << bit))
          high ^= kEncryptionMatrix[15 - n + i][bit];
    }
    std::uint16_t low = 0;
    const auto step = [](std::uint16_t v) {
      return static_cast<std::uint16_t>(((v >> 14) & 1) | ((v << 1) & 0x7FFF));
    };
    for (std::size_t i = n; i-- > 0;)
      low = step(low) ^ static_cast<unsigned char>(bytes.bytes()[i]);
    low = static_cast<std::uint16_t>(step(low) ^ n ^ 0xCE4B);
    key = (static_cast<std::uint32_t>(high) << 16) | low;
  }
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF,
                     key >> 24);
}

ProtectionCheck verify_protection_hash(HashAlgorithm algorithm,
                                       std::string_view hash,
                                       std::optional<std::string_view> salt,
                                       std::optional<std::string_view> spin_count,
                                       std::string_view password) {
  const auto expected = base64_decode(hash);
  if (!expected)
    return ProtectionCheck::Unsupported;
  std::string salt_bytes;
  if (salt) {
    auto decoded = base64_decode(*salt);
    if (!decoded)
      return ProtectionCheck::Unsupported;
    salt_bytes = std::move(*decoded);
  }
  std::uint32_t spins = 0;
  if (spin_count) {
    const auto v = parse_u32(*spin_count);
    if (!v || *v > kMaxProtectionSpinCount)
      return ProtectionCheck::Unsupported;
    spins = *v;
  }
  if (expected->size() != digest_length(algorithm) || salt_bytes.size() > 1024)
    return ProtectionCheck::Unsupported;
  const Secret computed = protection_hash(algorithm, salt_bytes, password, spins);
  return equal_in_constant_time(computed.view(), *expected) ? ProtectionCheck::Match
                                                            : ProtectionCheck::Mismatch;
}

ProtectionCheck check_protection_password(const ProtectionAttrs& attrs, std::string_view password) {
  if (const auto hash = protection_attr(attrs, "w:hashValue")) {
    const auto name = protection_attr(attrs, "w:algorithmName");
    const auto algorithm = name ? parse_hash_algorithm(*name) : std::nullopt;
    if (!algorithm)
      return ProtectionCheck::Unsupported;
    return verify_protection_hash(*algorithm, *hash, protection_attr(attrs, "w:saltValue"),
                                  protection_attr(attrs, "w:spinCount"), password);
  }
  const auto hash = protection_attr(attrs, "w:hash");
  if (!hash)
    return ProtectionCheck::NoPassword;
  const auto cls = protection_attr(attrs, "w:cryptAlgorithmClass");
  const bool class_ok = !cls || *cls == "hash";
  const auto type = protection_attr(attrs, "w:cryptAlgorithmType");
  if (!class_ok || (type && *type != "typeAny") || protection_attr(attrs, "w:algIdExt"))
    return ProtectionCheck::Unsupported;
  const auto sid_text = protection_attr(attrs, "w:cryptAlgorithmSid");
  const auto sid = sid_text ? parse_u32(*sid_text) : std::nullopt;
  const auto algorithm = sid ? legacy_algorithm(*sid) : std::nullopt;
  if (!algorithm)
    return ProtectionCheck::Unsupported;
  std::string key = legacy_password_key(password);
  const auto result = verify_protection_hash(*algorithm, *hash, protection_attr(attrs, "w:salt"),
                                             protection_attr(attrs, "w:cryptSpinCount"), key);
  wipe(key);
  return result;
}

DocxResult<ProtectionAttrs> make_protection_attrs(std::string_view password, std::uint32_t spin_count) {
  if (auto ok = check_password_rules(password); !ok)
    return std::unexpected(ok.error());
  const Secret salt = random_bytes(16);
  if (salt.size() != 16)
    return std::unexpected(DocxError::encrypted("the system's random generator failed"));
  const std::uint32_t n = std::min(spin_count, kMaxProtectionSpinCount);
  const Secret h = protection_hash(HashAlgorithm::Sha512, salt.view(), password, n);
  return ProtectionAttrs{{"w:algorithmName", "SHA-512"},
                         {"w:hashValue", base64_encode(h.view())},
                         {"w:saltValue", base64_encode(salt.view())},
                         {"w:spinCount", std::to_string(n)}};
}

}  // namespace scrivlane_docx
