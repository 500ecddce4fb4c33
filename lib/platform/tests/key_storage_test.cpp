#include "lib/platform/key_storage.h"

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace {

std::filesystem::path fresh_folder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() /
                (std::string("platform-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

TEST(FileKeyStorage, TpmProviderIsAbsentAndSoftwareKeysPersist) {
  auto root = fresh_folder("keys");
  auto storage = platform::file_key_storage(root);
  EXPECT_EQ(storage->open_provider(platform::kPlatformCryptoProvider), nullptr);
  auto provider = storage->open_provider(platform::kSoftwareKeyProvider);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->open_key("core-suite-device-key"), nullptr);

  auto created = provider->create_key("core-suite-device-key");
  ASSERT_NE(created, nullptr);
  auto blob = created->export_public_blob();
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->size(), 72u);

  // A second storage over the same folder (another process, a later run) finds the same key.
  auto again = platform::file_key_storage(root)
                   ->open_provider(platform::kSoftwareKeyProvider)
                   ->open_key("core-suite-device-key");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->export_public_blob(), blob);

  struct stat info {};
  ASSERT_EQ(::stat((root / "software" / "core-suite-device-key.pem").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((root / "software").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  again->remove();
  EXPECT_EQ(provider->open_key("core-suite-device-key"), nullptr);
  std::filesystem::remove_all(root);
}

TEST(FileKeyStorage, SignaturesAreRawAndVerifyAgainstThePublicPoint) {
  auto root = fresh_folder("sign");
  auto key = platform::file_key_storage(root)->open_provider(platform::kSoftwareKeyProvider)->create_key("k");
  ASSERT_NE(key, nullptr);
  const std::string digest(32, '\x5a');
  auto signature = key->sign_hash(digest);
  ASSERT_TRUE(signature);
  ASSERT_EQ(signature->size(), 64u);

  // Rebuild the public key from the exported point and check the r||s signature with it.
  auto blob = *key->export_public_blob();
  std::string point = "\x04" + blob.substr(8);
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string("group", const_cast<char*>("P-256"), 0),
      OSSL_PARAM_construct_octet_string("pub", point.data(), point.size()),
      OSSL_PARAM_construct_end(),
  };
  EVP_PKEY_CTX* from = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
  EVP_PKEY* pub = nullptr;
  ASSERT_GT(EVP_PKEY_fromdata_init(from), 0);
  ASSERT_GT(EVP_PKEY_fromdata(from, &pub, EVP_PKEY_PUBLIC_KEY, params), 0);
  ECDSA_SIG* sig = ECDSA_SIG_new();
  ECDSA_SIG_set0(sig, BN_bin2bn(reinterpret_cast<const unsigned char*>(signature->data()), 32, nullptr),
                 BN_bin2bn(reinterpret_cast<const unsigned char*>(signature->data()) + 32, 32, nullptr));
  unsigned char* der = nullptr;
  int der_length = i2d_ECDSA_SIG(sig, &der);
  EVP_PKEY_CTX* verify = EVP_PKEY_CTX_new(pub, nullptr);
  ASSERT_GT(EVP_PKEY_verify_init(verify), 0);
  EXPECT_EQ(
      EVP_PKEY_verify(verify, der, der_length, reinterpret_cast<const unsigned char*>(digest.data()), 32), 1);
  OPENSSL_free(der);
  ECDSA_SIG_free(sig);
  EVP_PKEY_CTX_free(verify);
  EVP_PKEY_CTX_free(from);
  EVP_PKEY_free(pub);
  std::filesystem::remove_all(root);
}

TEST(FileKeyStorage, RacingCreatorsEndWithOneKey) {
  auto root = fresh_folder("race");
  auto storage = platform::file_key_storage(root);
  std::vector<std::string> blobs(8);
  std::vector<std::thread> threads;
  for (auto& blob : blobs)
    threads.emplace_back([&] {
      auto key = storage->open_provider(platform::kSoftwareKeyProvider)->create_key("shared");
      if (key)
        blob = key->export_public_blob().value_or("");
    });
  for (auto& thread : threads)
    thread.join();
  auto winner =
      storage->open_provider(platform::kSoftwareKeyProvider)->open_key("shared")->export_public_blob();
  for (const auto& blob : blobs)
    EXPECT_EQ(blob, winner);
  std::filesystem::remove_all(root);
}

}  // namespace
