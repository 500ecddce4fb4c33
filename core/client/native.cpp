#include "core/client/native.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/client/device.h"
#include "core/client/log.h"
#include "core/client/sign_in.h"
#include "core/client/utf8.h"
#include "core/identity/crypto.h"

extern char** environ;

namespace core_client {

std::expected<void, SignInFailure> open_browser(std::string_view url) {
  // A browser is handed only addresses it fetches over TLS: nothing local, no other scheme.
  std::string scheme(url.substr(0, std::min<std::size_t>(url.size(), 8)));
  for (auto& c : scheme)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (scheme != "https://") {
    log::event(log::Level::Warn, "core_client::native", "an address that is not https was not opened");
    return std::unexpected(SignInFailure::of(SignInFailure::Kind::NoBrowser));
  }
  std::string program;
  std::vector<std::string> args;
  const char* chosen = std::getenv("CORE_BROWSER");
  if (chosen && valid_utf8(chosen)) {
    program = chosen;
    args = {program, std::string(url)};
  } else {
    program = "xdg-open";
    args = {program, std::string(url)};
  }
  std::vector<char*> argv;
  for (auto& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = chosen && valid_utf8(chosen)
                         ? ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)
                         : ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0 || program.empty())
    return std::unexpected(SignInFailure::of(SignInFailure::Kind::NoBrowser));
  // Never waited for by the caller; reaped here so it leaves no zombie.
  std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  return {};
}

namespace native {

std::expected<Options, SignInFailure> sign_in_options(device::Device& device) {
  return fetch_offer(device.base, *device.client);
}

std::string random_code() {
  return core_identity::base64url(core_identity::random_bytes(32));
}

std::string decode_query_value(std::string_view raw) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  bytes.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '+') {
      bytes += ' ';
    } else if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 && hex(raw[i + 2]) >= 0) {
      bytes += static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
      i += 2;
    } else {
      bytes += raw[i];
    }
  }
  return lossy_utf8(bytes);
}

std::string escape_html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&#39;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string landing_page(const LandingPage& page, const std::optional<SignInFailure>& failure) {
  const std::string heading = failure ? page.failure_heading : page.success_heading;
  const std::string text =
      failure ? (page.failure_text ? page.failure_text(*failure) : std::string()) : page.success_text;
  const std::string paragraph = text.empty() ? std::string() : "<p>" + escape_html(text) + "</p>";
  auto colour = [](std::uint32_t rgb) {
    char out[8];
    std::snprintf(out, sizeof out, "#%06x", rgb & 0xffffffu);
    return std::string(out);
  };
  const std::string title = escape_html(page.title);
  std::string html;
  html += "<!doctype html><html lang=\"" + escape_html(page.language);
  html +=
      "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
      "content=\"width=device-width,initial-scale=1\"><title>" +
      title;
  html += "</title><style>:root{color-scheme:light dark;--g:" + colour(page.light_background);
  html += ";--t:" + colour(page.light_text);
  html += "}@media(prefers-color-scheme:dark){:root{--g:" + colour(page.dark_background);
  html += ";--t:" + colour(page.dark_text);
  html +=
      "}}*{box-sizing:border-box}body{margin:0;min-height:100vh;display:flex;flex-direction:column;"
      "background:var(--g);"
      "color:var(--t);font:16px/1.4 system-ui,\"Segoe "
      "UI\",sans-serif}header{flex:none;height:40px;display:flex;"
      "align-items:center;gap:10px;padding:0 12px;background:" +
      colour(page.header_background);
  html += ";color:" + colour(page.header_text);
  html +=
      ";font-weight:600}header img{width:24px;height:24px}main{flex:1;display:flex;flex-direction:column;"
      "align-items:center;justify-content:center;gap:8px;padding:24px;text-align:center}h1{margin:0;font-"
      "size:28px;"
      "font-weight:600}p{margin:0;opacity:.7}</style></head><body><header><img src=\"" +
      escape_html(page.icon);
  html += "\" alt=\"\"><span>" + title;
  html += "</span></header><main><h1>" + escape_html(heading);
  html += "</h1>" + paragraph;
  html += "</main></body></html>";
  return html;
}

}  // namespace native
}  // namespace core_client
