#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/state/tasks.h"

namespace zel_app_test {
namespace {

using namespace std::chrono_literals;
using zel_app::ui::state::PlaceKind;
using zel_app::ui::state::StartPrefs;

using Names = std::vector<std::string>;

TEST_F(RootState, QueuesTheStartCommandsInOrderWithTheZoneOffset) {
  for (std::int64_t offset : {60, -210, 0}) {
    SCOPED_TRACE(offset);
    utc_offset = offset;
    make();
    auto commands = queued_commands();
    ASSERT_EQ(commands.size(), 7u);
    Names names;
    for (const auto& c : commands)
      names.emplace_back(zel_model::net::kind_name(c));
    EXPECT_EQ(names, (Names{"LoadMe", "LoadInbox", "LoadActivity", "LoadAgenda", "LoadMeetings",
                            "LoadWeather", "SetClockOffset"}));
    EXPECT_EQ(std::get<cmd::SetClockOffset>(commands.back()).offset, offset);
    EXPECT_EQ(std::get<cmd::LoadActivity>(commands[2]).filter, std::nullopt);
  }
}

TEST_F(RootState, CalendarStateFollowsThePreferences) {
  struct Case {
    std::optional<std::int64_t> calendar, time_scale;
    int zoom;
    int view, scale;
    float scroll;
  };
  const Case cases[] = {
      {3, 45, 100, 1, 30, -450}, {0, 15, 100, 2, 15, -900}, {7, 60, 150, 2, 60, -337.5f},
      {1, {}, 100, 0, 30, -450}, {4, 30, 100, 3, 30, -450}, {{}, {}, 100, 2, 30, -450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.calendar.value_or(-1) << " " << c.time_scale.value_or(-1));
    StartPrefs prefs;
    prefs.calendar = c.calendar;
    prefs.time_scale = c.time_scale;
    auto state = zel_app::ui::state::make_calendar_state(prefs, now, c.zoom);
    EXPECT_EQ(state.view, c.view);
    EXPECT_EQ(state.time_scale, c.scale);
    EXPECT_FLOAT_EQ(state.first_scroll, c.scroll);
  }
}

TEST_F(RootState, TheFirstAccountAsksOnceAndOpensTheRememberedOrFirstSpace) {
  struct Case {
    std::optional<std::int64_t> remembered;
    std::int64_t opened;
    Names page;
  };
  const Case cases[] = {
      {std::nullopt, 300, {"LoadSpaceThreads", "LoadSpaceChat"}},  // pinned comes first
      {100, 100, {"LoadSpaceThreads", "LoadSpaceFeed"}},
      {999, 300, {"LoadSpaceThreads", "LoadSpaceChat"}},  // no longer among the spaces
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered.value_or(0));
    StartPrefs prefs;
    prefs.space = c.remembered;
    make(prefs);
    (void)queued();
    auto me = std::make_shared<const zel_model::Me>(reply<zel_model::Me>("me.json"));
    apply(ev::MeLoaded{me});
    Names expected = {"LoadBranding", "LoadUpdateRing", "LoadGameKinds", "SendCrashReport"};
    expected.insert(expected.end(), c.page.begin(), c.page.end());
    expected.push_back("LoadDomainPeople");
    EXPECT_EQ(queued(), expected);
    EXPECT_EQ(state().place.kind, PlaceKind::Space);
    EXPECT_EQ(state().place.id, c.opened);
    EXPECT_EQ(state().current_domain, 1);
    EXPECT_EQ(state().my_presence, zel_app::ui::state::Presence::Busy);

    apply(ev::MeLoaded{me});
    EXPECT_EQ(queued(), Names{"LoadDomainPeople"});
  }
}

TEST_F(RootState, InboxOpensTheRememberedThreadOrTheFirstOnTheInbox) {
  struct Case {
    std::optional<std::int64_t> remembered;
    std::int64_t opened;
  };
  for (const Case& c : {Case{4100, 4100}, Case{5555, 3000}, Case{std::nullopt, 3000}}) {
    SCOPED_TRACE(c.remembered.value_or(0));
    StartPrefs prefs;
    prefs.thread = c.remembered;
    make(prefs);
    (void)queued();
    apply(ev::InboxLoaded{reply<std::vector<zel_model::Row>>("inbox.json")});
    auto commands = queued_commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(std::get<cmd::LoadThread>(commands[0]).thread, c.opened);
  }
}

TEST_F(RootState, PushEventsChangeEveryShownCopy) {
  struct Case {
    std::string name;
    std::string frame;
    std::function<void(const Zel&)> check;
  };
  const Case cases[] = {
      {"a new message is appended once",
       R"({"t":"message","thread":3000,"id":10,"author":{"id":2,"name":"Jakub Dvořák"},"body":"Here","at":1,"mentions":[1]})",
       [](const Zel& z) {
         ASSERT_EQ(z.open_thread->messages.size(), 4u);
         EXPECT_EQ(z.open_thread->messages.back().body, "Here");
         EXPECT_TRUE(z.open_thread->messages.back().mentions_me);
         // The thread waited on its author, so it is open again.
         EXPECT_EQ(z.open_thread->state, "open");
         EXPECT_FALSE(z.open_thread->waiting_on);
       }},
      {"a message already there is not appended again",
       R"({"t":"message","thread":3000,"id":9,"author":{"id":2,"name":"Jakub Dvořák"},"body":"See you at ten","at":1})",
       [](const Zel& z) { EXPECT_EQ(z.open_thread->messages.size(), 3u); }},
      {"an edit reaches the thread and the chat",
       R"({"t":"message-edited","id":8,"body":"Stand-up at eleven?","edited_at":5})",
       [](const Zel& z) {
         EXPECT_EQ(z.open_thread->messages[1].body, "Stand-up at eleven?");
         EXPECT_EQ(std::get<zel_model::Chat>(*z.open_space_detail).messages[1].body, "Stand-up at eleven?");
         EXPECT_EQ(z.open_thread->messages[1].edited_at, 5);
       }},
      {"a deletion empties the message and its reactions", R"({"t":"message-deleted","id":7})",
       [](const Zel& z) {
         const auto& msg = std::get<zel_model::Chat>(*z.open_space_detail).messages[0];
         EXPECT_TRUE(msg.deleted);
         EXPECT_EQ(msg.body, "message was deleted");
         EXPECT_TRUE(msg.reactions.empty());
       }},
      {"a reaction of mine is counted once and marked mine",
       R"({"t":"reacted","message":7,"emoji":"👍","who":{"id":1,"name":"Ema Nová"},"on":true})",
       [](const Zel& z) {
         const auto& r = std::get<zel_model::Chat>(*z.open_space_detail).messages[0].reactions;
         ASSERT_EQ(r.size(), 1u);
         EXPECT_EQ(r[0].count, 2u);
         EXPECT_TRUE(r[0].mine);
       }},
      {"a reaction taken back goes when nobody is left",
       R"({"t":"reacted","message":7,"emoji":"👍","who":{"id":3,"name":"Lucie Horáková"},"on":false})",
       [](const Zel& z) {
         EXPECT_TRUE(std::get<zel_model::Chat>(*z.open_space_detail).messages[0].reactions.empty());
       }},
      {"someone typing is kept with the time",
       R"({"t":"typing","thread":3000,"who":{"id":2,"name":"Jakub Dvořák"}})",
       [](const Zel& z) { EXPECT_EQ(z.typing_by_thread.at(3000).name, "Jakub Dvořák"); }},
      {"my own typing is not shown", R"({"t":"typing","thread":3000,"who":{"id":1,"name":"Ema Nová"}})",
       [](const Zel& z) { EXPECT_TRUE(z.typing_by_thread.empty()); }},
      {"presence online", R"({"t":"presence","who":{"id":3,"name":"Lucie Horáková"},"online":true})",
       [](const Zel& z) { EXPECT_TRUE(z.online_people.contains(3)); }},
      {"the last message of a space",
       R"({"t":"chat-last","space":200,"last":{"id":1,"author":{"id":2,"name":"J"},"text":"Hi","at":3}})",
       [](const Zel& z) { EXPECT_EQ(z.find_space(200)->last->text, "Hi"); }},
      {"pinned by someone", R"({"t":"pinned","message":9,"who":{"id":2,"name":"Jakub Dvořák"}})",
       [](const Zel& z) { EXPECT_EQ(z.open_thread->messages[2].pinned_by->id, 2); }},
      {"my status",
       R"({"t":"status-changed","who":{"id":1,"name":"Ema Nová"},"status":"away","note":"Lunch"})",
       [](const Zel& z) {
         EXPECT_EQ(z.my_presence, zel_app::ui::state::Presence::Away);
         EXPECT_EQ(z.account->settings.status, "away");
         EXPECT_EQ(z.account->settings.note, "Lunch");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signed_in_with_room_open();
    live(c.frame);
    c.check(state());
  }
}

TEST_F(RootState, MessagesAskForAttentionOnlyOutsideQuietHours) {
  // Quiet hours in the recorded account run from 22:00 to 07:00.
  struct Case {
    std::int64_t minutes;
    std::string notify;
    std::string body;
    std::size_t toasts;
  };
  const Case cases[] = {
      {23 * 60 + 30, "interrupt", "Hi", 0}, {6 * 60 + 59, "interrupt", "Hi", 0},
      {7 * 60, "interrupt", "Hi", 1},       {12 * 60, "nothing", "Hi", 0},
      {12 * 60, "interrupt", "Hovor", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minutes << " " << c.notify << " " << c.body);
    signed_in_with_room_open();
    local_minutes = c.minutes;
    // The thread is not on screen: the window is not the active one.
    root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.window_active = false; });
    live(R"({"t":"message","thread":3000,"id":11,"author":{"id":2,"name":"Jakub Dvořák"},"body":")" + c.body +
         R"(","at":1,"notify":")" + c.notify + R"("})");
    EXPECT_EQ(state().toasts.size(), c.toasts);
  }
}

