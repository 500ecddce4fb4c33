#pragma once

#include <string>
#include <type_traits>

#include "tests/service/tests/fixture.h"
#include "zel/model/net/cmd.h"

namespace executor_test {

// One line for an outcome: "nothing", "failure: {text}", or the event's name with
// the fields a test tells events apart by.
template <class E>
std::string describe_event(const E& e) {
  std::string s(E::type_name);
  auto add = [&](const char* key, const std::string& value) { s += std::string(" ") + key + "=" + value; };
  if constexpr (requires {
                  e.query;
                  e.rows;
                })
    add("query", e.query);
  if constexpr (requires { e.space; })
    add("space", std::to_string(e.space));
  if constexpr (requires { e.domain; })
    add("domain", std::to_string(e.domain));
  if constexpr (requires { e.team; })
    add("team", std::to_string(e.team));
  if constexpr (requires { e.thread + 1; })
    add("thread", std::to_string(e.thread));
  if constexpr (requires {
                  e.policy;
                  e.why;
                  e.pending;
                })
    add("policy", e.policy + "/" + e.why);
  if constexpr (requires { e.pending; })
    add("pending", std::to_string(e.pending));
  if constexpr (requires { e.text; })
    add("text", e.text);
  if constexpr (requires { e.logo; })
    add("logo", e.logo.value_or("none"));
  if constexpr (requires {
                  e.label;
                  e.value;
                })
    add("hook", e.label + "|" + e.value + (e.outgoing ? "|out" : ""));
  if constexpr (requires { e.older; })
    add("older", e.older ? "yes" : "no");
  if constexpr (requires { e.failure; })
    add("failure", e.failure.value_or("none"));
  if constexpr (requires {
                  e.command;
                  e.params;
                })
    add("command", e.command);
  if constexpr (requires { e.kinds.size(); })
    add("kinds", std::to_string(e.kinds.size()));
  if constexpr (requires {
                  e.bytes;
                  e.url;
                })
    add("bytes", e.bytes);
  return s;
}

inline std::string describe(const zel_model::net::Outcome& outcome) {
  if (std::holds_alternative<std::monostate>(outcome))
    return "nothing";
  if (auto* failure = std::get_if<zel_model::net::Failure>(&outcome))
    return "failure: " + failure->text;
  return std::visit([](const auto& e) { return describe_event(e); },
                    std::get<zel_model::net::NetEvent>(outcome));
}

// A signed-in device and the engine's context against the local service.
class Executor : public identity_test::SignedIn {
 protected:
  void SetUp() override {
    SignedIn::SetUp();
    context.http = client;
    context.base = service.base();
    context.access = access();
    context.downloads = folder / "downloads";
    context.logs = folder / "logs";
    std::filesystem::create_directories(context.downloads);
    std::filesystem::create_directories(context.logs);
  }

  zel_model::net::Outcome run(zel_model::net::NetCommand command, std::string who = "me") {
    zel_model::net::WorkerState state;
    return zel_model::net::cmd::execute(context, service.base(), who, std::move(command), state);
  }

  // The requests of the product's own interface, without the device's token work.
  std::vector<test_service::Request> product_requests() {
    std::vector<test_service::Request> found;
    for (auto& request : service.requests())
      if (!request.path.starts_with("/core/device/") && request.path != "/core/login/native")
        found.push_back(std::move(request));
    return found;
  }

  zel_model::net::NetContext context;
};

}  // namespace executor_test
