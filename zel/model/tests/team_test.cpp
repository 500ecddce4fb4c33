#include "zel/model/team.h"

#include <gtest/gtest.h>

#include "zel/model/team_channel.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(ReadTeam, AllowsTheFourPermissionsUnlessTold) {
  const Team plain{.id = 1, .name = "Vývoj"};
  EXPECT_TRUE(plain.may_create && plain.may_delete && plain.mention_team && plain.mention_channel);
  Team strict = plain;
  strict.may_create = false;
  strict.role = "Owner";
  strict.picture = 3;
  expect_reads<Team>({
      {R"({"id":1,"name":"Vývoj"})", plain},
      {R"([1,"Vývoj"])", plain},
      {R"({"id":1,"name":"Vývoj","picture":null})", plain},
      {R"({"id":1,"name":"Vývoj","may_create":false,"role":"Owner","picture":3})", strict},
  });
}

TEST(ReadDomain, HoldsItsSpacesPeopleEmojiAndTeams) {
  const Domain bare{.id = 1, .name = "Firma", .internal = true};
  Domain full = bare;
  full.spaces = {Space{.id = 5, .name = "Obecné", .kind = "channel"}};
  full.people = {Who{2, "Ema"}};
  full.emoji = {Emoji{"kočka", 44}};
  full.teams = {Team{.id = 9, .name = "T"}};
  expect_reads<Domain>({
      {R"({"id":1,"name":"Firma","internal":true,"spaces":[],"people":[]})", bare},
      {R"([1,"Firma",true,[],[]])", bare},
      {R"({"id":1,"name":"Firma","internal":true,"spaces":[[5,"Obecné",null,"channel"]],"people":[[2,"Ema"]],
           "emoji":[["kočka",44]],"teams":[{"id":9,"name":"T"}]})",
       full},
  });
}

TEST(ReadMemberAndListing, DefaultLeadingFieldsYetNeedThemPositionally) {
  expect_reads<Member>({
      {R"({"id":4,"name":"Ema"})", Member{.id = 4, .name = "Ema"}},
      {R"([false,4,"Ema"])", Member{.id = 4, .name = "Ema"}},
      {R"({"id":4,"name":"Ema","role":"admin","moderator":true})",
       Member{.moderator = true, .id = 4, .name = "Ema", .role = "admin"}},
  });
  expect_reads<TeamListing>({
      {R"(["Tým",false,true])", TeamListing{.name = "Tým", .inside = true}},
      {R"({"name":"Tým","inside":false,"members":3,"private":true})",
       TeamListing{.name = "Tým", .private_ = true, .members = 3}},
  });
}

TEST(ReadTeamChannelsAndTabs, TakeTheirDefaults) {
  expect_reads<TeamChannel>({
      {R"({"id":1,"name":"c","inside":true})", TeamChannel{.id = 1, .name = "c", .inside = true}},
      {R"([1,"c","",true])", TeamChannel{.id = 1, .name = "c", .inside = true}},
      {R"({"id":1,"name":"c","inside":true,"last_at":null})",
       TeamChannel{.id = 1, .name = "c", .inside = true}},
      {R"({"id":1,"name":"c","inside":false,"last_at":99,"general":true})",
       TeamChannel{.id = 1, .name = "c", .general = true, .last_at = 99}},
  });
  expect_reads<DeletedChannel>({
      {R"({"id":1,"name":"c","deleted_at":5})", DeletedChannel{.id = 1, .name = "c", .deleted_at = 5}},
      {R"([1,"c",true,5])", DeletedChannel{.id = 1, .name = "c", .private_ = true, .deleted_at = 5}},
  });
  expect_reads<ChannelWeeks>({
      {R"({"name":"c","weeks":[]})", ChannelWeeks{.name = "c"}},
      {R"(["c",[3,0,12]])", ChannelWeeks{.name = "c", .weeks = {3, 0, 12}}},
  });
  expect_reads<Tab>({
      {R"({"id":1,"kind":"video","name":"Záznam"})", Tab{.id = 1, .kind = "video", .name = "Záznam"}},
      {R"([1,"note","Poznámky","","text"])",
       Tab{.id = 1, .kind = "note", .name = "Poznámky", .body = "text"}},
  });
  EXPECT_EQ(json::read<std::vector<Tab>>("[]").value().size(), 0u);
  EXPECT_EQ(json::read<std::vector<Member>>(" [] ").value().size(), 0u);
}

TEST(ReadTeamRecords, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Team>, R"({"id":1,"name":"T","may_create":null})",
       "invalid type: null, expected a boolean"},
      {failure_of<Team>, R"({"id":1,"name":"T","members":2.0})",
       "invalid type: floating point `2.0`, expected i64"},
      {failure_of<Domain>, R"({"id":1,"name":"F","internal":true,"spaces":[]})", "missing field `people`"},
      {failure_of<Domain>, R"({"id":1,"name":"F","spaces":[]})", "missing field `internal`"},
      {failure_of<Domain>, R"([1,"F",true,[]])", "invalid length 4, expected struct Domain with 7 elements"},
      {failure_of<Domain>,
       R"({"id":1,"name":"F","internal":true,"spaces":[{"id":2,"name":"s"}],"people":[]})",
       "missing field `kind`"},
      {failure_of<Domain>, R"({"id":1,"name":"F","internal":true,"spaces":[],"people":[],"teams":{}})",
       "invalid type: map, expected a sequence"},
      {failure_of<Member>, R"([])", "invalid length 1, expected struct Member with 4 elements"},
      {failure_of<TeamListing>, R"(["T"])", "invalid length 2, expected struct TeamListing with 4 elements"},
      {failure_of<Emoji>, R"({"name":"k","file":"44"})", "invalid type: string \"44\", expected i64"},
      {failure_of<TeamChannel>, R"({"id":1,"name":"c","topic":"","members":2})", "missing field `inside`"},
      {failure_of<TeamChannel>, R"([1,"c"])",
       "invalid length 3, expected struct TeamChannel with 10 elements"},
      {failure_of<TeamChannel>, R"({"id":1,"name":"c","inside":true,"topic":null})",
       "invalid type: null, expected a string"},
      {failure_of<DeletedChannel>, R"([1,"c",true])",
       "invalid length 3, expected struct DeletedChannel with 4 elements"},
      {failure_of<DeletedChannel>, R"({"id":1,"name":"c"})", "missing field `deleted_at`"},
      {failure_of<ChannelWeeks>, R"({"name":"c","weeks":[1,2.5]})",
       "invalid type: floating point `2.5`, expected i64"},
      {failure_of<ChannelWeeks>, R"({"name":"c","weeks":null})", "invalid type: null, expected a sequence"},
      {failure_of<Tab>, R"([1,"web","x","u","b","extra"])", "trailing characters"},
      {failure_of<std::vector<Member>>, R"([{"id":1,"name":"a"},{"id":2}])", "missing field `name`"},
      {failure_of<std::vector<Member>>, R"({"id":1,"name":"a"})", "invalid type: map, expected a sequence"},
  });
}

}  // namespace
}  // namespace zel_model
