// The real zel program on an X server of its own (Xvfb) against the demo
// service, driven through its control channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QImage>
#include <cstdlib>

#include "lib/base/file.h"
#include "zel/app/tests/program/driver.h"

namespace {

using namespace std::chrono_literals;
using namespace zel_driver;
namespace fs = std::filesystem;

constexpr const char* kDemoPassword = "four green ferns";

// The seeded week ends here, so that every run draws the same messages at the same times.
constexpr const char* kDemoNow = "1765900000";

// Share of pixels whose colour differs by more than a little: text antialiasing
// may move a pixel's shade, never a whole region.
double differing_share(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return 1.0;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  std::size_t differing = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      const int d =
          std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
      if (d > 48)
        ++differing;
    }
  }
  return static_cast<double>(differing) / static_cast<double>(x.width() * x.height());
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zel-program-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    for (const char* sub : {"config", "data", "state", "service"})
      fs::create_directories(folder / sub);
    // A runtime folder of this test alone, with a short name: the single-instance socket lives there,
    // and socket paths are limited to 107 bytes.
    char runtime_name[] = "/tmp/zr-XXXXXX";
    ASSERT_NE(::mkdtemp(runtime_name), nullptr);
    runtime = runtime_name;
    display = start_xvfb(xvfb);
    if (!display)
      GTEST_SKIP() << "Xvfb is not installed or did not start (Debian package xvfb)";
    profile = {{"XDG_CONFIG_HOME", (folder / "config").string()},
               {"XDG_DATA_HOME", (folder / "data").string()},
               {"XDG_STATE_HOME", (folder / "state").string()},
               {"XDG_RUNTIME_DIR", runtime.string()},
               {"TZ", "UTC"}};
  }
  void TearDown() override {
    for (const auto& failure : control.failures)
      ADD_FAILURE() << failure;
    zel.stop();
    service.stop();
    xvfb.stop();
    if (!runtime.empty())
      fs::remove_all(runtime);
    if (!std::getenv("ZEL_KEEP_TEST_FOLDER"))
      fs::remove_all(folder);
  }

  // The demo service, signed in to from this test's profile unless `enrol` is off; its address.
  std::string start_service(int every, bool enrol = true) {
    std::vector<std::string> args = {ZEL_DEMO_SERVICE,
                                     "--folder",
                                     (folder / "service").string(),
                                     "--every",
                                     std::to_string(every),
                                     "--now",
                                     kDemoNow,
                                     "--log"};
    if (enrol)
      args.push_back("--enrol");
    auto env = profile;
    env["ZEL_DEMO_PASSWORD"] = kDemoPassword;
    const bool started = service.start(args, env, folder / "service.log");
    EXPECT_TRUE(started);
    EXPECT_TRUE(wait_until([&] { return fs::exists(folder / "service" / "base"); }));
    auto base = base::read_file(folder / "service" / "base");
    return base ? *base : "";
  }

  // The client with a control channel, connected to.
  void start_zel(const std::string& base) {
    launch_zel(base);
    connect_control();
  }
  // The client with a control channel, which starts with the main window.
  void launch_zel(const std::string& base) {
    port = free_port();
    const auto env = display_env();
    ASSERT_TRUE(zel.start({ZEL_PROGRAM, "--server", base, "--control", std::to_string(port)}, env,
                          folder / "zel.log"));
  }
  void connect_control() {
    const fs::path key_file = folder / "config" / "zel" / ("control-key.local-" + std::to_string(port));
    ASSERT_TRUE(wait_until([&] { return fs::exists(key_file); })) << log();
    auto key = base::read_file(key_file);
    ASSERT_TRUE(key);
    ASSERT_TRUE(control.connect(port, *key));
  }

  json::Value inspect() { return control.result("app.inspect"); }

  // The texts of the messages the window shows.
  std::vector<std::string> shown_texts() {
    std::vector<std::string> out;
    const json::Value state = inspect();
    if (const json::Value* messages = state.find("messages"); messages && messages->as_array()) {
      for (const auto& m : *messages->as_array())
        out.push_back(*m.find("text")->as_string());
    }
    return out;
  }

  std::string log(const std::string& name = "zel.log") {
    auto text = base::read_file(folder / name);
    return text ? *text : "";
  }

  std::map<std::string, std::string> display_env() {
    auto env = profile;
    env["DISPLAY"] = *display;
    env["QT_QPA_PLATFORM"] = "xcb";
    env["SSL_CERT_FILE"] = (folder / "service" / "ca" / "ca.pem").string();
    return env;
  }

  fs::path folder, runtime;
  Process xvfb, service, zel;
  std::optional<std::string> display;
  std::map<std::string, std::string> profile;
  int port = 0;
  Control control;
};

