#include "scrivlane/docx/encryption.h"

#include <fmt/format.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <cstring>
#include <memory>

#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/crypto.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kCfbSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::uint64_t kInfoLimit = 1'048'576;
constexpr std::uint32_t kMaxSpinCount = 10'000'000;

struct Unref {
  void operator()(void* p) const { g_object_unref(p); }
};
using Infile = std::unique_ptr<GsfInfile, Unref>;
using Input = std::unique_ptr<GsfInput, Unref>;

DocxError encrypted(std::string text) {
  return DocxError::encrypted(std::move(text));
}

// The compound file over the caller's bytes (not copied; they outlive the storage).
DocxResult<Infile> open_storage(std::string_view bytes) {
  Input in(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()),
                                static_cast<gsf_off_t>(bytes.size()), FALSE));
  if (!in)
    return std::unexpected(encrypted("not a readable compound file (no memory)"));
  GError* err = nullptr;
  Infile storage(gsf_infile_msole_new(in.get(), &err));
  if (!storage) {
    std::string text = err && err->message ? err->message : "unknown failure";
    if (err)
      g_error_free(err);
    return std::unexpected(encrypted(fmt::format("not a readable compound file ({})", text)));
  }
  return storage;
}

DocxResult<std::string> read_encryption_stream(GsfInfile* storage,
                                               std::string_view path,
                                               std::uint64_t limit) {
  std::string_view name = path;
  while (name.starts_with('/'))
    name.remove_prefix(1);
  Input stream(gsf_infile_child_by_name(storage, std::string(name).c_str()));
  if (!stream)
    return std::unexpected(encrypted(fmt::format("can't read {} ({})", name, "no such stream")));
  const auto size = static_cast<std::uint64_t>(gsf_input_size(stream.get()));
  if (size > limit)
    return std::unexpected(DocxError::limit(fmt::format("{} is too large", name)));
  std::string out(static_cast<std::size_t>(size), '\0');
  if (size > 0 &&
      !gsf_input_read(stream.get(), static_cast<size_t>(size), reinterpret_cast<guint8*>(out.data())))
    return std::unexpected(encrypted(fmt::format("can't read {} ({})", name, "read failed")));
  return out;
}

