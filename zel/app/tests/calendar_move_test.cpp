#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"

namespace zel_app_test {
namespace {

namespace st = zel_app::ui::state;

struct MoveEvent : RootState {
  void moved(std::int64_t entry, std::int64_t start) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.move_event(entry, start, cx); });
  }
};

TEST_F(MoveEvent, ACalendarEntryMovesToItsUtcStartText) {
  make();
  (void)queued();
  struct Case {
    std::int64_t start;
    std::string text;
  };
  const Case cases[] = {
      {1767225600, "2026-01-01T00:00:00Z"},
      {1767225599, "2025-12-31T23:59:59Z"},
      {0, "1970-01-01T00:00:00Z"},
  };
  for (const auto& c : cases) {
    moved(42, c.start);
    auto sent = queued_commands();
    ASSERT_EQ(sent.size(), 1u);
    const auto* move = std::get_if<cmd::MoveBooking>(&sent[0]);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->booking, 42);
    EXPECT_EQ(move->start, c.text);
  }
}

TEST_F(MoveEvent, OnlyTheUsersOwnMeetingMovesKeepingItsLength) {
  make();
  zel_model::Me me;
  me.id = 1;
  zel_model::Domain first, chosen;
  first.id = 7;
  chosen.id = 8;
  me.domains = {first, chosen};
  apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(me)});
  const std::int64_t nine = 1767258000;  // 2026-01-01 09:00 UTC
  zel_model::Occurrence mine;
  mine.meeting = 300;
  mine.occurrence = 31;
  mine.title = "Plán";
  mine.start = nine;
  mine.end = nine + 90 * 60;
  mine.mine = true;
  zel_model::Occurrence theirs = mine;
  theirs.meeting = 301;
  theirs.occurrence = 32;
  theirs.mine = false;
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) {
    zel.meetings = {mine, theirs};
    zel.current_domain = 8;
  });
  (void)queued();

  const std::int64_t one_pm = nine + 4 * 3600;
  moved(st::agenda_key(mine), one_pm);
  auto sent = queued_commands();
  ASSERT_EQ(sent.size(), 1u);
  const auto* update = std::get_if<cmd::UpdateMeeting>(&sent[0]);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->meeting_id, 300);
  EXPECT_EQ(update->meeting.find("start")->as_i64(), one_pm);
  EXPECT_EQ(update->meeting.find("end")->as_i64(), one_pm + 90 * 60);
  EXPECT_EQ(update->meeting.find("domain")->as_i64(), 8);
  EXPECT_EQ(*update->meeting.find("title")->as_string(), "Plán");

  // Another's meeting, or a key that names no loaded meeting, moves nothing.
  moved(st::agenda_key(theirs), one_pm);
  moved(-999, one_pm);
  EXPECT_TRUE(queued().empty());
}

}  // namespace
}  // namespace zel_app_test
