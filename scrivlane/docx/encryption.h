#pragma once
// Password-protected packages: a compound file holding "EncryptionInfo" and "EncryptedPackage".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

bool is_encrypted_package(std::string_view bytes);
// The plain package bytes, or "this document is protected with a password" without a password
// and "the password is incorrect" with a wrong one.
DocxResult<std::string> decrypt_package(std::string_view bytes, std::optional<std::string_view> password);
// The package bytes as a compound file with agile encryption (AES-256, SHA-512, HMAC integrity
// check), the spin count capped at 10,000,000.
DocxResult<std::string> encrypt_package(std::string_view package,
                                        std::string_view password,
                                        std::uint32_t spin_count);
DocxResult<scrivlane_doc::Document> read_docx_package_with_password(std::string_view bytes,
                                                                    std::optional<std::string_view> password);

}  // namespace scrivlane_docx
