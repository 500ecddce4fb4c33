#include "scrivlane/docx/encryption.h"

#include "scrivlane/docx/package.h"
#include "scrivlane/docx/reader.h"

namespace scrivlane_docx {

bool is_encrypted_package(std::string_view) {
  return false;
}

DocxResult<std::string> decrypt_package(std::string_view, std::string_view) {
  return std::unexpected(DocxError::encrypted("not supported yet"));
}

DocxResult<scrivlane_doc::Document> read_docx_package_with_password(
    std::string_view bytes,
    std::optional<std::string_view> password) {
  if (!password)
    return std::unexpected(DocxError{DocxError::Kind::PasswordProtected, ""});
  auto plain = decrypt_package(bytes, *password);
  if (!plain)
    return std::unexpected(plain.error());
  auto package = Package::from_zip(*plain);
  if (!package)
    return std::unexpected(package.error());
  return read_docx_main(*package);
}

}  // namespace scrivlane_docx
