#include "zel/model/card.h"

#include <gtest/gtest.h>

#include "zel/model/attachment.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(ReadCards, TakeTheirDefaults) {
  expect_reads<PollCard>({
      {R"({"id":1,"question":"Kdy?","author":{"id":2,"name":"Ema"},"options":[]})",
       PollCard{.id = 1, .question = "Kdy?", .author = {2, "Ema"}}},
      {R"([1,"Kdy?",true,false,[2,"Ema"],true,[["úterý",2],{"text":"středa","count":0,"who":[[3,"Petr"]]}],3,[0]])",
       PollCard{.id = 1,
                .question = "Kdy?",
                .multiple = true,
                .author = {2, "Ema"},
                .may_close = true,
                .options = {PollOption{"úterý", 2, {}}, PollOption{"středa", 0, {Who{3, "Petr"}}}},
                .voters = 3,
                .chosen = {0}}},
  });
  const GameCard game{
      .id = 1, .kind = "chess", .title = "Šachy", .status = "exploded", .host = {1, "A"}, .guest = {2, "B"}};
  GameCard seated = game;
  seated.seat = 2;
  expect_reads<GameCard>({
      {R"({"id":1,"kind":"chess","title":"Šachy","status":"exploded","host":[1,"A"],"guest":[2,"B"]})", game},
      {R"({"id":1,"kind":"chess","title":"Šachy","status":"exploded","host":[1,"A"],"guest":[2,"B"],"seat":null})",
       game},
      {R"([1,"chess","Šachy","exploded",[1,"A"],[2,"B"]])", game},
      {R"([1,"chess","Šachy","exploded",[1,"A"],[2,"B"],2])", seated},
  });
  expect_reads<MeetingCard>({
      {R"({"id":1,"title":"Porada","start":10,"end":20,"repeat":"fortnightly","online":true,"cancelled":false,
           "organizer":[1,"A"],"mine":false,"answer":"maybe","tally":[1,2,3,4]})",
       MeetingCard{.id = 1,
                   .title = "Porada",
                   .start = 10,
                   .end = 20,
                   .repeat = "fortnightly",
                   .online = true,
                   .organizer = {1, "A"},
                   .answer = "maybe",
                   .tally = {1, 2, 3, 4}}},
  });
  expect_reads<Tally>({{R"({"accepted":18446744073709551615,"tentative":0,"declined":0,"none":0})",
                        Tally{.accepted = 18446744073709551615ull}}});
}

TEST(ReadAttachments, TakeTheirDefaults) {
  expect_reads<Reaction>({
      {R"({"emoji":"👍","count":2,"mine":true})", Reaction{.emoji = "👍", .count = 2, .mine = true}},
      {R"(["👍",1,false,[[3,"Petr"]]])", Reaction{.emoji = "👍", .count = 1, .who = {Who{3, "Petr"}}}},
  });
  expect_reads<File>(
      {{R"({"id":1,"name":"a.txt","bytes":-5})", File{1, "a.txt", -5}}, {R"([1,"b",0])", File{1, "b", 0}}});
  expect_reads<Link>({{R"({"url":"u","title":"t","blurb":"","site":"s"})", Link{"u", "t", "", "s"}}});
  expect_reads<Quote>({{R"([[1,"A"],"…"])", Quote{{1, "A"}, "…"}}});
  expect_reads<Call>({
      {R"({"url":"https://c"})", Call{.url = "https://c"}},
      {R"([0,"",  "https://c"])", Call{.url = "https://c"}},
      {R"({"id":4,"kind":"video","url":"u","x":{"a":[1,2]}})", Call{4, "video", "u"}},
  });
}

TEST(ReadCardsAndAttachments, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<PollCard>, R"([1,"Kdy?"])", "invalid length 4, expected struct PollCard with 9 elements"},
      {failure_of<PollCard>, R"({"id":1,"question":"q","author":[1,"A"],"options":[],"voters":-1})",
       "invalid value: integer `-1`, expected usize"},
      {failure_of<PollCard>, R"({"id":1,"question":"q","author":[1,"A"],"options":[{"text":"a"}]})",
       "missing field `count`"},
      {failure_of<PollCard>, R"(true)", "invalid type: boolean `true`, expected struct PollCard"},
      {failure_of<GameCard>,
       R"({"id":1,"kind":"k","title":"t","status":"s","host":[1,"A"],"guest":[2,"B"],"seat":256})",
       "invalid value: integer `256`, expected u8"},
      {failure_of<GameCard>,
       R"({"id":1,"kind":"k","title":"t","status":"s","host":[1,"A"],"guest":[2,"B"],"seat":-1})",
       "invalid value: integer `-1`, expected u8"},
      {failure_of<GameCard>, R"({"id":1,"kind":"k","title":"t","host":[1,"A"],"guest":[2,"B"]})",
       "missing field `status`"},
      {failure_of<MeetingCard>, R"({"id":1,"title":"t","start":1,"end":2,"online":true,"cancelled":false,
           "organizer":[1,"A"],"mine":true,"answer":"","tally":[0,0,0,0]})",
       "missing field `repeat`"},
      {failure_of<Tally>, R"({"accepted":0,"tentative":0,"declined":0})", "missing field `none`"},
      {failure_of<Tally>, R"([0,0,-1,0])", "invalid value: integer `-1`, expected usize"},
      {failure_of<Tally>, R"([0,0,1.5,0])", "invalid type: floating point `1.5`, expected usize"},
      {failure_of<Reaction>, R"({"emoji":"x","count":-1,"mine":true})",
       "invalid value: integer `-1`, expected usize"},
      {failure_of<Reaction>, R"({"emoji":"x","count":1,"mine":true,"who":[{"id":1}]})",
       "missing field `name`"},
      {failure_of<File>, R"({"id":1,"name":"a"})", "missing field `bytes`"},
      {failure_of<File>, R"({"id":9223372036854775808,"name":"a","bytes":1})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {failure_of<File>, R"("a")", "invalid type: string \"a\", expected struct File"},
      {failure_of<Link>, R"({"url":"u","title":"t","blurb":""})", "missing field `site`"},
      {failure_of<Quote>, R"({"author":null,"excerpt":"e"})", "invalid type: null, expected struct Who"},
      {failure_of<Call>, R"({"id":1,"kind":"video"})", "missing field `url`"},
      {failure_of<Call>, R"([])", "invalid length 2, expected struct Call with 3 elements"},
      {failure_of<Call>, R"([7])", "invalid length 2, expected struct Call with 3 elements"},
      {failure_of<Call>, R"({"url":"a","url":"b"})", "duplicate field `url`"},
  });
}

}  // namespace
}  // namespace zel_model
