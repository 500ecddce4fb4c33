#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/message_actions.h"
#include "zel/app/ui/pane.h"

namespace zel_app_test {
namespace {

using zel_app::ui::compose::MessageBox;

// The main pane in a headless window with the room's thread open and the composer focused.
struct Composer : PaneWindow {
  void SetUp() override {
    signed_in_with_room_open();
    open_pane();
    box().focus.focus(*window);
    window->draw();
  }

  const MessageBox& box() { return state().composer->read(app); }
  // Whether the last frame drew a text holding `part`.
  const void* shows(std::string_view part) {
    for (const auto& command : window->display_list().cmds) {
      if (const auto* text = std::get_if<ui::TextCmd>(&command);
          text && text->text->text().find(part) != std::string::npos)
        return text;
    }
    return nullptr;
  }
  std::vector<std::string> frames_sent() {
    std::vector<std::string> out;
    while (auto frame = live_frames.try_recv())
      out.push_back(std::move(*frame));
    return out;
  }
};

TEST_F(Composer, EnterSendsTheTypedTextToTheOpenThreadAndEmptiesTheField) {
  type("On my");
  key("space", " ");
  type("way");
  EXPECT_EQ(box().text, "On my way");
  // Typing tells the thread at most once in two seconds.
  EXPECT_EQ(frames_sent(), std::vector<std::string>{R"({"t":"typing","thread":3000})"});
  now += 2;
  type("!");
  EXPECT_EQ(frames_sent(), std::vector<std::string>{R"({"t":"typing","thread":3000})"});

  EXPECT_TRUE(key("enter", "\r"));
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& message = std::get<cmd::SendThreadMessage>(commands[0]);
  EXPECT_EQ(message.thread, 3000);
  EXPECT_EQ(message.body, "On my way!");
  EXPECT_EQ(box().text, "");
  ASSERT_EQ(state().outbox.size(), 1u);
  EXPECT_EQ(state().outbox[0].body, "On my way!");

  // A blank field sends nothing; Shift+Enter starts a new line.
  type("  ");
  key("enter", "\r");
  EXPECT_TRUE(queued_commands().empty());
  key("enter", "\r", {.shift = true});
  EXPECT_EQ(box().text, "  \n");
}

TEST_F(Composer, InputMethodCompositionAndBackspaceWorkOnWholeCharacters) {
  type("Ahoj ");
  ui::InputHandler* input = window->focused_input_handler();
  ASSERT_NE(input, nullptr);
  // A pre-edit text is replaced by the next one and by the committed text.
  input->replace_and_mark_text_in_range(std::nullopt, "z", std::nullopt);
  input->replace_and_mark_text_in_range(std::nullopt, "ž", std::nullopt);
  EXPECT_EQ(box().marked, (ui::Utf16Range{5, 6}));
  input->replace_text_in_range(std::nullopt, "žluťoučký");
  EXPECT_EQ(box().text, "Ahoj žluťoučký");
  EXPECT_EQ(box().marked, std::nullopt);
  EXPECT_EQ(input->selected_text_range(), (ui::Utf16Range{14, 14}));
  EXPECT_EQ(input->text_for_range({5, 9}), "žluť");
  // A range past the end is held to the text.
  input->replace_text_in_range(ui::Utf16Range{13, 40}, "y");
  EXPECT_EQ(box().text, "Ahoj žluťoučky");
  for (int i = 0; i < 6; ++i)
    key("backspace", std::nullopt);
  EXPECT_EQ(box().text, "Ahoj žlu");
}

TEST_F(Composer, AtOpensTheMentionListThatFiltersAndInsertsThePerson) {
  type("Hi ");
  key("@", "@");
  ASSERT_TRUE(box().shortlist);
  EXPECT_EQ(box().shortlist->entries.front().label, "Jakub Dvořák");
  ASSERT_NE(shows("Lucie Horáková"), nullptr);
  // "lh" picks Lucie by her initials.
  type("lh");
  ASSERT_TRUE(box().shortlist);
  EXPECT_EQ(box().shortlist->entries.front().label, "Lucie Horáková");
  key("escape", std::nullopt);
  EXPECT_FALSE(box().shortlist);
  // Editing the query asks again.
  key("backspace", std::nullopt);
  key("backspace", std::nullopt);
  type("j");
  ASSERT_TRUE(box().shortlist);
  key("enter", "\r");  // takes the highlighted person, sends nothing
  EXPECT_EQ(box().text, "Hi @Jakub Dvořák ");
  EXPECT_FALSE(box().shortlist);
  EXPECT_TRUE(queued_commands().empty());

  type("ok");
  key("enter", "\r");
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& message = std::get<cmd::SendThreadMessage>(commands[0]);
  EXPECT_EQ(message.body, "Hi @Jakub Dvořák ok");
  EXPECT_EQ(message.mentions, std::vector<std::int64_t>{2});
}

TEST_F(Composer, AMessagePushedWhileTheConversationIsOpenShowsAtItsEndOnce) {
  type("Coming");
  key("enter", "\r");
  (void)queued_commands();
  // The service's echo of the user's own message takes the place of the unsent copy.
  live(
      R"({"t":"message","thread":3000,"id":20,"author":{"id":1,"name":"Ema Nová"},"body":"Coming","at":1765900010})");
  live(
      R"({"t":"message","thread":3000,"id":21,"author":{"id":2,"name":"Jakub Dvořák"},"body":"Pushed just now","at":1765900020})");
  window->draw();
  EXPECT_TRUE(state().outbox.empty());
  const auto& messages = state().open_thread->messages;
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const auto& m) { return m.body == "Coming"; }),
            1);
  EXPECT_EQ(messages.back().body, "Pushed just now");
  EXPECT_NE(shows("Pushed just now"), nullptr);
}

TEST_F(Composer, AnEditedMessageIsSentAsAnEditAndAReplyNamesItsMessage) {
  const std::int64_t own = 8;  // the user's message in the open thread
  root->update(app,
               [&](Zel& zel, ui::Context<Zel>& cx) { EXPECT_TRUE(zel_app::ui::start_edit(zel, own, cx)); });
  window->draw();
  EXPECT_FALSE(box().text.empty());
  ASSERT_NE(shows("you are editing a message"), nullptr);
  type("!");
  key("enter", "\r");
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::EditMessage>(commands[0]).message, own);
  EXPECT_EQ(state().edit_target.composer, 255);

  // Another's message cannot be edited; it can be answered.
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    EXPECT_FALSE(zel_app::ui::start_edit(zel, 7, cx));
    zel_app::ui::start_reply(zel, 7, cx);
  });
  window->draw();
  ASSERT_NE(shows("you are replying to:"), nullptr);
  type("Yes");
  key("enter", "\r");
  commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::SendThreadMessage>(commands[0]).reply_to, 7);
  EXPECT_FALSE(state().reply_target);
}

}  // namespace
}  // namespace zel_app_test
