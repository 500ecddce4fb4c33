#include "zel/model/meeting.h"

#include <gtest/gtest.h>

#include "zel/model/occurrence.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

constexpr std::string_view kRequired = R"("meeting":1,"title":"t","start":10,"end":20,"repeat":"none",
    "organizer":[2,"Ema"],"mine":false,"answer":"maybe","tally":[0,1,2,3],"online":true,"cancelled":false)";

std::string occurrence(std::string_view more = {}) {
  return "{" + std::string(kRequired) + std::string(more) + "}";
}

TEST(ReadAgenda, TakesTheDefaultsOfItsTables) {
  const Meeting meeting{.id = 1, .title = "t", .with = "Ema", .start = 10, .end = 20};
  Meeting staffed = meeting;
  staffed.staff = "Jana";
  staffed.attendees = {Guest{.email = "a@example.org"}};
  staffed.place_kind = "zoom";
  staffed.place = "room 4";
  expect_reads<Agenda>({
      {R"({"state":"ok"})", Agenda{.state = "ok"}},
      {R"(["ok"])", Agenda{.state = "ok"}},
      {R"({"state":"trouble","why":"timeout","meetings":[[1,"t","Ema","","",10,20]]})",
       Agenda{.state = "trouble", .meetings = {meeting}, .why = "timeout"}},
  });
  expect_reads<Meeting>({
      {R"({"id":1,"title":"t","with":"Ema","start":10,"end":20,"staff":null})", meeting},
      {R"({"id":1,"title":"t","with":"Ema","start":10,"end":20,"staff":"Jana","attendees":[{"email":"a@example.org"}],
           "place_kind":"zoom","place":"room 4"})",
       staffed},
  });
  expect_reads<BusyOf>({
      {R"({"id":3,"busy":[]})", BusyOf{.id = 3}},
      {R"([3,[{"end":20,"start":10},[30,40]]])", BusyOf{.id = 3, .busy = {Span{10, 20}, Span{30, 40}}}},
  });
  expect_reads<Invitee>({
      {R"({"answer":"accepted"})", Invitee{.answer = "accepted"}},
      {R"({"id":null,"answer":"whatever","email":"x@example.org"})",
       Invitee{.email = "x@example.org", .answer = "whatever"}},
  });
}

TEST(ReadOccurrence, TakesTheDefaultsOfItsTable) {
  const Occurrence bare{.meeting = 1,
                        .title = "t",
                        .start = 10,
                        .end = 20,
                        .repeat = "none",
                        .organizer = {2, "Ema"},
                        .answer = "maybe",
                        .tally = {0, 1, 2, 3},
                        .online = true};
  EXPECT_FALSE(bare.has_series());
  Occurrence linked = bare;
  linked.link = "https://m";
  linked.invitees = {Invitee{.id = 4, .name = "Jana", .answer = "declined"}};
  expect_reads<Occurrence>({
      {occurrence(), bare},
      {occurrence(R"(,"space":null,"thread":null,"link":null)"), bare},
      {R"([1,0,"","",0,0,"t","",10,20,false,"none",[2,"Ema"],false,"maybe",[0,1,2,3],[],null,"",null,true,false])",
       bare},
      {occurrence(R"(,"link":"https://m","invitees":[[4,"Jana","","declined"]])"), linked},
  });
}

TEST(ReadMeetingRecords, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Agenda>, R"({})", "missing field `state`"},
      {failure_of<Meeting>, R"([1,"t","Ema","",""])",
       "invalid length 5, expected struct Meeting with 13 elements"},
      {failure_of<Meeting>, R"({"id":1,"title":"t","with":"Ema","start":10,"end":20,"email":null})",
       "invalid type: null, expected a string"},
      {failure_of<Meeting>,
       R"({"id":1,"title":"t","with":"Ema","start":10,"end":20,"attendees":[{"name":"A"}]})",
       "missing field `email`"},
      {failure_of<BusyOf>, R"({"id":3})", "missing field `busy`"},
      {failure_of<Span>, R"({})", "missing field `start`"},
      {failure_of<Span>, R"({"start":1})", "missing field `end`"},
      {failure_of<Invitee>, R"([])", "invalid length 3, expected struct Invitee with 4 elements"},
      {failure_of<Occurrence>, occurrence(R"(,"online":true)"), "duplicate field `online`"},
      {failure_of<Occurrence>,
       R"({"meeting":1,"title":"t","start":10,"end":20,"repeat":"none","organizer":[2,"Ema"],
           "mine":false,"answer":"a","tally":[0,0,0,0],"cancelled":false})",
       "missing field `online`"},
      {failure_of<Occurrence>, occurrence(R"(,"space_name":null)"), "invalid type: null, expected a string"},
      {failure_of<Occurrence>, occurrence(R"(,"invitees":[{"id":4}])"), "missing field `answer`"},
      {failure_of<Occurrence>,
       R"([1,0,"","",0,0,"t","",10,20,false,"none",[2,"Ema"],false,"maybe",[0,1,2,3],[],null,"",null])",
       "invalid length 20, expected struct Occurrence with 23 elements"},
      {failure_of<std::vector<Occurrence>>,
       "[" + occurrence() + R"(,[1,0,"","",0,0,"t","",10,20,false,"none",[2,"Ema"],false,"maybe",[0,1,2]]])",
       "invalid length 3, expected struct Tally with 4 elements"},
  });
}

}  // namespace
}  // namespace zel_model
