#pragma once

// The engine's HTTP helpers that the REST executor, the files transport and the
// drive handler share: request builders with the client header and the
// authorisation of the path's audience, the status check and the failure texts.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/client/access.h"
#include "core/client/files.h"
#include "core/client/http.h"
#include "core/client/identification.h"
#include "lib/json/json.h"
#include "zel/model/net/command.h"

namespace zel_model::net {

// What every request of the engine needs: the HTTP client, the service's base
// address and the access holder ("the token store"; absent without a session).
struct NetContext {
  std::shared_ptr<core_client::http::Client> http;
  std::string base;
  std::optional<core_client::access::Access> access;
  // Where downloads are stored; the user's downloads folder when empty.
  std::filesystem::path downloads;
  // The logs folder that holds unsent crash records ("crash-{}.json"); when
  // empty, the folder telemetry was set up with.
  std::filesystem::path logs;
};

std::string percent_encode(std::string_view text);

}  // namespace zel_model::net

namespace zel_model::net::transfer {

using core_client::http::Request;
using core_client::http::Response;

// The application's build constants.
const core_client::BuildInfo& build_info();
// "zel/0.1.139 (windows 10.0.26100)": made once per process.
const std::string& client_identification();

// Request builders: "x-core-client", then "authorization" and "dpop" when the
// access holder gives them for the method and address. Nothing is sent.
Request get_request(const NetContext& context, std::string url);
Request post_request(const NetContext& context, std::string url);
Request put_request(const NetContext& context, std::string url);
Request delete_request(const NetContext& context, std::string url);

// Sends a built request; a transport failure becomes its user text.
std::expected<Response, std::string> send(const NetContext& context, Request request);

// The body of a 2xx reply as text (at most 10 MiB; longer or not UTF-8 counts as
// empty); any other status is a failure: the trimmed plain-text body, or "server
// požadavek odmítl". A 401 marks the current thread (refused_token).
std::expected<std::string, std::string> check_status(const Response& reply);
// "server neodpovídá", or "server požadavek odmítl" when the server refused.
std::string failure_text(const core_client::http::Error& error);

// The refused-token mark of the current thread, read and cleared by the worker.
bool refused_token();
void clear_refused_token();

std::expected<std::string, std::string> post_json(const NetContext& context,
                                                  std::string url,
                                                  const json::Value& body);
core_client::files::PolicyReply post_json_policy(const NetContext& context,
                                                 std::string url,
                                                 const json::Value& body);

// A reply text read whole as T; the failure is "nečitelná odpověď: {e}".
template <class T>
std::expected<T, std::string> read_reply(std::string_view text) {
  auto read = json::read<T>(text);
  if (!read)
    return std::unexpected(core_client::files::unreadable_reply(read.error().text()));
  return std::move(*read);
}

std::expected<Response, std::string> get_me(const NetContext& context, std::string_view base);

// The recorder's transport on the engine's agent: the first call installs it
// for the process, later ones leave it as it is.
void install_recorder_transport(std::shared_ptr<core_client::http::Client> agent,
                                std::optional<core_client::access::Access> access,
                                std::string base);
// One request to "{base}{path}" with the engine's headers; any method but "GET"
// carries the JSON body (null when none is given). The reply body (at most
// 10 MiB) of a 2xx reply; otherwise "status {}", the transport's failure text,
// or an empty text, without sending, once the session has ended.
std::expected<std::string, std::string> recorder_call(const NetContext& context,
                                                      std::string_view method,
                                                      std::string_view path,
                                                      const std::optional<json::Value>& body);

// A step for the assistant's recorder, sent on a thread of its own; dropped
// while the recorder has no transport or is off.
void report_step(std::string tool, json::Value args);
// {"space": "{id}", "text": ...} as "zel_chat" and {"thread": "{id}", "text": ...} as "zel_post".
void report_chat_step(std::int64_t space, std::string_view text);
void report_post_step(std::int64_t thread, std::string_view text);
// A thread message whose first character after Unicode white space is "/": a command for a bot,
// which is not a step of the user's.
bool is_bot_command(std::string_view body);

}  // namespace zel_model::net::transfer
