#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "core/client/json_text.h"
#include "core/client/native.h"
#include "core/identity/crypto.h"
#include "tests/service/tests/fixture.h"

namespace {

using core_client::SignInFailure;
using Kind = SignInFailure::Kind;
using identity_test::SignedIn;

TEST_F(SignedIn, TokensAreCachedPerAudienceAndAcceptedByTheService) {
  auto access = this->access();
  const std::string me = service.base() + "/api/me";
  auto first = core_client::access::authorize(access, "GET", me);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->first.starts_with("DPoP "));
  auto second = core_client::access::authorize(access, "GET", me + "?x=1");
  ASSERT_TRUE(second);
  EXPECT_EQ(first->first, second->first);
  EXPECT_NE(first->second, second->second);
  EXPECT_EQ(service.identity().token_requests("zel"), 1);

  auto files = core_client::access::authorize(access, "POST", service.base() + "/files/me");
  ASSERT_TRUE(files);
  EXPECT_NE(files->first, first->first);
  EXPECT_EQ(service.identity().token_requests("files"), 1);
  // The sign-in service's own paths take the audience its options announce.
  auto core = core_client::access::authorize(access, "GET", service.base() + "/core/branding");
  ASSERT_TRUE(core);
  EXPECT_EQ(service.identity().token_requests("core"), 1);
  core_client::access::authorize(access, "GET", service.base() + "/core/me");
  EXPECT_EQ(service.identity().token_requests("core"), 1);

  // The token and proof pass every check of the service.
  test_service::Request request;
  request.method = "GET";
  request.path = "/api/me";
  request.url = me;
  request.headers = {{"authorization", first->first}, {"dpop", first->second}};
  EXPECT_TRUE(service.identity().check(request, test_service::Auth::Token))
      << service.identity().last_refusal();
  // The same proof a second time is a replay.
  EXPECT_FALSE(service.identity().check(request, test_service::Auth::Token));
  EXPECT_EQ(service.identity().last_refusal(), "dpop_replayed");
}

TEST_F(SignedIn, AddressesOutsideTheServerGetNoCredentials) {
  auto access = this->access();
  for (const std::string& url :
       {std::string("https://elsewhere.example/api/me"), service.base() + "x/api/me", service.base(),
        service.base().substr(0, service.base().size() - 1) + "/api"}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(core_client::access::authorize(access, "GET", url));
  }
  EXPECT_EQ(service.identity().token_requests(), 0);
}

TEST_F(SignedIn, RejectedProofsFailTheRequest) {
  auto access = this->access();
  const std::string url = service.base() + "/api/me";
  auto credentials = core_client::access::authorize(access, "GET", url);
  ASSERT_TRUE(credentials);
  const std::string token = credentials->first.substr(5);

  struct Case {
    std::string name;
    std::string proof;
    std::int64_t clock_offset;
    std::string refusal;
  };
  const std::string good = core_client::device::dpop_proof(*device, "GET", url, token);
  std::string tampered = core_client::device::dpop_proof(*device, "GET", url, token);
  tampered[tampered.size() - 5] = tampered[tampered.size() - 5] == 'A' ? 'B' : 'A';
  const Case cases[] = {
      {"tampered signature", tampered, 0, "invalid_dpop_signature"},
      {"wrong URL", core_client::device::dpop_proof(*device, "GET", service.base() + "/api/you", token), 0,
       "dpop_url_mismatch"},
      {"wrong method", core_client::device::dpop_proof(*device, "POST", url, token), 0,
       "dpop_method_mismatch"},
      {"stale time", core_client::device::dpop_proof(*device, "GET", url, token), -300, "dpop_stale"},
      {"other token", core_client::device::dpop_proof(*device, "GET", url, std::string("a.b.c")), 0,
       "dpop_token_hash_mismatch"},
      {"accepted", good, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.set_clock_offset(c.clock_offset);
    core_client::http::Request request;
    request.url = url;
    request.headers = {{"authorization", credentials->first}, {"dpop", c.proof}};
    service.reply("GET", "/api/me", test_service::Response::json(R"({"ok":true})"));
    auto reply = client->send(request);
    ASSERT_TRUE(reply) << reply.error().text;
    if (c.refusal.empty()) {
      EXPECT_EQ(reply->status, 200);
    } else {
      EXPECT_EQ(reply->status, 401);
      EXPECT_EQ(service.identity().last_refusal(), c.refusal);
    }
  }
}

TEST_F(SignedIn, NonceRequirementIsChecked) {
  auto settings = service.identity().settings();
  settings.nonce = "n-1";
  service.identity().set_settings(settings);
  // The client never sends a nonce, so a service that demands one refuses the device.
  auto token = core_client::device::request_device_token(*device, "zel", false);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, Kind::Refused);
  EXPECT_EQ(service.identity().last_refusal(), "use_dpop_nonce");
}

