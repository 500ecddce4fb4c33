#include "core/kit/shell/control/server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "core/kit/shell/tests/control_client.h"
#include "lib/base/file.h"
#include "lib/json/json.h"

namespace {

namespace fs = std::filesystem;
namespace server = core_shell::control::server;
using namespace std::chrono_literals;
using control_test::Client;

TEST(ControlPort, ReadsTheFirstSwitchAndRefusesWhatIsNoPort) {
  using Args = std::vector<std::string>;
  struct Case {
    Args args;
    std::expected<std::optional<std::uint16_t>, std::string> port;
  };
  const Case cases[] = {
      {{"zel", "--control", "8080"}, 8080},
      {{"zel", "--control=8080"}, 8080},
      {{"zel", "--control", "+8080"}, 8080},
      {{"zel", "--control", "1", "--control", "2"}, 1},
      {{"zel", "--control=65535"}, 65535},
      {{"zel"}, std::nullopt},
      {{"--control", "80"}, std::nullopt},  // the program path is not an argument
      {{"zel", "--controls", "80"}, std::nullopt},
      {{"zel", "--control"}, std::unexpected("--control needs a port")},
      {{"zel", "--control", "0"}, std::unexpected("--control needs a port from 1 to 65535, not 0")},
      {{"zel", "--control", "65536"}, std::unexpected("--control needs a port from 1 to 65535, not 65536")},
      {{"zel", "--control", "-1"}, std::unexpected("--control needs a port from 1 to 65535, not -1")},
      {{"zel", "--control", "+"}, std::unexpected("--control needs a port from 1 to 65535, not +")},
      {{"zel", "--control=port"}, std::unexpected("--control needs a port from 1 to 65535, not port")},
      {{"zel", "--control", "80x"}, std::unexpected("--control needs a port from 1 to 65535, not 80x")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(server::control_port(c.args), c.port);
  }
}

// A channel whose requests are answered by a thread of the test, by method:
// "echo" gives back the params, "with-id" answers with an id of its own,
// "raw" answers a bare number, "drop" lets the reply path go, "silent" never answers.
class Channel : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("shell-control-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    port = control_test::free_port();
    server::Limits limits;
    limits.unauthenticated = 400ms;
    limits.reply = 400ms;
    limits.drain = 2s;
    auto started = server::start_control_channel(port, folder / "zel", limits);
    ASSERT_TRUE(started) << started.error();
    key_file = started->key_file;
    stop_channel = started->stop;
    key = *base::read_file(key_file);
    consumer = std::thread([this, requests = std::move(started->requests)]() mutable {
      std::vector<server::ControlRequest> unanswered;
      while (!stop) {
        auto request = requests.try_recv();
        if (!request) {
          std::this_thread::sleep_for(1ms);
          continue;
        }
        methods.push_back(request->method);
        if (request->method == "echo") {
          json::Value reply = json::Value::object();
          reply["ok"] = true;
          reply["result"] = request->params;
          request->reply->set_value(std::move(reply));
        } else if (request->method == "with-id") {
          request->reply->set_value(*json::parse(R"({"ok":true,"id":"theirs","result":1})"));
        } else if (request->method == "raw") {
          request->reply->set_value(json::Value(5));
        } else if (request->method == "slow") {
          slow_seen = true;
          std::this_thread::sleep_for(200ms);
          request->reply->set_value(*json::parse(R"({"ok":true,"result":"late"})"));
        } else if (request->method == "silent") {
          unanswered.push_back(std::move(*request));
        }
      }
    });
  }
  void TearDown() override {
    stop_channel();
    stop = true;
    if (consumer.joinable())
      consumer.join();
    fs::remove_all(folder);
  }
  std::string keyed(const std::string& method, const std::string& rest = "") {
    return R"({"key":")" + key + R"(","method":")" + method + "\"" + rest + "}";
  }

  fs::path folder, key_file;
  std::uint16_t port = 0;
  std::string key;
  std::thread consumer;
  std::function<void()> stop_channel;
  std::atomic<bool> stop{false};
  std::atomic<bool> slow_seen{false};
  std::vector<std::string> methods;
};

