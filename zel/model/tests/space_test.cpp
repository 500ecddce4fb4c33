#include "zel/model/space.h"

#include <gtest/gtest.h>

#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(ReadSpace, TakesTheDefaultsOfItsTable) {
  const Space defaults{.id = 7, .name = "Obecné", .kind = "channel"};
  EXPECT_EQ(defaults.posting, "anyone");
  EXPECT_EQ(defaults.loudness, "normal");
  EXPECT_TRUE(defaults.may_start && defaults.replies && defaults.bots && defaults.may_reply);

  Space full = defaults;
  full.with = Who{3, "Ema"};
  full.private_ = true;
  full.team = 11;
  full.posting = "warn";
  full.may_start = false;
  full.loudness = "whisper";
  full.members = 12;
  full.picture = 4;
  full.last = Last{.id = 90, .author = {3, "Ema"}, .text = "ahoj", .at = 1700000000};
  full.open = true;

  expect_reads<Space>({
      {R"({"id":7,"name":"Obecné","kind":"channel"})", defaults},
      {R"([7,"Obecné",null,"channel"])", defaults},
      {R"({"kind":"channel","name":"Obecné","id":7,"with":null,"team":null,"last":null,"picture":null})",
       defaults},
      {R"({"id":7,"name":"Obecné","kind":"channel","Id":8,"extra":{"deep":[1,{"x":"]}"}]}})", defaults},
      {R"({"id":7,"name":"Obecné","kind":"channel","with":{"id":3,"name":"Ema"},"private":true,"team":11,
           "posting":"warn","may_start":false,"loudness":"whisper","members":12,"picture":4,
           "last":{"id":90,"author":[3,"Ema"],"text":"ahoj","at":1700000000},"open":true})",
       full},
  });
}

TEST(ReadSpace, KeepsUnlistedWordsAsText) {
  auto space =
      json::read<Space>(R"({"id":1,"name":"x","kind":"forum","posting":"nobody","loudness":"loud"})");
  ASSERT_TRUE(space) << space.error().text();
  EXPECT_EQ(space->kind, "forum");
  EXPECT_EQ(space->posting, "nobody");
  EXPECT_EQ(space->loudness, "loud");
}

TEST(ReadLast, ReadsWithOrWithoutTheCallFlag) {
  expect_reads<Last>({
      {R"({"id":1,"author":{"id":2,"name":"Petr"},"text":"t","at":5})",
       Last{.id = 1, .author = {2, "Petr"}, .text = "t", .at = 5}},
      {R"([1,[2,"Petr"],"t",5,true])",
       Last{.id = 1, .author = {2, "Petr"}, .text = "t", .at = 5, .call = true}},
  });
}

TEST(ReadWho, ReadsBothForms) {
  expect_reads<Who>({
      {R"({"id":1,"name":"Ema"})", Who{1, "Ema"}},
      {R"({"name":"Ema","note":"x","id":1})", Who{1, "Ema"}},
      {R"([1,"Ema"])", Who{1, "Ema"}},
  });
}

TEST(ReadSpaceRecords, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Space>, R"({"id":1,"name":"x"})", "missing field `kind`"},
      {failure_of<Space>, R"({"name":"x"})", "missing field `id`"},
      {failure_of<Space>, R"([1,"x"])", "invalid length 3, expected struct Space with 24 elements"},
      {failure_of<Space>, R"({"id":1,"id":1,"name":"x","kind":"c"})", "duplicate field `id`"},
      {failure_of<Space>, R"({"id":1,"name":"x","kind":"c","with":{"id":3}})", "missing field `name`"},
      {failure_of<Space>, R"({"id":1,"name":"x","kind":"c","replies":null})",
       "invalid type: null, expected a boolean"},
      {failure_of<Space>, R"({"id":1,"name":"x","kind":"c","members":1.5})",
       "invalid type: floating point `1.5`, expected i64"},
      {failure_of<Space>, R"("channel")", "invalid type: string \"channel\", expected struct Space"},
      {failure_of<Who>, R"({"id":"1","name":"Ema"})", "invalid type: string \"1\", expected i64"},
      {failure_of<Who>, R"({"Id":1,"name":"Ema"})", "missing field `id`"},
      {failure_of<Who>, R"([1])", "invalid length 1, expected struct Who with 2 elements"},
      {failure_of<Who>, R"([1,"Ema",2])", "trailing characters"},
      {failure_of<Who>, R"([1,"Ema",])", "trailing comma"},
      {failure_of<Last>, R"({"id":1,"author":null,"text":"t","at":5})",
       "invalid type: null, expected struct Who"},
      {failure_of<Last>, R"({"id":1,"author":{"id":2},"text":"t","at":5})", "missing field `name`"},
      {failure_of<Last>, R"(5)", "invalid type: integer `5`, expected struct Last"},
  });
}

TEST(ReadWho, GivesTheFullTextWithPosition) {
  auto who = json::read<Who>(R"({"id":1,"name":"x","id":2})");
  ASSERT_FALSE(who);
  EXPECT_EQ(who.error().text(), "duplicate field `id` at line 1 column 23");
}

TEST(ReadWho, ReadsFromAParsedValueAlike) {
  auto tree = json::parse(R"({"id":1,"name":"Ema","x":[1]})");
  ASSERT_TRUE(tree);
  auto who = json::from_value<Who>(*tree);
  ASSERT_TRUE(who) << who.error().text();
  EXPECT_EQ(*who, (Who{1, "Ema"}));
  auto last = json::from_value<Last>(*json::parse(R"({"id":1,"author":{"id":2},"text":"t","at":5})"));
  ASSERT_FALSE(last);
  EXPECT_EQ(last.error().text(), "missing field `name`");
}

}  // namespace
}  // namespace zel_model
