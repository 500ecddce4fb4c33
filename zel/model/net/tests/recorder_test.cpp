#include <gtest/gtest.h>

#include "tests/service/tests/fixture.h"
#include "zel/model/net/engine.h"
#include "zel/model/net/recorder.h"
#include "zel/model/net/tests/recorder_hook.h"
#include "zel/model/net/transfer.h"

namespace {

using test_service::Response;
using zel_model::net::recorder::Recorder;
namespace transfer = zel_model::net::transfer;

// A transport that answers from a script and notes what it was asked.
struct Scripted {
  std::expected<std::string, std::string> answer = std::string(R"({"on":true})");
  std::vector<std::string> calls;

  zel_model::net::recorder::Transport transport() {
    return [this](std::string_view method, std::string_view path, const std::optional<json::Value>& body) {
      calls.push_back(std::string(method) + " " + std::string(path) + (body ? " " + json::write(*body) : ""));
      return answer;
    };
  }
};

TEST(Recorder, TheFirstTransportStays) {
  Recorder recorder;
  Scripted first, second;
  EXPECT_FALSE(recorder.installed());
  EXPECT_TRUE(recorder.install(first.transport()));
  EXPECT_FALSE(recorder.install(second.transport()));
  recorder.refresh();
  EXPECT_EQ(first.calls, std::vector<std::string>{"GET /gobrin/recorder"});
  EXPECT_TRUE(second.calls.empty());
}

TEST(Recorder, IsOnOnlyWhenTheServiceSaysSo) {
  struct Case {
    std::expected<std::string, std::string> answer;
    bool on;
  };
  const Case cases[] = {
      {R"({"on":true})", true},
      {R"({"on":false})", false},
      {R"({"on":"yes"})", false},
      {R"({"off":true})", false},
      {"not json", false},
      {std::unexpected(std::string("status 500")), false},
      {R"({"x":1,"on":true})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.value_or(c.answer.has_value() ? "" : c.answer.error()));
    Recorder recorder;
    Scripted script{c.answer};
    recorder.install(script.transport());
    recorder.refresh();
    EXPECT_EQ(recorder.on(), c.on);
  }
}

TEST(Recorder, StepsGoOutOnlyWhileOn) {
  Recorder recorder;
  Scripted script{std::string(R"({"on":false})")};
  recorder.install(script.transport());
  json::Value args = json::Value::object();
  args["a"] = 1;
  recorder.report("t", args);  // no refresh yet: off
  recorder.refresh();
  recorder.report("t", args);  // told off
  EXPECT_EQ(script.calls, std::vector<std::string>{"GET /gobrin/recorder"});

  Recorder on;
  Scripted yes;
  on.install(yes.transport());
  on.refresh();
  on.refresh();  // asked again within 5 s: no second request
  yes.answer = std::unexpected(std::string("status 500"));
  on.report("zel_chat", args);  // a failed step is only logged
  EXPECT_EQ(yes.calls,
            (std::vector<std::string>{"GET /gobrin/recorder",
                                      R"(POST /gobrin/recorder/steps {"tool":"zel_chat","args":{"a":1}})"}));
}

TEST(RecorderSteps, CarryTheirToolAndArgumentsInOrder) {
  recorder_hook::Steps steps;
  transfer::report_chat_step(42, "…");
  transfer::report_post_step(-7, "a \"b\"");
  auto got = steps.wait_for(2);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got,
            (std::vector<std::string>{R"({"tool":"zel_chat","args":{"space":"42","text":"…"}})",
                                      R"({"tool":"zel_post","args":{"thread":"-7","text":"a \"b\""}})"}));
}

class RecorderCall : public identity_test::SignedIn {
 protected:
  zel_model::net::NetContext context() {
    zel_model::net::NetContext context;
    context.http = client;
    context.base = service.base();
    context.access = access();
    return context;
  }
};

TEST_F(RecorderCall, SendsTheEngineHeadersAndJudgesTheStatus) {
  struct Case {
    const char* method;
    std::optional<json::Value> body;
    Response reply;
    std::string sent_body;
    std::expected<std::string, std::string> result;
  };
  json::Value step = json::Value::object();
  step["tool"] = "x";
  const Case cases[] = {
      {"GET", step, Response::json(R"({"on":true})"), "", std::string(R"({"on":true})")},
      {"POST", std::nullopt, Response::empty(204), "null", std::string()},
      {"POST", step, Response::json("{}"), R"({"tool":"x"})", std::string("{}")},
      {"POST", step, Response::empty(304), R"({"tool":"x"})", std::unexpected(std::string("status 304"))},
      {"PUT", step, Response::text("nope", 500), R"({"tool":"x"})",
       std::unexpected(std::string("status 500"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.reply.status));
    service.clear_requests();
    service.reply(c.method, "/gobrin/recorder/steps", c.reply);
    EXPECT_EQ(transfer::recorder_call(context(), c.method, "/gobrin/recorder/steps", c.body), c.result);
    const auto sent = service.requests_to(c.method, "/gobrin/recorder/steps");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, c.sent_body);
    std::vector<std::string> names;
    for (const auto& [name, value] : sent[0].headers) {
      if (name == "x-core-client" || name == "authorization" || name == "dpop" || name == "content-type") {
        names.push_back(name);
      }
    }
    std::vector<std::string> expected{"x-core-client", "authorization", "dpop"};
    if (std::string_view(c.method) != "GET")
      expected.push_back("content-type");
    EXPECT_EQ(names, expected);
  }
}

TEST_F(RecorderCall, SendsNothingOnceTheSessionHasEnded) {
  auto ended = context();
  ended.access->ended_flag()->store(true);
  service.clear_requests();
  EXPECT_EQ(transfer::recorder_call(ended, "POST", "/gobrin/recorder/steps", std::nullopt),
            std::unexpected(std::string()));
  EXPECT_TRUE(service.requests().empty());
}

}  // namespace
