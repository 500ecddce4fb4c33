#include "zel/model/net/files_transport.h"

#include "zel/model/net/engine.h"

namespace zel_model::net::transfer {
namespace {

constexpr std::size_t kTextLimit = 10485760;

}  // namespace

core_client::files::Result<std::string> EngineFilesTransport::get(std::string_view url) {
  auto reply = send(context_, get_request(context_, std::string(url)));
  if (!reply)
    return std::unexpected(reply.error());
  return check_status(*reply);
}

core_client::files::Result<std::string> EngineFilesTransport::post_json(std::string_view url,
                                                                        const json::Value& body) {
  return transfer::post_json(context_, std::string(url), body);
}

core_client::files::PolicyReply EngineFilesTransport::post_json_policy(std::string_view url,
                                                                       const json::Value& body) {
  return transfer::post_json_policy(context_, std::string(url), body);
}

core_client::files::Result<std::string> EngineFilesTransport::post_bytes(
    std::string_view url,
    const std::vector<core_client::http::Header>& headers,
    std::string_view body) {
  auto request = post_request(context_, std::string(url));
  request.headers.insert(request.headers.end(), headers.begin(), headers.end());
  request.body = std::string(body);
  auto reply = send(context_, std::move(request));
  if (!reply)
    return std::unexpected(reply.error());
  return check_status(*reply);
}

core_client::files::Result<std::string> EngineFilesTransport::get_bytes(std::string_view url,
                                                                        std::uint64_t max_bytes) {
  auto request = get_request(context_, std::string(url));
  request.max_body = static_cast<std::size_t>(std::max<std::uint64_t>(max_bytes, kTextLimit));
  auto reply = send(context_, std::move(request));
  if (!reply)
    return std::unexpected(reply.error());
  const bool ok = reply->status >= 200 && reply->status <= 299;
  if (ok) {
    if (reply->body_error)
      return std::unexpected(failure_text(*reply->body_error));
    if (reply->body.size() > max_bytes)
      return std::unexpected(
          failure_text({"the reply body is longer than " + std::to_string(max_bytes) + " bytes"}));
    return std::move(reply->body);
  }
  // A refusal's body goes back as it stands: not trimmed, not replaced, not logged.
  if (reply->body_error || reply->body.size() > kTextLimit)
    return std::unexpected(std::string());
  return std::unexpected(std::move(reply->body));
}

namespace {

// What the two halves of the app transport share: one context, one library cache.
struct AppContext {
  explicit AppContext(NetContext context) : files(std::move(context)) {
    // Made now rather than at the first look-up: several threads may resolve at once.
    state.places = std::make_shared<drive::Places>();
  }
  EngineFilesTransport files;
  WorkerState state;
};

}  // namespace

AppTransport app_transport(std::string base, std::optional<core_client::access::Access> access) {
  NetContext context;
  context.http = make_agent();
  context.base = base;
  context.access = std::move(access);
  auto shared = std::make_shared<AppContext>(std::move(context));
  AppTransport pair;
  pair.files = std::shared_ptr<core_client::files::FilesTransport>(shared, &shared->files);
  pair.resolve = [base = std::move(base), shared](DriveScope scope) {
    return drive::resolve_library(shared->files.context(), base, scope, shared->state);
  };
  return pair;
}

}  // namespace zel_model::net::transfer
