#include <gtest/gtest.h>

#include <QAccessible>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "lib/ui/detail/accessibility.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace {

// The events the platform's bridge would be sent.
std::vector<std::pair<QAccessible::Event, QString>>& events() {
  static std::vector<std::pair<QAccessible::Event, QString>> all;
  return all;
}
void record(QAccessibleEvent* e) {
  auto* iface = e->accessibleInterface();
  events().emplace_back(e->type(), iface ? iface->text(QAccessible::Name) : QString());
}

// A drawn window behind a QWindow at (100, 50) on the screen, as the platform
// window is, with its accessible root asked from Qt.
struct Accessibility : ::testing::Test {
  static void SetUpTestSuite() {
    ui_test::gui_app();
    ui::detail::set_accessible_event_sink(record);
  }
  static void TearDownTestSuite() { ui::detail::set_accessible_event_sink(nullptr); }
  void SetUp() override { events().clear(); }
  void TearDown() override { ui::detail::detach_accessibility(qwindow); }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  QWindow qwindow;

  ui::Window& open(ui::RootBuilder root) {
    ui::WindowOptions o;
    o.headless = true;
    o.size = {400, 300};
    auto* w = app.window(ui::open_window(app, o, std::move(root)));
    qwindow.setTitle("Main");
    qwindow.setGeometry(100, 50, 400, 300);
    ui::detail::attach_accessibility(qwindow, *w);
    w->draw(true);
    return *w;
  }
  QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(&qwindow); }
  static QString name(QAccessibleInterface* i) { return i ? i->text(QAccessible::Name) : QString("<none>"); }
};

// The settings-like screen most tests use: a navigation tab list, a group of
// rows with a switch, buttons (one disabled) and a menu item.
ui::AnyElement screen(int& clicks, bool dark, int selected, const ui::FocusHandle& focus) {
  auto tab = [&](int i, const char* label) {
    return ui::div()
        .id(ui::ElementId("tab", i))
        .role(ui::Role::Tab)
        .selected(i == selected)
        .h(30)
        .child(ui::div().child(label).child(ui::div().child("(new)")));
  };
  return ui::div()
      .size_full()
      .flex_row()
      .child(ui::div()
                 .id("nav")
                 .role(ui::Role::TabList)
                 .accessible_name("Settings")
                 .flex_col()
                 .w(100)
                 .child(tab(0, "General"))
                 .child(tab(1, "Looks")))
      .child(ui::div()
                 .role(ui::Role::Group)
                 .flex_col()
                 .p(10)
                 .w(200)
                 .child(ui::div()
                            .id("dark")
                            .role(ui::Role::Switch)
                            .toggled(dark)
                            .h(20)
                            .child("Dark mode")
                            .on_click([&](auto&, ui::Window&, ui::App&) { ++clicks; }))
                 .child(ui::div()
                            .id("inbox")
                            .role(ui::Role::Button)
                            .accessible_name("Inbox, 99+")
                            .track_focus(focus)
                            .h(20)
                            .child("Inbox")
                            .on_click([&](auto&, ui::Window&, ui::App&) { clicks += 10; }))
                 .child(ui::div()
                            .id("send")
                            .role(ui::Role::Button)
                            .disabled()
                            .h(20)
                            .child("Send")
                            .on_click([&](auto&, ui::Window&, ui::App&) { clicks += 100; }))
                 .child(ui::div().h(20).child("plain text, no role"))
                 .child(ui::div().id("copy").role(ui::Role::MenuItem).selected().h(20).child("Copy")));
}

