#include <gtest/gtest.h>

#include "lib/widgets/command_palette.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/palette_sheet.h"

namespace zel_app_test {
namespace {

using zel_app::ui::PaletteCommand;
using zel_app::ui::PaletteEntry;
using zel_app::ui::PalettePerson;
namespace dest = zel_app::ui::state::destination;

// The main pane on a headless window with the app's key bindings, the room's thread open and the inbox
// loaded.
struct Palette : PaneWindow {
  void SetUp() override {
    signed_in_with_room_open();
    apply(ev::InboxLoaded{reply<std::vector<zel_model::Row>>("inbox.json")});
    open_pane();
    ASSERT_TRUE(window->keymap().add_bindings(zel_app::commands::key_bindings()));
    window->draw();
    (void)queued();
  }
  void open() {
    EXPECT_TRUE(key("p", "p", {.control = true}));
    window->draw();  // the query changes are told after the frame
  }
  bool is_open() { return state().sheet && state().sheet->kind == zel_app::ui::state::SheetKind::Palette; }
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (const auto& e : zel_app::ui::palette_entries(state()))
      out.push_back(e.item.title);
    return out;
  }
  std::vector<PaletteEntry> entries() { return zel_app::ui::palette_entries(state()); }
  void take(const zel_app::ui::PaletteTarget& target) {
    zel_app::ui::take_palette_entry(*root, target, *window, app);
    window->draw();
  }
};

TEST_F(Palette, CtrlPOpensItOverPlacesPeopleThreadsAndCommands) {
  EXPECT_FALSE(is_open());
  open();
  ASSERT_TRUE(is_open());
  ASSERT_TRUE(state().palette);
  // The query box has the keyboard.
  EXPECT_TRUE(state().palette->read(app).query().read(app).focus_handle().is_focused(*window));
  const auto all = entries();
  // Saved, the three spaces, the two people other than the user; the inbox row titled like a space is left
  // out.
  const std::vector<std::string> places = {"Saved",        "General",        "Launch crew",  "Jakub Dvořák",
                                           "Jakub Dvořák", "Lucie Horáková", "Weekly update"};
  ASSERT_GT(all.size(), places.size());
  for (std::size_t i = 0; i < places.size(); ++i)
    EXPECT_EQ(all[i].item.title, places[i]) << i;
  EXPECT_EQ(all[1].item.icon, "icons/hash.svg");
  EXPECT_EQ(all[2].item.icon, "icons/door.svg");
  EXPECT_EQ(all[3].item.icon, "icons/at-sign.svg");
  EXPECT_EQ(all[3].item.subtitle, "Marvask");
  const auto* person = std::get_if<PalettePerson>(&all[5].target);
  ASSERT_TRUE(person);
  EXPECT_EQ(person->id, 3);
  EXPECT_EQ(person->domain, 1);
  EXPECT_EQ(all[6].item.subtitle, "Marvask, General");
  EXPECT_EQ(all[6].item.icon, "icons/reply.svg");
  // The plain commands follow in table order, without the palette's own and the field moves.
  std::vector<std::string_view> ids;
  for (const auto& e : all)
    if (const auto* c = std::get_if<PaletteCommand>(&e.target))
      ids.push_back(c->id);
  EXPECT_EQ(ids.size(), 29u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "palette.open"), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "row.open"), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "field.next"), 0);
  EXPECT_EQ(ids.back(), "find.open");
  const auto saved = std::find_if(all.begin(), all.end(), [](const PaletteEntry& e) {
    const auto* c = std::get_if<PaletteCommand>(&e.target);
    return c && c->id == "go.saved";
  });
  ASSERT_NE(saved, all.end());
  EXPECT_EQ(saved->item.subtitle, "App bar, Ctrl+Shift+S");
}

TEST_F(Palette, TheSecondCharacterSearchesAndOnlyTheLastQuerysAnswerIsListed) {
  open();
  type("w");
  window->draw();
  EXPECT_EQ(queued(), std::vector<std::string>{});
  EXPECT_EQ(state().palette_query, "w");
  type("e");
  window->draw();
  auto sent = queued_commands();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(std::holds_alternative<cmd::Search>(sent[0]));
  EXPECT_EQ(std::get<cmd::Search>(sent[0]).query, "we");
  zel_model::Row found{.thread = 5000,
                       .title = "Weekend plans",
                       .domain = 1,
                       .domain_name = "Marvask",
                       .space = 300,
                       .space_name = "Old name"};
  apply(ev::SearchResults{"w", {found}});  // an earlier query's answer
  EXPECT_FALSE(state().search_results);
  apply(ev::SearchResults{"we", {found}});
  const auto all = titles();
  EXPECT_NE(std::find(all.begin(), all.end(), "Weekend plans"), all.end());
  // The loaded space's name wins over the one the row carries.
  for (const auto& e : entries()) {
    if (e.item.title == "Weekend plans") {
      EXPECT_EQ(e.item.subtitle, "Marvask, Launch crew");
    }
  }
}

TEST_F(Palette, EnterTakesTheHighlightedMatchAndEscapeDismisses) {
  open();
  type("weekly");
  window->draw();
  (void)queued();
  EXPECT_TRUE(key("enter"));
  EXPECT_FALSE(is_open());
  EXPECT_FALSE(state().palette);
  EXPECT_EQ(queued(), std::vector<std::string>{"LoadThread"});
  open();
  ASSERT_TRUE(is_open());
  EXPECT_EQ(state().palette_query, "");  // every opening starts empty
  EXPECT_TRUE(key("escape"));
  EXPECT_FALSE(is_open());
}

TEST_F(Palette, ACommandEntryRunsItsCommandThroughTheTable) {
  open();
  take(PaletteCommand{"go.saved"});
  EXPECT_FALSE(is_open());
  EXPECT_EQ(state().place.kind, zel_app::ui::state::PlaceKind::Saved);
  // A refusal only reaches the log.
  take(PaletteCommand{"no.such"});
  EXPECT_FALSE(is_open());
}

TEST_F(Palette, WhileForwardingItPicksTheThreadAndOtherPlacesDropTheMessage) {
  struct Case {
    const char* name;
    zel_app::ui::PaletteTarget target;
    std::vector<std::string> sent;
    bool notice;
  };
  const Case cases[] = {
      {"thread", dest::Thread{4100}, {"ForwardMessage"}, true},
      {"space", dest::Space{100}, {"LoadSpaceThreads", "LoadSpaceFeed"}, false},
      {"person", PalettePerson{"Lucie Horáková", 3, 1}, {"OpenDirectChat"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
      zel.notice.reset();
      zel.pending_forward = std::pair{std::int64_t{9}, std::string("See you at ten")};
      cx.notify();
    });
    window->draw();
    ASSERT_TRUE(state().palette);  // the palette shows for the waiting message
    for (const auto& e : entries()) {
      EXPECT_FALSE(std::holds_alternative<PaletteCommand>(e.target)) << e.item.title;
      EXPECT_FALSE(std::holds_alternative<dest::Saved>(e.target));
    }
    (void)queued();
    take(c.target);
    auto names = queued();
    names.resize(std::min(names.size(), c.sent.size()));
    EXPECT_EQ(names, c.sent);
    EXPECT_FALSE(state().pending_forward);
    EXPECT_EQ(state().notice.has_value(), c.notice);
  }
  // Dismissing forgets the message.
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.pending_forward = std::pair{std::int64_t{9}, std::string()};
    cx.notify();
  });
  window->draw();
  window->draw();
  EXPECT_TRUE(key("escape"));
  EXPECT_FALSE(state().pending_forward);
}

}  // namespace
}  // namespace zel_app_test
