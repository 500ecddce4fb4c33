#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "tests/service/service.h"
#include "zel/model/net/drive_places.h"
#include "zel/model/net/people.h"

namespace {

namespace c = zel_model::net::command;
namespace ev = zel_model::net::event;
using test_service::Auth;
using test_service::Response;
using zel_model::net::NetCommand;
using zel_model::net::Outcome;

// A plain service that answers every request with the row's reply; the
// engine goes without a session, so only the request itself is checked.
class PeopleGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string method : {"GET", "POST", "PUT"}) {
      service.route(method, "/*", Auth::None, [this](test_service::Call&) { return Response::json(reply); });
    }
    context.http = core_client::http::Client::make();
    context.base = service.base();
  }

  Outcome run(NetCommand command) {
    service.clear_requests();
    return zel_model::net::cmd::execute(context, context.base, "ema k", std::move(command), state);
  }

  test_service::Service service{test_service::Options{.tls = test_service::Tls::Plain}};
  zel_model::net::NetContext context;
  zel_model::net::WorkerState state;
  std::string reply = "{}";
};

std::string name_of(const Outcome& outcome) {
  if (std::holds_alternative<std::monostate>(outcome))
    return "nothing";
  if (auto* failure = std::get_if<zel_model::net::Failure>(&outcome))
    return "failure: " + failure->text;
  return std::string(zel_model::net::event_name(std::get<zel_model::net::NetEvent>(outcome)));
}

