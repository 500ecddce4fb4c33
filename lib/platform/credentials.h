#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Generic credentials of the current user, in the shape of Windows Credential
// Manager. Linux has no such store on a headless machine, so the stand-in keeps
// one file per target name (mode 0600) in a private folder, each written whole
// through a temporary file. Failures carry a numeric error code as the Windows
// calls do; tests implement the interface to inject them.
class CredentialBackend {
 public:
  virtual ~CredentialBackend() = default;
  // The blob, or nothing when no credential has this target name.
  virtual std::expected<std::optional<std::string>, long> read(std::string_view target) = 0;
  virtual std::expected<void, long> write(std::string_view target, std::string_view blob) = 0;
  // False when there was no such credential.
  virtual std::expected<bool, long> remove(std::string_view target) = 0;
};

std::unique_ptr<CredentialBackend> file_credentials(std::filesystem::path root);

// The process's credential store: file-backed under standin_root()/"credentials".
CredentialBackend& credential_backend();

// The largest blob that a generic credential holds.
inline constexpr std::size_t kCredentialBlobLimit = 2560;

// The three credential operations, serialised by one process-wide lock. The
// target name is "{service}:{key}". Failures read "{call}: Windows error {code}".
// The caller owns (and wipes) the blob that a read gives; a write wipes its own copy.
std::expected<std::optional<std::string>, std::string> credential_read(
    std::string_view service,
    std::string_view key,
    CredentialBackend& backend = credential_backend());
std::expected<void, std::string> credential_write(std::string_view service,
                                                  std::string_view key,
                                                  std::string_view blob,
                                                  CredentialBackend& backend = credential_backend());
std::expected<void, std::string> credential_delete(std::string_view service,
                                                   std::string_view key,
                                                   CredentialBackend& backend = credential_backend());

// Overwrites a buffer that held a secret before it is released.
void wipe(std::string& secret);

}  // namespace platform