std::uint32_t le32_at(std::string_view s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

std::uint64_t le64_at(std::string_view s, std::size_t at) {
  return static_cast<std::uint64_t>(le32_at(s, at + 4)) << 32 | le32_at(s, at);
}

DocxResult<std::uint64_t> u64_attr(const XmlElement& e, std::string_view name) {
  std::string_view v = e.attr(name).value_or("");
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
    v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
    v.remove_suffix(1);
  if (v.starts_with('+'))
    v.remove_prefix(1);
  std::uint64_t out = 0;
  if (v.empty())
    return std::unexpected(encrypted(fmt::format("bad {}", name)));
  for (const char c : v) {
    if (c < '0' || c > '9' || out > (UINT64_MAX - static_cast<std::uint64_t>(c - '0')) / 10)
      return std::unexpected(encrypted(fmt::format("bad {}", name)));
    out = out * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return out;
}

DocxResult<std::string> base64_attr(const XmlElement& e, std::string_view name) {
  const auto v = e.attr(name);
  if (!v)
    return std::unexpected(encrypted(fmt::format("{} is missing", name)));
  std::string compact;
  for (const char c : *v)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r')
      compact += c;
  auto decoded = base64_decode(compact);
  if (!decoded)
    return std::unexpected(encrypted(fmt::format("{} isn't valid base64", name)));
  return std::move(*decoded);
}

struct KeyParams {
  std::string salt;
  std::size_t key_bytes = 16;
  HashAlgorithm hash = HashAlgorithm::Sha1;
};

DocxResult<KeyParams> read_key_params(const XmlElement& e) {
  KeyParams p;
  const std::string_view cipher = e.attr("cipherAlgorithm").value_or("");
  std::string upper(cipher);
  for (auto& c : upper)
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper != "AES")
    return std::unexpected(encrypted(fmt::format("the {} cipher isn't supported", cipher)));
  const std::string_view chaining = e.attr("cipherChaining").value_or("");
  if (chaining != "ChainingModeCBC")
    return std::unexpected(encrypted(fmt::format("the {} chaining mode isn't supported", chaining)));
  const std::string_view hash = e.attr("hashAlgorithm").value_or("");
  const auto algorithm = parse_hash_algorithm(hash);
  if (!algorithm)
    return std::unexpected(encrypted(fmt::format("the {} hash algorithm isn't supported", hash)));
  p.hash = *algorithm;
  auto hash_size = u64_attr(e, "hashSize");
  if (!hash_size)
    return std::unexpected(hash_size.error());
  if (*hash_size != digest_length(p.hash))
    return std::unexpected(encrypted("hashSize doesn't match the hash algorithm"));
  auto block = u64_attr(e, "blockSize");
  if (!block)
    return std::unexpected(block.error());
  if (*block != 16)
    return std::unexpected(encrypted(fmt::format("AES needs a block size of {}, not {}", 16, *block)));
  auto bits = u64_attr(e, "keyBits");
  if (!bits)
    return std::unexpected(bits.error());
  if (*bits != 128 && *bits != 192 && *bits != 256)
    return std::unexpected(encrypted(fmt::format("unsupported AES key size {}", *bits)));
  p.key_bytes = static_cast<std::size_t>(*bits / 8);
  auto salt = base64_attr(e, "saltValue");
  if (!salt)
    return std::unexpected(salt.error());
  auto salt_size = u64_attr(e, "saltSize");
  if (!salt_size)
    return std::unexpected(salt_size.error());
  if (salt->empty() || salt->size() != *salt_size)
    return std::unexpected(encrypted("the salt doesn't match saltSize"));
  p.salt = std::move(*salt);
  return p;
}

const XmlElement* find_child(const XmlElement& e, std::string_view local) {
  for (const auto& c : e.children)
    if (const XmlElement* x = c.element(); x && x->local_name() == local)
      return x;
  return nullptr;
}

const XmlElement* find_password_key(const XmlElement& encryptors) {
  for (const auto& c : encryptors.children) {
    const XmlElement* ke = c.element();
    if (!ke || ke->local_name() != "keyEncryptor")
      continue;
    for (const auto& k : ke->children)
      if (const XmlElement* key = k.element();
          key && key->local_name() == "encryptedKey" && key->attr("spinCount"))
        return key;
  }
  return nullptr;
}

const std::string_view kVerifierInputKey = "\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79";
const std::string_view kVerifierValueKey = "\xd7\xaa\x0f\x6d\x30\x61\x34\x4e";
const std::string_view kKeyValueKey = "\x14\x6e\x0b\xe7\xab\xac\xd0\xd6";
const std::string_view kHmacKeyKey = "\x5f\xb2\xad\x01\x0c\xb9\xe1\xf6";
const std::string_view kHmacValueKey = "\xa0\x67\x7f\x02\xb2\x2c\x84\x33";

DocxResult<std::string> package_bytes_checked(std::string_view stream, std::uint64_t& size) {
  if (stream.size() < 8)
    return std::unexpected(encrypted("the encrypted package is truncated"));
  size = le64_at(stream, 0);
  const std::uint64_t after = stream.size() - 8;
  if (size > after || ((size + 15) / 16) * 16 > after)
    return std::unexpected(encrypted("the encrypted package is truncated"));
  return std::string(stream.substr(8, static_cast<std::size_t>(((size + 15) / 16) * 16)));
}

DocxResult<std::string> decrypt_standard(std::string_view info,
                                         std::string_view stream,
                                         std::optional<std::string_view> password) {
  const auto truncated = [] { return std::unexpected(encrypted("EncryptionInfo is truncated")); };
  if (info.size() < 8)
    return truncated();
  const std::uint32_t flags = le32_at(info, 4);
  if (flags & 0x10)
    return std::unexpected(encrypted("this file uses extensible encryption, which ScrivLane can't open"));
  if (!(flags & 0x04) || !(flags & 0x20))
    return std::unexpected(encrypted("this file's encryption isn't AES, which ScrivLane can't open"));
  if (info.size() < 12)
    return truncated();
  const std::uint32_t h = le32_at(info, 8);
  if (h < 32)
    return std::unexpected(encrypted("the encryption header is too short"));
  if (info.size() < static_cast<std::uint64_t>(h) + 12)
    return truncated();
  const std::uint32_t alg = le32_at(info, 20), alg_hash = le32_at(info, 24), key_size = le32_at(info, 28);
  std::uint32_t bits;
  if (alg == 0 || alg == 0x660E)
    bits = 128;
  else if (alg == 0x660F)
    bits = 192;
  else if (alg == 0x6610)
    bits = 256;
  else
    return std::unexpected(encrypted(fmt::format("encryption algorithm 0x{:X} isn't supported", alg)));
  if (alg_hash != 0 && alg_hash != 0x8004)
    return std::unexpected(encrypted(fmt::format("hash algorithm 0x{:X} isn't supported", alg_hash)));
  if (key_size != bits)
    return std::unexpected(encrypted("the key size doesn't match the encryption algorithm"));
  const std::size_t v = 12 + static_cast<std::size_t>(h);
  if (info.size() < v + 4)
    return truncated();
  if (le32_at(info, v) != 16)
    return std::unexpected(encrypted("the salt isn't 16 bytes"));
  if (info.size() < v + 40)
    return truncated();
  const std::string_view salt = info.substr(v + 4, 16), verifier = info.substr(v + 20, 16);
  if (le32_at(info, v + 36) != 20)
    return std::unexpected(encrypted("the password verifier hash isn't SHA-1"));
  if (info.size() < v + 72)
    return truncated();
  const std::string_view verifier_hash = info.substr(v + 40, 32);
  if (!password)
    return std::unexpected(DocxError{DocxError::Kind::PasswordProtected, ""});
  Secret key = standard_key(salt, *password, bits / 8);
  auto plain_verifier = aes_ecb_decrypt(key.view(), verifier);
  if (!plain_verifier)
    return std::unexpected(plain_verifier.error());
  Secret pv(std::move(*plain_verifier));
  auto plain_hash = aes_ecb_decrypt(key.view(), verifier_hash);
  if (!plain_hash)
    return std::unexpected(plain_hash.error());
  Secret ph(std::move(*plain_hash));
  if (ph.size() < 20)
    return std::unexpected(encrypted("the password verifier hash is too short"));
  if (!equal_in_constant_time(hash_parts(HashAlgorithm::Sha1, {pv.view()}), ph.view().substr(0, 20)))
    return std::unexpected(DocxError{DocxError::Kind::IncorrectPassword, ""});
  std::uint64_t size = 0;
  auto cipher = package_bytes_checked(stream, size);
  if (!cipher)
    return std::unexpected(cipher.error());
  auto plain = aes_ecb_decrypt(key.view(), *cipher);
  if (!plain)
    return std::unexpected(plain.error());
  plain->resize(static_cast<std::size_t>(size));
  return plain;
}

}  // namespace

