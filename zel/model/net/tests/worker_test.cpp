#include <gtest/gtest.h>

#include "tests/service/service.h"
#include "zel/model/net/engine.h"

namespace {

namespace c = zel_model::net::command;
namespace ev = zel_model::net::event;
using test_service::Auth;
using test_service::Response;
using zel_model::net::NetCommand;
using zel_model::net::NetEvent;

// The worker's step for one command against a service that answers every
// request with one status and body.
class Worker : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string method : {"GET", "POST", "PUT", "DELETE"}) {
      service.route(method, "/*", Auth::None,
                    [this](test_service::Call&) { return Response::json(body, status); });
    }
    context.http = core_client::http::Client::make();
    context.base = service.base();
  }

  std::vector<NetEvent> run(NetCommand command) {
    auto [sender, receiver] = base::channel<NetEvent>();
    zel_model::net::WorkerState state;
    state.emit = [&](NetEvent e) { return sender.send(std::move(e)); };
    EXPECT_TRUE(zel_model::net::transfer::run_net_command(context, "ema", std::move(command), sender, state));
    std::vector<NetEvent> events;
    while (auto event = receiver.try_recv())
      events.push_back(std::move(*event));
    return events;
  }

  static std::vector<std::string> names(const std::vector<NetEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events)
      out.emplace_back(zel_model::net::event_name(e));
    return out;
  }

  test_service::Service service{test_service::Options{.tls = test_service::Tls::Plain}};
  zel_model::net::NetContext context;
  int status = 200;
  std::string body = "[]";
};

TEST_F(Worker, TellsTheUiByTheCommandsClass) {
  struct Row {
    NetCommand command;
    int status;
    std::vector<std::string> events;
  };
  const Row rows[] = {
      {c::LoadCalls{}, 200, {"LoadDone", "CallHistory"}},
      {c::LoadCalls{}, 500, {"LoadFailed"}},
      {c::LoadMessageHistory{3}, 500, {"LoadFailed"}},
      {c::SaveDraft{5, "x"}, 500, {}},
      {c::LoadThreadAround{5, 6}, 500, {"JumpFailed"}},
      {c::PinSpace{5, true}, 500, {"Failed"}},
      {c::SetClockOffset{60}, 200, {}},
      {c::DriveOpenFolder{{1, 12}, ""}, 500, {"OwnerLoadFailed"}},
      {c::DriveOpenFolder{{2, 12}, ""}, 500, {"LoadFailed"}},
      {c::LoadSpaceFiles{8}, 500, {"OwnerLoadFailed"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(zel_model::net::kind_name(row.command)) + " " + std::to_string(row.status));
    status = row.status;
    body = row.status == 200 ? "[]" : "{}";
    auto events = run(row.command);
    EXPECT_EQ(names(events), row.events);
    if (auto* failed = events.empty() ? nullptr : std::get_if<ev::LoadFailed>(&events[0])) {
      EXPECT_EQ(*failed->command, row.command);
      EXPECT_EQ(failed->text, "server požadavek odmítl");
    }
    if (auto* owner = events.empty() ? nullptr : std::get_if<ev::OwnerLoadFailed>(&events[0])) {
      EXPECT_TRUE(owner->owner == 12 || owner->owner == 8);
    }
  }
}

TEST_F(Worker, AFailedPostGivesItsTextsBack) {
  status = 500;
  body = "Nope";
  auto events = run(c::CreatePost{.space = 4, .body = "b", .title = "t", .announcement = true});
  ASSERT_EQ(events.size(), 1u);
  auto* post = std::get_if<ev::PostFailed>(&events[0]);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->title, "t");
  EXPECT_EQ(post->body, "b");
  EXPECT_EQ(post->text, "Nope");
  EXPECT_EQ(post->space, 4);
  EXPECT_TRUE(post->announcement);

  service.clear_requests();
  events = run(c::ShareFiles{.space = 4, .text = "caption", .files = {{"/nonexistent/file.bin", ""}}});
  ASSERT_EQ(events.size(), 1u);
  post = std::get_if<ev::PostFailed>(&events[0]);
  ASSERT_TRUE(post);
  EXPECT_EQ(post->title, "");
  EXPECT_EQ(post->body, "caption");
  EXPECT_EQ(post->text, "nelze číst soubor: No such file or directory");
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(Worker, AnEndedSessionRunsNothing) {
  context.access = core_client::access::Access::make(service.base(), nullptr);
  context.access->ended_flag()->store(true);
  auto events = run(c::LoadCalls{});
  EXPECT_EQ(names(events), std::vector<std::string>{"SessionEnded"});
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(Worker, EndsWhenTheUiIsGone) {
  auto [sender, receiver] = base::channel<NetEvent>();
  { auto gone = std::move(receiver); }
  zel_model::net::WorkerState state;
  EXPECT_FALSE(zel_model::net::transfer::run_net_command(context, "ema", c::LoadCalls{}, sender, state));
}

}  // namespace
