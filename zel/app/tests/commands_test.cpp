#include <gtest/gtest.h>

#include "lib/ui/element.h"
#include "zel/app/commands/registry.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/room_dialog.h"

namespace zel_app_test {
namespace {

namespace commands = zel_app::commands;

using Commands = CommandWindow;

TEST_F(Commands, PlaceOpenTakesSavedThenThreadThenSpace) {
  struct Case {
    std::string params;
    std::string answer;
    std::string queued;
  };
  const Case cases[] = {
      {R"({"saved":true,"thread":5})", R"({"opened":{"saved":true,"thread":5}})", "LoadSaved"},
      {R"({"saved":false,"thread":5})", R"({"opened":{"saved":false,"thread":5}})", "LoadThread"},
      {R"({"space":100,"x":1})", R"({"opened":{"space":100,"x":1}})", "LoadSpaceThreads"},
      {R"({"thread":"5"})", R"(error: place.open needs {"space": id}, {"thread": id} or {"saved": true})",
       ""},
      {R"({"space":12})", "error: no space 12 among mine", ""},
      {R"([1])", R"(error: place.open needs {"space": id}, {"thread": id} or {"saved": true})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    signed_in_with_room_open();
    open_window();
    EXPECT_EQ(run("place.open", c.params), c.answer);
    const auto names = queued();
    EXPECT_EQ(names.empty() ? "" : names.front(), c.queued);
  }
}

TEST_F(Commands, MessagePostWritesWhereTheUserIs) {
  struct Case {
    std::string name;
    bool thread_open;
    std::int64_t space;
    std::string params;
    std::string answer;
    std::string body;
  };
  const Case cases[] = {
      {"trimmed into the open thread", true, 300, R"({"text":"  hi  ","subject":"x"})", R"({"thread":3000})",
       "hi"},
      {"into the open room", false, 300, R"({"text":"hello"})", R"({"space":300})", "hello"},
      {"a new post of a channel", false, 100, R"({"text":"news"})", R"({"space":100})", "news"},
      {"blank text", true, 300, R"({"text":"   "})", R"(error: message.post needs {"text": ...})", ""},
      {"no text", false, 300, R"({})", R"(error: message.post needs {"text": ...})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signed_in_with_room_open();
    open_window();
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      if (!c.thread_open)
        zel.open_thread.reset();
      zel.open_space(c.space);
      (void)cx;
    });
    (void)queued();
    EXPECT_EQ(run("message.post", c.params), c.answer);
    auto sent_now = queued_commands();
    if (c.body.empty()) {
      EXPECT_TRUE(sent_now.empty());
      continue;
    }
    ASSERT_EQ(sent_now.size(), 1u);
    std::visit(
        [&](const auto& command) {
          if constexpr (requires { command.body; }) {
            EXPECT_EQ(command.body, c.body);
          } else {
            ADD_FAILURE() << "not a message: " << zel_model::net::kind_name(sent_now[0]);
          }
        },
        sent_now[0]);
  }
}

TEST_F(Commands, RefusalsNameTheCommand) {
  make();
  open_window();
  EXPECT_EQ(run("PLACE.GO", "{}"), "error: unknown command: PLACE.GO");
  EXPECT_EQ(run("message.post", R"({"text":"x"})"),
            "error: message.post is not available: nothing to write in is open");
  EXPECT_EQ(run("places.list", "{}"), "error: not signed in yet");
  // An action row with a context that is not on the focus path.
  EXPECT_EQ(run("window.escape", "{}"), "error: window.escape works in Zel, which does not have the focus");
  EXPECT_EQ(run("window.refresh", "{}"), R"({"done":"window.refresh"})");
}

TEST_F(Commands, PlacesListsTheDomainsAndTheirSpaces) {
  signed_in_with_room_open();
  open_window();
  EXPECT_EQ(
      run("places.list", "{}"),
      R"([{"domain":1,"name":"Marvask","spaces":[{"id":100,"name":"General","kind":"channel","private":false},)"
      R"({"id":300,"name":"Launch crew","kind":"room","private":false},)"
      R"({"id":200,"name":"Jakub Dvořák","kind":"direct","private":false}]}])");
}

TEST_F(Commands, ListingMatchesEveryWordAndShowsTheFirstKey) {
  make();
  struct Case {
    std::string search;
    std::vector<std::string> ids;
  };
  const Case cases[] = {
      {"zoom", {"view.zoom-in", "view.zoom-out", "view.zoom-reset"}},
      {"Zoom WINDOW", {"view.zoom-in", "view.zoom-out", "view.zoom-reset"}},
      {"open  go", {"row.open", "palette.open", "place.open", "place.go"}},
      {"send", {"composer.send", "composer.send-now", "toast.send", "popout.send", "composer.send-later"}},
      {"Call More",
       {"call.chat", "call.devices", "call.effects", "call.pop-out", "call.size", "call.fullscreen"}},
      {"nothing like this", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    json::Value params = json::Value::object();
    params["search"] = c.search;
    const json::Value listing = commands::list(params, state(), app);
    std::vector<std::string> ids;
    for (const auto& row : *listing.as_array())
      ids.push_back(*row.find("id")->as_string());
    EXPECT_EQ(ids, c.ids);
  }
  const json::Value all = commands::list(json::Value(), state(), app);
  EXPECT_EQ(all.as_array()->size(), commands::table().size());
  for (const auto& row : *all.as_array()) {
    const std::string id = *row.find("id")->as_string();
    if (id == "view.zoom-in")
      EXPECT_EQ(*row.find("shortcut")->as_string(), "Ctrl+=");
    if (id == "space.next")
      EXPECT_EQ(*row.find("shortcut")->as_string(), "");
    if (id == "message.post")
      EXPECT_EQ(*row.find("disabled_reason")->as_string(), "nothing to write in is open");
  }
}

TEST(CommandParams, ReadersTakeOnlyWhatTheySay) {
  struct Case {
    std::string params;
    std::string number;
    std::string words;
    bool flag;
  };
  const Case cases[] = {
      {R"({"x":-4})", "-4", R"(needs {"x": words})", false},
      {R"({"x":9223372036854775807})", "9223372036854775807", R"(needs {"x": words})", false},
      {R"({"x":9223372036854775808})", R"(needs {"x": a number})", R"(needs {"x": words})", false},
      {R"({"x":5.0})", R"(needs {"x": a number})", R"(needs {"x": words})", false},
      {R"({"x":"5"})", R"(needs {"x": a number})", "5", false},
      {R"({"x":""})", R"(needs {"x": a number})", "", false},
      {R"({"x":true})", R"(needs {"x": a number})", R"(needs {"x": words})", true},
      {R"({"x":"true"})", R"(needs {"x": a number})", "true", false},
      {R"([1])", R"(needs {"x": a number})", R"(needs {"x": words})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    auto params = json::parse(c.params);
    ASSERT_TRUE(params);
    auto number = commands::param_number(*params, "x");
    EXPECT_EQ(number ? std::to_string(*number) : number.error(), c.number);
    auto words = commands::param_words(*params, "x");
    EXPECT_EQ(words ? *words : words.error(), c.words);
    EXPECT_EQ(commands::param_flag(*params, "x"), c.flag);
  }
}

// 54 rows have keys; a key of a row with two contexts is bound once per context.
TEST(CommandKeys, EveryKeyOfTheTableIsBound) {
  EXPECT_EQ(commands::key_bindings().size(), 88u);
  EXPECT_EQ(commands::table().size(), 147u);
}

}  // namespace
}  // namespace zel_app_test

namespace zel_app_test {
namespace {

// Organisation ids are 64-bit: a new room keeps its domain whole, so the team is found in it.
TEST_F(CommandWindow, NewRoomKeepsAWideDomainAndAsksForItsTeamsMembers) {
  make();
  constexpr std::int64_t wide = 5'000'000'007;  // beyond 32 bits
  zel_model::Me me;
  me.id = 1;
  zel_model::Domain domain;
  domain.id = wide;
  domain.teams = {zel_model::Team{.id = 10, .name = "Old", .role = "owner", .archived = true},
                  zel_model::Team{.id = 11, .name = "Product", .role = "owner"}};
  zel_model::Space chat;
  chat.id = 200;
  chat.kind = "direct";
  domain.spaces = {chat};
  me.domains = {domain};
  apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(me)});
  open_window();
  (void)queued();

  struct Case {
    std::string params;
    std::int64_t team;
    std::optional<std::int64_t> chat;
  };
  const Case cases[] = {
      {R"({"chat":200})", 11, 200},  // the domain's first team that is not archived
      {R"({"team":10})", 10, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run("room.new", c.params), R"({"done":true})") << c.params;
    const auto dialog = zel_app::ui::room_dialog_of(state());
    ASSERT_TRUE(dialog) << c.params;
    EXPECT_EQ(dialog->domain, wide) << c.params;
    EXPECT_EQ(dialog->team, c.team) << c.params;
    EXPECT_EQ(dialog->chat, c.chat) << c.params;
    const auto sent = queued_commands();
    ASSERT_EQ(sent.size(), 1u) << c.params;
    const auto* members = std::get_if<cmd::LoadTeamMembers>(&sent[0]);
    ASSERT_TRUE(members) << c.params;
    EXPECT_EQ(members->team, c.team);
  }
}

}  // namespace
}  // namespace zel_app_test
