#include "lib/platform/credentials.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "lib/base/file.h"
#include "lib/platform/paths.h"

namespace platform {
namespace {

constexpr long kErrorNotFound = 1168;

std::mutex& credential_lock() {
  static std::mutex lock;
  return lock;
}

// Target names may hold any character; the file name is their SHA-256 in hex.
std::string file_name(std::string_view target) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(target.data(), target.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name;
  for (unsigned int i = 0; i < length; ++i) {
    name += kHex[digest[i] >> 4];
    name += kHex[digest[i] & 15];
  }
  return name;
}

class FileCredentials final : public CredentialBackend {
 public:
  explicit FileCredentials(std::expected<std::filesystem::path, std::string> root) : root_(std::move(root)) {}

  std::expected<std::optional<std::string>, long> read(std::string_view target) override {
    if (auto folder = open_folder(); !folder)
      return std::unexpected(folder.error());
    // Only a regular file of ours that nobody else can read or write is taken for a credential.
    auto opened = base::open_secret(*root_ / file_name(target));
    if (!opened) {
      if (opened.error() == ENOENT)
        return std::optional<std::string>();
      return std::unexpected(static_cast<long>(opened.error()));
    }
    const int fd = *opened;
    // Read straight into the buffer handed to the caller, so no other copy of the secret is left behind.
    std::string blob(kCredentialBlobLimit + 1, '\0');
    std::size_t filled = 0;
    while (filled < blob.size()) {
      const ssize_t got = ::read(fd, blob.data() + filled, blob.size() - filled);
      if (got < 0 && errno == EINTR)
        continue;
      if (got < 0) {
        const long code = errno;
        ::close(fd);
        wipe(blob);
        return std::unexpected(code);
      }
      if (got == 0)
        break;
      filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    blob.resize(filled);
    return std::optional<std::string>(std::move(blob));
  }

  std::expected<void, long> write(std::string_view target, std::string_view blob) override {
    if (auto folder = open_folder(); !folder)
      return std::unexpected(folder.error());
    if (auto written = base::write_file_atomic(*root_ / file_name(target), blob, 0600); !written)
      return std::unexpected(static_cast<long>(errno ? errno : EIO));
    return {};
  }

  std::expected<bool, long> remove(std::string_view target) override {
    if (auto folder = open_folder(); !folder)
      return std::unexpected(folder.error());
    std::error_code ec;
    const bool removed = std::filesystem::remove(*root_ / file_name(target), ec);
    if (ec)
      return std::unexpected(static_cast<long>(ec.value()));
    return removed;
  }

 private:
  // The store's folder, made private on first use; a folder that another user owns or can
  // reach is refused (EPERM), and so is a store without a private place (ENOENT).
  std::expected<void, long> open_folder() {
    if (!root_)
      return std::unexpected(static_cast<long>(ENOENT));
    if (!base::make_owned_folder(*root_))
      return std::unexpected(static_cast<long>(EPERM));
    // A write killed half-way left a whole secret in its temporary.
    std::call_once(swept_, [&] { base::remove_stale_temporaries(*root_, true); });
    return {};
  }

  std::expected<std::filesystem::path, std::string> root_;
  std::once_flag swept_;
};

std::string target_name(std::string_view service, std::string_view key) {
  std::string target(service);
  target += ':';
  target += key;
  return target;
}

std::string windows_error(std::string_view call, long code) {
  return std::string(call) + ": Windows error " + std::to_string(code);
}

}  // namespace

std::unique_ptr<CredentialBackend> file_credentials(std::filesystem::path root) {
  return std::make_unique<FileCredentials>(std::move(root));
}

CredentialBackend& credential_backend() {
  static FileCredentials backend(standin_folder("credentials"));
  return backend;
}

void wipe(std::string& secret) {
  if (!secret.empty())
    OPENSSL_cleanse(secret.data(), secret.size());
  secret.clear();
}

std::expected<std::optional<std::string>, std::string> credential_read(std::string_view service,
                                                                       std::string_view key,
                                                                       CredentialBackend& backend) {
  std::lock_guard lock(credential_lock());
  auto blob = backend.read(target_name(service, key));
  if (!blob) {
    if (blob.error() == kErrorNotFound)
      return std::optional<std::string>();
    return std::unexpected(windows_error("CredRead", blob.error()));
  }
  return std::move(*blob);
}

std::expected<void, std::string> credential_write(std::string_view service,
                                                  std::string_view key,
                                                  std::string_view blob,
                                                  CredentialBackend& backend) {
  if (blob.size() > kCredentialBlobLimit)
    return std::unexpected("CredWrite: the blob of " + std::to_string(blob.size()) +
                           " bytes is larger than " + std::to_string(kCredentialBlobLimit));
  std::lock_guard lock(credential_lock());
  std::string copy(blob);
  auto written = backend.write(target_name(service, key), copy);
  wipe(copy);
  if (!written)
    return std::unexpected(windows_error("CredWrite", written.error()));
  return {};
}

std::expected<void, std::string> credential_delete(std::string_view service,
                                                   std::string_view key,
                                                   CredentialBackend& backend) {
  std::lock_guard lock(credential_lock());
  auto removed = backend.remove(target_name(service, key));
  if (!removed && removed.error() != kErrorNotFound)
    return std::unexpected(windows_error("CredDelete", removed.error()));
  return {};
}

}  // namespace platform