TEST_F(PeopleGroup, EachKindSendsItsRequestAndAnswersWithItsEvent) {
  struct Row {
    NetCommand command;
    std::string reply;
    std::string method;
    std::string target;
    std::string body;  // empty: no body expected
    std::string outcome;
  };
  const Row rows[] = {
      {c::SetQuietHours{}, "{}", "POST", "/api/quiet", R"({"from":null,"to":null})", "Done"},
      {c::SetQuietHours{zel_model::net::Period{1, -2}}, "{}", "POST", "/api/quiet", R"({"from":1,"to":-2})",
       "Done"},
      {c::LinkFile{-3}, R"({"x":1})", "POST", "/api/files/-3/link", "{}", "FileLink"},
      {c::ReadDomain{4}, "{}", "POST", "/api/domains/4/read-all", "{}", "Done"},
      {c::MarkActivityRead{}, "{}", "POST", "/api/activity/read", R"({"all":true})", "nothing"},
      {c::MarkActivityRead{zel_model::net::ActivityItem{"message", 5}}, "{}", "POST", "/api/activity/read",
       R"({"kind":"message","id":5})", "nothing"},
      {c::LoadCalls{}, "[]", "GET", "/api/calls", "", "CallHistory"},
      {c::LoadCalls{"missed"}, "[]", "GET", "/api/calls?filter=missed", "", "CallHistory"},
      {c::PinSpace{-7, true}, "{}", "POST", "/api/spaces/-7/pin", R"({"on":true})", "Done"},
      {c::HideSpace{7, false}, "{}", "POST", "/api/spaces/7/hide", R"({"on":false})", "Done"},
      {c::CallSpace{3, "audio"}, R"({"url":"https://c"})", "POST", "/api/spaces/3/call",
       R"({"kind":"audio"})", "CallJoin"},
      {c::CallSpace{3, "audio"}, R"({"no":"url"})", "POST", "/api/spaces/3/call", R"({"kind":"audio"})",
       "nothing"},
      {c::CallSpace{3, "audio"}, "not json", "POST", "/api/spaces/3/call", R"({"kind":"audio"})",
       "failure: nečitelná odpověď: expected ident at line 1 column 2"},
      {c::SetCallPresence{4, false}, "{}", "POST", "/api/calls/4/presence", R"({"here":false})", "nothing"},
      {c::DeclineCall{4}, "{}", "POST", "/api/calls/4/decline", "{}", "nothing"},
      {c::InviteToCall{4, 9}, "{}", "POST", "/api/calls/4/invite", R"({"person":9})", "nothing"},
      {c::EndThreadCall{9}, "{}", "POST", "/api/threads/9/call", R"({"end":true})", "nothing"},
      {c::LoadWeather{}, "{}", "GET", "/api/weather?who=ema%20k", "", "nothing"},
      {c::LoadWeather{}, R"({"sky":null})", "GET", "/api/weather?who=ema%20k", "", "nothing"},
      {c::LoadWeather{}, R"({"sky":{"temp":21}})", "GET", "/api/weather?who=ema%20k", "", "Weather"},
      {c::LoadBookingKinds{}, R"({"kinds":[],"staff":5})", "GET", "/api/calendar/kinds?who=ema%20k", "",
       "BookingKinds"},
      {c::LoadSlots{"a b&c", "2026-01-01T00:00", "2026-01-02"}, "{}", "GET",
       "/api/calendar/slots?who=ema%20k&slug=a%20b%26c&from=2026-01-01T00:00&to=2026-01-02", "", "Slots"},
      {c::Book{"s", "t", "n", "e", "o"}, "{}", "POST", "/api/calendar/book",
       R"({"slug":"s","start":"t","name":"n","email":"e","note":"o"})", "BookingChanged"},
      {c::HandOverBooking{5, std::nullopt, "10:00", std::nullopt}, "{}", "POST", "/api/calendar/5/hand-over",
       R"({"staff_id":null,"start":"10:00","minutes":null})", "BookingChanged"},
      {c::InviteToBooking{5, "e@x", "E", true}, "{}", "POST", "/api/calendar/5/invite",
       R"({"email":"e@x","name":"E","remove":true})", "BookingChanged"},
      {c::CancelBooking{5}, "{}", "POST", "/api/calendar/5/cancel", "{}", "BookingChanged"},
      {c::SetClockOffset{-60}, "{}", "POST", "/api/clock", R"({"offset":-60})", "nothing"},
      {c::LoadMessageHistory{12}, "[]", "GET", "/api/messages/12/history", "", "MessageHistory"},
      {c::LoadMeetings{}, "[]", "GET", "/api/meetings", "", "Meetings"},
      {c::LoadFreeBusy{{5, -2, 40}, 1, 2}, "[]", "GET", "/api/freebusy?people=5,-2,40&from=1&to=2", "",
       "FreeBusy"},
      {c::LoadFreeBusy{{}, 1, 2}, "[]", "GET", "/api/freebusy?people=&from=1&to=2", "", "FreeBusy"},
      {c::CreateMeeting{*json::parse(R"({"b":1,"a":2})")}, "{}", "POST", "/api/meetings", R"({"b":1,"a":2})",
       "MeetingsChanged"},
      {c::UpdateMeeting{8, *json::parse(R"({"a":1})")}, "{}", "PUT", "/api/meetings/8", R"({"a":1})",
       "MeetingsChanged"},
      {c::AnswerMeeting{8, "accepted", std::nullopt}, "{}", "POST", "/api/meetings/8/answer",
       R"({"answer":"accepted","occurrence":null})", "MeetingsChanged"},
      {c::CancelMeeting{8, 3}, "{}", "POST", "/api/meetings/8/cancel", R"({"occurrence":3})",
       "MeetingsChanged"},
      {c::JoinMeeting{8}, "not json", "POST", "/api/meetings/8/join", "{}", "nothing"},
      {c::CallPerson{2, 3, "video"}, R"({"space":"x"})", "POST", "/api/direct", R"({"with":2,"domain":3})",
       "failure: chat se nepodařilo otevřít"},
      {c::SearchTabbed{{"messages", "a&b#", 5, std::nullopt, "x y", false, true}}, "[]", "GET",
       "/api/search?tab=messages&q=a%26b%23&from=x%20y&space=5&mentions=true", "", "SearchPageResults"},
      {c::SearchTabbed{{"people", "z", std::nullopt, 9, std::nullopt, true, false}}, "[]", "GET",
       "/api/search?tab=people&q=z&after=9&files=true", "", "SearchPageResults"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(zel_model::net::kind_name(row.command)) + " " + row.target);
    reply = row.reply;
    auto outcome = run(row.command);
    EXPECT_EQ(name_of(outcome), row.outcome);
    auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, row.method);
    EXPECT_EQ(requests[0].target, row.target);
    if (!row.body.empty()) {
      EXPECT_EQ(requests[0].body, row.body);
    }
  }
}

TEST_F(PeopleGroup, ACallReplyFillsTheOpeningWithItsFallbacks) {
  reply = R"({"url":"https://call","call":3.5,"thread":-4,"kind":null})";
  auto outcome = run(c::CallSpace{3, "audio"});
  auto* join = std::get_if<ev::CallJoin>(&std::get<zel_model::net::NetEvent>(outcome));
  ASSERT_TRUE(join);
  EXPECT_EQ(join->url, "https://call");
  EXPECT_EQ(join->call, 0);
  EXPECT_EQ(join->kind, "video");
  EXPECT_EQ(join->thread, -4);
}