TEST_F(SignedIn, RotationRunsOnceADayAndKeepsTheSession) {
  auto held = *store->load(service.base());
  held.rotated = core_client::unix_now() - 86390;
  store->save(service.base(), held);
  ASSERT_TRUE(core_client::device::request_device_token(*device, "zel", false));
  EXPECT_EQ(service.identity().rotations(), 0);

  held.rotated = core_client::unix_now() - 86400;
  store->save(service.base(), held);
  ASSERT_TRUE(core_client::device::request_device_token(*device, "files", false));
  EXPECT_EQ(service.identity().rotations(), 1);
  auto rotated = store->load(service.base());
  ASSERT_TRUE(rotated);
  EXPECT_EQ(rotated->refresh, service.identity().refresh_of(session));
  EXPECT_NE(rotated->refresh, "refresh-1");
  EXPECT_EQ(rotated->device, "dev-1");
  EXPECT_EQ(rotated->name, "Ema Nová");
  EXPECT_GE(rotated->rotated, core_client::unix_now() - 5);
  EXPECT_FALSE(std::filesystem::exists(device->lock_path));
  // The next request neither rotates nor asks again for a cached audience.
  ASSERT_TRUE(core_client::device::request_device_token(*device, "files", false));
  EXPECT_EQ(service.identity().rotations(), 1);
  EXPECT_EQ(service.identity().token_requests("files"), 1);
}

TEST_F(SignedIn, ThreadsRotatingAtOnceRotateOnce) {
  auto held = *store->load(service.base());
  held.rotated = core_client::unix_now() - 100000;
  store->save(service.base(), held);
  std::vector<std::thread> threads;
  std::atomic<int> ok{0};
  for (const char* audience : {"zel", "files", "gobrin", "zel"})
    threads.emplace_back([&, audience] {
      ok += core_client::device::request_device_token(*device, audience, true).has_value();
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(ok, 4);
  EXPECT_EQ(service.identity().rotations(), 1);
}

TEST_F(SignedIn, RefusedSessionIsDeletedAndTheReasonKept) {
  core_client::device::take_sign_in_failure();
  service.identity().refuse_session(session, 403, "account_refused");
  auto token = core_client::device::request_device_token(*device, "zel", false);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, Kind::Refused);
  EXPECT_FALSE(store->load(service.base()));
  auto kept = core_client::device::take_sign_in_failure();
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, SignInFailure::account_failure(core_client::AccountReason::Unstated));
  EXPECT_FALSE(core_client::device::take_sign_in_failure());
  // Without a stored session nothing goes to the network.
  const int before = service.identity().token_requests();
  EXPECT_EQ(core_client::device::request_device_token(*device, "zel", false).error().kind, Kind::Refused);
  EXPECT_EQ(service.identity().token_requests(), before);
  // The access holder remembers that the session has ended.
  auto access = this->access();
  EXPECT_TRUE(access.refresh());
  EXPECT_TRUE(access.ended());
  EXPECT_FALSE(core_client::access::authorize(access, "GET", service.base() + "/api/me"));
}

TEST_F(SignedIn, ReplyStatusesMapToFailures) {
  struct Case {
    int status;
    std::string body;
    SignInFailure expected;
  };
  const Case cases[] = {
      {423, R"({"detail":"locked until 2030-01-02T03:04:05Z"})", SignInFailure::locked(1893553445)},
      {423, R"({"detail":"locked until tomorrow"})", SignInFailure::locked(std::nullopt)},
      {429, "", SignInFailure::of(Kind::TooManyTries)},
      {404, "", SignInFailure::of(Kind::NotUnderstood)},
      {500, "", SignInFailure::failed("the server answered 500")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    service.fault("POST", "/core/device/token", {.status = c.status, .body = c.body});
    auto token = core_client::device::request_device_token(*device, "zel", true);
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error(), c.expected);
    EXPECT_TRUE(store->load(service.base()));
  }
}

TEST_F(SignedIn, TokenLifetimesFollowTheReply) {
  auto settings = service.identity().settings();
  settings.expires_in = 60;  // one second short of being served from the cache
  service.identity().set_settings(settings);
  ASSERT_TRUE(core_client::device::request_device_token(*device, "zel", false));
  ASSERT_TRUE(core_client::device::request_device_token(*device, "zel", false));
  EXPECT_EQ(service.identity().token_requests("zel"), 2);
  settings.expires_in = 61;
  service.identity().set_settings(settings);
  ASSERT_TRUE(core_client::device::request_device_token(*device, "files", false));
  ASSERT_TRUE(core_client::device::request_device_token(*device, "files", false));
  EXPECT_EQ(service.identity().token_requests("files"), 1);
  settings.expires_in.reset();  // no expires_in: ten minutes
  service.identity().set_settings(settings);
  ASSERT_TRUE(core_client::device::request_device_token(*device, "gobrin", false));
  EXPECT_GE(device->tokens["gobrin"].expires_at, core_client::unix_now() + 599);
  // A hostile lifetime stays within a day, never overflowing or going negative.
  for (std::int64_t hostile : {std::int64_t{1} << 62, std::int64_t{-5}}) {
    SCOPED_TRACE(hostile);
    settings.expires_in = hostile;
    service.identity().set_settings(settings);
    device->tokens.clear();
    ASSERT_TRUE(core_client::device::request_device_token(*device, "gobrin", false));
    EXPECT_LE(device->tokens["gobrin"].expires_at, core_client::unix_now() + 86400);
    EXPECT_GE(device->tokens["gobrin"].expires_at, core_client::unix_now() - 1);
  }
}

