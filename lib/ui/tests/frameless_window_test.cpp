#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#ifdef ZEL_UI_TEST_XCB
#include <xcb/xcb.h>
#endif

#include "lib/ui/chrome.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/element.h"

extern char** environ;

// A real frameless window on an X server of its own (Xvfb, no window
// manager), driven with synthetic pointer events.
namespace {

using namespace std::chrono_literals;

std::optional<std::string> find_xvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const auto path = std::filesystem::path(dir) / "Xvfb";
    if (std::filesystem::exists(path))
      return path.string();
  }
  return std::nullopt;
}

class Xvfb {
 public:
  // The server picks a free display itself and tells us its number, so that
  // test binaries running side by side never race for one.
  bool start(const std::string& binary) {
    int fds[2];
    if (pipe(fds) != 0)
      return false;
    std::vector<std::string> args = {
        binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const bool spawned = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (!spawned) {
      pid_ = 0;
      close(fds[0]);
      return false;
    }
    // The number arrives once the server accepts connections; end of file: it failed.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number.empty()) {
      stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  void stop() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  ~Xvfb() { stop(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

template <class F>
bool wait_for(F done) {
  for (int i = 0; i < 1000; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (done())
      return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

// Each test gets an X server and a GUI application of its own.
class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto binary = find_xvfb();
    if (!binary)
      GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb); the real-window test needs it";
    if (!server_.start(*binary))
      GTEST_SKIP() << "Xvfb did not start; the real-window test needs an X server";
    setenv("DISPLAY", server_.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    qapp_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override {
    qapp_.reset();
    server_.stop();
  }

  Xvfb server_;

 private:
  int argc_ = 1;
  char name_[16] = "ui_window_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> qapp_;
};
using FramelessWindow = RealWindow;
using WindowChrome = RealWindow;

TEST_F(FramelessWindow, DragsResizesMaximisesAndCloses) {
  {
    ui::App app(ui::qt_dispatcher());
    ui::WindowOptions options;
    options.title = "frameless";
    options.size = {400, 300};
    options.min_size = ui::Size{200, 150};
    options.position = ui::Point{100, 100};
    int closes = 0;
    const auto handle = ui::open_window(app, options, [&](ui::Window&, ui::App&) {
      return ui::div()
          .size_full()
          .flex_col()
          .bg(ui::white())
          .child(ui::div()
                     .id("title-bar")
                     .h(40)
                     .w_full()
                     .flex_row()
                     .bg(ui::rgb(0xdddddd))
                     .on_mouse_down(ui::MouseButton::Left,
                                    [](const ui::MouseDownEvent& e, ui::Window& w, ui::App&) {
                                      if (e.click_count == 2) {
                                        w.zoom();
                                      } else {
                                        w.start_window_move();
                                      }
                                    })
                     .child(ui::div()
                                .id("close")
                                .role(ui::Role::Button)
                                .accessible_name("Close")
                                .ml_auto()
                                .w(46)
                                .h_full()
                                .bg(ui::rgb(0xc42b1c))
                                .on_mouse_down(ui::MouseButton::Left,
                                               [](auto&, ui::Window& w, auto&) { w.stop_propagation(); })
                                .on_click([&](auto&, ui::Window& w, ui::App& a) {
                                  ++closes;
                                  a.remove_window(w.handle());
                                })));
    });
    ui::Window* window = app.window(handle);
    auto* qw = dynamic_cast<QWindow*>(window->platform());
    ASSERT_NE(qw, nullptr);
    ASSERT_TRUE(wait_for([&] { return qw->isExposed(); }));
    EXPECT_TRUE(qw->flags() & Qt::FramelessWindowHint);
    ASSERT_TRUE(wait_for([&] { return qw->geometry() == QRect(100, 100, 400, 300); })) << qw->geometry().x();
    // The next press hits what the last frame drew: wait until the window took
    // its new size and draw a frame of that size before pressing again.
    const auto settle = [&](QSize size) {
      const bool sized = wait_for([&] {
        return qw->size() == size && window->viewport_size() == ui::Size{static_cast<float>(size.width()),
                                                                         static_cast<float>(size.height())};
      });
      window->draw(true);
      return sized;
    };
    ASSERT_TRUE(settle(QSize(400, 300)));

    // Dragging the title bar moves the window.
    QTest::mousePress(qw, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseMove(qw, QPoint(90, 50));
    // The pointer stayed where it was; the window moved under it.
    QTest::mouseRelease(qw, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(wait_for([&] { return qw->position() == QPoint(130, 130); }))
        << qw->position().x() << "," << qw->position().y();

    // The bottom-right corner resizes it, not below its minimum.
    QTest::mousePress(qw, Qt::LeftButton, {}, QPoint(397, 297));
    QTest::mouseMove(qw, QPoint(447, 337));
    QTest::mouseRelease(qw, Qt::LeftButton, {}, QPoint(447, 337));
    EXPECT_TRUE(settle(QSize(450, 340))) << qw->width() << "x" << qw->height();
    QTest::mousePress(qw, Qt::LeftButton, {}, QPoint(447, 337));
    QTest::mouseMove(qw, QPoint(50, 20));
    QTest::mouseRelease(qw, Qt::LeftButton, {}, QPoint(50, 20));
    EXPECT_TRUE(settle(QSize(200, 150))) << qw->width() << "x" << qw->height();
    QTest::mousePress(qw, Qt::LeftButton, {}, QPoint(197, 147));
    QTest::mouseMove(qw, QPoint(447, 337));
    QTest::mouseRelease(qw, Qt::LeftButton, {}, QPoint(447, 337));
    ASSERT_TRUE(settle(QSize(450, 340)));

    // A double click on the title bar maximises, another restores.
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(60, 20));
    const QRect screen = qw->screen()->availableGeometry();
    EXPECT_TRUE(wait_for([&] { return qw->geometry() == screen; }));
    EXPECT_TRUE(window->is_maximized());
    std::this_thread::sleep_for(600ms);  // the next presses are no double click of these
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(60, 20));
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_TRUE(wait_for([&] { return qw->geometry() == QRect(130, 130, 450, 340); }))
        << qw->geometry().x() << "," << qw->geometry().y() << " " << qw->width() << "x" << qw->height();
    EXPECT_FALSE(window->is_maximized());
    ASSERT_TRUE(settle(QSize(450, 340)));

    // Assistive technology finds the window's elements under the application.
    {
      QAccessibleInterface* app_root = QAccessible::queryAccessibleInterface(qApp);
      ASSERT_NE(app_root, nullptr);
      QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qw);
      ASSERT_NE(root, nullptr);
      EXPECT_GE(app_root->indexOfChild(root), 0);
      EXPECT_EQ(qw->accessibleRoot(), root);
      ASSERT_EQ(root->childCount(), 1);
      QAccessibleInterface* close = root->child(0);
      EXPECT_EQ(close->role(), QAccessible::Button);
      EXPECT_EQ(close->text(QAccessible::Name), "Close");
      EXPECT_EQ(close->rect(), QRect(130 + 450 - 46, 130, 46, 40));
      EXPECT_EQ(close->parent(), root);
    }

    // Window settings that change while it is open.
    window->set_title("renamed");
    EXPECT_EQ(qw->title(), "renamed");
    window->set_background(ui::WindowBackground::Transparent);
    window->draw(true);
    window->set_background(ui::WindowBackground::Opaque);
    EXPECT_EQ(window->bounds(), (ui::Bounds{{130, 130}, {450, 340}}));
    EXPECT_EQ(window->scale_factor(), 1.f);
    const auto screens = ui::displays();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_TRUE(screens[0].primary);
    EXPECT_EQ(screens[0].bounds.size, (ui::Size{1280, 800}));

    // Input method composition reaches the focused element's input handler.
    {
      struct Field : ui::InputHandler {
        std::string committed, preedit;
        std::optional<ui::Utf16Range> selected_text_range() override { return ui::Utf16Range{0, 0}; }
        std::optional<ui::Utf16Range> marked_text_range() override {
          return preedit.empty() ? std::nullopt : std::optional(ui::Utf16Range{0, 1});
        }
        std::string text_for_range(ui::Utf16Range) override { return committed; }
        void replace_text_in_range(std::optional<ui::Utf16Range>, std::string_view s) override {
          committed += s;
          preedit.clear();
        }
        void replace_and_mark_text_in_range(std::optional<ui::Utf16Range>,
                                            std::string_view s,
                                            std::optional<ui::Utf16Range>) override {
          preedit = s;
        }
        void unmark_text() override { preedit.clear(); }
        std::optional<ui::Bounds> bounds_for_range(ui::Utf16Range) override {
          return ui::Bounds{{12, 50}, {1, 16}};
        }
        std::optional<std::size_t> character_index_for_point(ui::Point) override { return 0; }
      };
      auto field = std::make_shared<Field>();
      ui::FocusHandle focus;
      window->set_accepts_focus(true);
      focus.focus(*window);
      // A text input registers its handler while it paints; each frame anew.
      window->handle_input(focus, field);
      QInputMethodEvent compose("c\u030c", {});
      QCoreApplication::sendEvent(qw, &compose);
      EXPECT_EQ(field->preedit, "c\u030c");
      window->handle_input(focus, field);
      QInputMethodEvent commit;
      commit.setCommitString("\u010d");
      QCoreApplication::sendEvent(qw, &commit);
      EXPECT_EQ(field->committed, "\u010d");
      EXPECT_TRUE(field->preedit.empty());
      window->handle_input(focus, field);
      QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle);
      QCoreApplication::sendEvent(qw, &query);
      EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
      EXPECT_EQ(query.value(Qt::ImCursorRectangle).toRectF(), QRectF(12, 50, 1, 16));
      window->refresh();
      window->draw();
    }

    // The close button closes it; its press never reached the drag area.
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(450 - 20, 20));
    EXPECT_TRUE(wait_for([&] { return app.windows().empty(); }));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(app.update_window(handle, [](ui::Window&, ui::App&) {}).error(), "window not found");
  }
}

#ifdef ZEL_UI_TEST_XCB
// A second client on the test's X server that plays the desktop: it can own
// the compositing manager's selection and offer KWin's blur on the root.
class FakeDesktop {
 public:
  explicit FakeDesktop(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    blur_ = intern("_KDE_NET_WM_BLUR_BEHIND_REGION");
  }
  ~FakeDesktop() { xcb_disconnect(c_); }
  void start_compositor() {
    owner_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, owner_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, owner_, intern("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
    sync();
  }
  void offer_blur() {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, blur_, XCB_ATOM_ATOM, 32, 1, &blur_);
    sync();
  }
  bool asks_for_blur(xcb_window_t window) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, blur_, XCB_ATOM_ANY, 0, 16), nullptr);
    const bool set = reply && reply->type == XCB_ATOM_CARDINAL;
    std::free(reply);
    return set;
  }

