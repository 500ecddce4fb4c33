#include "lib/platform/key_storage.h"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "lib/base/file.h"
#include "lib/platform/paths.h"

namespace platform {
namespace {

struct PkeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// Status codes in the manner of NTE_* values, so logs look alike on both systems.
constexpr long kStatusBadKey = 0x80090003L;
constexpr long kStatusInternal = 0x8009002DL;

class FileKey final : public KeyHandle {
 public:
  FileKey(Pkey key, std::filesystem::path path) : key_(std::move(key)), path_(std::move(path)) {}

  std::optional<std::string> export_public_blob() override {
    BIGNUM* x = nullptr;
    BIGNUM* y = nullptr;
    if (!EVP_PKEY_get_bn_param(key_.get(), "qx", &x) || !EVP_PKEY_get_bn_param(key_.get(), "qy", &y)) {
      BN_free(x);
      BN_free(y);
      return std::nullopt;
    }
    const int width = (EVP_PKEY_get_bits(key_.get()) + 7) / 8;
    std::string blob(8 + 2 * width, '\0');
    // "ECS1" and the key length in bytes, little-endian, as the Windows blob has it.
    blob[0] = 'E';
    blob[1] = 'C';
    blob[2] = 'S';
    blob[3] = '1';
    blob[4] = static_cast<char>(width & 0xff);
    auto* out = reinterpret_cast<unsigned char*>(blob.data());
    const bool ok =
        BN_bn2binpad(x, out + 8, width) == width && BN_bn2binpad(y, out + 8 + width, width) == width;
    BN_free(x);
    BN_free(y);
    if (!ok)
      return std::nullopt;
    return blob;
  }

  std::expected<std::string, long> sign_hash(std::string_view digest) override {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_.get(), nullptr);
    if (!ctx)
      return std::unexpected(kStatusInternal);
    std::string der;
    size_t length = 0;
    bool ok = EVP_PKEY_sign_init(ctx) > 0 &&
              EVP_PKEY_sign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(digest.data()),
                            digest.size()) > 0;
    if (ok) {
      der.resize(length);
      ok = EVP_PKEY_sign(ctx, reinterpret_cast<unsigned char*>(der.data()), &length,
                         reinterpret_cast<const unsigned char*>(digest.data()), digest.size()) > 0;
      der.resize(length);
    }
    EVP_PKEY_CTX_free(ctx);
    if (!ok)
      return std::unexpected(kStatusBadKey);
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(der.size()));
    if (!sig)
      return std::unexpected(kStatusInternal);
    const int width = (EVP_PKEY_get_bits(key_.get()) + 7) / 8;
    std::string raw(2 * width, '\0');
    auto* out = reinterpret_cast<unsigned char*>(raw.data());
    ok = BN_bn2binpad(ECDSA_SIG_get0_r(sig), out, width) == width &&
         BN_bn2binpad(ECDSA_SIG_get0_s(sig), out + width, width) == width;
    ECDSA_SIG_free(sig);
    if (!ok)
      return std::unexpected(kStatusInternal);
    return raw;
  }

  void remove() override {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

 private:
  Pkey key_;
  std::filesystem::path path_;
};

// A key file is used only when it is a regular file of ours that nobody else can read or write.
Pkey read_key(const std::filesystem::path& path) {
  auto fd = base::open_secret(path);
  if (!fd)
    return nullptr;
  FILE* file = ::fdopen(*fd, "rb");
  if (!file) {
    ::close(*fd);
    return nullptr;
  }
  EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  return Pkey(key);
}

class FileProvider final : public KeyProvider {
 public:
  explicit FileProvider(std::filesystem::path folder) : folder_(std::move(folder)) {
    // A key creation killed half-way left a complete private key in its temporary.
    base::remove_stale_temporaries(folder_, true);
  }

  std::unique_ptr<KeyHandle> open_key(std::string_view name) override {
    if (!base::make_owned_folder(folder_))
      return nullptr;
    auto path = key_path(name);
    Pkey key = read_key(path);
    if (!key)
      return nullptr;
    return std::make_unique<FileKey>(std::move(key), std::move(path));
  }

  std::unique_ptr<KeyHandle> create_key(std::string_view name) override {
    if (!base::make_owned_folder(folder_))
      return nullptr;
    std::error_code ec;
    Pkey key(EVP_EC_gen("P-256"));
    if (!key)
      return nullptr;
    auto path = key_path(name);
    // Written in full under a private name, then linked into place: a second
    // process creating the same key at the same moment fails the link and uses
    // the key that won.
    const auto temp = base::temporary_for(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
      return nullptr;
    FILE* file = ::fdopen(fd, "wb");
    if (!file) {
      ::close(fd);
      std::filesystem::remove(temp, ec);
      return nullptr;
    }
    const bool written = ::fchmod(fd, 0600) == 0 &&
                         PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
                         std::fflush(file) == 0 && ::fsync(fd) == 0;
    std::fclose(file);
    if (!written) {
      std::filesystem::remove(temp, ec);
      return nullptr;
    }
    const int linked = ::link(temp.c_str(), path.c_str());
    std::filesystem::remove(temp, ec);
    if (linked != 0)
      return open_key(name);
    return std::make_unique<FileKey>(std::move(key), std::move(path));
  }

 private:
  std::filesystem::path key_path(std::string_view name) const {
    return folder_ / (std::string(name) + ".pem");
  }
  std::filesystem::path folder_;
};

class FileKeyStorage final : public KeyStorage {
 public:
  explicit FileKeyStorage(std::expected<std::filesystem::path, std::string> root) : root_(std::move(root)) {}

  std::shared_ptr<KeyProvider> open_provider(std::string_view provider) override {
    // Without a private folder there is nowhere a key may be kept.
    if (provider == kSoftwareKeyProvider && root_)
      return std::make_shared<FileProvider>(*root_ / "software");
    // No TPM is reachable from here: the platform provider is absent.
    return nullptr;
  }

 private:
  std::expected<std::filesystem::path, std::string> root_;
};

}  // namespace

std::unique_ptr<KeyStorage> file_key_storage(std::filesystem::path root) {
  return std::make_unique<FileKeyStorage>(std::move(root));
}

KeyStorage& key_storage() {
  static FileKeyStorage storage(standin_folder("keys"));
  return storage;
}

}  // namespace platform