TEST_F(RootState, EqualQuietHoursNeverSilence) {
  signed_in_with_room_open();
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel.account->quiet_from = 600;
    zel.account->quiet_to = 600;
  });
  for (std::int64_t m : {0, 599, 600, 601, 1439}) {
    local_minutes = m;
    EXPECT_FALSE(state().in_quiet_hours()) << m;
  }
}

TEST_F(RootState, ARingIsReplacedIgnoredForTheCurrentCallAndExpires) {
  signed_in_with_room_open();
  const auto ring = [&](int call) {
    live(R"({"t":"call-ringing","thread":3000,"call":)" + std::to_string(call) +
         R"(,"from":{"id":2,"name":"Jakub Dvořák"},"kind":"audio","url":"https://call"})");
  };
  ring(1);
  ASSERT_TRUE(state().pending_ring);
  EXPECT_EQ(state().pending_ring->call, 1);
  dispatcher->advance_clock(20s);
  ring(2);
  EXPECT_EQ(state().pending_ring->call, 2);
  dispatcher->advance_clock(12s);  // the first ring's expiry passes and leaves the second
  EXPECT_EQ(state().pending_ring->call, 2);
  dispatcher->advance_clock(20s);
  EXPECT_FALSE(state().pending_ring);

  root->update(app,
               [](Zel& zel, ui::Context<Zel>&) { zel.current_call = zel_app::ui::state::CurrentCall{5}; });
  ring(5);
  EXPECT_FALSE(state().pending_ring);
}

TEST_F(RootState, TypingExpiresAfterFourSeconds) {
  signed_in_with_room_open();
  live(R"({"t":"typing","thread":3000,"who":{"id":2,"name":"Jakub Dvořák"}})");
  const auto seen = dispatcher->now();
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
    EXPECT_FALSE(zel_app::ui::state::expire_typing(zel, seen + 3900ms));
    EXPECT_TRUE(zel.typing_by_thread.contains(3000));
    EXPECT_TRUE(zel_app::ui::state::expire_typing(zel, seen + 4s));
    EXPECT_FALSE(zel.typing_by_thread.contains(3000));
  });
}

