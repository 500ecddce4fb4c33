#include "core/telemetry/redact.h"

#include <gtest/gtest.h>

#include "lib/json/json.h"

using core_telemetry::is_sensitive_key;
using core_telemetry::redact_text;

TEST(IsSensitiveKey, NamesThatEndInASecretWord) {
  struct Case {
    std::string_view name;
    bool sensitive;
  };
  const Case cases[] = {
      {"password", true},      {"api_key", true},  {"x.token", true}, {"Refresh_Token", true},
      {"db.password", true},   {"COOKIE", true},   {"apikey", false}, {"keyboard", false},
      {"tokens", false},       {"token_x", false}, {"key-", false},   {"passphrase", true},
      {"authorization", true}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_sensitive_key(c.name), c.sensitive);
  }
}

TEST(RedactText, ReplacesCredentialsOnly) {
  const std::string forty(40, 'a');
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"Authorization: Bearer abc.def-ghi", "Authorization: Bearer [redacted]"},
      {"authorization: DPoP eyJ0.eyJ1.sig next", "authorization: DPoP [redacted] next"},
      {"user=ema&password=hunter2&next=1", "user=ema&password=[redacted]&next=1"},
      {"api_key=XYZ;more", "api_key=[redacted];more"},
      {"apikey=XYZ", "apikey=XYZ"},
      {"abc_" + forty, "[redacted]"},
      {"abc_" + forty.substr(1), "abc_" + forty.substr(1)},
      {"ends with bearer", "ends with bearer"},
      {"bearer  two-spaces", "bearer  two-spaces"},
      {"key= value", "key= value"},
      {"x token=\"q\" y", "x token=\"q\" y"},
      {"{\"refresh\":\"rt_" + forty + "\"}", "{\"refresh\":\"[redacted]\"}"},
      {"nothing here", "nothing here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(redact_text(c.input), c.output);
  }
  EXPECT_FALSE(core_telemetry::redact_changed("plain words and pairs like a=b"));
}

TEST(RedactValue, HidesSensitiveMembersAndRedactsTexts) {
  auto value = json::parse(R"({"token":{"a":1},"note":"Bearer xyz","list":["password=p"],"n":3,"key":null})");
  ASSERT_TRUE(value);
  EXPECT_EQ(
      json::write(core_telemetry::redact_value(*value)),
      R"({"token":"[redacted]","note":"Bearer [redacted]","list":["password=[redacted]"],"n":3,"key":"[redacted]"})");
}
