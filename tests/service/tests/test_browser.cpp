// A "browser" for sign-in tests, started through CORE_BROWSER with the address
// to open. It follows the provider page's redirect to the loopback listener and
// then the landing page, writing one line per step to $BROWSER_LOG. The way it
// behaves comes from $BROWSER_MODE:
//   follow       as a browser does
//   idle         opens nothing (the user never finishes)
//   wrong-state  first brings the code back with a forged state, then the real one
//   twice        brings the code back twice
//   stale-code   brings back the code kept in $BROWSER_STALE instead of the new one
//   after        follows, then tries the redirect again once the sign-in is over
// It also writes the code it carried to $BROWSER_LOG.code and the landing page
// to $BROWSER_LOG.page.

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/client/http.h"

namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void log(const std::string& line) {
  std::ofstream(env("BROWSER_LOG"), std::ios::app) << line << "\n";
}

std::string replace_param(std::string url, const std::string& key, const std::string& value) {
  const auto at = url.find(key + "=");
  if (at == std::string::npos)
    return url;
  const auto end = url.find('&', at);
  return url.substr(0, at + key.size() + 1) + value + (end == std::string::npos ? "" : url.substr(end));
}

std::string param(const std::string& url, const std::string& key) {
  const auto at = url.find(key + "=");
  if (at == std::string::npos)
    return "";
  const auto end = url.find('&', at);
  return url.substr(at + key.size() + 1,
                    end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
}

struct Visit {
  int status = 0;
  std::string location;
  std::string body;
};

Visit visit(core_client::http::Client& client, const std::string& url) {
  core_client::http::Request request;
  request.url = url;
  request.timeout = std::chrono::seconds(10);
  auto reply = client.send(request);
  if (!reply)
    return {0, "", reply.error().text};
  return {reply->status, std::string(reply->header("location").value_or("")), reply->body};
}

}  // namespace

int main(int argc, char** argv) {
  // A browser reaches the loopback redirect over plain http, which the client itself refuses.
  core_client::http::allow_plain_addresses(true);
  const std::string url = argc > 1 ? argv[1] : "";
  const std::string mode = env("BROWSER_MODE");
  log("open " + url);
  if (mode == "idle") {
    log("done");
    return 0;
  }
  auto client = core_client::http::Client::make();
  const auto provider = visit(*client, url);
  log("provider " + std::to_string(provider.status));
  if (provider.status != 302) {
    log("done");
    return 0;
  }
  std::string back = provider.location;
  const std::string origin = back.substr(0, back.find('/', std::string("http://").size()));
  std::ofstream(env("BROWSER_LOG") + ".code") << param(back, "code");
  if (mode == "wrong-state")
    log("forged " + std::to_string(visit(*client, replace_param(back, "state", "forged")).status));
  if (mode == "stale-code") {
    std::ifstream stale(env("BROWSER_STALE"));
    std::string code;
    std::getline(stale, code);
    back = replace_param(back, "code", code);
  }
  const auto redirect = visit(*client, back);
  log("redirect " + std::to_string(redirect.status) + " " + redirect.location);
  if (mode == "twice")
    log("again " + std::to_string(visit(*client, back).status));
  if (redirect.status == 302) {
    const auto landing = visit(*client, origin + redirect.location);
    log("landing " + std::to_string(landing.status));
    std::ofstream(env("BROWSER_LOG") + ".page") << landing.body;
  }
  if (mode == "after")
    log("after " + std::to_string(visit(*client, back).status));
  log("done");
  return 0;
}
