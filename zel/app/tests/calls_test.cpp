#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "zel/app/calls/session.h"
#include "zel/app/tests/fixture.h"

namespace zel_app_test {
namespace {

using namespace std::chrono_literals;
namespace calls = zel_app::calls;
namespace seam = calls::seam;

// A call layer whose sessions the test plays: it sends their reports and reads their commands.
struct Calls : RootState {
  struct Session {
    std::int64_t call = 0;
    bool video = false;
    ui::Channel<calls::CallSeamEvent>::Sender reports;
    base::Channel<calls::CallCommand>::Receiver commands;
  };
  std::vector<Session> sessions;
  std::vector<int> sounds;

  void start(bool meeting_host = false, std::int64_t call = 77) {
    make();
    (void)queued();
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.call_services.start = [this](std::int64_t call, bool video) {
        auto [commands, taken] = base::channel<calls::CallCommand>();
        auto [reports, events] = ui::channel<calls::CallSeamEvent>();
        sessions.push_back(Session{call, video, std::move(reports), std::move(taken)});
        return calls::StartedCall{
            std::make_shared<calls::CallHandle>(call, std::move(commands)),
            std::make_shared<ui::Channel<calls::CallSeamEvent>::Receiver>(std::move(events))};
      };
      zel.call_services.sound = [this](int kind) { sounds.push_back(kind); };
      zel.join_call(call, true, meeting_host, cx);
    });
    report(seam::Joined{1});
  }
  // A report of the newest session, applied by its pump.
  bool report(calls::CallSeamEvent event, std::size_t session = SIZE_MAX) {
    auto& s = session == SIZE_MAX ? sessions.back() : sessions[session];
    const bool taken = s.reports.send(std::move(event));
    dispatcher->run_until_parked();
    return taken;
  }
  void peers(std::vector<std::int64_t> ids) {
    std::vector<calls::PeerInfo> list;
    for (auto id : ids)
      list.push_back({id, "P" + std::to_string(id), std::to_string(id * 10)});
    report(seam::Peers{std::move(list)});
  }
  std::vector<calls::CallCommand> commands() {
    std::vector<calls::CallCommand> out;
    while (auto c = sessions.back().commands.try_recv())
      out.push_back(*c);
    return out;
  }
  std::string notice() { return state().call_notice ? state().call_notice->text : ""; }
  void ring(std::int64_t call) {
    zel_model::live::CallRinging ringing;
    ringing.call = call;
    ringing.thread = 3000;
    ringing.from.name = "Ema";
    live_event(zel_model::Live{ringing});
  }
  void live_event(zel_model::Live event) { apply(ev::Live{std::move(event)}); }
};

TEST_F(Calls, AnOlderSessionsReportsChangeNothingAndEndItsPump) {
  start();
  peers({1, 2});
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.join_call(78, false, false, cx); });
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_TRUE(report(seam::Ended{}, 0)) << "the old pump still waits";
  EXPECT_TRUE(state().call) << "the old session's end is not the new call's";
  EXPECT_EQ(state().call->call, 78);
  EXPECT_FALSE(report(seam::Notice{"late"}, 0)) << "the old pump has ended";
  // The new call's own end leaves it.
  report(seam::Ended{});
  EXPECT_FALSE(state().call);
  EXPECT_FALSE(state().current_call);
}

TEST_F(Calls, ComingsAndGoingsPlayTheirSoundsAndAOneToOneCallEndsWithItsOtherParty) {
  struct Case {
    bool host;
    std::vector<std::vector<std::int64_t>> steps;
    std::vector<int> sounds;
    bool still_in_call;
  };
  const Case cases[] = {
      {false, {{1, 2}, {1}}, {2}, false},   // the other party left: the call ends, silently
      {true, {{1, 2}, {1}}, {2, 3}, true},  // the host stays in an emptied meeting
      {false, {{1, 2}, {1, 2, 3}, {1, 2}}, {2, 2, 3}, true},
      {false, {{1, 2, 3}, {1}}, {2}, true},  // it was more than a one-to-one call
  };
  for (const auto& c : cases) {
    sessions.clear();
    sounds.clear();
    start(c.host);
    for (const auto& step : c.steps)
      peers(step);
    EXPECT_EQ(sounds, c.sounds);
    EXPECT_EQ(static_cast<bool>(state().call), c.still_in_call);
  }
}

