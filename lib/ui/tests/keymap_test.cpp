#include <gtest/gtest.h>

#include "lib/ui/detail/qt_keys.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace test_actions {
UI_ACTION(Star, "test::Star")
UI_ACTION(Zoom, "test::Zoom")
UI_ACTION(First, "test::First")
UI_ACTION(Enter, "test::Enter")
UI_ACTION(Newline, "test::Newline")
UI_ACTION(Save, "test::Save")
}  // namespace test_actions

namespace {

using namespace test_actions;

ui::Keystroke typed(std::string key,
                    ui::Modifiers m,
                    std::optional<std::string> ch = {},
                    std::optional<std::string> position = {}) {
  return ui::Keystroke{m, std::move(key), std::move(ch), std::move(position)};
}

constexpr ui::Modifiers kCtrl{.control = true};
constexpr ui::Modifiers kCtrlShift{.control = true, .shift = true};

TEST(Keystrokes, ParseTheBindingSyntax) {
  struct Case {
    std::string text;
    std::string key;
    ui::Modifiers mods;
  };
  const Case cases[] = {
      {"ctrl-shift-8", "8", kCtrlShift},
      {"ctrl--", "-", kCtrl},
      {"ctrl-*", "*", kCtrl},
      {"secondary-k", "k", kCtrl},
      {"alt-left", "left", {.alt = true}},
      {"shift-tab", "tab", {.shift = true}},
      {"-", "-", {}},
      {"fn-f1", "f1", {.function = true}},
      {"cmd-enter", "enter", {.platform = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto k = ui::Keystroke::parse(c.text);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->key, c.key);
    EXPECT_EQ(k->modifiers, c.mods);
  }
  for (const char* bad : {"", "ctrl-", "hyper-k", "ctrl-shift-"}) {
    SCOPED_TRACE(bad);
    std::string error;
    EXPECT_FALSE(ui::Keystroke::parse(bad, &error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(ui::keystroke_label(*ui::Keystroke::parse("ctrl-shift-k")), "Ctrl+Shift+K");
}

TEST(Keystrokes, MatchByKeyByCharacterAndDigitsByPosition) {
  struct Case {
    const char* binding;
    ui::Keystroke typed;
    bool matches;
  };
  const Case cases[] = {
      // US layout, Ctrl+Shift+8 types "*".
      {"ctrl-shift-8", typed("8", kCtrlShift, "*", "8"), true},
      {"ctrl-*", typed("8", kCtrlShift, "*", "8"), true},
      {"ctrl-8", typed("8", kCtrlShift, "*", "8"), false},
      {"ctrl-(", typed("9", kCtrlShift, "(", "9"), true},
      {"ctrl-+", typed("=", kCtrlShift, "+", "="), true},
      {"ctrl-shift-=", typed("=", kCtrlShift, "+", "="), true},
      {"ctrl-=", typed("=", kCtrl, "=", "="), true},
      // Czech layout: the "1" key types "+" unshifted and "1" shifted.
      {"ctrl-1", typed("+", kCtrl, "+", "1"), true},
      {"ctrl-+", typed("+", kCtrl, "+", "1"), true},
      {"ctrl-2", typed("\u011b", kCtrl, "\u011b", "2"), true},
      {"ctrl-1", typed("1", kCtrlShift, "1", "1"), true},
      {"ctrl-3", typed("+", kCtrl, "+", "1"), false},
      {"ctrl-e", typed("\u011b", kCtrl, "\u011b", "2"), false},
      {"alt-1", typed("+", kCtrl, "+", "1"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.binding) + " vs " + c.typed.unparse());
    EXPECT_EQ(ui::Keymap::keystroke_matches(*ui::Keystroke::parse(c.binding), c.typed), c.matches);
  }
}

// Qt's key events on US and Czech layouts, through to the bindings they fire.
TEST(Keystrokes, PlatformKeysMatchTheirBindings) {
  struct Case {
    const char* what;
    int key;
    QString text;
    Qt::KeyboardModifiers mods;
    quint32 scan;
    std::vector<const char*> fires;
    std::vector<const char*> not_fires;
  };
  const auto ctrl = Qt::ControlModifier;
  const auto ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  const Case cases[] = {
      {"US ctrl+shift+8", Qt::Key_Asterisk, "*", ctrl_shift, 17, {"ctrl-shift-8", "ctrl-*"}, {"ctrl-8"}},
      {"US ctrl+shift+9", Qt::Key_ParenLeft, "(", ctrl_shift, 18, {"ctrl-(", "ctrl-shift-9"}, {}},
      {"US ctrl+shift+7", Qt::Key_Ampersand, "&", ctrl_shift, 16, {"ctrl-&", "ctrl-shift-7"}, {}},
      {"US ctrl+shift+=", Qt::Key_Plus, "+", ctrl_shift, 21, {"ctrl-+", "ctrl-shift-="}, {"ctrl-="}},
      {"US ctrl+-", Qt::Key_Minus, "\x1f", ctrl, 20, {"ctrl--"}, {"ctrl-shift--"}},
      {"US ctrl+shift+.", Qt::Key_Greater, ">", ctrl_shift, 60, {"ctrl-shift-."}, {"ctrl-."}},
      {"US ctrl+1", Qt::Key_1, "1", ctrl, 10, {"ctrl-1"}, {"ctrl-2"}},
      {"US ctrl+shift+k", Qt::Key_K, "\x0b", ctrl_shift, 45, {"ctrl-shift-k"}, {"ctrl-k"}},
      {"CZ ctrl+(1 key)", Qt::Key_Plus, "+", ctrl, 10, {"ctrl-1", "ctrl-+"}, {"ctrl-shift-1"}},
      {"CZ ctrl+(2 key)", 0x01ec /* Key_Ecaron */, "\u011b", ctrl, 11, {"ctrl-2"}, {"ctrl-e"}},
      {"CZ ctrl+shift+(5 key)", Qt::Key_5, "5", ctrl_shift, 14, {"ctrl-5"}, {"ctrl-6"}},
      {"enter", Qt::Key_Return, "\r", {}, 36, {"enter"}, {"shift-enter"}},
      {"shift+tab", Qt::Key_Backtab, "", Qt::ShiftModifier, 23, {"shift-tab"}, {"tab"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto typed = ui::detail::keystroke_from_qt(c.key, c.text, c.mods, c.scan);
    for (const char* b : c.fires)
      EXPECT_TRUE(ui::Keymap::keystroke_matches(*ui::Keystroke::parse(b), typed)) << b;
    for (const char* b : c.not_fires)
      EXPECT_FALSE(ui::Keymap::keystroke_matches(*ui::Keystroke::parse(b), typed)) << b;
  }
}

TEST(ContextPredicates, IdentifiersNotAndOrAndDescendants) {
  auto ctx = [](std::string s) { return *ui::KeyContext::parse(s); };
  const std::vector<ui::KeyContext> path = {ctx("Zel"), ctx("Composer"), ctx("RichText RichTextParagraph")};
  std::vector<const ui::KeyContext*> stack;
  for (auto& c : path)
    stack.push_back(&c);
  struct Case {
    const char* predicate;
    bool holds;
  };
  const Case cases[] = {
      {"RichText", true},
      {"Composer", false},
      {"!Composer", true},
      {"RichText && RichTextParagraph", true},
      {"RichText && Channel", false},
      {"Channel || RichText", true},
      {"Composer > RichText", true},
      {"Channel > RichText", false},
      {"Zel > (RichText && !Link)", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.predicate);
    auto p = ui::ContextPredicate::parse(c.predicate);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->eval(stack), c.holds);
  }
  for (const char* bad : {"", "a &&", "(a", "a b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ui::ContextPredicate::parse(bad));
  }
}

TEST(Keymap, BatchesFailWholeOnABadBinding) {
  ui::Keymap keymap;
  auto bad = keymap.add_bindings(
      {{"ctrl-s", std::make_shared<Save>(), ""}, {"hyper-x", std::make_shared<Save>(), ""}});
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("invalid key binding `hyper-x`")) << bad.error();
  EXPECT_TRUE(keymap.bindings().empty());
  auto bad_context = keymap.add_bindings({{"ctrl-s", std::make_shared<Save>(), "Editor &&"}});
  ASSERT_FALSE(bad_context);
  EXPECT_TRUE(bad_context.error().starts_with("invalid key context")) << bad_context.error();
}

TEST(Keymap, ActionsAreRegisteredByName) {
  auto built = ui::ActionRegistry::global().build("test::Star");
  ASSERT_TRUE(built);
  EXPECT_TRUE((*built)->equals(Star{}));
  EXPECT_FALSE((*built)->equals(Zoom{}));
  EXPECT_EQ(ui::ActionRegistry::global().build("test::Nope").error(), "no action named test::Nope");
}

struct Dispatch : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  std::vector<std::string> log;
  ui::FocusHandle editor, other;
  bool editor_propagates_enter = false;

  // Zel > Composer > RichText (focused editor), plus a sibling field.
  ui::Window& open() {
    ui::WindowOptions o;
    o.headless = true;
    auto* w = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) {
      return ui::div()
          .key_context("Zel")
          .size_full()
          .on_action<Save>([this](const Save&, auto&, auto&) { log.push_back("root save"); })
          .child(
              ui::div()
                  .key_context("Composer")
                  .on_action<Enter>([this](const Enter&, auto&, auto&) { log.push_back("composer enter"); })
                  .child(ui::div()
                             .key_context("RichText")
                             .track_focus(editor)
                             .on_action<Newline>([this](const Newline&, ui::Window& w, auto&) {
                               log.push_back("editor newline");
                               if (editor_propagates_enter)
                                 w.propagate();
                             })))
          .child(ui::div().track_focus(other));
    }));
    w->draw(true);
    return *w;
  }
  void bind(std::vector<ui::BindingSpec> batch) {
    ASSERT_TRUE(app.default_global<ui::Keymap>().add_bindings(batch));
  }
  static ui::KeyDownEvent key(const char* text) { return ui::KeyDownEvent{*ui::Keystroke::parse(text)}; }
};

TEST_F(Dispatch, DeepestContextWinsThenLaterBindingAndHandlersMayPropagate) {
  bind({{"enter", std::make_shared<Enter>(), "Composer"}});
  bind({{"enter", std::make_shared<Newline>(), "RichText"}});
  bind({{"ctrl-s", std::make_shared<Save>(), ""}, {"ctrl-s", std::make_shared<Enter>(), ""}});
  auto& w = open();
  editor.focus(w);
  w.draw();
  EXPECT_TRUE(w.dispatch_key_down(key("enter")));
  editor_propagates_enter = true;
  EXPECT_TRUE(w.dispatch_key_down(key("enter")));   // the editor hands Enter on to the composer
  EXPECT_TRUE(w.dispatch_key_down(key("ctrl-s")));  // equal depth: the later binding first
  EXPECT_EQ(log, (std::vector<std::string>{"editor newline", "editor newline", "composer enter",
                                           "composer enter"}));
  EXPECT_TRUE(w.is_action_available(Save{}));
  // Lookup for display: the binding that would win here comes first.
  auto shown = w.bindings_for_action(Enter{});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->context_text, "Composer");
  EXPECT_EQ(ui::keystroke_label(shown[1]->keystrokes[0]), "Ctrl+S");
  other.focus(w);
  w.draw();
  EXPECT_FALSE(w.is_action_available(Newline{}));
  log.clear();
  EXPECT_FALSE(w.dispatch_key_down(key("enter")));  // no Composer or RichText on this path
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, BindingsForAnActionAreLookedUpWhereAGivenHandleIs) {
  bind({{"enter", std::make_shared<Enter>(), "Composer"},
        {"ctrl-n", std::make_shared<Newline>(), "RichText"}});
  bind({{"ctrl-s", std::make_shared<Save>(), "Zel"},
        {"alt-s", std::make_shared<Save>(), "Composer > RichText"}});
  auto& w = open();
  other.focus(w);
  w.draw();
  auto labels = [](const std::vector<const ui::KeyBinding*>& found) {
    std::vector<std::string> out;
    for (const auto* b : found)
      out.push_back(ui::keystroke_label(b->keystrokes[0]));
    return out;
  };
  // Where the editor is, whatever holds the focus now; deepest context first.
  EXPECT_EQ(labels(w.bindings_for_action(Save{}, editor)), (std::vector<std::string>{"Alt+S", "Ctrl+S"}));
  EXPECT_EQ(labels(w.bindings_for_action(Enter{}, editor)), std::vector<std::string>{"Enter"});
  EXPECT_EQ(labels(w.bindings_for_action(Newline{}, editor)), std::vector<std::string>{"Ctrl+N"});
  // The sibling field is outside Composer and RichText.
  EXPECT_EQ(labels(w.bindings_for_action(Save{}, other)), std::vector<std::string>{"Ctrl+S"});
  EXPECT_TRUE(w.bindings_for_action(Enter{}, other).empty());
  EXPECT_EQ(labels(w.bindings_for_action(Save{})), std::vector<std::string>{"Ctrl+S"});  // the focused one's
  // A handle that was never drawn: what works at the root.
  EXPECT_EQ(labels(w.bindings_for_action(Save{}, ui::FocusHandle{})), std::vector<std::string>{"Ctrl+S"});
}

TEST_F(Dispatch, MultiStrokeBindingsWaitAndFocusChangesClearThem) {
  bind({{"ctrl-k ctrl-s", std::make_shared<Save>(), ""}});
  auto& w = open();
  editor.focus(w);
  w.draw();
  EXPECT_TRUE(w.dispatch_key_down(key("ctrl-k")));
  EXPECT_EQ(w.pending_keystrokes().size(), 1u);
  EXPECT_TRUE(w.dispatch_key_down(key("ctrl-s")));
  EXPECT_EQ(log, std::vector<std::string>{"root save"});
  EXPECT_TRUE(w.dispatch_key_down(key("ctrl-k")));
  other.focus(w);
  EXPECT_TRUE(w.pending_keystrokes().empty());
  w.draw();
  EXPECT_FALSE(w.dispatch_key_down(key("ctrl-s")));
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(Dispatch, KeyListenersRunWhenNoBindingTakesTheKey) {
  auto& w = open();
  std::vector<std::string> keys;
  ui::WindowOptions o;
  o.headless = true;
  ui::FocusHandle field;
  auto* win = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    return ui::div()
        .size_full()
        .capture_key_down(
            [&](const ui::KeyDownEvent& e, auto&, auto&) { keys.push_back("capture " + e.keystroke.key); })
        .on_key_down(
            [&](const ui::KeyDownEvent& e, auto&, auto&) { keys.push_back("root " + e.keystroke.key); })
        .child(ui::div().track_focus(field).on_key_down([&](const ui::KeyDownEvent& e, ui::Window& w, auto&) {
          keys.push_back("field " + e.keystroke.key);
          if (e.keystroke.key == "left")
            w.stop_propagation();
        }));
  }));
  (void)w;
  win->draw(true);
  field.focus(*win);
  win->draw();
  win->dispatch_key_down(key("left"));
  win->dispatch_key_down(key("home"));
  EXPECT_EQ(keys, (std::vector<std::string>{"capture left", "field left", "capture home", "field home",
                                            "root home"}));
}

}  // namespace
