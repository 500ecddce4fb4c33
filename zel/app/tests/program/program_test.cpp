// The real zel program on an X server of its own (Xvfb) against the demo
// service, driven through its control channel.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/base/file.h"
#include "lib/json/json.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The seeded week ends here, so that every run draws the same messages at the same times.
constexpr const char* kDemoNow = "1765900000";

// A child process with an environment of its own; stopped and reaped when dropped.
class Process {
 public:
  bool start(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env,
             const fs::path& output = "/dev/null") {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!env.contains(entry.substr(0, entry.find('='))))
        entries.push_back(entry);
    }
    for (const auto& [name, value] : env)
      entries.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& e : entries)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = args;
    for (auto& a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const bool spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
      pid_ = 0;
    return spawned;
  }
  // The exit code, once the process has ended within `limit`.
  std::optional<int> wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }
  void stop() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    if (!wait(5s)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  ~Process() { stop(); }
  // Takes over a process started elsewhere.
  void adopt(pid_t pid) { pid_ = pid; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

// Xvfb picks a free display and names it on a pipe.
std::optional<std::string> start_xvfb(Process& server) {
  const fs::path binary = "/usr/bin/Xvfb";
  if (!fs::exists(binary))
    return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0)
    return std::nullopt;
  std::vector<std::string> args = {
      binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
  close(fds[1]);
  if (!spawned) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  server.adopt(pid);
  if (number.empty())
    return std::nullopt;
  return ":" + number;
}

int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

template <class F>
bool wait_until(F done, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// A connection to the control channel.
class Control {
 public:
  bool connect(int port, std::string key) {
    key_ = std::move(key);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Control() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  json::Value call(const std::string& method, json::Value params = json::Value::object()) {
    json::Value request = json::Value::object();
    request["id"] = ++id_;
    request["key"] = key_;
    request["method"] = method;
    request["params"] = std::move(params);
    const std::string line = json::write(request) + "\n";
    if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
      return {};
    std::string reply;
    char c = 0;
    while (::recv(fd_, &c, 1, 0) == 1 && c != '\n')
      reply += c;
    auto value = json::parse(reply);
    return value ? *value : json::Value();
  }
  // The result of a call that must succeed.
  json::Value result(const std::string& method, json::Value params = json::Value::object()) {
    json::Value reply = call(method, std::move(params));
    const json::Value* ok = reply.find("ok");
    EXPECT_TRUE(ok && ok->as_bool() && *ok->as_bool()) << method << ": " << json::write(reply);
    const json::Value* result = reply.find("result");
    return result ? *result : json::Value();
  }

 private:
  int fd_ = -1;
  int id_ = 0;
  std::string key_;
};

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
    for (const char* sub : {"config", "data", "runtime", "service"})
      fs::create_directories(folder / sub);
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    display = start_xvfb(xvfb);
    if (!display)
      GTEST_SKIP() << "Xvfb is not installed or did not start (Debian package xvfb)";
    profile = {{"XDG_CONFIG_HOME", (folder / "config").string()},
               {"XDG_DATA_HOME", (folder / "data").string()},
               {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
               {"TZ", "UTC"}};
  }
  void TearDown() override {
    zel.stop();
    service.stop();
    xvfb.stop();
    if (!std::getenv("ZEL_KEEP_TEST_FOLDER"))
      fs::remove_all(folder);
  }

  // The demo service, signed in to from this test's profile; its address.
  std::string start_service(int every) {
    const bool started =
        service.start({ZEL_DEMO_SERVICE, "--folder", (folder / "service").string(), "--enrol", "--every",
                       std::to_string(every), "--now", kDemoNow, "--log"},
                      profile, folder / "service.log");
    EXPECT_TRUE(started);
    EXPECT_TRUE(wait_until([&] { return fs::exists(folder / "service" / "base"); }));
    auto base = base::read_file(folder / "service" / "base");
    return base ? *base : "";
  }

  // The client with a control channel, connected to.
  void start_zel(const std::string& base) {
    port = free_port();
    const auto env = display_env();
    ASSERT_TRUE(zel.start({ZEL_PROGRAM, "--server", base, "--control", std::to_string(port)}, env,
                          folder / "zel.log"));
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

  fs::path folder;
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

}  // namespace