 private:
  xcb_atom_t intern(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
  }
  // A round trip: the server has handled everything sent before it.
  void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0, owner_ = 0;
  xcb_atom_t blur_ = 0;
};

TEST_F(WindowChrome, BackgroundFollowsWhatTheDesktopOffers) {
  {
    FakeDesktop desktop(server_.display());
    ui::App app(ui::qt_dispatcher());
    ui::WindowOptions options;
    options.size = {300, 200};
    options.position = ui::Point{50, 50};
    options.background = ui::WindowBackground::Blurred;
    const auto handle =
        ui::open_window(app, options, [](ui::Window&, ui::App&) { return ui::div().size_full(); });
    ui::Window* window = app.window(handle);
    auto* qw = dynamic_cast<QWindow*>(window->platform());
    ASSERT_NE(qw, nullptr);
    ASSERT_TRUE(wait_for([&] { return qw->isExposed(); }));
    const auto id = static_cast<xcb_window_t>(qw->winId());
    // The surface has its alpha channel from the start, whatever it shows first.
    EXPECT_EQ(qw->requestedFormat().alphaBufferSize(), 8);

    // A bare X server composites nothing: the window stays opaque.
    auto& chrome = ui::desktop_chrome(app);
    EXPECT_FALSE(chrome.support().compositing);
    EXPECT_EQ(window->applied_background(), ui::WindowBackground::Opaque);
    EXPECT_FALSE(desktop.asks_for_blur(id));

    desktop.start_compositor();
    EXPECT_TRUE(chrome.support().compositing);
    EXPECT_FALSE(chrome.support().blur);
    window->set_background(ui::WindowBackground::Blurred);
    EXPECT_EQ(window->applied_background(), ui::WindowBackground::Transparent);
    window->draw(true);

    desktop.offer_blur();
    EXPECT_TRUE(chrome.support().blur);
    window->set_background(ui::WindowBackground::Blurred);
    EXPECT_EQ(window->applied_background(), ui::WindowBackground::Blurred);
    EXPECT_TRUE(wait_for([&] { return desktop.asks_for_blur(id); }));
    window->draw(true);

    window->set_background(ui::WindowBackground::Opaque);
    EXPECT_TRUE(wait_for([&] { return !desktop.asks_for_blur(id); }));
    window->draw(true);

    // An inactive window gets the urgency hint; a badge with no launcher listening is no failure.
    window->set_active(false);
    window->flash();
    window->set_badge(ui::TaskbarBadge::of_count(4));
    EXPECT_EQ(window->badge().text(), "4");
    app.remove_window(handle);
    EXPECT_TRUE(wait_for([&] { return app.windows().empty(); }));
  }
}
#endif

