#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/rail_model.h"
#include "zel/app/ui/space_menu.h"
#include "zel/app/ui/space_row.h"

namespace zel_app_test {
namespace {

using zel_app::ui::RailLists;
using zel_app::ui::TeamEntry;
using zel_app::ui::state::Place;
using zel_app::ui::state::PlaceKind;
using zel_app::ui::state::RailFilter;
using zel_app::ui::state::SectionKind;

zel_model::Space space(std::int64_t id, std::string kind, std::optional<std::int64_t> team = std::nullopt) {
  zel_model::Space s;
  s.id = id;
  s.name = "space " + std::to_string(id);
  s.kind = std::move(kind);
  s.team = team;
  return s;
}

zel_model::Space chat(std::int64_t id, std::int64_t with, std::optional<std::int64_t> at) {
  zel_model::Space s = space(id, "direct");
  s.with = zel_model::Who{with, "person " + std::to_string(with)};
  s.members = 2;
  if (at)
    s.last = zel_model::Last{1, zel_model::Who{with, "person"}, "hi", *at, false};
  return s;
}

zel_model::Row row(std::int64_t space, std::string reason, bool counts = true) {
  zel_model::Row r;
  r.space = space;
  r.thread = space * 10;
  r.reason = std::move(reason);
  r.counts = counts;
  return r;
}

// One domain: team 10 (channels 100 general, 101, room 102), hidden team 11 (channel 110),
// archived team 12, chats 200 (older), 201 (newer), 202 (no message), pinned 300, archived 400.
zel_model::Domain domain() {
  zel_model::Domain d;
  d.id = 7;
  d.name = "Marvask";
  d.internal = true;
  d.teams = {zel_model::Team{.id = 10, .name = "Product", .may_create = false, .may_delete = false},
             zel_model::Team{.id = 11, .name = "Old", .hidden = true},
             zel_model::Team{.id = 12, .name = "Gone", .archived = true}};
  auto general = space(100, "channel", 10);
  general.general = true;
  auto room = space(102, "room", 10);
  auto pinned = chat(300, 5, 50);
  pinned.pinned = true;
  auto archived = space(400, "channel", 10);
  archived.archived = true;
  archived.hidden = true;
  auto muted = space(101, "channel", 10);
  muted.loudness = "muted";
  d.spaces = {room,
              muted,
              general,
              space(110, "channel", 11),
              space(120, "channel", 12),
              chat(200, 2, 10),
              chat(201, 3, 20),
              chat(202, 4, std::nullopt),
              pinned,
              archived};
  d.people = {zel_model::Who{1, "Ema Nová"}, zel_model::Who{2, "Jakub"}, zel_model::Who{4, "Lucie"},
              zel_model::Who{6, "Petr"}};
  return d;
}

struct Rail : RootState {
  void signed_in(std::vector<zel_model::Row> inbox = {}) {
    make();
    zel_model::Me me;
    me.id = 1;
    me.domains = {domain()};
    apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(me)});
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
      zel.inbox = std::move(inbox);
      zel.place = Place{};
    });
    (void)queued();
  }
  RailLists lists() { return zel_app::ui::rail_model(state(), *state().shown_domain()); }
  void set(RailFilter filter) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.rail_filter = filter; });
  }
};

TEST_F(Rail, ListsFollowTheFilter) {
  struct Case {
    const char* name;
    RailFilter filter;
    std::vector<zel_model::Row> inbox;
    RailLists expected;
  };
  const Case cases[] = {
      {"no filter: channels before rooms, general first; chats newest first; archive whatever it hides",
       RailFilter::None,
       {},
       {{300}, {{{100, 101, 102}, 10, 0, false}}, {{{110}, 11, 0, false}}, {201, 200}, {400}}},
      {"active chats first, a draft is no activity, mentions are counted per team",
       RailFilter::None,
       {row(200, "draft"), row(200, "new"), row(201, "draft"), row(101, "mentioned"),
        row(101, "blocking", false)},
       {{300}, {{{100, 101, 102}, 10, 1, true}}, {{{110}, 11, 0, false}}, {200, 201}, {400}}},
      {"unread: only spaces with a row that is not a draft; teams without one have no entry",
       RailFilter::Unread,
       {row(201, "draft"), row(102, "new")},
       {{}, {{{102}, 10, 0, true}}, {}, {}, {400}}},
      {"muted: only muted spaces", RailFilter::Muted, {}, {{}, {{{101}, 10, 0, false}}, {}, {}, {400}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signed_in(c.inbox);
    set(c.filter);
    EXPECT_EQ(lists(), c.expected);
  }
}

TEST_F(Rail, AChatWithoutMessagesIsListedOnlyWhileOpen) {
  signed_in();
  EXPECT_EQ(lists().chats, (std::vector<std::int64_t>{201, 200}));
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.place = Place{PlaceKind::Space, 202}; });
  EXPECT_EQ(lists().chats, (std::vector<std::int64_t>{201, 200, 202}));
}

