#include "tests/service/demo/routes.h"

#include <charconv>
#include <ctime>

#include "lib/json/json.h"
#include "tests/service/demo/picture.h"
#include "tests/service/sockets.h"

namespace demo {

namespace {

using test_service::Auth;
using test_service::Call;
using test_service::Response;

std::optional<std::int64_t> number(std::string_view text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

Response found(const std::optional<std::string>& body) {
  return body ? Response::json(*body) : Response::json(R"({"error":"not_found"})", 404);
}

std::optional<std::string> body_text(const Call& call) {
  auto value = json::parse(call.request.body);
  if (!value || !value->is_object())
    return std::nullopt;
  const json::Value* body = value->find("body");
  if (!body || !body->as_string())
    return std::nullopt;
  return *body->as_string();
}

std::int64_t now() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

void register_demo_routes(test_service::Service& service,
                          std::shared_ptr<Organisation> org,
                          std::size_t chat_page) {
  auto& s = service;
  s.route("GET", "/api/me", Auth::Token, [org](Call&) { return Response::json(org->me()); });
  s.route("GET", "/api/inbox", Auth::Token, [org](Call&) { return Response::json(org->inbox()); });
  s.route("GET", "/api/people", Auth::Token, [org](Call&) { return Response::json(org->people()); });
  s.route("GET", "/api/meetings", Auth::Token, [org](Call&) { return Response::json(org->meetings()); });
  s.route("GET", "/api/activity", Auth::Token, [org](Call&) { return Response::json(org->activity()); });
  s.route("GET", "/api/agenda", Auth::Token,
          [](Call&) { return Response::json(R"({"state":"none","meetings":[],"where":"","why":""})"); });
  s.route("GET", "/api/weather", Auth::Token, [](Call&) { return Response::json("{}"); });
  s.route("POST", "/api/clock", Auth::Token, [](Call&) { return Response::json("{}"); });
  s.route("GET", "/api/games/kinds", Auth::Token, [](Call&) { return Response::json("[]"); });
  s.route("GET", "/api/commands", Auth::Token, [](Call&) { return Response::json("[]"); });
  s.route("GET", "/api/responders", Auth::Token, [](Call&) { return Response::json("[]"); });
  s.route("GET", "/api/saved", Auth::Token, [](Call&) { return Response::json("[]"); });
  s.route("POST", "/api/crashes", Auth::Token, [](Call&) { return Response::json("{}"); });
  s.route("GET", "/core/branding", Auth::Token, [](Call&) { return Response::json(R"({"branding":{}})"); });
  s.route("GET", "/core/updates/ring", Auth::Token,
          [](Call&) { return Response::json(R"({"ring":"stable"})"); });
  s.route("POST", "/api/threads/{}/seen", Auth::Token, [](Call&) { return Response::json("{}"); });

  // Pages named by an id: the answer of the organisation, or 404 for an id it does not know.
  using Page = std::optional<std::string> (Organisation::*)(std::int64_t) const;
  const std::pair<const char*, Page> pages[] = {
      {"/api/spaces/{}/threads", &Organisation::space_threads},
      {"/api/spaces/{}/feed", &Organisation::feed},
      {"/api/threads/{}", &Organisation::thread},
  };
  for (const auto& [path, page] : pages) {
    s.route("GET", path, Auth::Token, [org, page](Call& call) {
      auto id = number(call.params[0]);
      return found(id ? ((*org).*page)(*id) : std::nullopt);
    });
  }
  s.route("GET", "/api/spaces/{}/chat", Auth::Token, [org, chat_page](Call& call) {
    auto id = number(call.params[0]);
    auto before = call.request.query_value("before");
    return found(id ? org->chat(*id, before ? number(*before) : std::nullopt, chat_page) : std::nullopt);
  });
  s.route("GET", "/api/people/{}/photo", Auth::Token, [org](Call& call) {
    auto id = number(call.params[0]);
    if (!id || !org->person_name(*id))
      return Response::json(R"({"error":"not_found"})", 404);
    auto size = call.request.query_value("size");
    const int pixels = size ? static_cast<int>(number(*size).value_or(64)) : 64;
    Response picture{200, person_picture(*id, pixels), {{"content-type", "image/png"}}};
    return picture;
  });

  // Messages the user writes: kept, then announced on the live socket like anyone else's.
  const auto written = [org, &service](std::optional<std::int64_t> space, std::optional<std::int64_t> thread,
                                       Call& call) {
    auto body = body_text(call);
    if (!body)
      return Response::json(R"({"error":"bad_request"})", 400);
    auto frames = org->write(Organisation::kMe, space, thread, *body, now());
    if (!frames)
      return Response::json(R"({"error":"not_found"})", 404);
    for (auto& frame : *frames)
      service.sockets().push("/ws", frame);
    return Response::json("{}");
  };
  s.route("POST", "/api/spaces/{}/chat", Auth::Token,
          [written](Call& call) { return written(number(call.params[0]), std::nullopt, call); });
  s.route("POST", "/api/spaces/{}/threads", Auth::Token,
          [written](Call& call) { return written(number(call.params[0]), std::nullopt, call); });
  s.route("POST", "/api/threads/{}/messages", Auth::Token,
          [written](Call& call) { return written(std::nullopt, number(call.params[0]), call); });
  s.route("POST", "/api/messages/{}/forward", Auth::Token, [org, &service](Call& call) {
    auto message = number(call.params[0]);
    auto value = json::parse(call.request.body);
    const json::Value* to = value && value->is_object() ? value->find("to") : nullptr;
    const json::Value* note = value && value->is_object() ? value->find("note") : nullptr;
    const auto target = to ? to->as_i64() : std::nullopt;
    if (!message || !target || (note && !note->as_string()))
      return Response::json(R"({"error":"bad_request"})", 400);
    auto frames = org->forward(Organisation::kMe, *message, *target, note ? *note->as_string() : "", now());
    if (!frames)
      return Response::json(R"({"error":"not_found"})", 404);
    for (auto& frame : *frames)
      service.sockets().push("/ws", frame);
    return Response::json("{}");
  });
}

}  // namespace demo