TEST_F(Accessibility, WindowTreeHasRolesNamesAndStates) {
  int clicks = 0;
  ui::FocusHandle focus;
  open([&](ui::Window&, ui::App&) { return screen(clicks, true, 1, focus); });
  QAccessibleInterface* win = root();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->role(), QAccessible::Window);
  EXPECT_EQ(name(win), "Main");
  EXPECT_EQ(win->parent(), QAccessible::queryAccessibleInterface(qApp));
  ASSERT_EQ(win->childCount(), 2);

  QAccessibleInterface* nav = win->child(0);
  QAccessibleInterface* group = win->child(1);
  ASSERT_EQ(nav->childCount(), 2);
  ASSERT_EQ(group->childCount(), 4);  // the text without a role is not there
  struct Case {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    QString name;
    bool checkable, checked, selected, disabled, focusable;
  };
  const Case cases[] = {
      {nav, QAccessible::PageTabList, "Settings", false, false, false, false, false},
      {nav->child(0), QAccessible::PageTab, "General (new)", false, false, false, false, false},
      {nav->child(1), QAccessible::PageTab, "Looks (new)", false, false, true, false, false},
      {group, QAccessible::Grouping, "", false, false, false, false, false},
      {group->child(0), QAccessible::Button, "Dark mode", true, true, false, false, false},
      {group->child(1), QAccessible::Button, "Inbox, 99+", false, false, false, false, true},
      {group->child(2), QAccessible::Button, "Send", false, false, false, true, false},
      {group->child(3), QAccessible::MenuItem, "Copy", false, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(name(c.iface).toStdString());
    ASSERT_NE(c.iface, nullptr);
    EXPECT_TRUE(c.iface->isValid());
    EXPECT_EQ(c.iface->role(), c.role);
    EXPECT_EQ(name(c.iface), c.name);
    const QAccessible::State s = c.iface->state();
    EXPECT_EQ(bool(s.checkable), c.checkable);
    EXPECT_EQ(bool(s.checked), c.checked);
    EXPECT_EQ(bool(s.selected), c.selected);
    EXPECT_EQ(bool(s.disabled), c.disabled);
    EXPECT_EQ(bool(s.focusable), c.focusable);
    EXPECT_FALSE(s.focused);
    EXPECT_EQ(c.iface->window(), &qwindow);
    // Navigation agrees both ways.
    QAccessibleInterface* parent = c.iface->parent();
    ASSERT_NE(parent, nullptr);
    const int index = parent->indexOfChild(c.iface);
    ASSERT_GE(index, 0);
    EXPECT_EQ(parent->child(index), c.iface);
  }
  EXPECT_EQ(win->child(2), nullptr);
  EXPECT_EQ(nav->child(-1), nullptr);
  EXPECT_EQ(nav->indexOfChild(group->child(0)), -1);
}

TEST_F(Accessibility, RectsAreOnTheScreenAndHitTestingFindsTheDeepestElement) {
  int clicks = 0;
  ui::FocusHandle focus;
  open([&](ui::Window&, ui::App&) { return screen(clicks, false, 0, focus); });
  QAccessibleInterface* win = root();
  EXPECT_EQ(win->rect(), QRect(100, 50, 400, 300));
  QAccessibleInterface* nav = win->child(0);
  QAccessibleInterface* group = win->child(1);
  EXPECT_EQ(nav->rect(), QRect(100, 50, 100, 300));
  EXPECT_EQ(nav->child(1)->rect(), QRect(100, 80, 100, 30));
  // The group has 10 px of padding; its rows are 20 px high.
  EXPECT_EQ(group->child(1)->rect(), QRect(210, 80, 180, 20));

  EXPECT_EQ(win->childAt(150, 95), nav->child(1));
  EXPECT_EQ(win->childAt(250, 85), group->child(1));
  EXPECT_EQ(win->childAt(250, 55), group);   // in the padding
  EXPECT_EQ(win->childAt(50, 55), nullptr);  // off the window
  EXPECT_EQ(group->childAt(250, 145), group->child(3));
}

TEST_F(Accessibility, PressRunsTheClickUnlessDisabled) {
  int clicks = 0;
  bool dark = false;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) { return screen(clicks, dark, 0, focus); });
  QAccessibleInterface* group = root()->child(1);
  struct Case {
    int child;
    bool pressable;
    int clicks;
  };
  const Case cases[] = {{0, true, 1}, {1, true, 10}, {2, false, 0}, {3, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.child);
    QAccessibleInterface* e = group->child(c.child);
    auto* action = e->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames().contains(QAccessibleActionInterface::pressAction()), c.pressable);
    clicks = 0;
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, c.clicks);
  }
  // The switch's new state shows in the next frame, on the same interface, and is announced.
  QAccessibleInterface* sw = group->child(0);
  EXPECT_FALSE(sw->state().checked);
  events().clear();
  dark = true;
  w.refresh();
  w.draw();
  EXPECT_EQ(group->child(0), sw);
  EXPECT_TRUE(sw->state().checked);
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].first, QAccessible::StateChanged);
  EXPECT_EQ(events()[0].second, "Dark mode");
  w.refresh();
  w.draw();
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(Accessibility, ChangedSelectionIsAnnounced) {
  int clicks = 0, selected = 0;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) { return screen(clicks, false, selected, focus); });
  QAccessibleInterface* nav = root()->child(0);
  QAccessibleInterface* first = nav->child(0);
  QAccessibleInterface* second = nav->child(1);
  EXPECT_TRUE(first->state().selected);
  selected = 1;
  w.refresh();
  w.draw();
  EXPECT_FALSE(first->state().selected);
  EXPECT_TRUE(second->state().selected);
  std::vector<std::pair<QAccessible::Event, QString>> expected = {
      {QAccessible::StateChanged, "General (new)"}, {QAccessible::StateChanged, "Looks (new)"}};
  auto got = events();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