using WindowKinds = RealWindow;

// The desktop's close asks the window first; popups and notifications stay on
// top, have no taskbar entry and take no focus, and a parent keeps a popup
// with the window it belongs to.
TEST_F(WindowKinds, DesktopCloseIsAskedAndPopupsFloatWithoutFocus) {
  ui::App app(ui::qt_dispatcher());
  auto open = [&](ui::WindowOptions o) {
    o.size = {200, 100};
    o.focus = false;
    return ui::open_window(app, std::move(o), [](ui::Window&, ui::App&) { return ui::div().size_full(); });
  };
  auto native = [&](ui::WindowHandle h) { return dynamic_cast<QWindow*>(app.window(h)->platform()); };
  const auto main = open({});
  ASSERT_NE(native(main), nullptr);
  EXPECT_EQ(native(main)->type(), Qt::Window);
  EXPECT_FALSE(native(main)->flags().testFlag(Qt::WindowStaysOnTopHint));
  struct Case {
    ui::WindowKind kind;
    bool with_parent;
  } cases[] = {{ui::WindowKind::PopUp, true}, {ui::WindowKind::Notification, false}};
  for (const auto& c : cases) {
    ui::WindowOptions o;
    o.kind = c.kind;
    if (c.with_parent)
      o.parent = main;
    QWindow* q = native(open(o));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->type(), Qt::Tool);
    EXPECT_TRUE(q->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(q->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(q->flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(q->transientParent(), c.with_parent ? native(main) : nullptr);
  }

  bool allow = false, closed = false;
  app.window(main)->on_should_close([&](ui::Window&, ui::App&) { return allow; });
  app.window(main)->on_closed([&](ui::Window&, ui::App&) { closed = true; });
  EXPECT_FALSE(native(main)->close());
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents();
  ASSERT_NE(app.window(main), nullptr);
  EXPECT_TRUE(native(main)->isVisible());
  EXPECT_FALSE(closed);
  allow = true;
  EXPECT_TRUE(native(main)->close());
  EXPECT_TRUE(wait_for([&] { return app.window(main) == nullptr; }));
  EXPECT_TRUE(closed);
}

}  // namespace
