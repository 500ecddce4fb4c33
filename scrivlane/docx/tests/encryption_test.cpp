#include "scrivlane/docx/encryption.h"

#include <gtest/gtest.h>

#include "test_files.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "peer_text.h"
#include "scrivlane/docx/crypto.h"

namespace scrivlane_docx {
namespace {

using testing::slurp;

TEST(AgileEncryption, RoundTripsAndChecksIntegrity) {
  const std::string package = slurp("tests/fixtures/pandoc_long.docx");
  auto sealed = encrypt_package(package, "heron", 1000);
  ASSERT_TRUE(sealed) << sealed.error().text();
  EXPECT_TRUE(is_encrypted_package(*sealed));
  auto plain = decrypt_package(*sealed, "heron");
  ASSERT_TRUE(plain) << plain.error().text();
  EXPECT_EQ(*plain, package);
  EXPECT_EQ(decrypt_package(*sealed, "Heron").error().kind, DocxError::Kind::IncorrectPassword);
  EXPECT_EQ(decrypt_package(*sealed, std::nullopt).error().kind, DocxError::Kind::PasswordProtected);
  auto again = encrypt_package(package, "heron", 1000);
  ASSERT_TRUE(again);
  EXPECT_NE(*again, *sealed);

  // One changed byte of the encrypted stream is caught before anything is decrypted.
  std::string size_field(8, '\0');
  for (int i = 0; i < 8; ++i)
    size_field[static_cast<std::size_t>(i)] = static_cast<char>((package.size() >> (8 * i)) & 0xFF);
  const std::size_t at = sealed->find(size_field);
  ASSERT_NE(at, std::string::npos);
  std::string tampered = *sealed;
  tampered[at + 100] ^= 1;
  auto broken = decrypt_package(tampered, "heron");
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.error().text(),
            "encrypted document: the document is damaged (its integrity check failed)");
}

TEST(AgileEncryption, EdgesOfSizesAndRules) {
  for (const std::size_t n : {std::size_t{0}, std::size_t{4097}}) {
    const std::string package(n, 'z');
    auto sealed = encrypt_package(package, "p", 10);
    ASSERT_TRUE(sealed);
    auto plain = decrypt_package(*sealed, "p");
    ASSERT_TRUE(plain) << plain.error().text();
    EXPECT_EQ(*plain, package);
  }
  EXPECT_EQ(encrypt_package("x", "", 10).error().text(), "encrypted document: the password is empty");
  std::string long_password;
  for (int i = 0; i < 255; ++i)
    long_password += "\xC3\xA9";
  EXPECT_TRUE(check_password_rules(long_password));
  EXPECT_EQ(check_password_rules(std::string(256, 'a')).error().text(),
            "encrypted document: passwords are at most 255 characters");
}

TEST(KeyDerivation, HelpersOfTheFormat) {
  EXPECT_EQ(derive_block_iv(HashAlgorithm::Sha1, std::string(16, 'a'), std::nullopt, 16),
            std::string(16, 'a'));
  EXPECT_EQ(derive_block_iv(HashAlgorithm::Sha1, "12345678", std::nullopt, 16),
            "12345678" + std::string(8, '\x36'));
  EXPECT_EQ(iterated_hash(HashAlgorithm::Sha1, "s", "p", 0).bytes(),
            hash_parts(HashAlgorithm::Sha1, {"s", std::string("p\0", 2)}));
  EXPECT_EQ(aes_cbc_decrypt(std::string(20, 'k'), "iv", "x").error().text(),
            "encrypted document: unsupported AES key length 160 bits");
  EXPECT_EQ(aes_cbc_decrypt(std::string(16, 'k'), std::string(15, 'i'), std::string(17, 'd')).error().text(),
            "encrypted document: encrypted data isn't a whole number of blocks");
  EXPECT_EQ(aes_cbc_encrypt(std::string(16, 'k'), std::string(15, 'i'), std::string(17, 'd')).error().text(),
            "encrypted document: bad initialization vector");
}

// The peer opens what we encrypt (runs when LibreOffice and its Python bridge are installed).
TEST(AgileEncryption, PeerOpensOurPackage) {
  if (std::system("command -v soffice >/dev/null 2>&1 && /usr/bin/python3 -c 'import uno' >/dev/null 2>&1") !=
      0)
    GTEST_SKIP() << "LibreOffice with python3-uno is not installed: skipped";
  const std::string package = slurp("tests/fixtures/pandoc_long.docx");
  auto sealed = encrypt_package(package, "heron", 100'000);
  ASSERT_TRUE(sealed);
  const auto dir = std::filesystem::temp_directory_path() / ("docx_enc_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "sealed.docx", std::ios::binary) << *sealed;
  const std::string cmd = "/usr/bin/python3 tests/fixtures/src/lo_open_encrypted.py '" +
                          (dir / "sealed.docx").string() + "' heron '" + (dir / "out.txt").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string text = slurp(dir / "out.txt");
  std::string expected = slurp("tests/fixtures/pandoc_long.expected.txt");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(text, expected);
}

}  // namespace
}  // namespace scrivlane_docx
