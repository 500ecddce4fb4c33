#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <map>
#include <sstream>

#include "core/client/access.h"
#include "core/client/device.h"
#include "core/client/json_text.h"
#include "core/identity/crypto.h"

namespace {

using core_client::device::create_device_key;

// A key provider whose keys and failures a test sets up.
struct FakeKey : platform::KeyHandle {
  std::size_t blob_size = 72;
  bool sign_fails = false;
  std::optional<std::string> export_public_blob() override {
    std::string blob(blob_size, '\x01');
    return blob;
  }
  std::expected<std::string, long> sign_hash(std::string_view) override {
    if (sign_fails)
      return std::unexpected(0x80090016L);
    return std::string(64, '\x02');
  }
  void remove() override {}
};

struct FakeProvider : platform::KeyProvider {
  bool has_key = false;
  bool refuses_create = false;
  std::size_t blob_size = 72;
  int created = 0;
  std::unique_ptr<platform::KeyHandle> open_key(std::string_view) override {
    if (!has_key)
      return nullptr;
    auto key = std::make_unique<FakeKey>();
    key->blob_size = blob_size;
    return key;
  }
  std::unique_ptr<platform::KeyHandle> create_key(std::string_view name) override {
    if (refuses_create)
      return nullptr;
    ++created;
    has_key = true;
    return open_key(name);
  }
};

struct FakeStorage : platform::KeyStorage {
  std::map<std::string, std::shared_ptr<FakeProvider>, std::less<>> providers;
  std::shared_ptr<platform::KeyProvider> open_provider(std::string_view name) override {
    auto it = providers.find(name);
    return it == providers.end() ? nullptr : it->second;
  }
};

struct KeyCase {
  const char* name;
  bool tpm_present;
  bool tpm_key;
  bool tpm_refuses;
  std::size_t tpm_blob;
  bool soft_key;
  std::size_t soft_blob;
  const char* assurance;  // nullptr: no key
  int tpm_created;
  int soft_created;
};

TEST(DeviceOpen, FindsOrMakesTheKeyInOrder) {
  const KeyCase cases[] = {
      {"software key used even with a working TPM", true, false, false, 72, true, 72, "software", 0, 0},
      {"TPM key preferred when both exist", true, true, false, 72, true, 72, "tpm", 0, 0},
      {"new key goes into the TPM", true, false, false, 72, false, 72, "tpm", 1, 0},
      {"TPM refuses: software", true, false, true, 72, false, 72, "software", 0, 1},
      {"no TPM at all", false, false, false, 72, false, 72, "software", 0, 1},
      {"71-byte export counts as no key", true, true, false, 71, false, 72, "software", 0, 1},
      {"73-byte export counts as no key", true, true, false, 73, true, 72, "software", 0, 0},
      {"unusable keys are never replaced", true, true, false, 104, true, 104, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStorage storage;
    auto tpm = std::make_shared<FakeProvider>();
    tpm->has_key = c.tpm_key;
    tpm->refuses_create = c.tpm_refuses;
    tpm->blob_size = c.tpm_blob;
    auto soft = std::make_shared<FakeProvider>();
    soft->has_key = c.soft_key;
    soft->blob_size = c.soft_blob;
    if (c.tpm_present)
      storage.providers.emplace(std::string(platform::kPlatformCryptoProvider), tpm);
    storage.providers.emplace(std::string(platform::kSoftwareKeyProvider), soft);
    auto device =
        core_client::device::Device::open(nullptr, "https://s/core///", "https://s/", "zel", storage);
    if (!c.assurance) {
      ASSERT_FALSE(device);
      EXPECT_EQ(device.error(), "no device key could be made");
    } else {
      ASSERT_TRUE(device);
      EXPECT_EQ((*device)->key->assurance(), c.assurance);
      EXPECT_EQ((*device)->base, "https://s/core");
      EXPECT_EQ((*device)->server, "https://s/");
      EXPECT_EQ((*device)->lock_path.filename(), "refresh.lock");
      EXPECT_EQ((*device)->lock_path.parent_path().filename(), "suite");
    }
    EXPECT_EQ(tpm->created, c.tpm_created);
    EXPECT_EQ(soft->created, c.soft_created);
  }
}

TEST(DeviceKeyJwk, ComesFromAnUncompressedPoint) {
  std::string point = "\x04" + std::string(32, '\xff') + std::string(32, '\0');
  auto jwk = core_client::device::Jwk::from_point(point);
  ASSERT_TRUE(jwk);
  EXPECT_EQ(jwk->kty, "EC");
  EXPECT_EQ(jwk->crv, "P-256");
  EXPECT_EQ(jwk->x, core_identity::base64url(std::string(32, '\xff')));
  EXPECT_EQ(jwk->x.size(), 43u);
  EXPECT_EQ(jwk->y, std::string(42, 'A') + "A");
  EXPECT_FALSE(core_client::device::Jwk::from_point(point.substr(1)));
  point[0] = '\x02';
  EXPECT_FALSE(core_client::device::Jwk::from_point(point));
}

TEST(DeviceKeySign, FailureLogsOneEventAndGivesAnEmptySignature) {
  std::ostringstream log;
  auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  auto handle = std::make_unique<FakeKey>();
  handle->sign_fails = true;
  auto key = std::make_shared<core_client::device::CngKey>(core_client::device::Jwk{}, "software",
                                                           std::move(handle));
  EXPECT_EQ(key->sign("abc"), "");
  EXPECT_EQ(key->sign("abc"), "");
  spdlog::set_default_logger(previous);
  const std::string text = log.str();
  EXPECT_NE(text.find("core_client::device::cng: the device key did not sign status=0x80090016"),
            std::string::npos)
      << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

  // A proof made with it ends in a full stop: the server refuses the request that carries it.
  auto device =
      core_client::device::Device::make(nullptr, "https://s/core", "https://s", "zel", key, nullptr, {});
  EXPECT_TRUE(core_client::device::dpop_proof(*device, "GET", "https://s/api", std::nullopt).ends_with("."));
}

TEST(HeldRecord, WritesInOrderAndReadsBack) {
  core_client::Held held{"dev-\"1\"", "s\\1", "r\n\x01", "Žofie Nová", -5};
  const std::string text = core_client::write_held(held);
  EXPECT_EQ(
      text,
      R"({"device":"dev-\"1\"","session":"s\\1","refresh":"r\n\u0001","name":"Žofie Nová","rotated":-5})");
  EXPECT_EQ(core_client::read_held(text), held);
  EXPECT_EQ(
      core_client::read_held(R"({"rotated":1,"name":"n","refresh":"r","session":"s","device":"d","x":[1]})"),
      (core_client::Held{"d", "s", "r", "n", 1}));
  struct Case {
    const char* text;
    const char* error;
  };
  const Case bad[] = {
      {"{}", "missing field `device` at line 1 column 2"},
      {R"({"device":"d","session":"s","refresh":"r","name":"n","rotated":1.5})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"device":"d","session":"s","refresh":"r","name":"n","rotated":"1"})",
       "invalid type: string \"1\", expected i64"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.text);
    auto read = core_client::read_held(c.text);
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().text().starts_with(c.error)) << read.error().text();
  }
}

