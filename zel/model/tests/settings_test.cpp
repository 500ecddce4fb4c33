#include "zel/model/settings.h"

#include <gtest/gtest.h>

#include "zel/model/me.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

TEST(DefaultSettings, DifferFromTheTableDefaultsInTheStatusAlone) {
  const Settings made = default_settings();
  EXPECT_EQ(made.status, "available");
  Settings table = made;
  table.status.clear();
  EXPECT_EQ(table, Settings{});
  EXPECT_EQ(made.notify,
            (Prefs{Delivery::Banner, Delivery::Feed, Delivery::Feed, Delivery::Banner, Delivery::Banner}));
  EXPECT_TRUE(made.receipts && made.preview && made.in_calls && !made.sound);
  EXPECT_EQ(made.work_days, 31);
  EXPECT_EQ(made.work_from, 480);
  EXPECT_EQ(made.work_to, 1020);
  Settings changed = default_settings();
  changed.apps.push_back(AppSlot{"calls", true});
  EXPECT_TRUE(default_settings().apps.empty());
}

TEST(ReadSettings, LetsEveryKeyBeMissing) {
  Settings sound;
  sound.sound = true;
  Settings short_array;
  short_array.status = "busy";
  short_array.status_until = 5;
  short_array.note = "v práci";
  short_array.notify.chat = Delivery::Off;
  Settings week;
  week.work_days = 127;
  week.work_from = -10;
  week.ooo = Ooo{.from = 1, .to = 2};
  week.apps = {AppSlot{"chess", false}};
  week.priority = {Who{3, "Petr"}};
  expect_reads<Settings>({
      {"{}", Settings{}},
      {"[]", Settings{}},
      {R"({"sound":true})", sound},
      {R"(["busy",5,"v práci",null,{"mentions":"banner","replies":"feed","reactions":"feed","chat":{"off":null},"calls":"banner"}])",
       short_array},
      {R"({"work_days":127,"work_from":-10,"ooo":[1,2],"apps":[{"key":"chess","pinned":false}],"priority":[[3,"Petr"]]})",
       week},
      {R"({"ooo":null})", Settings{}},
  });
}

TEST(ReadMe, TakesTheDefaultSettingsOnlyWhenTheKeyIsMissing) {
  Me bare{.id = 1};
  EXPECT_EQ(bare.settings.status, "available");
  Me empty_settings = bare;
  empty_settings.settings.status.clear();
  Me quiet = bare;
  quiet.quiet_from = 1080;
  expect_reads<Me>({
      {R"({"id":1,"domains":[]})", bare},
      {R"([1,[]])", bare},
      {R"({"id":1,"domains":[],"settings":{}})", empty_settings},
      {R"([1,[],null,null,null,false,null,{}])", empty_settings},
      {R"({"id":1,"domains":[],"quiet_from":1080})", quiet},
  });
  auto me = json::read<Me>(
      R"({"id":1,"domains":[{"id":2,"name":"Firma","internal":false,"spaces":[[5,"s",null,"room"]],
      "people":[]}],"plemun":"https://calls.example","editor":true,"admin":"https://admin.example"})");
  ASSERT_TRUE(me) << me.error().text();
  EXPECT_EQ(me->domains.at(0).spaces.at(0).kind, "room");
  EXPECT_EQ(me->plemun, "https://calls.example");
  EXPECT_TRUE(me->editor);
}

TEST(ReadSettingsRecords, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Me>, R"({})", "missing field `id`"},
      {failure_of<Me>, R"([1])", "invalid length 1, expected struct Me with 8 elements"},
      {failure_of<Me>, R"({"id":1,"domains":[],"settings":null})",
       "invalid type: null, expected struct Settings"},
      {failure_of<Me>, R"({"id":1,"domains":[{"id":2,"name":"F","internal":false,"spaces":[]}]})",
       "missing field `people`"},
      {failure_of<Settings>, R"("on")", "invalid type: string \"on\", expected struct Settings"},
      {failure_of<Settings>, R"({"notify":null})", "invalid type: null, expected struct Prefs"},
      {failure_of<Settings>, R"({"receipts":null})", "invalid type: null, expected a boolean"},
      {failure_of<Settings>, R"({"ooo":{"from":1}})", "missing field `to`"},
      {failure_of<Settings>, R"({"apps":[{"key":"calls"}]})", "missing field `pinned`"},
      {failure_of<Settings>, R"({"priority":[{"id":1}]})", "missing field `name`"},
      {failure_of<AppSlot>, R"(["calls"])", "invalid length 1, expected struct AppSlot with 2 elements"},
      {failure_of<Ooo>, R"([1])", "invalid length 1, expected struct Ooo with 3 elements"},
      {failure_of<Prefs>, R"({"mentions":"banner","replies":"feed","reactions":"feed","chat":"off"})",
       "missing field `calls`"},
      {failure_of<Prefs>, R"(["banner","feed","feed","off"])",
       "invalid length 4, expected struct Prefs with 5 elements"},
      {failure_of<Prefs>, R"(["Banner","feed","feed","off","off"])",
       "unknown variant `Banner`, expected one of `banner`, `feed`, `off`"},
      {failure_of<Prefs>, R"(["banner",null,"feed","off","off"])", "expected value"},
      {failure_of<Prefs>, R"(["banner",{"feed":1},"feed","off","off"])",
       "invalid type: integer `1`, expected unit"},
  });
}

}  // namespace
}  // namespace zel_model