TEST_F(SignedIn, UnreachableRefreshIsTriedThreeTimes) {
  device->timings.refresh_retry = std::chrono::milliseconds(1);
  auto held = *store->load(service.base());
  held.rotated = 0;
  store->save(service.base(), held);
  service.fault("POST", "/core/device/refresh", {.drop = true, .times = 3});
  auto token = core_client::device::request_device_token(*device, "zel", false);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, Kind::Unreachable);
  EXPECT_EQ(service.requests_to("POST", "/core/device/refresh").size(), 3u);
  EXPECT_EQ(store->load(service.base())->refresh, "refresh-1");
  EXPECT_FALSE(std::filesystem::exists(device->lock_path));
}

TEST_F(SignedIn, CoreAudienceIsLearnedOnce) {
  auto settings = service.identity().settings();
  settings.audience = "sign-in";
  service.identity().set_settings(settings);
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      EXPECT_TRUE(core_client::device::core_authorization(*device, "GET", service.base() + "/core/me"));
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(service.requests_to("GET", "/core/login/native").size(), 1u);
  EXPECT_EQ(device->core_audience, "sign-in");
}

TEST_F(SignedIn, OptionsWithoutAudienceAreAskedAgain) {
  service.reply("GET", "/core/login/native", test_service::Response::json("{}"));
  // The canned reply replaces the route; the route itself needs no token.
  auto first = core_client::device::core_authorization(*device, "GET", service.base() + "/core/me");
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error().kind, Kind::NotOffered);
  auto second = core_client::device::core_authorization(*device, "GET", service.base() + "/core/me");
  EXPECT_EQ(service.requests_to("GET", "/core/login/native").size(), 2u);
}

struct LegacyService : SignedIn {
  LegacyService() : SignedIn(test_service::Options{.tls = test_service::Tls::LegacyOnly}) {}
};

TEST_F(LegacyService, OnlyOldTlsIsUnreachable) {
  auto token = core_client::device::request_device_token(*device, "zel", false);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, Kind::Unreachable);
  EXPECT_EQ(core_client::native::sign_in_options(*device).error().kind, Kind::Unreachable);
}

TEST_F(SignedIn, UntrustedCertificateIsUntrusted) {
  auto other = test_service::make_test_ca(folder / "other-ca", "another CA");
  ::setenv("SSL_CERT_FILE", other.ca_file.c_str(), 1);
  auto token = core_client::device::request_device_token(*device, "zel", false);
  ASSERT_FALSE(token);
  EXPECT_EQ(token.error().kind, Kind::Untrusted);
  EXPECT_EQ(core_client::native::sign_in_options(*device).error().kind, Kind::Untrusted);
}

}  // namespace

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

TEST_F(SignedIn, TwoProcessesRefreshingAtOnceRotateOnce) {
  auto held = *store->load(service.base());
  held.rotated = core_client::unix_now() - 90000;
  store->save(service.base(), held);
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    std::string program = REFRESH_CHILD;
    std::string server = service.base();
    std::string ca = service.ca().ca_file.string();
    std::string where = folder.string();
    char* argv[] = {program.data(), server.data(), ca.data(), where.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(service.identity().rotations(), 1);
  EXPECT_EQ(service.identity().refresh_requests(), 1);
  EXPECT_EQ(store->load(service.base())->refresh, service.identity().refresh_of(session));
  EXPECT_FALSE(std::filesystem::exists(folder / "suite" / "refresh.lock"));
}

TEST_F(SignedIn, LeftoverLockFilesDoNotBlockTheRotation) {
  auto held = *store->load(service.base());
  std::filesystem::create_directories(device->lock_path.parent_path());
  std::filesystem::permissions(device->lock_path.parent_path(), std::filesystem::perms::owner_all);
  // A file left by a holder that died longer ago than any rotation lasts is taken over.
  held.rotated = 0;
  store->save(service.base(), held);
  { std::ofstream(device->lock_path).put('x'); }
  std::filesystem::last_write_time(device->lock_path,
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(121));
  ASSERT_TRUE(core_client::device::request_device_token(*device, "zel", false));
  EXPECT_EQ(service.identity().rotations(), 1);
  EXPECT_FALSE(std::filesystem::exists(device->lock_path));

  // A file that stays fresh is another holder's rotation: it is waited for, then the rotation
  // is left to that holder (the token still comes) and its file is not removed.
  device->timings.lock_attempts = 3;
  device->timings.lock_poll = std::chrono::milliseconds(1);
  held = *store->load(service.base());
  held.rotated = 0;
  store->save(service.base(), held);
  { std::ofstream(device->lock_path).put('x'); }
  ASSERT_TRUE(core_client::device::request_device_token(*device, "files", false));
  EXPECT_EQ(service.identity().rotations(), 1);
  EXPECT_TRUE(std::filesystem::exists(device->lock_path));
}

}  // namespace
