#include "zel/model/net/game.h"

#include <system_error>
#include <thread>

#include "core/i18n/i18n.h"
#include "lib/base/check.h"
#include "zel/model/net/engine.h"

namespace zel_model::net {
namespace {

constexpr std::size_t kGameBodyLimit = 67108864;

// A fresh agent, the base without its trailing "/", and the access for the headers.
NetContext game_context(const core_client::access::Access& access) {
  NetContext context;
  context.http = transfer::make_agent();
  std::string_view base = access.base();
  while (base.ends_with('/'))
    base.remove_suffix(1);
  context.base = std::string(base);
  context.access = access;
  return context;
}

}  // namespace

std::expected<std::string, std::string> game_api_get(const core_client::access::Access& access,
                                                     std::string_view path) {
  if (access.ended())
    return std::unexpected(std::string(core_i18n::tr("sign-in expired")));
  const NetContext context = game_context(access);
  auto request = transfer::get_request(context, context.base + std::string(path));
  request.max_body = kGameBodyLimit;
  auto reply = context.http->send(request);
  if (!reply)
    return std::unexpected(game_api_failure(access, {std::nullopt, std::move(reply.error().text)}));
  if (reply->status >= 400 && reply->status <= 599) {
    return std::unexpected(
        game_api_failure(access, {reply->status, "status " + std::to_string(reply->status)}));
  }
  if (reply->body_error)
    return std::unexpected(std::move(reply->body_error->text));
  return std::move(reply->body);
}

std::string game_api_failure(const core_client::access::Access& access, const GameRequestError& error) {
  // A fresh token for the next request, or the session marked ended.
  if (error.status == 401)
    (void)access.refresh();
  return error.text;
}

void report_game_end(GameEnd job) {
  if (job.access.ended())
    return;
  const NetContext context = game_context(job.access);
  auto request =
      transfer::post_request(context, context.base + "/api/games/" + std::to_string(job.game) + "/end");
  request.headers.push_back({"content-type", "application/json; charset=utf-8"});
  request.body = "{}";
  // Nothing to tell anyone: the window is already gone.
  (void)context.http->send(request);
}

void start_game_end(GameEnd job) {
  try {
    std::thread([job = std::move(job)]() mutable { report_game_end(std::move(job)); }).detach();
  } catch (const std::system_error&) {
    BASE_FATAL("a thread for the end of a game");
  }
}

}  // namespace zel_model::net
