#include "tests/service/sign_in.h"

#include "core/identity/crypto.h"
#include "tests/service/identity.h"
#include "tests/service/json_util.h"

namespace test_service {
namespace {

std::string random_part(std::size_t bytes) {
  return core_identity::base64url(core_identity::random_bytes(bytes));
}

std::string client_id_of(const std::string& provider) {
  return "zel-" + provider;
}

}  // namespace

void SignInState::add_account(Account account) {
  std::lock_guard lock(mutex_);
  accounts_[account.login] = std::move(account);
}

void SignInState::set_offer(Offer offer) {
  std::lock_guard lock(mutex_);
  offer_ = std::move(offer);
}

json::Value SignInState::offer_json() const {
  std::lock_guard lock(mutex_);
  json::Value reply = json::Value::object();
  json::Value providers = json::Value::array();
  for (const auto& name : offer_.providers) {
    json::Value provider = json::Value::object();
    provider["name"] = name;
    provider["display_name"] = "Provider " + name;
    provider["authorization_endpoint"] = service_.base() + "/core/oauth/authorize";
    provider["client_id"] = client_id_of(name);
    provider["scopes"] = "openid profile";
    providers.push_back(std::move(provider));
  }
  reply["providers"] = std::move(providers);
  reply["password"] = offer_.password;
  return reply;
}

void SignInState::set_picture(const std::string& key, std::string bytes) {
  std::lock_guard lock(mutex_);
  pictures_[key] = std::move(bytes);
}

std::vector<std::string> SignInState::picture_requests() const {
  std::lock_guard lock(mutex_);
  return picture_requests_;
}

std::string SignInState::last_refusal() const {
  std::lock_guard lock(mutex_);
  return last_refusal_;
}

Response SignInState::refuse(int status, std::string error) {
  last_refusal_ = error;
  json::Value reply = json::Value::object();
  reply["error"] = std::move(error);
  return Response::json(to_json(reply), status);
}

Response SignInState::signed_in(const Account& account, const std::string& device) {
  const std::string refresh = "refresh-" + random_part(18);
  const std::string session = service_.identity().add_session(device, refresh);
  session_login_[session] = account.login;
  json::Value reply = json::Value::object();
  reply["session"] = session;
  reply["refresh"] = refresh;
  reply["name"] = account.name;
  reply["device"] = device;
  return Response::json(to_json(reply));
}

Response SignInState::password(const Request& request) {
  auto body = parse_json(request.body);
  std::lock_guard lock(mutex_);
  if (!body || !body->is_object())
    return refuse(400, "bad_request");
  const auto device = string_member(*body, "device");
  const auto login = string_member(*body, "name");
  const auto password = string_member(*body, "password");
  if (!offer_.password)
    return refuse(404, "not_offered");
  if (!device || !login || !password)
    return refuse(400, "bad_request");
  const auto it = accounts_.find(*login);
  if (it == accounts_.end() || it->second.password != *password)
    return refuse(401, "invalid_credentials");
  const Account& account = it->second;
  if (account.refuse_status)
    return refuse(account.refuse_status, account.refuse_error);
  if (account.code) {
    const std::string challenge = "pending-" + random_part(18);
    pending_[challenge] = account.login;
    pending_device_[challenge] = *device;
    json::Value reply = json::Value::object();
    reply["second_factor"] = challenge;
    return Response::json(to_json(reply));
  }
  return signed_in(account, *device);
}

Response SignInState::second(const Request& request) {
  auto body = parse_json(request.body);
  std::lock_guard lock(mutex_);
  if (!body || !body->is_object())
    return refuse(400, "bad_request");
  const auto challenge = string_member(*body, "pending");
  const auto code = string_member(*body, "code");
  if (!challenge || !code)
    return refuse(400, "bad_request");
  const auto it = pending_.find(*challenge);
  if (it == pending_.end())
    return refuse(401, "unknown_challenge");
  const Account& account = accounts_.at(it->second);
  // A wrong code may be typed again; a right one ends the challenge.
  if (*code != account.code)
    return refuse(401, "wrong_code");
  const std::string device = pending_device_[*challenge];
  pending_.erase(it);
  pending_device_.erase(*challenge);
  return signed_in(account, device);
}

Response SignInState::authorize(const Request& request) {
  std::lock_guard lock(mutex_);
  const auto client_id = request.query_value("client_id");
  const auto redirect = request.query_value("redirect_uri");
  const auto state = request.query_value("state");
  const auto nonce = request.query_value("nonce");
  const auto challenge = request.query_value("code_challenge");
  std::string provider;
  for (const auto& name : offer_.providers) {
    if (client_id == client_id_of(name))
      provider = name;
  }
  if (provider.empty() || request.query_value("response_type") != "code" || !redirect ||
      !redirect->starts_with("http://localhost:") || !redirect->ends_with("/") || !state || !nonce ||
      !challenge || challenge->size() != 43 || request.query_value("code_challenge_method") != "S256")
    return refuse(400, "invalid_request");
  std::string location = *redirect + "?";
  if (offer_.provider_error) {
    location += "error=" + *offer_.provider_error;
  } else {
    const std::string code = "code-" + random_part(24);
    codes_[code] = Code{provider, *redirect, *challenge, *nonce, offer_.browser_login};
    location += "code=" + code;
  }
  location += "&state=" + *state;
  Response response = Response::empty(302);
  response.headers.push_back({"location", location});
  return response;
}

Response SignInState::native(const Request& request) {
  auto body = parse_json(request.body);
  std::lock_guard lock(mutex_);
  if (!body || !body->is_object())
    return refuse(400, "bad_request");
  const auto device = string_member(*body, "device");
  const auto provider = string_member(*body, "provider");
  const auto code = string_member(*body, "code");
  const auto verifier = string_member(*body, "verifier");
  const auto redirect = string_member(*body, "redirect_uri");
  const auto nonce = string_member(*body, "nonce");
  if (!device || !provider || !code || !verifier || !redirect || !nonce)
    return refuse(400, "bad_request");
  if (used_codes_.contains(*code))
    return refuse(401, "code_replayed");
  const auto it = codes_.find(*code);
  if (it == codes_.end())
    return refuse(401, "invalid_grant");
  // A code is good for one exchange, whatever its outcome.
  const Code issued = it->second;
  codes_.erase(it);
  used_codes_.insert(*code);
  if (issued.provider != *provider || issued.redirect_uri != *redirect || issued.nonce != *nonce)
    return refuse(401, "invalid_grant");
  if (core_identity::base64url(core_identity::sha256(*verifier)) != issued.challenge)
    return refuse(401, "verifier_mismatch");
  const auto account = accounts_.find(issued.login);
  if (account == accounts_.end())
    return refuse(401, "account_refused");
  return signed_in(account->second, *device);
}

Response SignInState::me(const std::string& session) const {
  std::lock_guard lock(mutex_);
  json::Value reply = json::Value::object();
  json::Value account = json::Value::object();
  if (const auto login = session_login_.find(session); login != session_login_.end()) {
    const Account& found = accounts_.at(login->second);
    account["id"] = found.id;
    account["email"] = found.email;
    account["language"] = found.language;
  }
  reply["account"] = std::move(account);
  return Response::json(to_json(reply));
}

Response SignInState::photo(const std::string& key, const Request& request) {
  std::lock_guard lock(mutex_);
  picture_requests_.push_back(key + "@" + request.query_value("size").value_or(""));
  const auto it = pictures_.find(key);
  if (it == pictures_.end())
    return Response::text("", 404);
  Response response{200, it->second, {{"content-type", "image/png"}}};
  return response;
}

void register_sign_in_routes(Service& service) {
  service.route("POST", "/core/device/signin/password", Auth::Proof,
                [](Call& call) { return call.service.sign_in().password(call.request); });
  service.route("POST", "/core/device/signin/second", Auth::Proof,
                [](Call& call) { return call.service.sign_in().second(call.request); });
  service.route("GET", "/core/oauth/authorize", Auth::None,
                [](Call& call) { return call.service.sign_in().authorize(call.request); });
  service.route("POST", "/core/device/signin/native", Auth::Proof,
                [](Call& call) { return call.service.sign_in().native(call.request); });
  // The offer lives under "/core"; older services had it under "/api".
  service.route("GET", "/api/login/native", Auth::None,
                [](Call&) { return Response::json(R"({"error":"not_found"})", 404); });
  service.route("GET", "/core/me", Auth::Token,
                [](Call& call) { return call.service.sign_in().me(call.session); });
  service.route("GET", "/core/people/{}/photo", Auth::Token,
                [](Call& call) { return call.service.sign_in().photo(call.params.at(0), call.request); });
}

}  // namespace test_service