TEST_F(Channel, TheKeyFileHoldsSixtyFourHexCharactersForTheUserAlone) {
  EXPECT_EQ(key_file, folder / "zel" / ("control-key.local-" + std::to_string(port)));
  ASSERT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(key_file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(key_file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 077, 0u);

  // The port is taken now: a second channel says so and writes nothing.
  auto again = server::start_control_channel(port, folder / "other");
  ASSERT_FALSE(again);
  EXPECT_TRUE(again.error().starts_with("cannot listen on 127.0.0.1:" + std::to_string(port) + ": "))
      << again.error();
  EXPECT_FALSE(fs::exists(folder / "other"));
}

TEST(ControlChannelStart, ReplacesAKeyFileLeftBehind) {
  const fs::path folder = fs::temp_directory_path() / ("shell-control-old-" + std::to_string(::getpid()));
  const std::uint16_t port = control_test::free_port();
  const fs::path old = folder / ("control-key.local-" + std::to_string(port));
  fs::create_directories(folder);
  std::ofstream(old) << "an old key";
  fs::permissions(old, fs::perms::all);
  auto started = server::start_control_channel(port, folder);
  ASSERT_TRUE(started) << started.error();
  const auto key = base::read_file(old);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 64u);
  EXPECT_EQ(fs::status(old).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  fs::remove_all(folder);
}

// A configuration folder that other users may write (a shared folder) never holds the key.
TEST(ControlChannelStart, RefusesAFolderOthersMayWrite) {
  const fs::path folder = fs::temp_directory_path() / ("shell-control-shared-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::all);
  const std::uint16_t port = control_test::free_port();
  auto started = server::start_control_channel(port, folder);
  ASSERT_FALSE(started);
  EXPECT_NE(started.error().find("is open to other users"), std::string::npos) << started.error();
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

TEST_F(Channel, AnAuthorisedConnectionIsServedLineByLine) {
  Client client(port);
  ASSERT_TRUE(client.connected());
  // "auth" remembers the key for the lines after it and never reaches the application.
  EXPECT_EQ(client.ask(R"({"method":"auth","params":{"key":")" + key + "\"}}"),
            R"({"ok":true,"result":{},"id":null})");
  EXPECT_EQ(client.ask(R"({"id":1,"method":"echo","params":{"a":[1,2]}})"),
            R"({"ok":true,"result":{"a":[1,2]},"id":1})");
  // Blank lines are skipped; params default to {}.
  EXPECT_EQ(client.ask("  \t\n{\"id\":\"x\",\"method\":\"echo\"}"), R"({"ok":true,"result":{},"id":"x"})");
  EXPECT_EQ(client.ask(R"({"id":2,"method":"with-id"})"), R"({"ok":true,"result":1,"id":2})");
  EXPECT_EQ(client.ask(R"({"id":3,"method":"raw"})"), "5");
  // No answer in time, or none at all: "timeout", and the connection goes on.
  EXPECT_EQ(client.ask(R"({"id":4,"method":"silent"})"), R"({"ok":false,"error":"timeout","id":4})");
  EXPECT_EQ(client.ask(R"({"id":5,"method":"drop"})"), R"({"ok":false,"error":"timeout","id":5})");
  // A wrong key ends it.
  EXPECT_EQ(client.ask(R"({"id":6,"key":"00","method":"echo"})"),
            R"({"ok":false,"error":"unauthorized","id":6})");
  EXPECT_TRUE(client.closed());
  EXPECT_EQ(methods, (std::vector<std::string>{"echo", "echo", "with-id", "raw", "silent", "drop"}));
}

TEST_F(Channel, ALineWithTheKeyIsAuthorisedOnItsOwnAndALastLineNeedsNoLineEnd) {
  Client client(port);
  EXPECT_EQ(client.ask(keyed("echo", R"(,"id":[1])")), R"({"ok":true,"result":{},"id":[1]})");
  // The key of a line is not remembered: only "auth" does that.
  EXPECT_EQ(client.ask(R"({"id":8,"method":"echo"})"), R"({"ok":false,"error":"unauthorized","id":8})");
  Client last(port);
  ASSERT_TRUE(last.send(keyed("echo", R"(,"id":9)")));
  last.finish();
  EXPECT_EQ(last.line(), R"({"ok":true,"result":{},"id":9})");
  EXPECT_TRUE(last.closed());
}

TEST_F(Channel, BadLinesAreAnsweredAndEndTheConnection) {
  struct Case {
    std::string line;
    std::string reply;
  };
  const Case cases[] = {
      {"{", ""},  // filled below: the parser's own text
      {"{\"key\":\"\xff\"}", R"({"ok":false,"error":"not UTF-8"})"},
      {R"({"id":7,"method":"echo"})", R"({"ok":false,"error":"unauthorized","id":7})"},
      {R"({"id":7,"method":"auth","params":{"key":"nope"}})",
       R"({"ok":false,"error":"unauthorized","id":7})"},
      {R"([1,2])", R"({"ok":false,"error":"unauthorized","id":null})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Client client(port);
    const auto reply = client.ask(c.line);
    ASSERT_TRUE(reply);
    if (c.reply.empty()) {
      EXPECT_TRUE(reply->starts_with(R"({"ok":false,"error":"bad JSON: )")) << *reply;
      EXPECT_TRUE(reply->ends_with(R"(; closing the connection"})")) << *reply;
    } else {
      EXPECT_EQ(*reply, c.reply);
    }
    EXPECT_TRUE(client.closed());
  }
  EXPECT_TRUE(methods.empty());
}

TEST_F(Channel, ALineOfOneMebibyteIsServedAndOneByteMoreIsTooLong) {
  const auto padded = [&](std::size_t total) {
    std::string line = R"({"key":")" + key + R"(","method":"echo","id":1,"params":")";
    line += std::string(total - line.size() - 3, 'p') + "\"}\n";
    return line;
  };
  {
    Client client(port);
    const std::string line = padded(server::kLineLimit);
    ASSERT_EQ(line.size(), 1048576u);
    ASSERT_TRUE(client.send(line));
    const auto reply = client.line();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->starts_with(R"({"ok":true,"result":"ppp)")) << reply->substr(0, 200);
  }
  {
    Client client(port);
    // The rest of the line is read away, so the reply arrives rather than a reset.
    std::thread writer(
        [&] { client.send(padded(server::kLineLimit + 1) + std::string(3 << 20, 'q') + "\n"); });
    EXPECT_EQ(client.line(), R"({"ok":false,"error":"line too long"})");
    writer.join();
    EXPECT_TRUE(client.closed());
  }
}

TEST_F(Channel, AnUnauthenticatedConnectionIsClosedAfterItsWait) {
  Client quiet(port);
  Client blank(port);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(blank.send("\n \n"));
  EXPECT_TRUE(quiet.closed());
  EXPECT_TRUE(blank.closed());
  EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);

  // Once authorised, it may stay idle longer than that.
  Client idle(port);
  ASSERT_TRUE(idle.ask(R"({"method":"auth","params":{"key":")" + key + "\"}}"));
  std::this_thread::sleep_for(600ms);
  EXPECT_EQ(idle.ask(R"({"id":1,"method":"echo"})"), R"({"ok":true,"result":{},"id":1})");
}

TEST_F(Channel, AStoppedChannelClosesItsConnectionsAndTheSamePortListensAgain) {
  Client idle(port);
  ASSERT_EQ(idle.ask(R"({"method":"auth","params":{"key":")" + key + "\"}}"),
            R"({"ok":true,"result":{},"id":null})");
  // A connection the channel closed itself stays behind on the port in TIME_WAIT.
  Client refused(port);
  EXPECT_EQ(refused.ask(R"({"id":1,"method":"echo"})"), R"({"ok":false,"error":"unauthorized","id":1})");
  EXPECT_TRUE(refused.closed());

  // A reply on its way when the channel stops still reaches its client.
  Client waiting(port);
  ASSERT_TRUE(waiting.send(keyed("slow", R"(,"id":2)") + "\n"));
  while (!slow_seen)
    std::this_thread::sleep_for(1ms);
  stop_channel();
  stop_channel();  // a second stop changes nothing
  EXPECT_EQ(waiting.line(), R"({"ok":true,"result":"late","id":2})");
  EXPECT_TRUE(waiting.closed());
  EXPECT_TRUE(idle.closed());
  EXPECT_FALSE(Client(port).connected());

  auto again = server::start_control_channel(port, folder / "zel");
  ASSERT_TRUE(again) << again.error();
  stop_channel = again->stop;
  const std::string fresh = *base::read_file(again->key_file);
  EXPECT_NE(fresh, key);
  Client old_key(port);
  EXPECT_EQ(old_key.ask(R"({"method":"auth","params":{"key":")" + key + "\"}}"),
            R"({"ok":false,"error":"unauthorized","id":null})");
  Client new_key(port);
  EXPECT_EQ(new_key.ask(R"({"method":"auth","params":{"key":")" + fresh + "\"}}"),
            R"({"ok":true,"result":{},"id":null})");
}

}  // namespace