TEST_F(RootState, ReloadsAskForMeetingsEveryFiveMinutesAndTheAgendaOnlyWhenItWorks) {
  struct Case {
    std::optional<std::string> agenda;
    std::size_t meetings, agendas, weather;
  };
  for (const Case& c : {Case{"ok", 11, 11, 3}, Case{"none", 11, 0, 0}, Case{std::nullopt, 11, 0, 0}}) {
    SCOPED_TRACE(c.agenda.value_or("absent"));
    make();
    (void)queued();
    if (c.agenda)
      apply(ev::Agenda{zel_model::Agenda{*c.agenda, {}, "", ""}});
    for (std::uint32_t tick = 1; tick <= 59; ++tick)
      root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.minute_tick(tick, cx); });
    const Names names = queued();
    EXPECT_EQ(std::count(names.begin(), names.end(), "LoadMeetings"), static_cast<long>(c.meetings));
    EXPECT_EQ(std::count(names.begin(), names.end(), "LoadAgenda"), static_cast<long>(c.agendas));
    EXPECT_EQ(std::count(names.begin(), names.end(), "LoadWeather"), static_cast<long>(c.weather));
  }
}

TEST_F(RootState, SendingKeepsTheMessageUntilTheServerAnswers) {
  signed_in_with_room_open();
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel.open_thread.reset();
    EXPECT_TRUE(zel.send_text("On my way"));
  });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& sent_message = std::get<cmd::SendChatMessage>(commands[0]);
  EXPECT_EQ(sent_message.space, 300);
  EXPECT_EQ(sent_message.body, "On my way");
  ASSERT_EQ(state().outbox.size(), 1u);

  apply(ev::SendFailed{"the message is too long", sent_message.pending});
  EXPECT_EQ(state().outbox[0].failure, "the message is too long");
  apply(ev::MessageSent{sent_message.pending});
  EXPECT_TRUE(state().outbox[0].sent);
  EXPECT_EQ(queued(), Names{"LoadSpaceChat"});
  // The new page of the chat carries it: the outbox lets go of it.
  apply(ev::ChatLoaded{reply<zel_model::Chat>("chat_300.json"), false});
  EXPECT_TRUE(state().outbox.empty());
}

TEST_F(RootState, TheSessionEndsOnce) {
  make();
  apply(ev::SessionEnded{});
  EXPECT_TRUE(state().sign_out_started);
  const auto notice = state().notice;
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.notice.reset(); });
  apply(ev::SessionEnded{});
  EXPECT_FALSE(state().notice) << "a second end signs out again: " << notice.value_or("");
}

TEST_F(RootState, RepliesForAnotherPlaceChangeNothing) {
  signed_in_with_room_open();
  auto other = reply<zel_model::Chat>("chat_300.json");
  other.space = 200;
  apply(ev::ChatLoaded{other, false});
  EXPECT_EQ(std::get<zel_model::Chat>(*state().open_space_detail).space, 300);
  apply(ev::SpaceThreads{{zel_model::Row{}}, 200});
  EXPECT_TRUE(state().space_threads.empty());
}

}  // namespace
}  // namespace zel_app_test
