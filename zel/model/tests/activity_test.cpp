#include "zel/model/activity.h"

#include <gtest/gtest.h>

#include "zel/model/person.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(ReadActivity, TakesTheDefaultsOfItsEntries) {
  const Happened poll{.kind = "poll",
                      .id = 1,
                      .at = 5,
                      .who = {2, "Ema"},
                      .thread = 3,
                      .space_name = "",
                      .title = "t",
                      .unread = true};
  Happened call = poll;
  call.kind = "call";
  call.call_kind = "audio";
  call.message = 8;
  expect_reads<Activity>({
      {R"({"unread":0,"items":[]})", Activity{}},
      {R"({"unread":2,"items":[{"kind":"poll","id":1,"at":5,"who":[2,"Ema"],"thread":3,"space_name":"",
           "title":"t","unread":true},["call",1,5,[2,"Ema"],3,8,"","t","",null,"audio",true]]})",
       Activity{2, {poll, call}}},
  });
  expect_reads<CallRecord>({
      {R"({"id":1,"thread":2,"space":3,"space_name":"s","kind":"audio","direction":"","by":[1,"A"],
           "started_at":9,"seconds":0,"outcome":"missed"})",
       CallRecord{.id = 1,
                  .thread = 2,
                  .space = 3,
                  .space_name = "s",
                  .kind = "audio",
                  .by = {1, "A"},
                  .started_at = 9,
                  .outcome = "missed"}},
  });
  expect_reads<Pinned>({{R"([1,2,"t",[1,"A"],"e",3])", Pinned{1, 2, "t", {1, "A"}, "e", 3}}});
}

TEST(ReadPeople, TakeTheirDefaults) {
  const Person bare{.name = "Ema", .status = "offline", .label = "Offline", .note = "", .is_bot = false};
  Person away = bare;
  away.id = 4;
  away.ooo = "";
  expect_reads<Person>({
      {R"({"name":"Ema","status":"offline","label":"Offline","note":"","is_bot":false})", bare},
      {R"([0,"Ema","offline","Offline","",false])", bare},
      {R"({"id":4,"name":"Ema","status":"offline","label":"Offline","note":"","is_bot":false,"ooo":"",
           "account":null})",
       away},
  });
  expect_reads<Card>({
      {R"({"id":4})", Card{.id = 4}},
      {R"([4])", Card{.id = 4}},
      {R"({"id":4,"email":null,"tz_offset":-300})", Card{.id = 4, .tz_offset = -300}},
  });
  EXPECT_TRUE(json::read<std::vector<Person>>("[]").value().empty());
}

TEST(ReadActivityAndPeople, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Activity>, R"({"unread":-1,"items":[]})", "invalid value: integer `-1`, expected usize"},
      {failure_of<Activity>, R"({"unread":1,"items":[{"kind":"k"}]})", "missing field `id`"},
      {failure_of<Activity>, R"([1])", "invalid length 1, expected struct Activity with 2 elements"},
      {failure_of<Happened>, R"(["k",1,5,[2,"E"],3,null,"s","t",null,null,null,true])",
       "invalid type: null, expected a string"},
      {failure_of<CallRecord>, R"([1,2,3,"s"])",
       "invalid length 5, expected struct CallRecord with 11 elements"},
      {failure_of<CallRecord>, R"({"id":1,"thread":2,"space":3,"space_name":"s","direct":null,"kind":"audio",
           "direction":"","by":[1,"A"],"started_at":9,"seconds":0,"outcome":"missed"})",
       "invalid type: null, expected a boolean"},
      {failure_of<Pinned>, R"({"message":1,"thread":2,"title":"t","author":[1,"A"],"excerpt":"e"})",
       "missing field `at`"},
      {failure_of<Person>, R"({"name":"Ema","status":"s","label":"l","note":""})", "missing field `is_bot`"},
      {failure_of<Person>, R"([])", "invalid length 1, expected struct Person with 12 elements"},
      {failure_of<Person>, R"([0,"Ema","s","l",""])",
       "invalid length 5, expected struct Person with 12 elements"},
      {failure_of<Person>, R"({"name":"Ema","status":"s","label":"l","note":"","is_bot":false,"email":null})",
       "invalid type: null, expected a string"},
      {failure_of<Card>, R"([])", "invalid length 0, expected struct Card with 3 elements"},
      {failure_of<Card>, R"({"id":1,"tz_offset":90.5})", "invalid type: floating point `90.5`, expected i64"},
      {failure_of<std::vector<Person>>, R"("people")",
       "invalid type: string \"people\", expected a sequence"},
  });
}

}  // namespace
}  // namespace zel_model