TEST_F(Rail, OrderSkipsFoldedSectionsAndTeamsOnlyWhenAsked) {
  signed_in();
  const std::vector<std::int64_t> all = {300, 100, 101, 102, 110, 201, 200, 400};
  EXPECT_EQ(state().rail_order(7, false), all);
  EXPECT_EQ(state().rail_order(7, true), all);
  EXPECT_TRUE(state().rail_order(99, false).empty());
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel.folded_sections = {{7, SectionKind::Pinned}, {7, SectionKind::Archive}, {8, SectionKind::Chats}};
    zel.folded_teams = {11};
  });
  EXPECT_EQ(state().rail_order(7, true), (std::vector<std::int64_t>{100, 101, 102, 201, 200}));
  EXPECT_EQ(state().rail_order(7, false), all);
}

TEST_F(Rail, NextAndPreviousConversationWalkTheRail) {
  signed_in();
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel.step_conversation(1, cx); });
  EXPECT_EQ(state().place, (Place{PlaceKind::Space, 300}));
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.folded_teams = {10};
    zel.step_conversation(1, cx);
  });
  EXPECT_EQ(state().place, (Place{PlaceKind::Space, 110}));
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.step_conversation(-1, cx);
    zel.step_conversation(-1, cx);
  });
  EXPECT_EQ(state().place, Place{});
}

TEST_F(Rail, HistoryStepsBackAndForward) {
  signed_in();
  const auto show = [&](Place place) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
      zel.place = place;
      zel.note_shown_place();
    });
  };
  const auto step = [&](std::uint8_t direction) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.step_history(direction, cx); });
  };
  show(Place{PlaceKind::Space, 100});
  show(Place{PlaceKind::Saved, std::nullopt});
  show(Place{PlaceKind::Space, 201});
  (void)queued();
  step(0);
  step(0);
  EXPECT_EQ(state().place, (Place{PlaceKind::Space, 100}));
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadSaved", "LoadSpaceThreads", "LoadSpaceFeed"}));
  step(1);
  EXPECT_EQ(state().place, (Place{PlaceKind::Saved, std::nullopt}));
  EXPECT_EQ(state().last_shown, state().place);
  step(0);
  step(0);
  step(0);
  EXPECT_EQ(state().place, Place{});
  EXPECT_TRUE(state().back_stack.empty());
  (void)queued();
  step(0);  // nothing further back
  EXPECT_EQ(state().place, Place{});
  EXPECT_TRUE(queued().empty());
  // A new place after going back drops the way forward.
  show(Place{PlaceKind::Space, 300});
  EXPECT_TRUE(state().forward_stack.empty());
}

TEST_F(Rail, RowsShowOpenUnreadMentionsAndPreviews) {
  signed_in({row(200, "new"), row(100, "mentioned"), row(100, "mentioned"), row(202, "draft")});
  const auto look = [&](std::int64_t id) {
    return zel_app::ui::space_row_look(state(), *state().find_space(id));
  };
  auto channel = look(100);
  EXPECT_EQ(channel.mentions, 2u);
  EXPECT_TRUE(channel.bold);
  EXPECT_TRUE(channel.soft);
  EXPECT_FALSE(channel.chosen);
  auto dm = look(200);
  EXPECT_TRUE(dm.bold);
  EXPECT_EQ(dm.preview, "hi");
  EXPECT_FALSE(dm.time.empty());
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.place = Place{PlaceKind::Space, 100}; });
  channel = look(100);
  EXPECT_FALSE(channel.bold);
  EXPECT_FALSE(channel.soft);
  EXPECT_TRUE(channel.chosen);
  // An open row menu moves the highlight to its row.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.row_menu = 200; });
  EXPECT_FALSE(look(100).chosen);
  EXPECT_TRUE(look(200).chosen);
}

