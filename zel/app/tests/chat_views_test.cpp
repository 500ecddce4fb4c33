#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/chat_view.h"
#include "zel/app/ui/message_actions.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/person_card.h"
#include "zel/app/ui/receipts.h"
#include "zel/app/ui/shortlist.h"

namespace zel_app_test {
namespace {

namespace views = zel_app::ui;
using zel_model::Who;

std::vector<Who> people(std::initializer_list<std::pair<std::int64_t, const char*>> list) {
  std::vector<Who> out;
  for (const auto& [id, name] : list)
    out.push_back(Who{id, name});
  return out;
}

TEST_F(RootState, ReadLineSaysTheShorterOfWhoHasAndWhoHasNotRead) {
  signed_in_with_room_open();  // the user is person 1
  struct Case {
    std::vector<Who> read, unread;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {people({{2, "Jakub"}, {3, "Lucie"}}), people({{4, "Petra"}, {5, "Tomáš"}}), "unread by Petra, Tomáš"},
      {people({{2, "Jakub"}}), people({{4, "Petra"}, {5, "Tomáš"}}), "read by Jakub"},
      {people({{1, "Ema"}}), people({{1, "Ema"}}), std::nullopt},
      {{}, people({{2, "Jakub"}, {3, "Lucie"}, {4, "Petra"}}), "not read yet by Jakub, Lucie, Petra"},
      {people({{1, "Ema"}, {2, "Jakub"}, {3, "Lucie"}}), people({{1, "Ema"}}), "read by everyone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("none"));
    EXPECT_EQ(views::read_line_text(state(), c.read, c.unread), c.text);
  }
}

TEST_F(RootState, ReceiptsShowOnTheUsersOwnSeenMessagesOnly) {
  signed_in_with_room_open();
  zel_model::Msg mine;
  mine.author = Who{1, "Ema Nová"};
  EXPECT_EQ(views::read_receipt_text(state(), mine, false), std::nullopt);  // nobody has seen it
  mine.seen = people({{2, "Jakub"}, {3, "Lucie"}, {4, "Petra"}});
  EXPECT_EQ(views::read_receipt_text(state(), mine, false), "Read by: 3");
  EXPECT_EQ(views::read_receipt_text(state(), mine, true), "Shown");
  zel_model::Msg theirs = mine;
  theirs.author = Who{2, "Jakub"};
  EXPECT_EQ(views::read_receipt_text(state(), theirs, false), std::nullopt);

  auto six = people({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}, {6, "F"}});
  EXPECT_EQ(views::names_and_more(six), "A, B, C, D, E, F");
  six.push_back(Who{7, "G"});
  EXPECT_EQ(views::names_and_more(six), "A, B, C, D, E and 2 more");
}

TEST(PersonCard, LocalTimeAndItsCaption) {
  const std::int64_t half_past_eleven = 1765927800;  // 23:30 UTC
  struct Case {
    std::int64_t offset, own;
    const char* time;
    const char* caption;
  };
  const Case cases[] = {
      {60, 60, "0:30", "Local time"},
      {-1440, 60, "23:30", "Local time, -25 h"},
      {180, 60, "2:30", "Local time, +2 h"},
      {30, 60, "0:00", "Local time, -30 min"},
      {-30, 60, "23:00", "Local time, -90 min"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const auto [time, caption] = views::local_time_text(half_past_eleven, c.offset, c.own);
    EXPECT_EQ(time, c.time);
    EXPECT_EQ(caption, c.caption);
  }
}

TEST_F(RootState, OpeningACardTwiceClosesItAndEveryOpenAsksForThePerson) {
  signed_in_with_room_open();
  apply(ev::DomainPeople{{zel_model::Person{.id = 2, .name = "Jakub Dvořák"}}, 1});
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel.open_person_card(Who{2, "Jakub"}, cx); });
  ASSERT_TRUE(state().person_card);
  EXPECT_EQ(state().person_card->person, 2);
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadDomainPeople", "LoadPersonCard"}));
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel.open_person_card(Who{2, "Jakub"}, cx); });
  EXPECT_FALSE(state().person_card);
  EXPECT_EQ(queued(), (std::vector<std::string>{"LoadDomainPeople", "LoadPersonCard"}));

  // A card's e-mail beats the record's; an empty one means none at all.
  apply(
      ev::DomainPeople{{zel_model::Person{.id = 2, .name = "Jakub Dvořák", .email = "jakub@marvask.cz"}}, 1});
  EXPECT_EQ(state().person_detail_text(2), "jakub@marvask.cz");
  apply(ev::PersonCard{zel_model::Card{.id = 2, .email = "jd@marvask.cz"}});
  EXPECT_EQ(state().person_detail_text(2), "jd@marvask.cz");
  apply(ev::PersonCard{zel_model::Card{.id = 2, .email = ""}});
  EXPECT_EQ(state().person_detail_text(2), std::nullopt);
}

