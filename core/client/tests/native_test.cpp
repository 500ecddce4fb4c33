#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/client/device.h"
#include "core/client/json_text.h"
#include "core/client/native.h"

namespace {

TEST(DecodeQueryValue, FormRules) {
  struct Case {
    const char* raw;
    const char* decoded;
  };
  const Case cases[] = {
      {"a+b%2Bc", "a b+c"},
      {"%41%4a", "AJ"},
      {"%4", "%4"},
      {"%zz", "%zz"},
      {"%C3%A9", "é"},
      {"%FF", "\xEF\xBF\xBD"},
      {"%", "%"},
      {"x%", "x%"},
      {"%e2%82", "\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(core_client::native::decode_query_value(c.raw), c.decoded);
  }
}

TEST(EscapeHtml, FiveCharacters) {
  EXPECT_EQ(core_client::native::escape_html("Tom & Jerry"), "Tom &amp; Jerry");
  EXPECT_EQ(core_client::native::escape_html("\"&'<>"), "&quot;&amp;&#39;&lt;&gt;");
  EXPECT_EQ(core_client::native::escape_html("žluťoučký kůň 42 /;"), "žluťoučký kůň 42 /;");
}

TEST(LandingPage, IsWrittenPieceByPiece) {
  core_client::native::LandingPage page;
  page.language = "cs";
  page.title = "Zél & spol.";
  page.icon = "https://s/i.png";
  page.success_heading = "Hotovo";
  page.success_text = "";
  page.failure_heading = "Nepovedlo se";
  page.failure_text = [](const core_client::SignInFailure&) { return std::string("<chyba>"); };
  page.light_background = 0x0a0b0c;
  page.header_text = 0xffffff;
  const std::string ok = core_client::native::landing_page(page, std::nullopt);
  EXPECT_TRUE(ok.starts_with(R"(<!doctype html><html lang="cs"><head><meta charset="utf-8">)"));
  EXPECT_NE(ok.find("<title>Zél &amp; spol.</title>"), std::string::npos);
  EXPECT_NE(ok.find("<span>Zél &amp; spol.</span>"), std::string::npos);
  EXPECT_NE(ok.find(":root{color-scheme:light dark;--g:#0a0b0c;--t:#000000}"), std::string::npos);
  EXPECT_NE(ok.find(";color:#ffffff;font-weight:600}"), std::string::npos);
  EXPECT_TRUE(ok.ends_with("<main><h1>Hotovo</h1></main></body></html>"));
  EXPECT_EQ(ok.find("<p>"), std::string::npos);
  const std::string failed = core_client::native::landing_page(
      page, core_client::SignInFailure::of(core_client::SignInFailure::Kind::Cancelled));
  EXPECT_TRUE(failed.ends_with("<h1>Nepovedlo se</h1><p>&lt;chyba&gt;</p></main></body></html>"));
}

TEST(RandomCode, Is43UrlSafeCharacters) {
  const auto a = core_client::native::random_code();
  EXPECT_EQ(a.size(), 43u);
  EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_NE(a, core_client::native::random_code());
}

TEST(DeviceBody, DeviceAssuranceApp) {
  struct Key : core_client::device::DeviceKey {
    core_client::device::Jwk public_jwk() const override { return {}; }
    std::string sign(std::string_view) const override { return {}; }
    std::string_view assurance() const override { return "tpm"; }
    void delete_key() override {}
  };
  auto device =
      core_client::device::Device::make(nullptr, "b", "s", "zel", std::make_shared<Key>(), nullptr, {});
  auto body = core_client::device::device_body(*device, "dev-1");
  body["name"] = "ema";
  EXPECT_EQ(core_client::to_text(body), R"({"device":"dev-1","assurance":"tpm","app":"zel","name":"ema"})");
}

TEST(OpenBrowser, StartsTheChosenProgramWhole) {
  auto folder = std::filesystem::temp_directory_path() / ("browser test " + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto program = folder / "my browser";
  const auto seen = folder / "seen";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << "'\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ::setenv("CORE_BROWSER", program.c_str(), 1);
  ASSERT_TRUE(core_client::open_browser("https://idp.example/auth?x=1&y=2"));
  for (int i = 0; i < 200 && !std::filesystem::exists(seen); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(seen);
  std::string url;
  std::getline(in, url);
  EXPECT_EQ(url, "https://idp.example/auth?x=1&y=2");
  ::setenv("CORE_BROWSER", "", 1);
  EXPECT_EQ(core_client::open_browser("https://x").error().kind, core_client::SignInFailure::Kind::NoBrowser);
  ::unsetenv("CORE_BROWSER");
  // Only https addresses are handed on, whatever the server sends.
  for (std::string_view refused :
       {"http://idp.example/", "file:///etc/passwd", "javascript:alert(1)", " https://x", "-https://x"}) {
    SCOPED_TRACE(refused);
    auto opened = core_client::open_browser(refused);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind, core_client::SignInFailure::Kind::NoBrowser);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
