#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shape of the Windows key storage (CNG): providers that keep persisted keys
// by name. Linux has no key storage service, so the stand-in keeps a P-256 key in
// a file (mode 0600) of the local folder; the TPM provider reports itself absent.
// Tests implement these interfaces to make any step fail.

inline constexpr std::string_view kPlatformCryptoProvider = "Microsoft Platform Crypto Provider";
inline constexpr std::string_view kSoftwareKeyProvider = "Microsoft Software Key Storage Provider";

class KeyHandle {
 public:
  virtual ~KeyHandle() = default;
  // The public part as an ECCPUBLICBLOB: an 8-byte header (magic, key length)
  // followed by X and Y; 72 bytes for a P-256 key. Nothing when the export fails.
  virtual std::optional<std::string> export_public_blob() = 0;
  // Signs a digest; the signature is r then s, fixed width, big-endian (64 bytes
  // for P-256). The error is the provider's status code. Safe to call concurrently.
  virtual std::expected<std::string, long> sign_hash(std::string_view digest) = 0;
  // Removes the persisted key; the handle is of no further use.
  virtual void remove() = 0;
};

class KeyProvider {
 public:
  virtual ~KeyProvider() = default;
  // Opens an existing persisted key of the current user; nothing when there is none.
  virtual std::unique_ptr<KeyHandle> open_key(std::string_view name) = 0;
  // Creates and finalises a new persisted ECDSA P-256 key; nothing when the
  // provider refuses (a half-made key is removed again).
  virtual std::unique_ptr<KeyHandle> create_key(std::string_view name) = 0;
};

class KeyStorage {
 public:
  virtual ~KeyStorage() = default;
  // Nothing when the provider is not available on this machine.
  virtual std::shared_ptr<KeyProvider> open_provider(std::string_view provider) = 0;
};

// Keys as PKCS#8 PEM files under `root`/<provider>/ (folders 0700, files 0600).
std::unique_ptr<KeyStorage> file_key_storage(std::filesystem::path root);

// The process's key storage: file-backed under standin_root()/"keys".
KeyStorage& key_storage();

}  // namespace platform
