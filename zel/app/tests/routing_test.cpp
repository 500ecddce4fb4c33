#include <gtest/gtest.h>

#include "zel/app/commands/registry.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/state/steps.h"

namespace zel_app_test {
namespace {

using zel_app::ui::compose::Format;
using zel_app::ui::compose::MessageBox;
namespace steps = zel_app::ui::state::steps;

// The main pane with the command table's key bindings, the room's thread open.
struct Routing : RootState {
  ui::Window* window = nullptr;

  void SetUp() override {
    signed_in_with_room_open();
    ui::WindowOptions options;
    options.headless = true;
    options.size = {1000, 700};
    window = app.window(ui::open_window(
        app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
    window->keymap().add_bindings(zel_app::commands::key_bindings());
    window->draw(true);
  }

  const ui::Entity<MessageBox>& editor(std::uint8_t kind) { return *state().composer_of(kind); }
  const MessageBox& box(std::uint8_t kind = 0) { return editor(kind).read(app); }
  void key(const std::string& name, std::optional<std::string> typed, ui::Modifiers modifiers = {}) {
    window->dispatch_key_down(ui::KeyDownEvent{ui::Keystroke{modifiers, name, std::move(typed), {}}});
    window->draw();
  }
  void type(const std::string& text) {
    for (char c : text)
      key(c == ' ' ? "space" : std::string(1, c), std::string(1, c));
  }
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
};

TEST_F(Routing, FormattingGoesToTheFocusedEditorAndFallsBackToTheConversationComposer) {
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

TEST_F(Routing, FormatWritesTheMarkupOfEachOperationAtTheCaret) {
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

TEST_F(Routing, CtrlEnterSendsOnlyWithThePreferenceAndEnterThenMakesANewLine) {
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

TEST_F(Routing, TheNoteEditorNeverSendsAndTheSendKeyReachesTheFocusedComposer) {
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

TEST_F(Routing, TheToolbarButtonsActOnTheirOwnComposer) {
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

TEST_F(Routing, TheComposerStepsClearFillAndLoadWithTheNameTable) {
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

TEST_F(Routing, TheFieldStepsKeepOrEmptyTheTextAndTheBackgroundFlagNotifiesOnlyOnChange) {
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