TEST_F(Calls, OnlyTheOrganiserMutesEveryoneWhenTheCallsMessageIsLoaded) {
  start();
  peers({1, 7, 8});  // tags "70" and "80"
  // The call's message, posted by person 70.
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
    zel_model::Conversation thread;
    zel_model::Msg message;
    message.id = 1;
    message.author.id = 70;
    zel_model::CallTile tile;
    tile.id = 77;
    message.call = tile;
    thread.messages.push_back(message);
    zel.open_thread = thread;
  });
  (void)commands();
  report(seam::MuteAll{8});
  EXPECT_FALSE(state().call->mic_muted);
  EXPECT_TRUE(commands().empty());
  report(seam::MuteAll{7});
  EXPECT_TRUE(state().call->mic_muted);
  EXPECT_EQ(commands(), (std::vector<calls::CallCommand>{{calls::CallCommandKind::Mic, true}}));
  EXPECT_EQ(notice(), "Everyone was muted");
  dispatcher->advance_clock(6s);
  EXPECT_EQ(notice(), "") << "the notice shows for 6 s";
  // Already muted: no notice again.
  report(seam::MuteAll{7});
  EXPECT_EQ(notice(), "");
  // With no message of the call loaded, anyone's request is obeyed.
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
    zel.open_thread.reset();
    zel.call->mic_muted = false;
  });
  report(seam::MuteAll{8});
  EXPECT_TRUE(state().call->mic_muted);
}

TEST_F(Calls, SpeakingWhileMutedIsPointedOutAtMostEveryThirtySeconds) {
  start();
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.call->mic_muted = true; });
  report(seam::VoiceLevel{std::nullopt, 0.039f});
  EXPECT_EQ(notice(), "");
  EXPECT_FLOAT_EQ(state().own_level, 0.039f);
  report(seam::VoiceLevel{std::nullopt, 0.04f});
  EXPECT_EQ(notice(), "Your microphone is off");
  dispatcher->advance_clock(5s);
  EXPECT_EQ(notice(), "");
  dispatcher->advance_clock(25s);  // 30 s after the first
  report(seam::VoiceLevel{std::nullopt, 0.5f});
  EXPECT_EQ(notice(), "");
  dispatcher->advance_clock(1ns);
  report(seam::VoiceLevel{std::nullopt, 0.5f});
  EXPECT_EQ(notice(), "Your microphone is off");
}

TEST_F(Calls, KnockersLinkQualityNoticesAndReactions) {
  start();
  peers({1, 2});
  report(seam::Knocking{{9, "Host", "90"}});
  report(seam::Knocking{{9, "Host again", "90"}});
  ASSERT_EQ(state().call->knockers.size(), 1u);
  EXPECT_EQ(state().call->knockers[0].name, "Host");
  report(seam::LinkQuality{{{2, 1}}});
  EXPECT_EQ(state().call->link_quality, (std::map<std::int64_t, std::uint8_t>{{2, 1}}));
  report(seam::Notice{"the door is closed"});
  EXPECT_EQ(notice(), "the door is closed");
  dispatcher->advance_clock(7s);
  EXPECT_EQ(notice(), "the door is closed");
  dispatcher->advance_clock(1s);
  EXPECT_EQ(notice(), "") << "a session's notice shows for 8 s";
  report(seam::CameraStarted{});
  EXPECT_EQ(commands(), (std::vector<calls::CallCommand>{{calls::CallCommandKind::Camera, true}}));
  // A reaction goes at the first tick 3 s after it came.
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    zel.call->reactions.push_back({"👍", cx->now(), 2});
  });
  dispatcher->advance_clock(2s);
  EXPECT_EQ(state().call->reactions.size(), 1u);
  dispatcher->advance_clock(1s);
  EXPECT_TRUE(state().call->reactions.empty());
  // Out of the call, a notice waits for the main window.
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.leave_call(cx); });
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    EXPECT_FALSE(zel.call_tick(zel.call_session_id, cx)) << "leaving ends the tick";
  });
}

TEST_F(Calls, TheRingsToastAnswersDeclineOrAcceptAMomentLater) {
  start();
  report(seam::Ended{});
  (void)queued();
  ring(9);
  ASSERT_TRUE(state().pending_ring);
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.answer_ring_toast(8, 2, cx); });
  EXPECT_TRUE(state().pending_ring) << "an answer for another call does nothing";
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.answer_ring_toast(9, 2, cx); });
  EXPECT_FALSE(state().pending_ring);
  EXPECT_EQ(queued(), (std::vector<std::string>{"DeclineCall"}));

  ring(10);
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.answer_ring_toast(10, 0, cx); });
  EXPECT_TRUE(state().window_forward_requested);
  dispatcher->run_until_parked();
  EXPECT_TRUE(state().pending_ring) << "the answer waits a moment";
  dispatcher->advance_clock(250ms);
  EXPECT_FALSE(state().pending_ring);
  ASSERT_TRUE(state().call);
  EXPECT_EQ(state().call->call, 10);
  EXPECT_TRUE(sessions.back().video);
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadThread"}));
}

TEST_F(Calls, ARingEndsAfterThirtyOneSecondsUnlessAnotherRangSince) {
  make();
  ring(9);
  dispatcher->advance_clock(10s);
  ring(10);  // a second call rings 10 s later
  dispatcher->advance_clock(21s);
  ASSERT_TRUE(state().pending_ring) << "the first ring's expiry leaves the second alone";
  EXPECT_EQ(state().pending_ring->call, 10);
  dispatcher->advance_clock(10s);
  EXPECT_FALSE(state().pending_ring);
}

}  // namespace
}  // namespace zel_app_test
