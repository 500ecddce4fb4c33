#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/room_dialog.h"

namespace zel_app_test {
namespace {

using zel_app::ui::RoomDialog;
using zel_app::ui::state::Sheet;
using zel_app::ui::state::SheetKind;

struct Rooms : CommandWindow {
  void signed_in() {
    make();
    zel_model::Me me;
    me.id = 1;
    zel_model::Domain domain;
    domain.id = 7;
    domain.teams = {zel_model::Team{.id = 10, .name = "Old", .role = "owner", .archived = true},
                    zel_model::Team{.id = 11, .name = "Product", .role = "owner"}};
    zel_model::Space named;
    named.id = 200;
    named.kind = "direct";
    named.name = "Launch crew";
    named.named = true;
    named.members = 3;
    zel_model::Space plain = named;
    plain.id = 201;
    plain.named = false;
    plain.name = "Ema, Jakub, Lucie";
    domain.spaces = {named, plain};
    me.domains = {domain};
    apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(me)});
    open_window();
    (void)queued();
  }
  std::optional<RoomDialog> dialog() { return zel_app::ui::room_dialog_of(state()); }
};

TEST_F(Rooms, TheDialogFindsItsTeamAndPrefillsANamedChat) {
  signed_in();
  EXPECT_FALSE(dialog());
  EXPECT_EQ(run("room.new", R"({"chat":200})"), R"({"done":true})");
  ASSERT_TRUE(dialog());
  EXPECT_EQ(dialog()->team, 11);  // the first team that is not archived
  EXPECT_EQ(dialog()->chat, 200);
  EXPECT_EQ(dialog()->name, "Launch crew");
  EXPECT_EQ(run("room.new", R"({"chat":201})"), R"({"done":true})");
  EXPECT_EQ(dialog()->name, "");
  EXPECT_EQ(run("room.new", R"({"team":10})"), R"({"done":true})");
  EXPECT_EQ(dialog()->team, 10);
  EXPECT_FALSE(dialog()->chat);
}

TEST_F(Rooms, CommittingSendsTheTrimmedNameOnlyWithATeam) {
  signed_in();
  struct Case {
    RoomDialog dialog;
    std::string name;
    bool whole;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {{11, std::nullopt, 7, ""}, "  Design  ", true, {"CreateTeamRoom"}},
      {{11, 200, 7, ""}, "Crew", false, {"MakeRoom"}},
      {{11, std::nullopt, 7, ""}, "   ", true, {}},
      {{std::nullopt, 200, 7, ""}, "Crew", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
      zel.sheet = Sheet{SheetKind::NewRoom, 11, 7, c.dialog.chat};
      EXPECT_EQ(zel_app::ui::commit_room_dialog(zel, c.dialog, c.name, c.whole), !c.sent.empty());
      EXPECT_EQ(zel.sheet.has_value(), c.sent.empty());
    });
    auto commands = queued_commands();
    std::vector<std::string> names;
    for (const auto& command : commands)
      names.emplace_back(zel_model::net::kind_name(command));
    EXPECT_EQ(names, c.sent);
    if (!commands.empty()) {
      if (const auto* room = std::get_if<cmd::CreateTeamRoom>(&commands[0])) {
        EXPECT_EQ(room->name, "Design");
        EXPECT_TRUE(room->open);
      }
      if (const auto* room = std::get_if<cmd::MakeRoom>(&commands[0])) {
        EXPECT_EQ(room->space, 200);
        EXPECT_FALSE(room->open);
      }
    }
  }
}

TEST_F(Rooms, OnlyTheSoleOwnerIsTheLastOwner) {
  signed_in();
  const auto members = [&](std::vector<zel_model::Member> list) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.members_by_team[11] = std::move(list); });
  };
  EXPECT_FALSE(zel_app::ui::is_last_owner(state(), 11));  // members not loaded yet
  members({{.id = 1, .role = "owner"}, {.id = 2, .role = "member"}});
  EXPECT_TRUE(zel_app::ui::is_last_owner(state(), 11));
  members({{.id = 1, .role = "owner"}, {.id = 2, .role = "owner"}});
  EXPECT_FALSE(zel_app::ui::is_last_owner(state(), 11));
  members({{.id = 1, .role = "member"}, {.id = 2, .role = "owner"}});
  EXPECT_FALSE(zel_app::ui::is_last_owner(state(), 11));
  EXPECT_FALSE(zel_app::ui::is_last_owner(state(), 99));
}

}  // namespace
}  // namespace zel_app_test
