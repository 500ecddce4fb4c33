#include <gtest/gtest.h>

#include "core/client/json_text.h"
#include "core/i18n/i18n.h"
#include "core/kit/shell/face.h"
#include "core/kit/ui/runtime.h"
#include "tests/service/identity.h"
#include "tests/service/tests/sign_in_fixture.h"

namespace {

using core_client::SignInFailure;
using core_client::device::PasswordOutcome;
using Kind = SignInFailure::Kind;
using sign_in_test::SignIn;

TEST_F(SignIn, PasswordAndCodeStoreASessionThatTheNextStartUsesUntilItIsForgotten) {
  core_i18n::set_language("cs");
  auto device = start();
  EXPECT_EQ(device->base, service.base() + "/core");
  auto first = core_client::device::sign_in_password(*device, "ema", "heslo 1");
  ASSERT_TRUE(first) << first.error().debug();
  const auto* second_factor = std::get_if<PasswordOutcome::SecondFactor>(&first->outcome);
  ASSERT_TRUE(second_factor);
  EXPECT_FALSE(device->stored_session_name());

  // A wrong code is refused with the form's text and may be typed again.
  auto wrong = core_client::device::sign_in_second(*device, second_factor->challenge, "654321");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().kind, Kind::Refused);
  EXPECT_EQ(wrong.error().message(), "Přihlášení se nezdařilo.");
  EXPECT_EQ(service.sign_in().last_refusal(), "wrong_code");
  auto name = core_client::device::sign_in_second(*device, second_factor->challenge, " 123456\u00a0");
  ASSERT_TRUE(name) << name.error().debug();
  EXPECT_EQ(*name, "Ema Nová");
  EXPECT_EQ(device->stored_session_name(), "Ema Nová");
  const auto sent = service.requests_to("POST", "/core/device/signin/password").front();
  auto body = core_client::parse_value(sent.body);
  ASSERT_TRUE(body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *body->as_object())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "assurance", "app", "name", "password"}));
  EXPECT_EQ(service.requests_to("POST", "/core/device/signin/second").back().body,
            R"({"pending":")" + second_factor->challenge + R"(","code":"123456"})");

  // Signed requests of the shell now carry a token of the session.
  auto profile = profile_of(*device);
  ASSERT_TRUE(profile);
  EXPECT_EQ(*profile, (core_shell::face::AccountProfile{"u-1", "ema@example.cz", "cs"}));

  // The next start finds the stored session and signs requests without a sign-in.
  auto next = start();
  EXPECT_EQ(next->stored_session_name(), "Ema Nová");
  EXPECT_EQ(core_client::device::new_device_id(*next), core_client::device::new_device_id(*device));
  EXPECT_EQ(profile_of(*next), profile);
  EXPECT_EQ(service.requests_to("POST", "/core/device/signin/password").size(), 1u);

  // Forgotten (signed out): the next start has no session and gets no token.
  next->store->remove(service.base());
  auto after = start();
  EXPECT_FALSE(after->stored_session_name());
  auto refused = core_client::device::sign_request(*after, {"GET", service.base() + "/core/me"}, false);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Kind::Refused);
  EXPECT_FALSE(profile_of(*after));
  core_i18n::set_language(std::nullopt);
}

TEST_F(SignIn, APasswordWithoutSecondFactorSignsInAtOnce) {
  auto device = start();
  auto outcome = core_client::device::sign_in_password(*device, "petr", "tajné");
  ASSERT_TRUE(outcome);
  const auto* signed_in = std::get_if<PasswordOutcome::SignedIn>(&outcome->outcome);
  ASSERT_TRUE(signed_in);
  EXPECT_EQ(signed_in->name, "Petr Malý");
  // The password goes as typed: a name of another account or spaces around it are refused.
  for (auto [name, password] : {std::pair{"petr", " tajné "}, std::pair{"ema", "tajné"}}) {
    auto refused = core_client::device::sign_in_password(*device, name, password);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, Kind::Refused);
  }
}

