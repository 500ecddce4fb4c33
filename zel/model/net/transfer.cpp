#include "zel/model/net/transfer.h"

#include <cctype>
#include <system_error>
#include <thread>

#include "core/client/identification.h"
#include "core/client/log.h"
#include "core/i18n/i18n.h"
#include "lib/base/check.h"
#include "lib/base/utf8.h"
#include "zel/model/net/recorder.h"
#include "zel/model/net/stop.h"

namespace zel_model::net {

std::string percent_encode(std::string_view text) {
  return core_client::percent_encode(text);
}

}  // namespace zel_model::net

namespace zel_model::net::transfer {
namespace {

constexpr std::size_t kTextLimit = 10485760;
constexpr std::string_view kLog = "zel_model::net::transfer";

thread_local bool refused_token_mark = false;

// The reply body as text: empty when it could not be taken whole, is longer than
// 10 MiB or is not UTF-8.
std::string body_text(const Response& reply) {
  if (reply.body_error || reply.body.size() > kTextLimit || !base::utf8::valid(reply.body))
    return {};
  return reply.body;
}

Request build(const NetContext& context, std::string method, std::string url) {
  Request request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.max_body = kTextLimit;
  // Stopping the engine ends a request in flight rather than waiting for the server.
  request.stopped = [stop = current_stop()] { return stop && stop->stopped(); };
  request.headers.push_back({"x-core-client", client_identification()});
  if (context.access) {
    if (auto credentials = core_client::access::authorize(*context.access, request.method, request.url)) {
      request.headers.push_back({"authorization", std::move(credentials->first)});
      request.headers.push_back({"dpop", std::move(credentials->second)});
    }
  }
  return request;
}

}  // namespace

const core_client::BuildInfo& build_info() {
  static const core_client::BuildInfo build{"zel", "0.1.139", "c935208", "2026-11-27T12:28:04Z"};
  return build;
}

const std::string& client_identification() {
  return core_client::process_client_label(build_info());
}

Request get_request(const NetContext& context, std::string url) {
  return build(context, "GET", std::move(url));
}
Request post_request(const NetContext& context, std::string url) {
  return build(context, "POST", std::move(url));
}
Request put_request(const NetContext& context, std::string url) {
  return build(context, "PUT", std::move(url));
}
Request delete_request(const NetContext& context, std::string url) {
  return build(context, "DELETE", std::move(url));
}

std::expected<Response, std::string> send(const NetContext& context, Request request) {
  auto reply = context.http->send(request);
  if (!reply)
    return std::unexpected(failure_text(reply.error()));
  return std::move(*reply);
}

std::expected<std::string, std::string> check_status(const Response& reply) {
  std::string text = body_text(reply);
  if (reply.status >= 200 && reply.status <= 299)
    return text;
  if (reply.status == 401)
    refused_token_mark = true;
  const std::string_view trimmed = base::utf8::trim(text);
  if (!trimmed.empty() && trimmed.front() != '{')
    return std::unexpected(std::string(trimmed));
  core_client::log::event(core_client::log::Level::Warn, kLog, "request refused",
                          {{"status", std::to_string(reply.status)}});
  return std::unexpected(core_client::files::refused_text());
}

std::string failure_text(const core_client::http::Error& error) {
  core_client::log::event(core_client::log::Level::Warn, kLog, "request failed", {{"error", error.text}});
  if (error.refused)
    return core_client::files::refused_text();
  return std::string(core_i18n::tr("server neodpovídá"));
}

bool refused_token() {
  return refused_token_mark;
}
void clear_refused_token() {
  refused_token_mark = false;
}

std::expected<std::string, std::string> post_json(const NetContext& context,
                                                  std::string url,
                                                  const json::Value& body) {
  Request request = post_request(context, std::move(url));
  request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = json::write(body);
  auto reply = send(context, std::move(request));
  if (!reply)
    return std::unexpected(reply.error());
  return check_status(*reply);
}

core_client::files::PolicyReply post_json_policy(const NetContext& context,
                                                 std::string url,
                                                 const json::Value& body) {
  Request request = post_request(context, std::move(url));
  request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = json::write(body);
  auto reply = send(context, std::move(request));
  if (!reply)
    return {core_client::files::PolicyReply::Refused{reply.error()}};
  return core_client::files::read_policy_reply(reply->status >= 200 && reply->status <= 299,
                                               body_text(*reply));
}

std::expected<Response, std::string> get_me(const NetContext& context, std::string_view base) {
  return send(context, get_request(context, std::string(base) + "/api/me"));
}

void install_recorder_transport(std::shared_ptr<core_client::http::Client> agent,
                                std::optional<core_client::access::Access> access,
                                std::string base) {
  auto& recorder = recorder::process();
  if (recorder.installed())
    return;
  NetContext context;
  context.http = std::move(agent);
  context.base = std::move(base);
  context.access = std::move(access);
  recorder.install([context = std::move(context)](std::string_view method, std::string_view path,
                                                  const std::optional<json::Value>& body) {
    return recorder_call(context, method, path, body);
  });
}

std::expected<std::string, std::string> recorder_call(const NetContext& context,
                                                      std::string_view method,
                                                      std::string_view path,
                                                      const std::optional<json::Value>& body) {
  if (context.access && context.access->ended())
    return std::unexpected(std::string());
  Request request = build(context, std::string(method), context.base + std::string(path));
  if (method != "GET") {
    request.headers.push_back({"content-type", "application/json; charset=utf-8"});
    request.body = body ? json::write(*body) : std::string("null");
  }
  auto reply = context.http->send(request);
  if (!reply)
    return std::unexpected(std::move(reply.error().text));
  if (reply->status < 200 || reply->status > 299)
    return std::unexpected("status " + std::to_string(reply->status));
  if (reply->body_error)
    return std::unexpected(std::move(reply->body_error->text));
  return std::move(reply->body);
}

void report_step(std::string tool, json::Value args) {
  auto& recorder = recorder::process();
  if (!recorder.installed() || !recorder.on())
    return;
  try {
    std::thread([tool = std::move(tool), args = std::move(args)] {
      auto& recorder = recorder::process();
      if (recorder.installed())
        recorder.report(tool, args);
    }).detach();
  } catch (const std::system_error&) {
    BASE_FATAL("a thread for the recorder's step");
  }
}

namespace {

// The two steps differ only in their tool and the name of the id.
struct StepKind {
  std::string_view tool;
  std::string_view id_key;
};
constexpr StepKind kChatStep{"zel_chat", "space"};
constexpr StepKind kPostStep{"zel_post", "thread"};

void report_text_step(StepKind kind, std::int64_t id, std::string_view text) {
  json::Value args = json::Value::object();
  args[kind.id_key] = std::to_string(id);
  args["text"] = text;
  report_step(std::string(kind.tool), std::move(args));
}

}  // namespace

void report_chat_step(std::int64_t space, std::string_view text) {
  report_text_step(kChatStep, space, text);
}
void report_post_step(std::int64_t thread, std::string_view text) {
  report_text_step(kPostStep, thread, text);
}

bool is_bot_command(std::string_view body) {
  return base::utf8::trim_start(body).starts_with('/');
}

}  // namespace zel_model::net::transfer
