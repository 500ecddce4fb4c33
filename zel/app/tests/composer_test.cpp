#include <gtest/gtest.h>

#include "zel/app/commands/registry.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/message_actions.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/state/steps.h"

namespace zel_app_test {
namespace {

using zel_app::ui::compose::Format;
using zel_app::ui::compose::MessageBox;
namespace steps = zel_app::ui::state::steps;

// The main pane in a headless window with the command table's key bindings, the room's thread open and
// the composer focused.
struct Composer : PaneWindow {
  void SetUp() override {
    signed_in_with_room_open();
    open_pane();
    window->keymap().add_bindings(zel_app::commands::key_bindings());
    box().focus.focus(*window);
    window->draw();
  }

  // The editor of a composer kind: 0 the conversation's, 1 the space's, 2 the note editor, 3 a post's
  // replies.
  const ui::Entity<MessageBox>& editor(std::uint8_t kind) { return *state().composer_of(kind); }
  const MessageBox& box(std::uint8_t kind = 0) { return editor(kind).read(app); }
  // A point inside the drawn text `face`, when the last frame drew it.
  std::optional<ui::Point> text_at(std::string_view face) {
    for (const auto& command : window->display_list().cmds) {
      if (const auto* text = std::get_if<ui::TextCmd>(&command); text && text->text->text() == face)
        return ui::Point{text->origin.x + 2, text->origin.y + 2};
    }
    return std::nullopt;
  }
  void route(Format format) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.route_composer_action(static_cast<std::uint8_t>(format), *window, cx);
    });
  }
  void fill(std::uint8_t kind, std::string text) { steps::composer_fill(editor(kind), text, {}, app); }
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

TEST_F(Composer, FormattingGoesToTheFocusedEditorAndFallsBackToTheConversationComposer) {
  fill(0, "make this");
  fill(2, "a note");
  window->blur();
  route(Format::Bold);
  EXPECT_EQ(box(0).text, "make *this*");
  EXPECT_TRUE(box(0).focus.is_focused(*window));
  EXPECT_EQ(box(2).text, "a note");

  box(2).focus.focus(*window);
  route(Format::Bold);
  EXPECT_EQ(box(2).text, "a *note*");
  EXPECT_EQ(box(0).text, "make *this*");

  box(3).focus.focus(*window);
  route(Format::Quote);
  EXPECT_EQ(box(3).text, "> ");
}

TEST_F(Composer, FormatWritesTheMarkupOfEachOperationAtTheCaret) {
  struct Case {
    std::string text;
    Format format;
    std::string result;
  };
  const Case cases[] = {
      {"", Format::Bold, "*"},
      {"open *bold", Format::Bold, "open *bold*"},
      {"end ", Format::Italic, "end _"},
      {"word", Format::Strike, "~word~"},
      {"run x", Format::Code, "run `x`"},
      {"first\nsecond", Format::Quote, "first\n> second"},
      {"first\n> second", Format::Quote, "first\nsecond"},
      {"- item", Format::Numbered, "1. item"},
      {"1. one\ntwo", Format::Numbered, "1. one\n2. two"},
      {"9. nine", Format::Numbered, "nine"},
      {"item", Format::Bullet, "- item"},
      {"", Format::Fence, "```\n"},
      {"code", Format::Fence, "code\n```\n"},
      {"```\nint x;", Format::Fence, "```\nint x;\n```"},
      {"see https://zel.test", Format::Link, "see [https://zel.test](https://zel.test)"},
      {"see docs", Format::Link, "see [docs]("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(static_cast<int>(c.format)));
    fill(0, c.text);
    editor(0).update(app, [&](MessageBox& b, ui::Context<MessageBox>& cx) { b.format(c.format, cx); });
    EXPECT_EQ(box(0).text, c.result);
  }
}

