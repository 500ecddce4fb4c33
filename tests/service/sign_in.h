#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lib/json/value.h"
#include "tests/service/service.h"

namespace test_service {

// The sign-in side of the service: the offer to applications, accounts that
// sign in with a password and an optional authenticator code, and browser
// sign-in through a provider page on the service itself ("/core/oauth/authorize")
// whose codes are exchanged once, against the PKCE verifier, nonce and
// redirect address they were issued for. Signed-in accounts have a profile
// ("/core/me") and people have pictures ("/core/people/{key}/photo").
class SignInState {
 public:
  explicit SignInState(Service& service) : service_(service) {}

  struct Account {
    std::string login;  // what is typed as the name
    std::string password;
    std::string name;                 // the account name the service answers with
    std::optional<std::string> code;  // the authenticator code, when a second factor is asked
    int refuse_status = 0;            // refuse every sign-in with this status and "error"
    std::string refuse_error;
    std::string id;
    std::string email;
    std::string language;
  };
  void add_account(Account account);

  struct Offer {
    bool password = true;
    // Providers whose page is the service's own; their authorization endpoint is
    // filled in from the service's address.
    std::vector<std::string> providers;  // names; display name "Provider {name}"
    // The account that a provider page signs in.
    std::string browser_login;
    // The provider page answers with this error instead of a code.
    std::optional<std::string> provider_error;
  };
  void set_offer(Offer offer);
  json::Value offer_json() const;

  // A person's picture: the reply body of its photo address.
  void set_picture(const std::string& key, std::string bytes);
  std::vector<std::string> picture_requests() const;

  Response password(const Request& request);
  Response second(const Request& request);
  Response authorize(const Request& request);
  Response native(const Request& request);
  Response me(const std::string& session) const;
  Response photo(const std::string& key, const Request& request);

  // What the last refused exchange was refused for.
  std::string last_refusal() const;

 private:
  struct Code {
    std::string provider;
    std::string redirect_uri;
    std::string challenge;
    std::string nonce;
    std::string login;
  };
  Response signed_in(const Account& account, const std::string& device);
  Response refuse(int status, std::string error);

  Service& service_;
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;     // by login
  std::map<std::string, std::string> pending_;  // challenge -> login (device in `pending_device_`)
  std::map<std::string, std::string> pending_device_;
  std::map<std::string, Code> codes_;  // issued and not yet used
  std::set<std::string> used_codes_;
  std::map<std::string, std::string> session_login_;
  std::map<std::string, std::string> pictures_;
  std::vector<std::string> picture_requests_;
  Offer offer_;
  std::string last_refusal_;
};

}  // namespace test_service