TEST(OptionsRecord, FieldsAreDefaulted) {
  for (const char* text : {"{}", "[]", R"({"audience":null})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(core_client::read_options(text), core_client::Options{});
  }
  EXPECT_FALSE(core_client::read_options(R"({"providers":null})"));
  EXPECT_FALSE(core_client::read_options(R"({"audience":"a","audience":"b"})"));
  auto scopes = core_client::read_options(
      R"({"providers":[{"name":"n","display_name":"d","authorization_endpoint":"e","client_id":"c","scopes":["x"]}]})");
  ASSERT_FALSE(scopes);
  EXPECT_TRUE(scopes.error().text().starts_with("invalid type: sequence, expected a string"));
  auto client = core_client::read_options(
      R"({"providers":[{"name":"n","display_name":"d","authorization_endpoint":"e","scopes":"s"}]})");
  ASSERT_FALSE(client);
  EXPECT_TRUE(client.error().text().starts_with("missing field `client_id`"));
}

TEST(SessionStore, KeepsOneCredentialPerServer) {
  auto folder = std::filesystem::temp_directory_path() / ("client-store-" + std::to_string(::getpid()));
  auto backend = platform::file_credentials(folder);
  core_client::device::CredentialStore store(*backend);
  EXPECT_FALSE(store.load("https://a"));
  store.remove("https://a");
  const core_client::Held a{"d1", "s1", "r1", "A", 1};
  const core_client::Held b{"d2", "s2", "r2", "B", 2};
  EXPECT_TRUE(store.save("https://a", a));
  EXPECT_TRUE(store.save("https://b", b));
  EXPECT_EQ(store.load("https://a"), a);
  EXPECT_EQ(store.load("https://b"), b);
  EXPECT_FALSE(store.save("https://c", core_client::Held{"d", "s", std::string(2600, 'r'), "n", 0}));
  ASSERT_TRUE(platform::credential_write("suite", "https://d", "not json", *backend));
  EXPECT_FALSE(store.load("https://d"));
  ASSERT_TRUE(platform::credential_write(
      "suite", "https://e", R"({"device":"d","session":"s","refresh":"r","name":"n"})", *backend));
  EXPECT_FALSE(store.load("https://e"));
  store.remove("https://a");
  EXPECT_FALSE(store.load("https://a"));

  auto device =
      core_client::device::Device::make(nullptr, "https://b/core", "https://b", "zel", nullptr,
                                        std::make_shared<core_client::device::CredentialStore>(*backend), {});
  EXPECT_EQ(device->stored_session_name(), "B");
  EXPECT_EQ(core_client::device::new_device_id(*device), "d2");
  device->server = "https://none";
  EXPECT_FALSE(device->stored_session_name());
  const std::string fresh = core_client::device::new_device_id(*device);
  EXPECT_EQ(fresh.size(), 36u);
  EXPECT_TRUE(fresh.starts_with("dev-"));
  EXPECT_EQ(fresh.find_first_not_of("0123456789abcdef", 4), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(FailureSlot, KeepsTheLatestButNeverRefused) {
  using core_client::SignInFailure;
  core_client::device::take_sign_in_failure();
  EXPECT_EQ(core_client::device::keep_sign_in_failure(SignInFailure::of(SignInFailure::Kind::Refused)).kind,
            SignInFailure::Kind::Refused);
  EXPECT_FALSE(core_client::device::take_sign_in_failure());
  core_client::device::keep_sign_in_failure(SignInFailure::of(SignInFailure::Kind::DeviceRemoved));
  core_client::device::keep_sign_in_failure(SignInFailure::locked(7));
  EXPECT_EQ(core_client::device::take_sign_in_failure(), SignInFailure::locked(7));
  EXPECT_FALSE(core_client::device::take_sign_in_failure());
}

TEST(CertificateErrors, AreToldByTheirDescription) {
  using Kind = core_client::SignInFailure::Kind;
  EXPECT_EQ(
      core_client::is_certificate_error({"curl error 60: SSL peer certificate or SSH remote key was not OK"})
          .kind,
      Kind::Untrusted);
  EXPECT_EQ(core_client::is_certificate_error({"invalid peer: UnknownIssuer"}).kind, Kind::Untrusted);
  EXPECT_EQ(core_client::is_certificate_error({"curl error 7: Couldn't connect to server"}).kind,
            Kind::Unreachable);
  EXPECT_EQ(core_client::is_certificate_error({"curl error 28: Timeout was reached"}).kind,
            Kind::Unreachable);
}

TEST(Rfc3339, WholeSecondsWithOffsets) {
  EXPECT_EQ(core_client::parse_rfc3339("2030-01-02T03:04:05Z"), 1893553445);
  EXPECT_EQ(core_client::parse_rfc3339("2030-01-02T03:04:05.999Z"), 1893553445);
  EXPECT_EQ(core_client::parse_rfc3339("2030-01-02T04:04:05+01:00"), 1893553445);
  EXPECT_EQ(core_client::parse_rfc3339("1969-12-31T23:59:59Z"), -1);
  for (const char* bad : {"tomorrow", "2030-01-02T03:04:05", "2030-02-30T00:00:00Z", "2030-01-02 03:04:05Z",
                          "2030-01-02T03:04:05Z ", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(core_client::parse_rfc3339(bad));
  }
}

TEST(Access, WithoutDeviceGivesNothingAndNeverEnds) {
  auto access = core_client::access::Access::make("https://s///", nullptr);
  EXPECT_EQ(access.base(), "https://s");
  EXPECT_FALSE(core_client::access::authorize(access, "GET", "https://s/api/me"));
  EXPECT_FALSE(access.token());
  EXPECT_FALSE(access.refresh());
  std::atomic<bool> ended{false};
  EXPECT_TRUE(std::holds_alternative<core_client::access::Nothing>(
      core_client::access::fresh_token(ended, nullptr, "zel", "t")));
  EXPECT_FALSE(access.ended());
}

TEST(RenewFrame, OnlyForANewThreePartToken) {
  std::optional<std::string> remembered;
  EXPECT_FALSE(core_client::access::renew_frame_for(remembered, std::nullopt));
  EXPECT_FALSE(core_client::access::renew_frame_for(remembered, std::string("a.b")));
  EXPECT_FALSE(core_client::access::renew_frame_for(remembered, std::string("a.b.c.d")));
  EXPECT_FALSE(remembered);
  EXPECT_EQ(core_client::access::renew_frame_for(remembered, std::string("..")),
            R"({"t":"renew","token":".."})");
  EXPECT_EQ(core_client::access::renew_frame_for(remembered, std::string("a.b.c")),
            R"({"t":"renew","token":"a.b.c"})");
  EXPECT_FALSE(core_client::access::renew_frame_for(remembered, std::string("a.b.c")));
  EXPECT_EQ(remembered, "a.b.c");
}

TEST(ReconnectDelay, StaysWithinItsBounds) {
  using namespace std::chrono;
  EXPECT_EQ(core_client::reconnect_delay(seconds(10), 0.0), seconds(5));
  EXPECT_EQ(core_client::reconnect_delay(seconds(10), 1.0), seconds(5));
  EXPECT_EQ(core_client::reconnect_delay(seconds(1), 0.0), milliseconds(800));
  EXPECT_EQ(core_client::reconnect_delay(seconds(1), 7.0), milliseconds(1200));
  EXPECT_EQ(core_client::reconnect_delay(seconds(1), -2.0), milliseconds(800));
  EXPECT_EQ(core_client::reconnect_delay(milliseconds(500), 0.5), milliseconds(500));
}

}  // namespace