bool is_encrypted_package(std::string_view bytes) {
  if (bytes.size() < 8 || !bytes.starts_with(kCfbSignature))
    return false;
  auto storage = open_storage(bytes);
  if (!storage)
    return false;
  Input info(gsf_infile_child_by_name(storage->get(), "EncryptionInfo"));
  Input package(gsf_infile_child_by_name(storage->get(), "EncryptedPackage"));
  return info && package;
}

DocxResult<std::string> decrypt_package(std::string_view bytes, std::optional<std::string_view> password) {
  auto storage = open_storage(bytes);
  if (!storage)
    return std::unexpected(storage.error());
  auto info = read_encryption_stream(storage->get(), "/EncryptionInfo", kInfoLimit);
  if (!info)
    return std::unexpected(info.error());
  auto stream = read_encryption_stream(storage->get(), "/EncryptedPackage", bytes.size());
  if (!stream)
    return std::unexpected(stream.error());
  if (info->size() < 4)
    return std::unexpected(encrypted("EncryptionInfo is truncated"));
  const unsigned major = static_cast<unsigned char>((*info)[0]) | static_cast<unsigned char>((*info)[1]) << 8;
  const unsigned minor = static_cast<unsigned char>((*info)[2]) | static_cast<unsigned char>((*info)[3]) << 8;
  if ((major == 2 || major == 3 || major == 4) && minor == 2)
    return decrypt_standard(*info, *stream, password);
  if ((major == 3 || major == 4) && minor == 3)
    return std::unexpected(encrypted("this file uses extensible encryption, which ScrivLane can't open"));
  if (major != 4 || minor != 4)
    return std::unexpected(encrypted(fmt::format("unknown encryption version {}.{}", major, minor)));

  auto root = parse_xml_tree(info->size() >= 8 ? std::string_view(*info).substr(8) : std::string_view());
  if (!root)
    return std::unexpected(root.error());
  if (root->local_name() != "encryption")
    return std::unexpected(encrypted("EncryptionInfo has no <encryption> element"));
  const XmlElement* key_data = find_child(*root, "keyData");
  if (!key_data)
    return std::unexpected(encrypted("EncryptionInfo has no keyData"));
  auto data = read_key_params(*key_data);
  if (!data)
    return std::unexpected(data.error());
  const XmlElement* integrity = find_child(*root, "dataIntegrity");
  if (!integrity)
    return std::unexpected(
        encrypted("EncryptionInfo has no dataIntegrity, so the document cannot be checked for tampering"));
  auto hmac_key_enc = base64_attr(*integrity, "encryptedHmacKey");
  if (!hmac_key_enc)
    return std::unexpected(hmac_key_enc.error());
  auto hmac_value_enc = base64_attr(*integrity, "encryptedHmacValue");
  if (!hmac_value_enc)
    return std::unexpected(hmac_value_enc.error());
  const XmlElement* encryptors = find_child(*root, "keyEncryptors");
  if (!encryptors)
    return std::unexpected(encrypted("EncryptionInfo has no keyEncryptors"));
  const XmlElement* key = find_password_key(*encryptors);
  if (!key)
    return std::unexpected(
        encrypted("this file isn't protected with a password (only certificate encryption is listed)"));
  auto pw = read_key_params(*key);
  if (!pw)
    return std::unexpected(pw.error());
  auto spin = u64_attr(*key, "spinCount");
  if (!spin || *spin > UINT32_MAX)
    return std::unexpected(encrypted("bad spinCount"));
  if (*spin > kMaxSpinCount)
    return std::unexpected(encrypted(fmt::format("spinCount {} is over the allowed maximum", *spin)));
  auto verifier_input = base64_attr(*key, "encryptedVerifierHashInput");
  if (!verifier_input)
    return std::unexpected(verifier_input.error());
  auto verifier_value = base64_attr(*key, "encryptedVerifierHashValue");
  if (!verifier_value)
    return std::unexpected(verifier_value.error());
  auto key_value = base64_attr(*key, "encryptedKeyValue");
  if (!key_value)
    return std::unexpected(key_value.error());
  if (!password)
    return std::unexpected(DocxError{DocxError::Kind::PasswordProtected, ""});

  const Secret h = iterated_hash(pw->hash, pw->salt, *password, static_cast<std::uint32_t>(*spin));
  const Secret k1 = derive_block_key(pw->hash, h.view(), kVerifierInputKey, pw->key_bytes);
  const Secret k2 = derive_block_key(pw->hash, h.view(), kVerifierValueKey, pw->key_bytes);
  std::string iv = pw->salt;
  iv.resize(16, '\x36');
  auto vin = aes_cbc_decrypt(k1.view(), iv, *verifier_input);
  if (!vin)
    return std::unexpected(vin.error());
  Secret plain_input(std::move(*vin));
  if (plain_input.size() < pw->salt.size())
    return std::unexpected(encrypted("the password verifier is too short"));
  auto vval = aes_cbc_decrypt(k2.view(), iv, *verifier_value);
  if (!vval)
    return std::unexpected(vval.error());
  Secret plain_value(std::move(*vval));
  const std::size_t digest = digest_length(pw->hash);
  if (plain_value.size() < digest)
    return std::unexpected(encrypted("the password verifier hash is too short"));
  if (!equal_in_constant_time(hash_parts(pw->hash, {plain_input.view().substr(0, pw->salt.size())}),
                              plain_value.view().substr(0, digest)))
    return std::unexpected(DocxError{DocxError::Kind::IncorrectPassword, ""});

  const Secret k3 = derive_block_key(pw->hash, h.view(), kKeyValueKey, pw->key_bytes);
  auto kv = aes_cbc_decrypt(k3.view(), iv, *key_value);
  if (!kv)
    return std::unexpected(kv.error());
  Secret intermediate(std::move(*kv));
  if (intermediate.size() < data->key_bytes)
    return std::unexpected(encrypted("the encrypted key is too short"));
  const Secret secret(intermediate.bytes().substr(0, data->key_bytes));

  const std::size_t data_digest = digest_length(data->hash);
  const std::string iv_k = derive_block_iv(data->hash, data->salt, kHmacKeyKey, 16);
  auto hk = aes_cbc_decrypt(secret.view(), iv_k, *hmac_key_enc);
  if (!hk)
    return std::unexpected(hk.error());
  Secret hmac_key(std::move(*hk));
  hmac_key.bytes().resize(std::min(data_digest, hmac_key.size()));
  const std::string iv_v = derive_block_iv(data->hash, data->salt, kHmacValueKey, 16);
  auto hv = aes_cbc_decrypt(secret.view(), iv_v, *hmac_value_enc);
  if (!hv)
    return std::unexpected(hv.error());
  Secret hmac_value(std::move(*hv));
  if (hmac_value.size() < data_digest)
    return std::unexpected(encrypted("the integrity check value is too short"));
  // The whole stream is checked before any of the package is decrypted.
  if (!equal_in_constant_time(hmac(data->hash, hmac_key.view(), *stream),
                              hmac_value.view().substr(0, data_digest)))
    return std::unexpected(encrypted("the document is damaged (its integrity check failed)"));

  std::uint64_t size = 0;
  auto cipher = package_bytes_checked(*stream, size);
  if (!cipher)
    return std::unexpected(cipher.error());
  std::string plain;
  plain.reserve(cipher->size());
  for (std::size_t at = 0, segment = 0; at < cipher->size(); at += 4096, ++segment) {
    if (segment > UINT32_MAX)
      return std::unexpected(encrypted("the encrypted package is too large"));
    std::string index(4, '\0');
    for (int i = 0; i < 4; ++i)
      index[static_cast<std::size_t>(i)] = static_cast<char>((segment >> (8 * i)) & 0xFF);
    const std::string seg_iv = derive_block_iv(data->hash, data->salt, index, 16);
    auto part = aes_cbc_decrypt(
        secret.view(), seg_iv,
        std::string_view(*cipher).substr(at, std::min<std::size_t>(4096, cipher->size() - at)));
    if (!part) {
      wipe(plain);
      return std::unexpected(part.error());
    }
    plain += *part;
    wipe(*part);
  }
  plain.resize(static_cast<std::size_t>(size));
  return plain;
}

DocxResult<scrivlane_doc::Document> read_docx_package_with_password(
    std::string_view bytes,
    std::optional<std::string_view> password) {
  if (!is_encrypted_package(bytes)) {
    auto package = Package::from_zip(bytes);
    if (!package)
      return std::unexpected(package.error());
    return read_docx_main(*package);
  }
  auto plain = decrypt_package(bytes, password);
  if (!plain)
    return std::unexpected(plain.error());
  DocxResult<scrivlane_doc::Document> result = [&]() -> DocxResult<scrivlane_doc::Document> {
    auto package = Package::from_zip(*plain);
    if (!package)
      return std::unexpected(package.error());
    return read_docx_main(*package);
  }();
  wipe(*plain);
  return result;
}

}  // namespace scrivlane_docx