// Signing out tells the service when it can and forgets the session on this computer whatever it said.
TEST_F(SignIn, SigningOutForgetsTheSessionWhateverTheServiceAnswers) {
  struct Case {
    const char* name;
    std::optional<test_service::Fault> fault;
    std::string failure;  // the debug form; empty for success
  };
  const Case cases[] = {
      {"answered", std::nullopt, ""},
      {"ended already", test_service::Fault{401, R"({"error":"session_unknown"})"}, ""},
      {"unavailable", test_service::Fault{503, "{}"},
       "Failed(\"the server answered 503 Service Unavailable\")"},
      // Every try dropped: the client may try a dropped connection once more.
      {"unreachable", test_service::Fault{std::nullopt, "", std::chrono::milliseconds(0), true, -1},
       "Unreachable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = start();
    ASSERT_TRUE(core_client::device::sign_in_password(*device, "petr", "tajné"));
    ASSERT_TRUE(device->stored_session_name());
    ASSERT_TRUE(core_client::device::request_device_token(*device, "core", false));
    service.clear_faults();
    if (c.fault)
      service.fault("POST", "/core/device/out", *c.fault);
    const int before = service.identity().sign_outs();
    auto out = core_client::device::sign_out(*device);
    EXPECT_EQ(out ? "" : out.error().debug(), c.failure);
    EXPECT_FALSE(device->stored_session_name());
    EXPECT_TRUE(device->tokens.empty());
    EXPECT_EQ(service.identity().sign_outs(), before + (c.fault ? 0 : 1));
    // With nothing stored there is nothing to tell.
    const auto asked = service.requests_to("POST", "/core/device/out").size();
    EXPECT_TRUE(core_client::device::sign_out(*device));
    EXPECT_EQ(service.requests_to("POST", "/core/device/out").size(), asked);
  }
  service.clear_faults();
}

TEST_F(SignIn, RefusalsOfTheServiceBecomeTheirKinds) {
  service.sign_in().add_account({"off", "x", "Off", std::nullopt, 401, "account_disabled", "", "", ""});
  service.sign_in().add_account({"gone", "x", "Gone", std::nullopt, 403, "device_removed", "", "", ""});
  auto device = start();
  struct Case {
    std::string name;
    Kind kind;
  };
  for (const auto& c : {Case{"off", Kind::Account}, Case{"gone", Kind::DeviceRemoved}}) {
    SCOPED_TRACE(c.name);
    auto refused = core_client::device::sign_in_password(*device, c.name, "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, c.kind);
  }
  EXPECT_FALSE(device->stored_session_name());
  // A sign-in reply that is missing what a session needs stores nothing.
  service.reply("POST", "/core/device/signin/password",
                test_service::Response::json(R"({"session":"s","refresh":""})"));
  auto partial = core_client::device::sign_in_password(*device, "petr", "tajné");
  ASSERT_FALSE(partial);
  EXPECT_EQ(partial.error(), SignInFailure::failed("no session"));
}

TEST_F(SignIn, TheOfferIsLookedForUnderCoreThenApi) {
  {
    auto found = core_client::native::find_offer(service.base(), *client);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, service.base() + "/core");
    EXPECT_TRUE(found->second.password);
    ASSERT_EQ(found->second.providers.size(), 1u);
    EXPECT_EQ(found->second.providers[0].authorization_endpoint, service.base() + "/core/oauth/authorize");
  }
  struct Case {
    std::string_view name;
    std::optional<test_service::Response> core;
    std::optional<test_service::Response> api;
    std::optional<Kind> failure;
    std::string_view base;
  };
  const Case cases[] = {
      {"second base answers", test_service::Response::text("", 404), test_service::Response::json("{}"),
       std::nullopt, "/api"},
      {"both missing", test_service::Response::text("", 404), test_service::Response::text("", 404),
       Kind::NotOffered, ""},
      {"last failure wins", test_service::Response::text("", 404),
       test_service::Response::text("<html>", 200), Kind::NotUnderstood, ""},
      {"unreadable first, second tried", test_service::Response::json(R"({"providers":[{"name":"x"}]})"),
       test_service::Response::json(R"({"password":true})"), std::nullopt, "/api"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.clear_replies();
    if (c.core)
      service.reply("GET", "/core/login/native", *c.core);
    if (c.api)
      service.reply("GET", "/api/login/native", *c.api);
    auto found = core_client::native::find_offer(service.base(), *client);
    if (c.failure) {
      ASSERT_FALSE(found);
      EXPECT_EQ(found.error().kind, *c.failure);
    } else {
      ASSERT_TRUE(found) << found.error().debug();
      EXPECT_EQ(found->first, service.base() + std::string(c.base));
    }
  }
  service.clear_replies();
  service.clear_requests();
  service.fault("GET", "/core/login/native", {.drop = true, .times = -1});
  auto unreachable = core_client::native::find_offer(service.base(), *client);
  ASSERT_FALSE(unreachable);
  EXPECT_EQ(unreachable.error().kind, Kind::Unreachable);
  EXPECT_TRUE(service.requests_to("GET", "/api/login/native").empty());
}

TEST_F(SignIn, TheBrowserBringsBackACodeThatIsExchangedWithTheVerifier) {
  auto device = start();
  const auto log = use_browser("follow");
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  auto name = core_client::native::native_sign_in(*device, provider(), cancel, landing());
  ASSERT_TRUE(name) << name.error().debug() << "\n" << browser_log(log);
  EXPECT_EQ(*name, "Petr Malý");
  EXPECT_EQ(device->stored_session_name(), "Petr Malý");
  const auto seen = browser_log(log);
  EXPECT_NE(seen.find("open " + service.base() +
                      "/core/oauth/authorize?response_type=code&client_id=zel-idp"
                      "&redirect_uri=http%3A%2F%2Flocalhost%3A"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("&scope=openid%20profile&state="), std::string::npos) << seen;
  EXPECT_NE(seen.find("redirect 302 /signed-in\nlanding 200\n"), std::string::npos) << seen;
  const auto page = base::read_file(log.string() + ".page").value_or("");
  EXPECT_NE(page.find("<h1>You are signed in</h1>"), std::string::npos) << page;
  const auto exchange =
      core_client::parse_value(service.requests_to("POST", "/core/device/signin/native").back().body);
  ASSERT_TRUE(exchange);
  std::vector<std::string> keys;
  for (const auto& [key, value] : *exchange->as_object())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "assurance", "app", "provider", "code", "verifier",
                                            "redirect_uri", "nonce"}));
  EXPECT_EQ(*exchange->find("provider")->as_string(), "idp");
  EXPECT_EQ(profile_of(*device)->email, "petr@example.cz");
}