TEST_F(Accessibility, FocusMovesAreAnnouncedOnceAfterTheFrame) {
  int clicks = 0;
  ui::FocusHandle focus, other;
  bool second = false;
  auto& w = open([&](ui::Window&, ui::App&) {
    auto s = screen(clicks, false, 0, focus);
    if (!second)
      return s;
    return ui::AnyElement(
        ui::div()
            .size_full()
            .child(std::move(s))
            .child(ui::div().id("late").role(ui::Role::Button).track_focus(other).child("Later")));
  });
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(root()->focusChild(), nullptr);

  w.focus(focus);
  EXPECT_TRUE(events().empty());  // the tree changes with the next frame
  w.draw();
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].first, QAccessible::Focus);
  EXPECT_EQ(events()[0].second, "Inbox, 99+");
  QAccessibleInterface* inbox = root()->focusChild();
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(name(inbox), "Inbox, 99+");
  EXPECT_TRUE(inbox->state().focused);

  w.refresh();
  w.draw();
  EXPECT_EQ(events().size(), 1u);  // unchanged focus is not announced again

  second = true;
  w.focus(other);
  w.draw();
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].first, QAccessible::Focus);
  EXPECT_EQ(events()[1].second, "Later");
  EXPECT_FALSE(inbox->state().focused);

  // Focus on an element without a role says nothing.
  ui::FocusHandle plain;
  w.focus(plain);
  w.draw();
  EXPECT_EQ(events().size(), 2u);
  EXPECT_EQ(root()->focusChild(), nullptr);
}

TEST_F(Accessibility, ChangedNamesAreAnnounced) {
  std::string badge = "Inbox, 5";
  auto& w = open([&](ui::Window&, ui::App&) {
    return ui::div().child(ui::div().role(ui::Role::Button).accessible_name(badge).child("Inbox"));
  });
  QAccessibleInterface* inbox = root()->child(0);
  EXPECT_EQ(name(inbox), "Inbox, 5");
  badge = "Inbox, 99+";
  w.refresh();
  w.draw();
  EXPECT_EQ(name(inbox), "Inbox, 99+");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].first, QAccessible::NameChanged);
  EXPECT_EQ(events()[0].second, "Inbox, 99+");
}

// A menu drawn on top, deferred from deep inside, is a child of the window.
TEST_F(Accessibility, DeferredPopupsHangFromTheWindow) {
  open([&](ui::Window&, ui::App&) {
    return ui::div().size_full().child(
        ui::div()
            .role(ui::Role::Group)
            .child(ui::div()
                       .role(ui::Role::Button)
                       .child("Open")
                       .child(ui::deferred(ui::anchored().position({50, 60}).child(ui::div().w(80).child(
                           ui::div().role(ui::Role::MenuItem).w(80).h(20).child("Rename")))))));
  });
  QAccessibleInterface* win = root();
  ASSERT_EQ(win->childCount(), 2);
  EXPECT_EQ(win->child(0)->role(), QAccessible::Grouping);
  EXPECT_EQ(name(win->child(0)->child(0)), "Open");
  QAccessibleInterface* item = win->child(1);
  EXPECT_EQ(item->role(), QAccessible::MenuItem);
  EXPECT_EQ(name(item), "Rename");
  EXPECT_EQ(item->rect(), QRect(150, 110, 80, 20));
  EXPECT_EQ(win->childAt(160, 115), item);
}

TEST_F(Accessibility, ElementsThatGoAwayInvalidateTheirInterfaces) {
  int clicks = 0;
  bool shown = true;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) {
    return shown ? screen(clicks, false, 0, focus) : ui::AnyElement(ui::div().size_full());
  });
  QAccessibleInterface* nav = root()->child(0);
  const QAccessible::Id id = QAccessible::uniqueId(nav);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nav);
  shown = false;
  w.refresh();
  w.draw();
  EXPECT_EQ(root()->childCount(), 0);
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back().first, QAccessible::ObjectDestroyed);
}

