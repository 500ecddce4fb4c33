#include <gtest/gtest.h>

#include "core/client/failure.h"
#include "core/i18n/i18n.h"

using core_client::AccountReason;
using core_client::SignInFailure;
using Kind = SignInFailure::Kind;

TEST(SignInFailureText, EachKindHasItsTextAndItsDebugForm) {
  core_i18n::set_language("cs");
  struct Case {
    SignInFailure failure;
    std::string_view message;
    std::string_view debug;
  };
  const Case cases[] = {
      {SignInFailure::of(Kind::Refused), "Přihlášení se nezdařilo.", "Refused"},
      {SignInFailure::failed("no \"token\""), "Přihlášení se nepodařilo.", "Failed(\"no \\\"token\\\"\")"},
      {SignInFailure::locked(std::nullopt), "Účet je na chvíli zamčený.", "Locked(None)"},
      {SignInFailure::locked(1797411903), "Účet je na chvíli zamčený.", "Locked(Some(1797411903))"},
      {SignInFailure::account_failure(AccountReason::Elsewhere), "This account is not in this organisation.",
       "Account(Elsewhere)"},
      {SignInFailure::of(Kind::Cancelled), "", "Cancelled"},
      {SignInFailure::of(Kind::NotUnderstood), "The server's answer was not understood.", "NotUnderstood"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    EXPECT_EQ(c.failure.message(), c.message);
    EXPECT_EQ(c.failure.debug(), c.debug);
  }
  core_i18n::load_catalogs(core_i18n::kit_catalogs());
  core_i18n::set_language("en");
  EXPECT_EQ(SignInFailure::of(Kind::Refused).message(), "Sign-in failed.");
  EXPECT_EQ(SignInFailure::failed("x").message(), "Sign-in failed.");
  EXPECT_EQ(SignInFailure::of(Kind::DeviceRemoved).message(), "This device was removed. Sign in again.");
  core_i18n::set_language(std::nullopt);
}
