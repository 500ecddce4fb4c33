#include "core/client/device.h"

#include <cstdio>
#include <cstdlib>

#include "core/client/log.h"
#include "core/identity/crypto.h"
#include "lib/platform/paths.h"

namespace core_client::device {

std::optional<Jwk> Jwk::from_point(std::string_view point) {
  if (point.size() != 65 || point[0] != '\x04')
    return std::nullopt;
  Jwk jwk;
  jwk.x = core_identity::base64url(point.substr(1, 32));
  jwk.y = core_identity::base64url(point.substr(33, 32));
  return jwk;
}

std::string CngKey::sign(std::string_view bytes) const {
  const std::string digest = core_identity::sha256(bytes);
  std::expected<std::string, long> signature = std::unexpected(0L);
  {
    std::lock_guard lock(handle_mutex_);
    if (handle_)
      signature = handle_->sign_hash(digest);
  }
  if (signature && signature->size() == 64)
    return std::move(*signature);
  char status[32];
  std::snprintf(status, sizeof status, "0x%lx", signature ? 0L : signature.error());
  log::event(log::Level::Error, "core_client::device::cng", "the device key did not sign",
             {{"status", status}});
  return {};
}

void CngKey::delete_key() {
  std::lock_guard lock(handle_mutex_);
  if (handle_)
    handle_->remove();
  handle_.reset();
}

std::unique_ptr<CngKey> create_device_key(platform::KeyStorage& storage,
                                          std::string_view provider_name,
                                          std::string_view assurance,
                                          bool create) {
  auto provider = storage.open_provider(provider_name);
  if (!provider)
    return nullptr;
  auto handle = provider->open_key(kDeviceKeyName);
  if (!handle && create)
    handle = provider->create_key(kDeviceKeyName);
  provider.reset();
  if (!handle)
    return nullptr;
  auto blob = handle->export_public_blob();
  if (!blob || blob->size() != 72)
    return nullptr;
  auto jwk = Jwk::from_point("\x04" + blob->substr(8, 64));
  if (!jwk)
    return nullptr;
  return std::make_unique<CngKey>(std::move(*jwk), std::string(assurance), std::move(handle));
}

std::expected<std::filesystem::path, std::string> default_lock_path() {
  auto root = platform::private_local_root();
  if (!root)
    return root;
  return *root / "suite" / "refresh.lock";
}

std::shared_ptr<std::atomic<bool>> replaced_flag() {
  static const auto flag = std::make_shared<std::atomic<bool>>(false);
  return flag;
}

namespace {

std::shared_ptr<std::mutex> rotation_mutex() {
  static const auto mutex = std::make_shared<std::mutex>();
  return mutex;
}

}  // namespace

std::expected<std::shared_ptr<Device>, std::string> Device::open(std::shared_ptr<http::Client> client,
                                                                 std::string_view base,
                                                                 std::string_view server,
                                                                 std::string_view app,
                                                                 platform::KeyStorage& storage) {
  auto lock_path = default_lock_path();
  if (!lock_path)
    return std::unexpected(lock_path.error());
  // An existing key in either provider wins over a new one; a new key goes into
  // the TPM whenever it takes one.
  std::unique_ptr<CngKey> key = create_device_key(storage, platform::kPlatformCryptoProvider, "tpm", false);
  if (!key)
    key = create_device_key(storage, platform::kSoftwareKeyProvider, "software", false);
  if (!key)
    key = create_device_key(storage, platform::kPlatformCryptoProvider, "tpm", true);
  if (!key)
    key = create_device_key(storage, platform::kSoftwareKeyProvider, "software", true);
  if (!key)
    return std::unexpected(std::string("no device key could be made"));
  return make(std::move(client), base, server, app, std::move(key), std::make_shared<CredentialStore>(),
              std::move(*lock_path));
}

std::shared_ptr<Device> Device::make(std::shared_ptr<http::Client> client,
                                     std::string_view base,
                                     std::string_view server,
                                     std::string_view app,
                                     std::shared_ptr<DeviceKey> key,
                                     std::shared_ptr<SessionStore> store,
                                     std::filesystem::path lock_path) {
  auto device = std::make_shared<Device>();
  while (base.ends_with('/'))
    base.remove_suffix(1);
  device->base = std::string(base);
  device->server = std::string(server);
  device->app = std::string(app);
  device->lock_path = std::move(lock_path);
  device->client = std::move(client);
  device->key = std::move(key);
  device->store = std::move(store);
  device->rotation = rotation_mutex();
  device->replaced = replaced_flag();
  return device;
}

std::optional<std::string> Device::stored_session_name() {
  auto held = store->load(server);
  if (!held)
    return std::nullopt;
  platform::wipe(held->refresh);
  return std::move(held->name);
}

std::optional<Held> CredentialStore::load(std::string_view key) {
  auto blob = platform::credential_read("suite", key, backend_);
  if (!blob || !*blob)
    return std::nullopt;
  auto held = read_held(**blob);
  platform::wipe(**blob);
  if (!held)
    return std::nullopt;
  return std::move(*held);
}

bool CredentialStore::save(std::string_view key, const Held& held) {
  std::string text = write_held(held);
  const bool saved = platform::credential_write("suite", key, text, backend_).has_value();
  platform::wipe(text);
  return saved;
}

void CredentialStore::remove(std::string_view key) {
  (void)platform::credential_delete("suite", key, backend_);
}

std::string dpop_proof(const Device& device,
                       std::string_view method,
                       std::string_view url,
                       const std::optional<std::string>& access_token) {
  namespace dpop = core_identity::identity::dpop;
  const Jwk jwk = device.key->public_jwk();
  dpop::ProofInput input{std::string(method), std::string(url), access_token, std::nullopt, unix_now()};
  const std::string signing_input = dpop::signing_input(input, jwk);
  return dpop::finish(signing_input, device.key->sign(signing_input));
}

std::string new_device_id(Device& device) {
  if (auto held = device.store->load(device.server)) {
    platform::wipe(held->refresh);
    return std::move(held->device);
  }
  const std::string bytes = core_identity::random_bytes(16);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "dev-";
  for (unsigned char byte : bytes) {
    id += kHex[byte >> 4];
    id += kHex[byte & 15];
  }
  return id;
}

json::Value device_body(const Device& device, std::string_view device_id) {
  json::Value body = json::Value::object();
  body["device"] = device_id;
  body["assurance"] = device.key->assurance();
  body["app"] = device.app;
  return body;
}

}  // namespace core_client::device
