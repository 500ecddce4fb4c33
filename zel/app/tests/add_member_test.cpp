#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/add_member_sheet.h"
#include "zel/app/ui/pane.h"

namespace zel_app_test {
namespace {

// Signed in; the team Product (10) of Marvask (1) has Ema (the user) as its one member.
struct AddMember : RootState {
  void SetUp() override {
    make();
    apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(reply<zel_model::Me>("me.json"))});
    apply(ev::DomainPeople{{{.id = 1, .name = "Ema Nová"},
                            {.id = 2, .name = "Jakub Dvořák"},
                            {.id = 3, .name = "Lucie Horáková"},
                            {.id = 4, .name = "Build Bot", .is_bot = true}},
                           1});
    apply(ev::TeamMembers{{{.id = 1, .name = "Ema Nová", .role = "owner"}}, 10});
    (void)queued();
  }
  std::vector<std::string> candidates(std::string_view filter) {
    std::vector<std::string> names;
    for (const auto* person : zel_app::ui::add_member_candidates(state(), 10, filter))
      names.push_back(person->name);
    return names;
  }
};

TEST_F(AddMember, OpeningAsksForTheMembersAndForThePeopleOfTheTeamsOrganisation) {
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.team_add_picked = {{"Jakub Dvořák", 2}};
    zel_app::ui::open_add_member(zel, 10, cx);
  });
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadTeamMembers", "LoadDomainPeople"}));
  EXPECT_TRUE(state().team_add_picked.empty());
  EXPECT_EQ(state().sheet, (zel_app::ui::state::Sheet{zel_app::ui::state::SheetKind::AddMember, 10}));
  // A team no loaded organisation holds: only its members are asked for.
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::open_add_member(zel, 77, cx); });
  EXPECT_EQ(queued(), std::vector<std::string>{"LoadTeamMembers"});
}

TEST_F(AddMember, OffersThePeopleOutsideTheTeamWithoutBotsOrTheUser) {
  struct Case {
    std::string_view filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"", {"Jakub Dvořák", "Lucie Horáková"}},
      {"lh", {"Lucie Horáková"}},
      {"dvor", {"Jakub Dvořák"}},
      {"ema", {}},
      {"bot", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(candidates(c.filter), c.names);
  }
}

TEST_F(AddMember, TheSheetAddsThePickedPeopleAndCloses) {
  ui::WindowOptions options;
  options.headless = true;
  options.size = {1200, 800};
  auto* window = app.window(ui::open_window(
      app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::open_add_member(zel, 10, cx); });
  window->draw(true);
  (void)queued();
  const auto press = [&](ui::Role role, std::string_view name) {
    // The sheet is drawn last: its nodes come after the rail's ("Add" is there too).
    const auto& nodes = window->accessible_tree().nodes();
    for (std::uint32_t i = static_cast<std::uint32_t>(nodes.size()); i-- > 0;) {
      if (nodes[i].info.role == role && nodes[i].info.name == name) {
        EXPECT_TRUE(window->press_accessible(i)) << name;
        window->draw(true);
        return;
      }
    }
    ADD_FAILURE() << "no " << name;
  };
  press(ui::Role::CheckBox, "Lucie Horáková");
  ASSERT_EQ(state().team_add_picked.size(), 1u);
  press(ui::Role::Button, "Add");
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 2u);
  const auto& change = std::get<cmd::ChangeTeamMember>(commands[0]);
  EXPECT_EQ(change.team, 10);
  EXPECT_EQ(change.person, 3);
  EXPECT_FALSE(change.remove);
  EXPECT_TRUE(std::holds_alternative<cmd::LoadTeamMembers>(commands[1]));
  EXPECT_FALSE(state().sheet);
}

}  // namespace
}  // namespace zel_app_test