TEST_F(Composer, CtrlEnterSendsOnlyWithThePreferenceAndEnterThenMakesANewLine) {
  box(0).focus.focus(*window);
  window->draw();
  type("hello");
  key("enter", "\r", {.control = true});
  EXPECT_TRUE(queued_commands().empty());
  EXPECT_EQ(box(0).text, "hello");

  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel.set_send_key_preference(true, cx); });
  for (std::uint8_t kind : {0, 1, 3})
    EXPECT_TRUE(box(kind).new_line_on_enter) << int(kind);
  key("enter", "\r");
  EXPECT_EQ(box(0).text, "hello\n");
  EXPECT_TRUE(queued_commands().empty());
  type("there");
  key("enter", "\r", {.control = true});
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::SendThreadMessage>(commands[0]).body, "hello\nthere");

  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel.set_send_key_preference(false, cx); });
  type("again");
  key("enter", "\r");
  commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::SendThreadMessage>(commands[0]).body, "again");
}

TEST_F(Composer, TheNoteEditorNeverSendsAndTheSendKeyReachesTheFocusedComposer) {
  fill(2, "note text");
  steps::composer_submit(editor(2), app);
  EXPECT_EQ(box(2).text, "note text");
  EXPECT_TRUE(queued_commands().empty());

  // The post-reply composer, focused, sends into the post's thread.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.post_thread.conversation = zel.open_thread; });
  fill(3, "a reply");
  box(3).focus.focus(*window);
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.send_from_focused_composer(*window, cx); });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::SendThreadMessage>(commands[0]).body, "a reply");
  EXPECT_EQ(box(3).text, "");
}

TEST_F(Composer, TheToolbarButtonsActOnTheirOwnComposer) {
  fill(0, "loud");
  EXPECT_EQ(text_at("</>"), std::nullopt);
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.format_toolbar = true; });
  window->draw(true);
  auto code = text_at("</>");
  ASSERT_TRUE(code);
  window->dispatch_mouse_move({*code});
  window->dispatch_mouse_down({ui::MouseButton::Left, *code});
  window->dispatch_mouse_up({ui::MouseButton::Left, *code});
  EXPECT_EQ(box(0).text, "`loud`");
}

TEST_F(Composer, TheComposerStepsClearFillAndLoadWithTheNameTable) {
  const ui::Entity<MessageBox>& composer = editor(0);
  box(0).focus.focus(*window);
  window->draw();
  type("hi @");
  ASSERT_TRUE(box(0).shortlist);
  steps::composer_clear(composer, app);
  EXPECT_FALSE(box(0).shortlist);
  EXPECT_EQ(box(0).text, "");

  struct Case {
    steps::NameTable names;
    std::vector<std::pair<std::string, std::string>> mentions;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"Lucie", "4"}}, {}},
      {{{"Jakub Dvořák", "2"}}, {{"2", "Jakub Dvořák"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names.size());
    steps::composer_fill(composer, "ask @Jakub Dvořák now", c.names, app);
    EXPECT_EQ(box(0).mentions, c.mentions);
    steps::editor_load_markup(composer, "ask @Jakub Dvořák now", c.names, app);
    EXPECT_EQ(box(0).mentions, c.mentions);
    EXPECT_EQ(box(0).text, "ask @Jakub Dvořák now");
  }
  // The text each fill replaced is kept.
  EXPECT_EQ(box(0).set_texts.front(), "hi @");
}

TEST_F(Composer, TheFieldStepsKeepOrEmptyTheTextAndTheBackgroundFlagNotifiesOnlyOnChange) {
  auto field = zel_app::input::Field::make(app, "Room", "Name");
  steps::field_fill(field, "Plans", app);
  steps::field_topic_placeholder(field, app);
  EXPECT_EQ(field.read(app).text, "Plans");
  EXPECT_EQ(*field.read(app).placeholder, "What is this about?");
  steps::field_clear_placeholder(field, app);
  EXPECT_EQ(*field.read(app).placeholder, "");
  steps::field_topic_reset(field, app);
  EXPECT_EQ(field.read(app).text, "");
  EXPECT_EQ(*field.read(app).placeholder, "What is this about?");

  int notified = 0;
  auto seen = app.observe(*root, [&](const ui::Entity<Zel>&, ui::App&) {
    ++notified;
    return true;
  });
  steps::background_flag_store(*root, true, app);
  steps::background_flag_store(*root, true, app);
  EXPECT_TRUE(state().background_check);
  EXPECT_EQ(notified, 1);
}

}  // namespace
}  // namespace zel_app_test