TEST_F(RootState, ShortlistsAnswerEachTrigger) {
  signed_in_with_room_open();  // the open thread is in domain 1: Ema (the user), Jakub, Lucie; team "Product"
  const auto labels = [&](std::string_view trigger, std::string_view query) {
    std::vector<std::string> out;
    for (const auto& e : views::shortlist(state(), false, trigger, query))
      out.push_back(e.label);
    return out;
  };
  EXPECT_EQ(labels("!", "OZN"), std::vector<std::string>{"oznámení"});
  EXPECT_EQ(labels("!", "").size(), 2u);
  const auto invite = views::shortlist(state(), false, "/", "inv");
  ASSERT_EQ(invite.size(), 1u);
  EXPECT_EQ(invite[0].label, "pozvat");
  EXPECT_EQ(invite[0].detail, "invite: přidá člověka do kanálu");
  EXPECT_EQ(views::shortlist(state(), false, "/", "poz")[0].detail, "přidá člověka do kanálu");
  const auto person = views::shortlist(state(), false, "/", "invite ja");
  ASSERT_EQ(person.size(), 1u);
  EXPECT_EQ(person[0].insert, "invite Jakub Dvořák ");
  EXPECT_FALSE(person[0].mention);
  EXPECT_TRUE(labels("/", "invite ja x").empty());
  EXPECT_TRUE(labels("/", "ticho ja").empty());

  // "@": never the user; the special words fold.
  EXPECT_EQ(labels("@", ""),
            (std::vector<std::string>{"Jakub Dvořák", "Lucie Horáková", "Product", "všichni", "tady"}));
  EXPECT_EQ(labels("@", "VS"), std::vector<std::string>{"všichni"});
  const auto jakub = views::shortlist(state(), false, "@", "jak");
  ASSERT_FALSE(jakub.empty());
  EXPECT_EQ(jakub[0].mention, (std::pair<std::string, std::string>{"2", "Jakub Dvořák"}));
  EXPECT_EQ(jakub[0].insert, "Jakub Dvořák ");
  // The emoji trigger offers nothing for an empty query, and a space composer outside a space has no domain.
  EXPECT_TRUE(labels(":", "").empty());
  EXPECT_TRUE(views::shortlist(state(), true, "@", "").empty() ==
              (state().place.kind != zel_app::ui::state::PlaceKind::Space));
}

TEST_F(RootState, ConversationRowsKeyMessagesLeadAndUnsentEntries) {
  signed_in_with_room_open();
  auto view = views::thread_view(state(), views::ListKind::Open, 0);
  ASSERT_TRUE(view);
  auto rows = views::conversation_row_list(state(), views::ListKind::Open, *view);
  ASSERT_EQ(rows.size(), view->messages->size() + (view->more ? 1 : 0));
  EXPECT_EQ(rows.back().id, static_cast<std::uint64_t>(view->messages->back().id));

  // An unsent message keeps its key (local key with bit 62) after the messages.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.send_text("Hello"); });
  view = views::thread_view(state(), views::ListKind::Open, 0);
  rows = views::conversation_row_list(state(), views::ListKind::Open, *view);
  EXPECT_EQ(rows.back().id, static_cast<std::uint64_t>(state().outbox.back().pending) | views::kPendingBit);

  // An empty conversation with nothing older shows the empty state alone; with older ones, the lead.
  zel_model::Conversation empty;
  empty.id = 9;
  apply(ev::ThreadLoaded{std::make_shared<const zel_model::Conversation>(empty)});
  view = views::thread_view(state(), views::ListKind::Open, 0);
  rows = views::conversation_row_list(state(), views::ListKind::Open, *view);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, views::kLeadKey);
}

TEST_F(RootState, MessagesOfOneAuthorGroupWithinFiveMinutesOfTheSameDay) {
  make();
  zel_model::Msg a, b;
  a.author = b.author = Who{2, "Jakub"};
  a.at = now - 3600;
  struct Case {
    std::int64_t gap;
    std::int64_t author;
    bool grouped;
  };
  for (const Case& c : {Case{299, 2, true}, Case{300, 2, false}, Case{10, 3, false}}) {
    SCOPED_TRACE(c.gap);
    b.at = a.at + c.gap;
    b.author.id = c.author;
    EXPECT_EQ(views::grouped_with(state(), a, b), c.grouped);
  }
}

TEST(MessageActions, ExcerptIsTheFirstLineWithText) {
  EXPECT_EQ(views::excerpt_of("\n\n  Hello\nworld", 120), "  Hello");
  EXPECT_EQ(views::excerpt_of(std::string(200, 'x'), 120), std::string(120, 'x'));
  EXPECT_EQ(views::excerpt_of("  \n \r\n", 120), "");
  EXPECT_EQ(views::excerpt_of("žluťoučký", 3), "žlu");
}

TEST_F(RootState, OlderMessagesAreAskedForBeforeTheOldestLoaded) {
  signed_in_with_room_open();
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel.open_thread->more = true;
    views::load_older(zel, views::ListKind::Open, 0);
  });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& older = std::get<cmd::LoadOlderMessages>(commands[0]);
  EXPECT_EQ(older.thread, 3000);
  EXPECT_EQ(older.before, state().open_thread->messages.front().id);
  // Nothing older on the server: nothing is asked.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) {
    zel.open_thread->more = false;
    views::load_older(zel, views::ListKind::Open, 0);
  });
  EXPECT_TRUE(queued_commands().empty());
}

}  // namespace
}  // namespace zel_app_test
