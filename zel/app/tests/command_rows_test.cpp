// The call rows of the command table against a root state built from recorded
// replies: what each answers, and what it asks of the network engine.

#include <gtest/gtest.h>

#include "lib/ui/element.h"
#include "zel/app/commands/registry.h"
#include "zel/app/commands/support.h"
#include "zel/app/tests/fixture.h"

namespace zel_app_test {
namespace {

namespace commands = zel_app::commands;

struct CommandRows : CommandWindow {
  void SetUp() override {
    signed_in_with_room_open();
    open_window();
  }
  std::string queued_text() {
    std::string out;
    for (const auto& name : queued())
      out += (out.empty() ? "" : " ") + name;
    return out;
  }
};

TEST_F(CommandRows, EachRowChecksItsParametersBeforeItAsksForAnything) {
  struct Case {
    std::string id;
    std::string params;
    std::string answer;
    std::string queued;
  };
  const std::string done = R"({"done":true})";
  const Case cases[] = {
      // Messages: only words of my own that are still there are edited or deleted.
      {"message.pin", R"({"msg": "8"})", R"(error: needs {"msg": a number})", ""},
      {"message.pin", R"({"msg": 424242})", done, "PinMessage"},
      {"message.delete", R"({"msg": 7})", "error: only words of my own that are still there", ""},
      {"message.delete", R"({"msg": 99999})", "error: no such message on screen", ""},
      {"message.delete", R"({"msg": 8})", done, "DeleteMessage"},
      {"message.edit", R"({"msg": 8})", done, ""},
      // People: not oneself; the domain the person belongs to.
      {"person.chat", R"({"person": 1})", "error: not myself, and not a bot", ""},
      {"person.chat", R"({"person": "2"})", R"(error: needs {"person": a number})", ""},
      {"person.call", R"({"person": 2, "kind": "Audio"})", done, "CallPerson"},
      {"person.profile", R"({"person": 3})", done, "LoadDomainPeople LoadPersonCard"},
      {"game.new", R"({"space": 100})", R"(error: needs {"kind": words})", ""},
      {"game.new", R"({"space": 3.0, "kind": "x"})", R"(error: needs {"space": a number})", ""},
      {"hook.remove", "{}", R"(error: needs {"space": a number})", ""},
      {"hook.remove-out", R"({"space": 100, "id": 4})", done, "DeleteOutHook"},
      {"tab.remove", R"({"space": 100, "tab": 5})", done, "RemoveTab"},
      // Teams and spaces are looked up among mine; some acts are an owner's only.
      {"team.manage", R"({"team": -5})", "error: no team -5 among mine", ""},
      {"team.manage", R"({"team": 10})", done, "LoadTeamChannels LoadTeamMembers"},
      {"team.edit", R"({"team": 10})", "error: only an owner of the team", ""},
      {"team.role", R"({"team": 10, "person": 2, "role": "owner"})", "error: only an owner of the team", ""},
      {"team.hide", R"({"team": 10})", done, "HideTeam"},
      // The team page opened above shows this team: leaving it goes back to the inbox.
      {"team.leave", R"({"team": 10})", done, "ChangeTeamMember LoadInbox"},
      {"space.pin", R"({"space": 12})", "error: no space 12 among mine", ""},
      {"space.pin", R"({"space": 100, "on": "true"})", done, "PinSpace"},
      {"space.loudness", R"({"space": 100, "loudness": "Muted"})",
       "error: loudness is normal, mentions or muted", ""},
      {"space.loudness", R"({"space": 300, "loudness": "muted"})", done, "SetSpaceLoudness"},
      {"space.hide", R"({"space": 200})", done, "HideSpace"},
      {"space.hooks", R"({"space": 100})", "error: only whoever manages the channel's hooks", ""},
      {"room.new", "{}", R"(error: needs {"team": id} or {"chat": id})", ""},
      {"room.new", R"({"chat": 9})", done, ""},
      {"place.go", R"({"place": "Activity"})", "error: no app Activity in the bar", ""},
      {"place.go", R"({"place": "calendar"})", done, "LoadMeetings"},
      {"place.pin", R"({"place": "teams", "on": true})", done, "SetStripApps"},
      // Calls: only in a call.
      {"call.view", R"({"view": "speaker"})", "error: call.view is not available: not in a call", ""},
      {"call.end", "{}", "error: call.end is not available: not in a call", ""},
      // Narrowing, files and the calendar.
      {"files.narrow", R"({"by": "Person", "value": "x"})", R"(error: needs {"by": "person" or "place"})",
       ""},
      {"files.narrow", R"({"by": "person", "value": "Jakub"})", done, ""},
      {"search.narrow", R"({"when": "year"})", "error: no time year", ""},
      {"search.narrow", R"({"when": "week", "from": "Ema"})", done, "SearchTabbed"},
      {"drive.trash", R"({"lib": "team-", "item": "a"})", "error: no library team-", ""},
      {"drive.trash", R"({"lib": "me", "item": "a"})", R"(error: needs {"folder": words})", ""},
      {"drive.trash", R"({"lib": "team-+4", "item": "a", "folder": "f"})", done, "DriveTrashItem"},
      {"drive.conversation", R"({"lib": "me", "item": "a"})",
       "error: only a file in a channel has a conversation", ""},
      {"drive.conversation", R"({"lib": "-100", "item": "a"})", done, "FileConversation"},
      {"meeting.join", R"({"event": 1})", "error: no event 1 in the calendar", ""},
      {"plan.repeat", R"({"repeat": "weekly"})", "error: no meeting is being planned", ""},
      {"plan.repeat", R"({"repeat": "yearly"})", "error: no such repeat", ""},
      {"status.expire", R"({"after": 6})", "error: no such reset", ""},
      {"status.expire", R"({"after": 1})", done, "SetStatus"},
      {"app.status.set", R"({"status": "dnd"})", "error: no status dnd", ""},
      {"app.status.set", R"({"status": "busy"})", done, "SetStatus"},
      {"app.update", "{}", "error: app.update is not available: this app does not update", ""},
      {"activity.filter", R"({"filter": null})", done, "LoadActivity"},
      {"activity.filter", R"({"filter": "likes"})", "error: no filter likes", ""},
      {"composer.priority", R"({"priority": "urgent"})", done, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id + " " + c.params);
    EXPECT_EQ(run(c.id, c.params), c.answer);
    EXPECT_EQ(queued_text(), c.queued);
  }
}

TEST_F(CommandRows, WhatTheRowsLeaveInTheRootState) {
  run("message.edit", R"({"msg": 8})");
  EXPECT_EQ(state().edit_target.message, 8);

  run("team.manage", R"({"team": 10})");
  EXPECT_EQ(state().place, (zel_app::ui::state::Place{zel_app::ui::state::PlaceKind::Team, 10}));

  run("meeting.plan", R"({"space": 100})");
  ASSERT_TRUE(state().planner);
  EXPECT_EQ(run("plan.repeat", R"({"repeat": "weekdays"})"), R"({"done":true})");
  EXPECT_EQ(run("plan.channel", R"({"space": null})"), R"({"done":true})");
  EXPECT_EQ(*state().planner, (zel_app::ui::state::Planner{std::nullopt, 2}));

  // Only the named filter changes.
  run("files.narrow", R"({"by": "place", "value": "General"})");
  run("files.narrow", R"({"by": "person", "value": 3})");
  EXPECT_EQ(state().files_place_filter, "General");
  EXPECT_EQ(state().files_person_filter, std::nullopt);

  // "search.narrow" takes the first of from, space and when.
  run("search.narrow", R"({"when": "week", "from": "Ema"})");
  EXPECT_EQ(state().search_from, "Ema");
  EXPECT_EQ(state().search_when, 0);
  run("search.narrow", R"({"when": "month"})");
  EXPECT_EQ(state().search_when, 3);

  // Leaving a team whose page shows goes back to the inbox.
  (void)queued();
  run("team.leave", R"({"team": 10})");
  EXPECT_EQ(state().place, zel_app::ui::state::Place{});
  EXPECT_EQ(queued_text(), "ChangeTeamMember LoadInbox");
}

TEST(Libraries, TheTextFormsOfALibrary) {
  using commands::support::LibraryRef;
  using commands::support::parse_library;
  struct Case {
    std::string text;
    std::optional<LibraryRef> library;
  };
  const Case cases[] = {
      {"me", LibraryRef{LibraryRef::Kind::Mine, 0}},
      {"Me", std::nullopt},
      {"team-42", LibraryRef{LibraryRef::Kind::Team, 42}},
      {"team--3", LibraryRef{LibraryRef::Kind::Team, -3}},
      {"team-", std::nullopt},
      {"+17", LibraryRef{LibraryRef::Kind::Channel, 17}},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"1 ", std::nullopt},
      {"", std::nullopt},
      {"9223372036854775808", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_library(c.text), c.library);
  }
}

}  // namespace
}  // namespace zel_app_test
