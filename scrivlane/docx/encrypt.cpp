// Agile encryption of a finished package into a compound file.

#include <fmt/format.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>

#include <map>
#include <memory>

#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/crypto.h"
#include "scrivlane/docx/encryption.h"

namespace scrivlane_docx {
namespace {

const std::string_view kVerifierInputKey = "\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79";
const std::string_view kVerifierValueKey = "\xd7\xaa\x0f\x6d\x30\x61\x34\x4e";
const std::string_view kKeyValueKey = "\x14\x6e\x0b\xe7\xab\xac\xd0\xd6";
const std::string_view kHmacKeyKey = "\x5f\xb2\xad\x01\x0c\xb9\xe1\xf6";
const std::string_view kHmacValueKey = "\xa0\x67\x7f\x02\xb2\x2c\x84\x33";
constexpr std::string_view kAgileNs = "http://schemas.microsoft.com/office/2006/encryption";
constexpr std::string_view kPasswordNs = "http://schemas.microsoft.com/office/2006/keyEncryptor/password";

void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void write_lp_p4(std::string& s, std::string_view text) {
  put32(s, static_cast<std::uint32_t>(text.size() * 2));
  for (const char c : text) {
    s += c;
    s += '\0';
  }
  while (s.size() % 4 != 0)
    s += '\0';
}

std::string data_spaces_version() {
  std::string s;
  write_lp_p4(s, "Microsoft.Container.DataSpaces");
  for (int i = 0; i < 3; ++i)
    put32(s, 1);
  return s;
}

std::string data_space_map() {
  std::string entry;
  put32(entry, 1);
  put32(entry, 0);
  write_lp_p4(entry, "EncryptedPackage");
  write_lp_p4(entry, "StrongEncryptionDataSpace");
  std::string s;
  put32(s, 8);
  put32(s, 1);
  put32(s, static_cast<std::uint32_t>(entry.size() + 4));
  return s + entry;
}

std::string data_space_definition() {
  std::string s;
  put32(s, 8);
  put32(s, 1);
  write_lp_p4(s, "StrongEncryptionTransform");
  return s;
}

std::string transform_info_primary() {
  std::string id;
  write_lp_p4(id, "{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}");
  std::string s;
  put32(s, static_cast<std::uint32_t>(8 + id.size()));
  put32(s, 1);
  s += id;
  write_lp_p4(s, "Microsoft.Container.EncryptionTransform");
  for (int i = 0; i < 3; ++i)
    put32(s, 1);
  put32(s, 0);
  put32(s, 16);
  put32(s, 0);
  put32(s, 4);
  return s;
}

DocxError write_failure(std::string_view what) {
  return DocxError::encrypted(fmt::format("couldn't write the compound file ({})", what));
}

// A version 3 compound file (512-byte sectors) holding the streams in the given order.
DocxResult<std::string> compound_file(const std::vector<std::pair<std::string, std::string>>& streams) {
  GsfOutput* sink = gsf_output_memory_new();
  if (!sink)
    return std::unexpected(write_failure("no memory"));
  GsfOutfile* root = gsf_outfile_msole_new_full(sink, 512, 64);
  if (!root) {
    g_object_unref(sink);
    return std::unexpected(write_failure("the storage could not be created"));
  }
  std::map<std::string, GsfOutfile*> storages{{"", root}};
  std::vector<std::string> order{""};
  bool ok = true;
  auto storage_for = [&](const std::string& path) {
    std::size_t start = 0;
    std::string current;
    GsfOutfile* parent = root;
    while (ok) {
      const std::size_t slash = path.find('/', start);
      if (slash == std::string::npos)
        break;
      const std::string name = path.substr(start, slash - start);
      current = current.empty() ? name : current + "/" + name;
      if (auto it = storages.find(current); it != storages.end()) {
        parent = it->second;
      } else {
        GsfOutput* child = gsf_outfile_new_child(parent, name.c_str(), TRUE);
        if (!child)
          ok = false;
        else {
          parent = GSF_OUTFILE(child);
          storages.emplace(current, parent);
          order.push_back(current);
        }
      }
      start = slash + 1;
    }
    return std::make_pair(parent, path.substr(start));
  };
  for (const auto& [path, bytes] : streams) {
    auto [parent, name] = storage_for(path);
    if (!ok)
      break;
    GsfOutput* stream = gsf_outfile_new_child(parent, name.c_str(), FALSE);
    if (!stream) {
      ok = false;
      break;
    }
    ok = bytes.empty() ||
         gsf_output_write(stream, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
    ok = gsf_output_close(stream) && ok;
    g_object_unref(stream);
    if (!ok)
      break;
  }
  // Storages close innermost first, the root last.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GsfOutfile* s = storages[*it];
    ok = gsf_output_close(GSF_OUTPUT(s)) && ok;
    g_object_unref(s);
  }
  std::string out;
  if (ok) {
    const auto size = static_cast<std::size_t>(gsf_output_size(sink));
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
    if (data)
      out.assign(reinterpret_cast<const char*>(data), size);
    else
      ok = false;
  }
  gsf_output_close(sink);
  g_object_unref(sink);
  if (!ok)
    return std::unexpected(write_failure("a stream could not be written"));
  return out;
}

}  // namespace

DocxResult<std::string> encrypt_package(std::string_view package,
                                        std::string_view password,
                                        std::uint32_t spin_count) {
  if (auto ok = check_password_rules(password); !ok)
    return std::unexpected(ok.error());
  const std::uint32_t n = std::min<std::uint32_t>(spin_count, 10'000'000);
  const Secret data_salt = random_bytes(16), password_salt = random_bytes(16), secret = random_bytes(32),
               verifier = random_bytes(16), hmac_key = random_bytes(64);
  if (data_salt.size() != 16 || password_salt.size() != 16 || secret.size() != 32 || verifier.size() != 16 ||
      hmac_key.size() != 64)
    return std::unexpected(DocxError::encrypted("the system's random generator failed"));
  const auto h = HashAlgorithm::Sha512;

  std::string stream;
  put32(stream, static_cast<std::uint32_t>(package.size() & 0xFFFFFFFF));
  put32(stream, static_cast<std::uint32_t>(static_cast<std::uint64_t>(package.size()) >> 32));
  for (std::uint64_t at = 0, segment = 0; at < package.size(); at += 4096, ++segment) {
    if (segment > UINT32_MAX)
      return std::unexpected(DocxError::encrypted("the document is too large to encrypt"));
    std::string index;
    put32(index, static_cast<std::uint32_t>(segment));
    const std::string iv = derive_block_iv(h, data_salt.view(), index, 16);
    Secret plain(zero_pad_blocks(package.substr(at, 4096)));
    auto cipher = aes_cbc_encrypt(secret.view(), iv, plain.view());
    if (!cipher)
      return std::unexpected(cipher.error());
    stream += *cipher;
  }

  const Secret hash = iterated_hash(h, password_salt.view(), password, n);
  const std::string_view key_iv = password_salt.view();
  auto encrypt_under = [&](std::string_view block_key, std::string_view value) {
    const Secret key = derive_block_key(h, hash.view(), block_key, 32);
    Secret padded(zero_pad_blocks(value));
    return aes_cbc_encrypt(key.view(), key_iv, padded.view());
  };
  auto verifier_input = encrypt_under(kVerifierInputKey, verifier.view());
  auto verifier_value = encrypt_under(kVerifierValueKey, hash_parts(h, {verifier.view()}));
  auto key_value = encrypt_under(kKeyValueKey, secret.view());
  auto hmac_key_enc =
      aes_cbc_encrypt(secret.view(), derive_block_iv(h, data_salt.view(), kHmacKeyKey, 16), hmac_key.view());
  auto hmac_value_enc =
      aes_cbc_encrypt(secret.view(), derive_block_iv(h, data_salt.view(), kHmacValueKey, 16),
                      hmac(h, hmac_key.view(), stream));
  for (const auto* r : {&verifier_input, &verifier_value, &key_value, &hmac_key_enc, &hmac_value_enc})
    if (!*r)
      return std::unexpected(r->error());

  const std::string params =
      "saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
      "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\"";
  std::string info("\x04\x00\x04\x00\x40\x00\x00\x00", 8);
  info += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
  info += fmt::format("<encryption xmlns=\"{}\" xmlns:p=\"{}\">", kAgileNs, kPasswordNs);
  info += fmt::format("<keyData {} saltValue=\"{}\"/>", params, base64_encode(data_salt.view()));
  info += fmt::format("<dataIntegrity encryptedHmacKey=\"{}\" encryptedHmacValue=\"{}\"/>",
                      base64_encode(*hmac_key_enc), base64_encode(*hmac_value_enc));
  info += fmt::format(
      "<keyEncryptors><keyEncryptor uri=\"{}\"><p:encryptedKey spinCount=\"{}\" {} saltValue=\"{}\" "
      "encryptedVerifierHashInput=\"{}\" encryptedVerifierHashValue=\"{}\" "
      "encryptedKeyValue=\"{}\"/></keyEncryptor>"
      "</keyEncryptors></encryption>",
      kPasswordNs, n, params, base64_encode(password_salt.view()), base64_encode(*verifier_input),
      base64_encode(*verifier_value), base64_encode(*key_value));

  return compound_file({
      {"\x06"
       "DataSpaces/Version",
       data_spaces_version()},
      {"\x06"
       "DataSpaces/DataSpaceMap",
       data_space_map()},
      {"\x06"
       "DataSpaces/DataSpaceInfo/StrongEncryptionDataSpace",
       data_space_definition()},
      {"\x06"
       "DataSpaces/TransformInfo/StrongEncryptionTransform/\x06"
       "Primary",
       transform_info_primary()},
      {"EncryptionInfo", info},
      {"EncryptedPackage", stream},
  });
}

}  // namespace scrivlane_docx