TEST_F(Rail, ChatPreviewsNameTheAuthor) {
  signed_in();
  struct Case {
    const char* name;
    std::int64_t author;
    bool call;
    std::int64_t members;
    std::string preview;
  };
  const Case cases[] = {
      {"own message", 1, false, 2, "You: hi"},
      {"own message in a group", 1, false, 3, "You: hi"},
      {"call", 1, true, 3, "hi"},
      {"someone in a group of three", 5, false, 3, "Petr: hi"},
      {"the other person", 5, false, 2, "hi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zel_model::Space s = chat(500, 5, 10);
    s.members = c.members;
    s.last->author = zel_model::Who{c.author, "Petr"};
    s.last->call = c.call;
    EXPECT_EQ(zel_app::ui::space_row_look(state(), s).preview, c.preview);
  }
}

// The labels of a space's menu, a submenu shown as "> label", a separator as "-".
struct SpaceMenu : Rail {
  std::vector<std::string> labels(std::int64_t id) {
    auto menu = zel_app::ui::space_menu(core_ui::popup::menu::popup_menu(app), id, root->downgrade(), app);
    std::vector<std::string> out;
    for (const auto& entry : menu.entries) {
      if (const auto* item = std::get_if<core_ui::popup::menu::Item>(&entry))
        out.push_back(item->label);
      else if (const auto* sub = std::get_if<core_ui::popup::menu::Submenu>(&entry))
        out.push_back("> " + sub->label);
      else
        out.push_back("-");
    }
    min_width = menu.min_width.value_or(0);
    return out;
  }
  void edit_space(std::int64_t id, const std::function<void(zel_model::Space&)>& f) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
      auto me = *zel.account;
      for (auto& s : me.domains[0].spaces)
        if (s.id == id)
          f(s);
      zel.account = me;
    });
  }
  float min_width = 0;
};

TEST_F(SpaceMenu, OffersWhatTheSpaceAndTheUserAllow) {
  signed_in();
  edit_space(200, [](zel_model::Space& s) {
    s.pinned = true;
    s.loudness = "muted";
  });
  EXPECT_EQ(labels(200), (std::vector<std::string>{"Unpin", "Unmute", "Hide"}));
  EXPECT_EQ(min_width, 220);
  edit_space(201, [](zel_model::Space& s) { s.members = 3; });
  EXPECT_EQ(labels(201), (std::vector<std::string>{"Pin", "Mute", "Make chat a room", "Hide"}));
  // A channel of a team where the user is a plain member.
  EXPECT_EQ(labels(101), (std::vector<std::string>{"> Notifications for this channel", "-", "Pin",
                                                   "Hide channel", "Manage channel", "Get link to channel"}));
  EXPECT_EQ(min_width, 230);
  // The team's owner: webhooks, edit; the general channel is neither hidden, archived nor deleted.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    auto me = *zel.account;
    me.domains[0].teams[0].role = "owner";
    zel.account = me;
  });
  EXPECT_EQ(labels(100),
            (std::vector<std::string>{"> Notifications for this channel", "-", "Pin", "Manage channel",
                                      "Webhooks", "Get link to channel", "Edit channel"}));
  EXPECT_EQ(labels(101).back(), "Delete channel");
  // The owner of a room opens it to the team.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    auto me = *zel.account;
    me.domains[0].teams[0].role = "member";
    me.domains[0].teams[0].may_create = false;
    me.domains[0].teams[0].may_delete = false;
    zel.account = me;
    zel.members_by_space[102] = {zel_model::Member{.id = 1, .name = "Ema", .role = "owner"}};
  });
  EXPECT_EQ(labels(102), (std::vector<std::string>{"> Notifications for this room", "-", "Pin", "Hide room",
                                                   "Manage room", "Webhooks", "Get link to room", "Edit room",
                                                   "Open to the team", "-", "Archive room", "Delete room"}));
  EXPECT_TRUE(labels(999).empty());
}

}  // namespace
}  // namespace zel_app_test