TEST_F(Accessibility, AWindowThatClosesLeavesAnEmptyRoot) {
  int clicks = 0;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) { return screen(clicks, false, 0, focus); });
  QAccessibleInterface* tab = root()->child(0)->child(0);
  const QAccessible::Id id = QAccessible::uniqueId(tab);
  app.remove_window(w.handle());
  dispatcher->run_until_parked();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(root()->childCount(), 0);
}

// The form-like screen: a dialog holding a check box, two text fields (one a password), a slider
// and a list, and a menu.
struct Form {
  bool agreed = false;
  ui::AccessibleText name{"Žluťoučký kůň", 5, 2};  // the caret inside "ť"
  double volume = 40;
  int chosen = 1;

  ui::AnyElement operator()(ui::Window&, ui::App&) {
    auto list = ui::div().id("people").role(ui::Role::List).accessible_name("People").flex_col();
    for (int i = 0; i < 3; ++i)
      list.child(ui::div()
                     .id(ui::ElementId("person", i))
                     .role(ui::Role::ListItem)
                     .selected(i == chosen)
                     .h(20)
                     .child(i == 0   ? "Ema"
                            : i == 1 ? "Petr"
                                     : "Jana"));
    return ui::div()
        .size_full()
        .flex_col()
        .child(ui::div()
                   .id("dialog")
                   .role(ui::Role::Dialog)
                   .modal()
                   .accessible_name("New meeting")
                   .flex_col()
                   .child(ui::div()
                              .id("agree")
                              .role(ui::Role::CheckBox)
                              .toggled(agreed)
                              .h(20)
                              .child("Send invites"))
                   .child(ui::div()
                              .id("name")
                              .role(ui::Role::TextField)
                              .accessible_name("Title")
                              .accessible_text(name)
                              .h(20)
                              .child(name.value))
                   .child(ui::div()
                              .id("password")
                              .role(ui::Role::TextField)
                              .accessible_name("Password")
                              .accessible_text({"tajné✓", 3, 3, false, false, true})
                              .h(20))
                   .child(ui::div()
                              .id("volume")
                              .role(ui::Role::Slider)
                              .accessible_name("Volume")
                              .accessible_value({volume, 0, 100, 5},
                                                [this](ui::Window&, ui::App&, double v) { volume = v; })
                              .h(20))
                   .child(std::move(list)))
        .child(ui::div()
                   .id("menu")
                   .role(ui::Role::Menu)
                   .child(ui::div().id("rename").role(ui::Role::MenuItem).h(20).child("Rename")));
  }
};

