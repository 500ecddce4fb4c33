#pragma once
// The password hash of editing restrictions (`w:documentProtection`): made in the modern form,
// checked in the modern and the legacy form. It tells a right password from a wrong one; it does
// not encrypt anything.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/docx/crypto.h"
#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

using ProtectionAttrs = std::vector<std::pair<std::string, std::string>>;

enum class ProtectionCheck : std::uint8_t { NoPassword, Match, Mismatch, Unsupported };

inline constexpr std::uint32_t kMaxProtectionSpinCount = 10'000'000;

DocxResult<ProtectionAttrs> make_protection_attrs(std::string_view password, std::uint32_t spin_count);
ProtectionCheck check_protection_password(const ProtectionAttrs& attrs, std::string_view password);
// Never `NoPassword`.
ProtectionCheck verify_protection_hash(HashAlgorithm algorithm,
                                       std::string_view hash,
                                       std::optional<std::string_view> salt,
                                       std::optional<std::string_view> spin_count,
                                       std::string_view password);
// H = hash(salt, password as UTF-16LE), then H = hash(H, round as 4 little-endian bytes).
Secret protection_hash(HashAlgorithm algorithm,
                       std::string_view salt,
                       std::string_view password,
                       std::uint32_t spin_count);
// The legacy 32-bit key of the first 15 characters, as 8 upper-case hexadecimal digits.
std::string legacy_password_key(std::string_view password);
// At most 15 bytes: each UTF-16 unit's low byte, or its high byte when the low one is zero.
std::string legacy_password_bytes(std::string_view password);
// The trimmed value of the first attribute of that name.
std::optional<std::string_view> protection_attr(const ProtectionAttrs& attrs, std::string_view name);

}  // namespace scrivlane_docx