TEST_F(Program, OpensTheMainWindowSignedInAndQuitsCleanly) {
  const std::string base = start_service(0);
  start_zel(base);
  // Signed in, the first space open with its messages and everyone's pictures.
  ASSERT_TRUE(wait_until([&] {
    const json::Value state = inspect();
    const json::Value* signed_in = state.find("signed_in");
    return signed_in && *signed_in->as_bool() && !shown_texts().empty();
  })) << log();
  const json::Value state = inspect();
  EXPECT_EQ(json::write(*state.find("place")), R"({"kind":"channel","space":100,"name":"General"})");
  EXPECT_EQ(*state.find("window")->find("title")->as_string(), "z\xC3\xA9l");

  // The picture of the window once it has settled (pictures arrive after the messages).
  const fs::path shot = folder / "main_window.png";
  QImage last;
  ASSERT_TRUE(wait_until(
      [&] {
        json::Value params = json::Value::object();
        params["path"] = shot.string();
        control.result("app.screenshot", params);
        QImage now(QString::fromStdString(shot.string()));
        const bool settled = !last.isNull() && differing_share(now, last) == 0.0;
        last = now;
        return settled;
      },
      20s));
  const fs::path reviewed = fs::path(ZEL_SCREENSHOTS) / "main_window.png";
  if (std::getenv("ZEL_UPDATE_SCREENSHOTS") || !fs::exists(reviewed)) {
    fs::copy_file(shot, reviewed, fs::copy_options::overwrite_existing);
  }
  const double share = differing_share(last, QImage(QString::fromStdString(reviewed.string())));
  EXPECT_LT(share, 0.01) << "the window differs from " << reviewed << " in " << share * 100
                         << "% of its pixels";

  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();
}

// Typing into the focused window as a person would (xdotool, through the X server's test extension).
bool type_keys(const std::string& display, const std::vector<std::string>& args) {
  if (!fs::exists("/usr/bin/xdotool"))
    return false;
  Process xdotool;
  std::vector<std::string> command = {"/usr/bin/xdotool"};
  command.insert(command.end(), args.begin(), args.end());
  return xdotool.start(command, {{"DISPLAY", display}}) && xdotool.wait(20s) == 0;
}