TEST_F(Accessibility, FieldsSlidersListsDialogsAndMenusHaveTheirRolesAndInterfaces) {
  Form form;
  auto& w = open([&](ui::Window& w, ui::App& a) { return form(w, a); });
  QAccessibleInterface* win = root();
  ASSERT_EQ(win->childCount(), 2);
  QAccessibleInterface* dialog = win->child(0);
  ASSERT_EQ(dialog->childCount(), 5);
  QAccessibleInterface* check = dialog->child(0);
  QAccessibleInterface* field = dialog->child(1);
  QAccessibleInterface* password = dialog->child(2);
  QAccessibleInterface* slider = dialog->child(3);
  QAccessibleInterface* list = dialog->child(4);
  QAccessibleInterface* menu = win->child(1);

  struct Case {
    QAccessibleInterface* iface;
    QAccessible::Role role;
    QString name;
  };
  const Case cases[] = {
      {dialog, QAccessible::Dialog, "New meeting"},  // not named by the text it holds
      {check, QAccessible::CheckBox, "Send invites"},
      {field, QAccessible::EditableText, "Title"},
      {password, QAccessible::EditableText, "Password"},
      {slider, QAccessible::Slider, "Volume"},
      {list, QAccessible::List, "People"},
      {list->child(1), QAccessible::ListItem, "Petr"},
      {menu, QAccessible::PopupMenu, ""},
      {menu->child(0), QAccessible::MenuItem, "Rename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ASSERT_NE(c.iface, nullptr);
    EXPECT_EQ(c.iface->role(), c.role);
    EXPECT_EQ(name(c.iface), c.name);
    // Only fields have text and only sliders a value.
    EXPECT_EQ(c.iface->textInterface() != nullptr, c.role == QAccessible::EditableText);
    EXPECT_EQ(c.iface->valueInterface() != nullptr, c.role == QAccessible::Slider);
  }
  EXPECT_TRUE(dialog->state().modal);
  EXPECT_TRUE(check->state().checkable);
  EXPECT_FALSE(check->state().checked);
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_TRUE(list->child(1)->state().selectable);
  EXPECT_FALSE(list->child(0)->state().selected);

  // Text and offsets count UTF-16 units of the shown text; the selection runs from the anchor to
  // the caret whichever comes first.
  QAccessibleTextInterface* text = field->textInterface();
  EXPECT_TRUE(field->state().editable);
  EXPECT_FALSE(field->state().multiLine);
  EXPECT_EQ(field->text(QAccessible::Value), QString::fromUtf8("Žluťoučký kůň"));
  EXPECT_EQ(text->characterCount(), 13);
  EXPECT_EQ(text->cursorPosition(), 3);  // before "ť", whose second byte it points at
  ASSERT_EQ(text->selectionCount(), 1);
  int start = -1, end = -1;
  text->selection(0, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(text->text(1, 3), QString::fromUtf8("lu"));
  EXPECT_EQ(text->text(10, 99), QString::fromUtf8("kůň"));

  // A password never leaves: one bullet per character.
  QAccessibleTextInterface* secret = password->textInterface();
  EXPECT_TRUE(password->state().passwordEdit);
  EXPECT_EQ(password->text(QAccessible::Value), QString(6, QChar(0x2022)));
  EXPECT_EQ(secret->text(0, -1), QString(6, QChar(0x2022)));
  EXPECT_EQ(secret->cursorPosition(), 3);
  EXPECT_EQ(secret->selectionCount(), 0);

  // The slider's value can be set, within its range, and the change is announced.
  QAccessibleValueInterface* value = slider->valueInterface();
  EXPECT_EQ(value->currentValue().toDouble(), 40);
  EXPECT_EQ(value->minimumValue().toDouble(), 0);
  EXPECT_EQ(value->maximumValue().toDouble(), 100);
  EXPECT_EQ(value->minimumStepSize().toDouble(), 5);
  value->setCurrentValue(250);
  EXPECT_EQ(form.volume, 100);
  value->setCurrentValue(QString("not a number"));
  EXPECT_EQ(form.volume, 100);
  events().clear();
  w.refresh();
  w.draw();
  EXPECT_EQ(value->currentValue().toDouble(), 100);
  EXPECT_EQ(slider->text(QAccessible::Value), "100");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].first, QAccessible::ValueChanged);

  // Typing and moving the caret are announced on the field.
  events().clear();
  form.name = {"Žluťoučký kůň!", 20, 20};
  w.refresh();
  w.draw();
  std::vector<QAccessible::Event> kinds;
  for (const auto& e : events())
    kinds.push_back(e.first);
  const std::vector<QAccessible::Event> expected = {QAccessible::TextUpdated, QAccessible::TextCaretMoved,
                                                    QAccessible::TextSelectionChanged};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(text->cursorPosition(), 14);
  EXPECT_EQ(text->selectionCount(), 0);
}

// Keys stay put from frame to frame: an element's id, or its place.
TEST(AccessibleTree, KeysFollowIdsOrPlaces) {
  auto build = [](ui::AccessibleTree& t, bool extra_first) {
    t.clear();
    if (extra_first) {
      t.begin({ui::Role::Button}, std::nullopt, {}, std::nullopt, nullptr);
      t.end();
    }
    t.begin({ui::Role::Group}, std::nullopt, {}, std::nullopt, nullptr);
    t.begin({ui::Role::Button}, 42, {}, std::nullopt, nullptr);
    t.end();
    t.begin({ui::Role::Button}, std::nullopt, {}, std::nullopt, nullptr);
    t.end();
    t.end();
  };
  ui::AccessibleTree a, b;
  build(a, false);
  build(b, false);
  ASSERT_EQ(a.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(a[i].key, b[i].key);
  EXPECT_EQ(a[1].key, 42u);
  EXPECT_NE(a[0].key, a[2].key);
  build(b, true);
  EXPECT_EQ(b.find(42), 2u);
  EXPECT_EQ(b.child_count(ui::AccessibleTree::kNone), 2u);
  EXPECT_EQ(b.child(ui::AccessibleTree::kNone, 1), 1u);
  EXPECT_EQ(b.child(1, 1), 3u);
  EXPECT_EQ(b.child(1, 2), ui::AccessibleTree::kNone);
}

}  // namespace