TEST_F(SignIn, TheListenerWaitsOutAForgedStateAndServesOnlyTheLandingPage) {
  auto device = start();
  const auto log = use_browser("wrong-state");
  auto name = core_client::native::native_sign_in(*device, provider(), nullptr, landing());
  ASSERT_TRUE(name) << name.error().debug();
  EXPECT_NE(browser_log(log).find("forged 404\nredirect 302 /signed-in\nlanding 200\n"), std::string::npos)
      << browser_log(log);

  // The same redirect twice: the second is not an outcome; once the run ends the port is closed.
  const auto twice = use_browser("twice");
  ASSERT_TRUE(core_client::native::native_sign_in(*device, provider(), nullptr, landing()));
  EXPECT_NE(browser_log(twice).find("redirect 302 /signed-in\nagain 404\nlanding 200\n"), std::string::npos)
      << browser_log(twice);
  const auto after = use_browser("after");
  ASSERT_TRUE(core_client::native::native_sign_in(*device, provider(), nullptr, landing()));
  EXPECT_NE(browser_log(after).find("landing 200\nafter 0\n"), std::string::npos) << browser_log(after);
}

TEST_F(SignIn, AReplayedCodeIsRefusedAndTheLandingPageSaysSo) {
  core_i18n::set_language("cs");
  auto device = start();
  const auto first = use_browser("follow");
  ASSERT_TRUE(core_client::native::native_sign_in(*device, provider(), nullptr, landing()));
  // A second run carries the first run's code back with its own, right state.
  ::setenv("BROWSER_STALE", (first.string() + ".code").c_str(), 1);
  const auto stale = use_browser("stale-code");
  auto replayed = core_client::native::native_sign_in(*device, provider(), nullptr, landing());
  ::unsetenv("BROWSER_STALE");
  ASSERT_FALSE(replayed);
  EXPECT_EQ(replayed.error().kind, Kind::Refused);
  EXPECT_EQ(service.sign_in().last_refusal(), "code_replayed");
  EXPECT_NE(browser_log(stale).find("landing 200"), std::string::npos) << browser_log(stale);
  const auto page = base::read_file(stale.string() + ".page").value_or("");
  EXPECT_NE(page.find("<h1>Sign-in did not finish</h1><p>Přihlášení se nezdařilo.</p>"), std::string::npos)
      << page;
  core_i18n::set_language(std::nullopt);
}