TEST_F(Program, WithoutAStoredSessionTheSignInWindowOpensAndSigningInOpensTheMainWindow) {
  if (!fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  const std::string base = start_service(0, false);
  launch_zel(base);
  ASSERT_TRUE(wait_until([&] { return log().find("the sign-in is ready") != std::string::npos; })) << log();
  EXPECT_EQ(log().find("the main window is open"), std::string::npos);

  // Keys typed before the window is shown go nowhere: wait for it (under load it comes late).
  ASSERT_TRUE(type_keys(*display, {"search", "--sync", "--onlyvisible", "--pid", std::to_string(zel.pid())}));
  // The name field has the focus; Tab leads to the password, Enter signs in.
  ASSERT_TRUE(type_keys(*display, {"type", "--delay", "20", "ema@marvask.example"}));
  ASSERT_TRUE(type_keys(*display, {"key", "Tab"}));
  ASSERT_TRUE(type_keys(*display, {"type", "--delay", "20", kDemoPassword}));
  ASSERT_TRUE(type_keys(*display, {"key", "Return"}));
  ASSERT_TRUE(wait_until([&] { return log().find("the main window is open") != std::string::npos; }))
      << log() << log("service.log");
  connect_control();
  ASSERT_TRUE(wait_until([&] {
    const json::Value* signed_in = inspect().find("signed_in");
    return signed_in && *signed_in->as_bool() && !shown_texts().empty();
  })) << log();
  EXPECT_EQ(*inspect().find("window")->find("title")->as_string(), "z\xC3\xA9l");
  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();

  // The session was kept: the next start goes straight to the main window.
  fs::remove(folder / "zel.log");
  start_zel(base);
  ASSERT_TRUE(wait_until([&] { return !shown_texts().empty(); })) << log();
  EXPECT_EQ(log().find("the sign-in window is open"), std::string::npos) << log();
  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();
}

TEST_F(Program, TypingInAChatTellsTheServiceAndEnterSendsTheMessageOnce) {
  if (!fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  const std::string base = start_service(0);
  start_zel(base);
  ASSERT_TRUE(wait_until([&] { return !shown_texts().empty(); })) << log();
  json::Value open = json::Value::object();
  open["space"] = 300;
  control.result("place.open", open);
  ASSERT_TRUE(wait_until([&] {
    const auto texts = shown_texts();
    return json::write(*inspect().find("place")) == R"({"kind":"chat","space":300,"name":"Launch crew"})" &&
           !texts.empty();
  }));

  // The composer has the keyboard (the window has the pointer, so the X server gives it the keys);
  // typing is announced on the live socket, Enter sends.
  ASSERT_TRUE(type_keys(*display, {"search", "--onlyvisible", "--name", "z", "windowfocus"}));
  ASSERT_TRUE(type_keys(*display, {"mousemove", "800", "842"}));
  ASSERT_TRUE(type_keys(*display, {"click", "1"}));
  ASSERT_TRUE(type_keys(*display, {"type", "--delay", "30", "Lunch at noon?"}));
  ASSERT_TRUE(wait_until([&] {
    return log("service.log").find(R"(WS {"t":"typing","thread":)") != std::string::npos;
  })) << log("service.log");
  ASSERT_TRUE(type_keys(*display, {"key", "Return"}));
  const auto count = [&] {
    const auto texts = shown_texts();
    return std::count(texts.begin(), texts.end(), std::string("Lunch at noon?"));
  };
  ASSERT_TRUE(wait_until([&] { return count() == 1; })) << log();
  ASSERT_TRUE(wait_until([&] {
    return log("service.log").find("POST /api/spaces/300/chat") != std::string::npos;
  })) << log("service.log");
  // The live echo and the reload after the send leave one copy.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(count(), 1);

  // Scrolled to the top, the chat asks for the page before its oldest message.
  ASSERT_TRUE(type_keys(*display, {"mousemove", "800", "400"}));
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(type_keys(*display, {"click", "--repeat", "10", "--delay", "10", "4"}));
  EXPECT_TRUE(wait_until([&] {
    return log("service.log").find("GET /api/spaces/300/chat?before=") != std::string::npos;
  })) << log("service.log");
  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();
}

TEST_F(Program, SigningOutTellsTheServiceAndGoesBackToTheSignInWindow) {
  const std::string base = start_service(0);
  start_zel(base);
  ASSERT_TRUE(wait_until([&] { return !shown_texts().empty(); })) << log();
  EXPECT_EQ(json::write(control.result("app.sign-out")), R"({"done":true})");
  ASSERT_TRUE(wait_until([&] { return log().find("the sign-in window is open") != std::string::npos; }))
      << log();
  EXPECT_TRUE(wait_until([&] {
    return log("service.log").find("POST /core/device/out") != std::string::npos;
  })) << log("service.log");
  EXPECT_EQ(log().find("the server was not told"), std::string::npos) << log();
  zel.stop();

  // Nobody is signed in any more: the next start shows the sign-in window.
  fs::remove(folder / "zel.log");
  launch_zel(base);
  ASSERT_TRUE(wait_until([&] { return log().find("the sign-in is ready") != std::string::npos; })) << log();
  EXPECT_EQ(log().find("the main window is open"), std::string::npos) << log();
}

TEST_F(Program, TheControlChannelOpensASpaceAndSendsAMessageThatComesBack) {
  const std::string base = start_service(0);
  start_zel(base);
  ASSERT_TRUE(wait_until([&] { return !shown_texts().empty(); })) << log();

  json::Value open = json::Value::object();
  open["space"] = 300;
  EXPECT_EQ(json::write(control.result("place.open", open)), R"({"opened":{"space":300}})");
  ASSERT_TRUE(wait_until([&] {
    return json::write(*inspect().find("place")) == R"({"kind":"chat","space":300,"name":"Launch crew"})";
  }));

  json::Value post = json::Value::object();
  post["text"] = "  The deck is ready for Thursday  ";
  EXPECT_EQ(json::write(control.result("message.post", post)), R"({"space":300})");
  // Back from the service through the live socket: a message of the space, not the outbox's copy.
  ASSERT_TRUE(wait_until([&] {
    const auto texts = shown_texts();
    return !texts.empty() && texts.back() == "The deck is ready for Thursday";
  })) << log();

  json::Value unknown = control.call("space.fly");
  EXPECT_EQ(json::write(*unknown.find("error")), R"("unknown method or command: space.fly")");
  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();
}

TEST_F(Program, ALaterStartHandsItsLinkToTheRunningClientAndEnds) {
  const std::string base = start_service(0);
  // Without a control port the first start claims the single instance.
  ASSERT_TRUE(zel.start({ZEL_PROGRAM, "--server", base}, display_env(), folder / "zel.log"));
  ASSERT_TRUE(wait_until([&] { return log().find("the main window is open") != std::string::npos; }))
      << log();
  ASSERT_TRUE(wait_until([&] {
    return log("service.log").find("GET /api/spaces/100/feed") != std::string::npos;
  })) << log("service.log")
      << log();

  Process second;
  ASSERT_TRUE(second.start({ZEL_PROGRAM, "--server", base, "--open", "zel://space/300"}, display_env(),
                           folder / "second.log"));
  EXPECT_EQ(second.wait(20s), 0) << log("second.log");
  EXPECT_EQ(log("second.log").find("starts"), std::string::npos)
      << "the second start went on: " << log("second.log");
  // The first opens the room: its chat page is asked for.
  EXPECT_TRUE(wait_until([&] {
    return log("service.log").find("GET /api/spaces/300/chat") != std::string::npos;
  })) << log();
  EXPECT_NE(log().find("opening zel://space/300"), std::string::npos) << log();
}

TEST_F(Program, TheActivityPagePeeksAtAConversationAndOpensIt) {
  if (!fs::exists("/usr/bin/xdotool"))
    GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
  const std::string base = start_service(0);
  start_zel(base);
  ASSERT_TRUE(wait_until([&] { return !shown_texts().empty(); })) << log();
  ASSERT_TRUE(type_keys(*display, {"search", "--onlyvisible", "--name", "z", "windowfocus"}));
  // The strip's Activity place, then the newest entry of the feed (positions within the window).
  ASSERT_TRUE(type_keys(*display, {"search", "--onlyvisible", "--name", "z", "mousemove", "--window", "%1",
                                   "32", "100", "sleep", "0.5", "click", "1"}));
  ASSERT_TRUE(wait_until([&] { return json::write(*inspect().find("place")) == R"({"kind":"activity"})"; }))
      << json::write(inspect());
  ASSERT_TRUE(type_keys(*display, {"search", "--onlyvisible", "--name", "z", "mousemove", "--window", "%1",
                                   "480", "92", "sleep", "0.5", "click", "1"}));
  ASSERT_TRUE(wait_until([&] { return log("service.log").find("&around=") != std::string::npos; }))
      << log("service.log");
  // "Go to chat" or "Go to channel" at the right end of the peek's header opens the conversation there.
  ASSERT_TRUE(wait_until([&] {
    (void)type_keys(*display, {"search", "--onlyvisible", "--name", "z", "mousemove", "--window", "%1",
                               "1270", "28", "sleep", "0.5", "click", "1"});
    return json::write(*inspect().find("place")) == R"({"kind":"inbox"})" && !shown_texts().empty();
  })) << json::write(inspect());
  control.result("app.quit");
  EXPECT_EQ(zel.wait(20s), 0) << log();
}

}  // namespace