TEST_F(PeopleGroup, BookingKindsKeepTheListThatReads) {
  reply = R"({"kinds":[{"slug":"a","name":"A","minutes":30},["b","B",60]],"staff":5})";
  auto outcome = run(c::LoadBookingKinds{});
  auto* kinds = std::get_if<ev::BookingKinds>(&std::get<zel_model::net::NetEvent>(outcome));
  ASSERT_TRUE(kinds);
  EXPECT_EQ(json::write(kinds->kinds),
            R"([{"slug":"a","name":"A","minutes":30},{"slug":"b","name":"B","minutes":60}])");
  EXPECT_EQ(json::write(kinds->colleagues), "[]");

  reply = R"({"kinds":[{"slug":"a","name":"A","minutes":90.0}],"staff":[{"id":1,"name":"E"}]})";
  auto again = run(c::LoadBookingKinds{});
  kinds = std::get_if<ev::BookingKinds>(&std::get<zel_model::net::NetEvent>(again));
  ASSERT_TRUE(kinds);
  EXPECT_EQ(json::write(kinds->kinds), "[]");
  EXPECT_EQ(json::write(kinds->colleagues), R"([{"id":1,"name":"E"}])");
}

TEST(JsonTexts, KeepsOnlyTheTexts) {
  auto array = [](std::string_view text) { return *json::parse(text)->as_array(); };
  EXPECT_EQ(zel_model::net::cmd::json_texts(array("[1,2]")), std::vector<std::string>{});
  EXPECT_EQ(zel_model::net::cmd::json_texts(array(R"(["a",1,"b"])")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(zel_model::net::cmd::nonempty_texts("", "b"), std::vector<std::string>{"b"});
  EXPECT_EQ(zel_model::net::cmd::nonempty_texts("", ""), std::vector<std::string>{});
}

TEST_F(PeopleGroup, LibrariesResolveOncePerScope) {
  service.route("GET", "/api/spaces/{}/library", Auth::None, [](test_service::Call&) {
    return Response::json(R"({"library":"lib 12","folder":"root"})");
  });
  service.route("GET", "/files/me", Auth::None,
                [](test_service::Call&) { return Response::json(R"({"library":"own"})"); });
  service.route("GET", "/api/libraries", Auth::None, [](test_service::Call&) {
    return Response::json(
        R"({"libraries":[{"space":1,"team":5,"name":"T","private":false,"domain":"d","library":"t5"},
                                           {"space":2,"team":5,"name":"U","private":false,"domain":"d","library":"t5b"}]})");
  });
  namespace drive = zel_model::net::drive;
  const auto& base = context.base;
  service.clear_requests();
  for (int i = 0; i < 2; ++i) {
    auto library = drive::resolve_library(context, base, {1, 12}, state);
    ASSERT_TRUE(library) << library.error();
    EXPECT_EQ(library->id, "lib 12");
    EXPECT_EQ(library->root, "root");
    EXPECT_EQ(drive::resolve_library(context, base, {0, i}, state)->id, "own");
    EXPECT_EQ(drive::resolve_library(context, base, {2, 5}, state)->id, "t5");
  }
  EXPECT_EQ(service.requests().size(), 3u);
  for (int i = 0; i < 2; ++i) {
    auto missing = drive::resolve_library(context, base, {2, 6}, state);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "tento zél nemá knihovnu");
  }
  EXPECT_EQ(service.requests().size(), 5u);
  EXPECT_EQ(*drive::folder_or_root(context, base, {1, 99}, "given", state), "given");
  EXPECT_EQ(service.requests().size(), 5u);

  struct Link {
    std::string tail;
    std::optional<std::string> files;
  };
  const Link links[] = {
      // The item part is one segment, whatever the link's writer put in it.
      {"/api/spaces/12/drive/items/x/y.pdf", base + "/files/libraries/lib%2012/items/x%2Fy.pdf"},
      {"/api/spaces/12/drive/items/../../admin", base + "/files/libraries/lib%2012/items/..%2F..%2Fadmin"},
      {"/api/spaces/12/drive/items/..", base + "/files/libraries/lib%2012/items/%2E%2E"},
      {"/api/spaces/12/drive/items/%2e%2e", base + "/files/libraries/lib%2012/items/%2E%2E"},
      {"/api/spaces/12/drive/items/a%20b?x#y", base + "/files/libraries/lib%2012/items/a%20b%3Fx%23y"},
      {"/api/spaces/me/drive/items/a", base + "/files/libraries/own/items/a"},
      {"/api/spaces/-1/drive/items/a", base + "/files/libraries/own/items/a"},
      {"/api/spaces/team-5/drive/items/a", base + "/files/libraries/t5/items/a"},
      {"/api/spaces/abc/drive/items/a", std::nullopt},
      {"/api/spaces/12/files/a", std::nullopt},
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.tail);
    auto files = drive::link_to_files_url(context, base, base + link.tail, state);
    ASSERT_TRUE(files);
    EXPECT_EQ(*files, link.files);
  }
  EXPECT_EQ(*drive::link_to_files_url(context, base, "https://elsewhere/api/spaces/12/drive/items/a", state),
            std::nullopt);
}

}  // namespace