TEST_F(SignIn, TheBrowserRunEndsOnAProviderErrorACancelOrTheDeadline) {
  auto device = start();
  service.sign_in().set_offer({true, {"idp"}, "petr", "access_denied"});
  const auto refused_log = use_browser("follow");
  auto refused = core_client::native::native_sign_in(*device, provider(), nullptr, landing());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Kind::ProviderRefused);
  EXPECT_NE(browser_log(refused_log).find("landing 200"), std::string::npos);

  use_browser("idle");
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::thread stop([cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel->store(true);
  });
  auto cancelled =
      core_client::native::native_sign_in(*device, provider(), cancel, landing(),
                                          {std::chrono::seconds(30), std::chrono::seconds(5),
                                           std::chrono::milliseconds(50), std::chrono::seconds(2)});
  stop.join();
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().kind, Kind::Cancelled);

  auto late = core_client::native::native_sign_in(*device, provider(), nullptr, landing(),
                                                  {std::chrono::milliseconds(300), std::chrono::seconds(5),
                                                   std::chrono::milliseconds(50), std::chrono::seconds(2)});
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error().kind, Kind::TimedOut);

  // Only addresses fetched over TLS are handed to a browser.
  auto plain = provider();
  plain.authorization_endpoint = "http://127.0.0.1:1/authorize";
  auto not_https = core_client::native::native_sign_in(*device, plain, nullptr, landing());
  ASSERT_FALSE(not_https);
  EXPECT_EQ(not_https.error().kind, Kind::NoBrowser);
}

TEST_F(SignIn, PicturesComeSignedAtTheSizeAskedAndNothingOnFailure) {
  auto device = start();
  ASSERT_TRUE(core_client::device::sign_in_password(*device, "petr", "tajné"));
  service.sign_in().set_picture("u-1", "\x89PNG-bytes");
  service.sign_in().set_picture("empty", "");
  const auto fetch = core_shell::face::fetch_picture(service.base() + "/core//", device, client);
  EXPECT_EQ(fetch("u-1", core_shell::face::photo_size_bucket(40)), "\x89PNG-bytes");
  EXPECT_EQ(fetch("empty", 32), "");
  EXPECT_EQ(fetch("nobody", 32), std::nullopt);
  EXPECT_EQ(service.sign_in().picture_requests(),
            (std::vector<std::string>{"u-1@64", "empty@32", "nobody@32"}));
  for (auto [wanted, size] :
       {std::pair{1u, 32u}, {32u, 32u}, {33u, 64u}, {256u, 256u}, {257u, 512u}, {4000u, 512u}})
    EXPECT_EQ(core_shell::face::photo_size_bucket(wanted), size);
  service.reply("GET", "/core/me",
                test_service::Response::json(R"({"account":{"id":"x","email":"","language":5}})", 500));
  EXPECT_EQ(profile_of(*device), (core_shell::face::AccountProfile{"x", std::nullopt, std::nullopt}));

  // The face service installs the source and fetches the own profile on the network runtime.
  auto dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  core_ui::runtime::Runtime::make(app, "zel");
  auto task = core_shell::face::start_faces(app, client, service.base() + "/core///", device);
  std::optional<std::optional<core_shell::face::AccountProfile>> fetched;
  app.spawn([&, task = std::move(task)](ui::AsyncApp) mutable -> ui::Task<void> {
       auto profile = co_await task;
       if (profile)
         fetched = *profile;
     })
      .detach();
  ASSERT_TRUE(dispatcher->run_until([&] { return fetched.has_value(); }, std::chrono::seconds(10)));
  EXPECT_EQ(*fetched, (core_shell::face::AccountProfile{"x", std::nullopt, std::nullopt}));
  const core_shell::face::FaceSource* source = core_shell::face::face_source(app);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->fetch("u-1", source->size_rule(100)), "\x89PNG-bytes");
  EXPECT_EQ(service.sign_in().picture_requests().back(), "u-1@128");
}

}  // namespace
