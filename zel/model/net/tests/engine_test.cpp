#include <gtest/gtest.h>

#include <dirent.h>
#include <atomic>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "tests/service/sockets.h"
#include "tests/service/tests/fixture.h"
#include "tests/service/transfers.h"
#include "zel/model/net/engine.h"
#include "zel/model/net/sync.h"
#include "zel/model/net/tests/test_bytes.h"

namespace {

namespace ev = zel_model::net::event;
namespace cmd = zel_model::net::command;
using test_service::Auth;
using test_service::Response;
using zel_model::net::NetEvent;

constexpr auto kPatience = std::chrono::seconds(30);

using net_tests::random_bytes;

std::vector<std::string> block_hashes(const std::filesystem::path& file) {
  std::vector<std::string> hashes;
  zel_model::net::sync::BlockReader reader(file);
  while (auto block = reader.next()) {
    if (block->empty())
      break;
    hashes.push_back(zel_model::net::sync::sha256_hex(*block));
  }
  return hashes;
}

// How many threads of this process carry an engine thread's name (a file
// send's thread inherits "zel-http" from the worker that starts it).
int engine_threads() {
  int count = 0;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks)
    return -1;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.')
      continue;
    std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "zel-http" || name == "zel-ws" || name == "zel-files-ws")
      ++count;
  }
  ::closedir(tasks);
  return count;
}

// A signed-in engine against the local service, with the transfer routes and
// a Downloads folder of its own.
class Engine : public identity_test::SignedIn {
 protected:
  void SetUp() override {
    SignedIn::SetUp();
    transfers = test_service::add_transfers(service);
    downloads = folder / "Downloads";
    std::filesystem::create_directories(downloads);
    start_engine();
  }

  void start_engine() {
    zel_model::net::NetContext context;
    context.http = core_client::http::Client::make();
    context.base = service.base();
    context.access = access();
    context.downloads = downloads;
    net = zel_model::net::socket::start(std::move(context), "ema k");
  }

  // The next event of kind T; the events passed over on the way are kept in `seen`.
  template <class T>
  std::optional<T> next() {
    auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      auto event = net.events->recv_for(std::chrono::milliseconds(200));
      if (!event)
        continue;
      if (auto* wanted = std::get_if<T>(&*event))
        return std::move(*wanted);
      seen.push_back(std::move(*event));
    }
    return std::nullopt;
  }

  // The next event that is neither a socket's nor a transfer's progress.
  std::optional<NetEvent> next_result() {
    auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      auto event = net.events->recv_for(std::chrono::milliseconds(200));
      if (!event)
        continue;
      if (std::holds_alternative<ev::Connection>(*event) ||
          std::holds_alternative<ev::SendProgress>(*event) || std::holds_alternative<ev::Live>(*event)) {
        seen.push_back(std::move(*event));
        continue;
      }
      return event;
    }
    return std::nullopt;
  }

  void wait_live_up() {
    auto up = next<ev::Connection>();
    ASSERT_TRUE(up);
    ASSERT_TRUE(up->up);
    ASSERT_TRUE(service.sockets().wait_open("/ws", 1));
  }

  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    auto path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  void TearDown() override {
    // Every engine thread is joined here, before the service and the device folder go.
    zel_model::net::socket::stop(net);
    for (const auto& event : seen) {
      if (auto* failed = std::get_if<ev::Failed>(&event))
        ADD_FAILURE() << "failed: " << failed->text;
      if (auto* failed = std::get_if<ev::LoadFailed>(&event))
        ADD_FAILURE() << "load failed: " << failed->text;
    }
    SignedIn::TearDown();
  }

  std::shared_ptr<test_service::Transfers> transfers;
  std::filesystem::path downloads;
  zel_model::net::NetHandle net;
  std::vector<NetEvent> seen;
};

TEST_F(Engine, AMessageSendBecomesItsReplyEvent) {
  service.reply("POST", "/api/threads/5/messages", Response::json(R"({"id":77})"));
  zel_model::net::send_command(net, cmd::SendThreadMessage{.thread = 5, .body = "Ahoj", .pending = 9});
  auto result = next_result();
  ASSERT_TRUE(result);
  auto* sent = std::get_if<ev::MessageSent>(&*result);
  ASSERT_TRUE(sent) << zel_model::net::event_name(*result);
  EXPECT_EQ(sent->pending, 9);

  auto requests = service.requests_to("POST", "/api/threads/5/messages");
  ASSERT_EQ(requests.size(), 1u);
  const auto& headers = requests[0].headers;
  auto at = [&](std::string_view name) {
    return std::find_if(headers.begin(), headers.end(), [&](const auto& h) { return h.first == name; }) -
           headers.begin();
  };
  EXPECT_LT(at("x-core-client"), at("authorization"));
  EXPECT_LT(at("authorization"), at("dpop"));
  EXPECT_LT(at("dpop"), static_cast<std::ptrdiff_t>(headers.size()));
}

TEST_F(Engine, APushedLiveFrameBecomesItsEvent) {
  wait_live_up();
  EXPECT_EQ(service.sockets().queries("/ws"), std::vector<std::string>{"who=ema%20k"});
  service.sockets().push("/ws", "not json");
  service.sockets().push("/ws", R"({"t":"no-such-kind"})");
  service.sockets().push("/ws", R"({"t":"typing","thread":5,"who":{"id":2,"name":"Ema"}})");
  auto live = next<ev::Live>();
  ASSERT_TRUE(live);
  auto* typing = std::get_if<zel_model::Live::Typing>(&live->live);
  ASSERT_TRUE(typing);
  EXPECT_EQ(typing->thread, 5);
  EXPECT_EQ(typing->who.name, "Ema");

  service.sockets().wait_open("/files/events", 1);
  service.sockets().push("/files/events", R"({"t":"changed","library":"x"})");
  auto changed = next<ev::Live>();
  ASSERT_TRUE(changed);
  EXPECT_TRUE(std::holds_alternative<zel_model::Live::FilesChanged>(changed->live));
}

TEST_F(Engine, ReconnectsAfterADropAndLosesNothingQueued) {
  wait_live_up();
  service.reply("GET", "/api/messages/1/history", Response::json("[]"));
  service.sockets().drop("/ws");
  auto down = next<ev::Connection>();
  ASSERT_TRUE(down);
  EXPECT_FALSE(down->up);

  // While the socket is down: frames wait in their channel, commands run as ever.
  zel_model::net::socket::send_activity(net, false);
  net.frames.send(R"({"t":"typing","thread":5})");
  zel_model::net::send_command(net, cmd::LoadMessageHistory{.message = 1});
  auto history = next<ev::MessageHistory>();
  ASSERT_TRUE(history);
  EXPECT_EQ(history->message, 1);

  auto up = next<ev::Connection>();
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->up);
  ASSERT_TRUE(service.sockets().wait_frames("/ws", 2));
  EXPECT_EQ(service.sockets().frames("/ws"),
            (std::vector<std::string>{R"({"t":"idle"})", R"({"t":"typing","thread":5})"}));
  EXPECT_EQ(service.sockets().accepted("/ws"), 2);
}

TEST_F(Engine, CommandsRunInOrderOneAtATime) {
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  service.route("GET", "/api/messages/{}/history", Auth::Token, [&](test_service::Call&) {
    int now = ++running;
    most = std::max(most.load(), now);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    --running;
    return Response::json("[]");
  });
  for (std::int64_t id = 1; id <= 5; ++id)
    zel_model::net::send_command(net, cmd::LoadMessageHistory{.message = id});
  std::vector<std::int64_t> order;
  for (int i = 0; i < 10; ++i) {
    auto result = next_result();
    ASSERT_TRUE(result);
    // Each load reports its class first, then its own event.
    if (i % 2 == 0) {
      ASSERT_TRUE(std::holds_alternative<ev::LoadDone>(*result))
          << zel_model::net::event_name(*result)
          << (std::holds_alternative<ev::LoadFailed>(*result) ? std::get<ev::LoadFailed>(*result).text : "");
      continue;
    }
    auto* history = std::get_if<ev::MessageHistory>(&*result);
    ASSERT_TRUE(history) << zel_model::net::event_name(*result);
    order.push_back(history->message);
  }
  EXPECT_EQ(order, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(most.load(), 1);
  std::vector<std::string> paths;
  for (const auto& request : service.requests()) {
    if (request.path.starts_with("/api/messages/"))
      paths.push_back(request.path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"/api/messages/1/history", "/api/messages/2/history",
                                             "/api/messages/3/history", "/api/messages/4/history",
                                             "/api/messages/5/history"}));
}

TEST_F(Engine, ASecondUploadOfTheSameFileSendsNoBlockTwice) {
  auto content = random_bytes(6 << 20, 11);
  auto file = write("a.bin", content);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    zel_model::net::send_command(net, cmd::AttachFile{.thread = 5, .file = {file, "Tady"}});
    auto ended = next<ev::SendEnded>();
    ASSERT_TRUE(ended);
    EXPECT_EQ(transfers->document("item-" + std::to_string(round)), content);
  }
  auto hashes = block_hashes(file);
  ASSERT_GT(hashes.size(), 2u);
  for (const auto& hash : hashes)
    EXPECT_EQ(transfers->sends_of(hash), 1) << hash;
  auto done = transfers->done();
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].path, "api/threads/5/attach");
  EXPECT_EQ(done[0].caption, "Tady");
  EXPECT_EQ(done[0].mime, "application/octet-stream");
  // The second send's progress starts full: the server had every block.
  std::vector<ev::SendProgress> progress;
  for (auto& event : seen) {
    if (auto* p = std::get_if<ev::SendProgress>(&event))
      progress.push_back(*p);
  }
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().sent, content.size());
  EXPECT_EQ(progress.back().target_kind, 0);
  EXPECT_EQ(progress.back().target, 5);
}

TEST_F(Engine, AnUploadBrokenByFailuresResumesByteIdentical) {
  auto content = random_bytes(7 << 20, 12);
  auto file = write("b.bin", content);
  // The first begin meets a 503; the first block of the next try meets a reset
  // connection (twice: the HTTP client retries a reused connection once by itself).
  service.fault("POST", test_service::Transfers::begin_path("lib-1"), {.status = 503, .times = 1});
  service.fault("POST", test_service::Transfers::send_path("lib-1", 1), {.drop = true, .times = 2});
  zel_model::net::send_command(net, cmd::AttachFile{.thread = 5, .file = {file, ""}});
  auto ended = next<ev::SendEnded>();
  ASSERT_TRUE(ended);
  EXPECT_EQ(transfers->document("item-1"), content);
  for (const auto& hash : block_hashes(file))
    EXPECT_EQ(transfers->sends_of(hash), 1) << hash;

  std::vector<std::string> statuses;
  for (auto& event : seen) {
    if (auto* p = std::get_if<ev::SendProgress>(&event); p && p->status)
      statuses.push_back(*p->status);
  }
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"spojení vypadlo, znovu za 1 s", "spojení vypadlo, znovu za 2 s"}));
  EXPECT_EQ(service.requests_to("POST", test_service::Transfers::commit_path("lib-1", 2)).size(), 1u);
}

TEST_F(Engine, ARefusedBlockEndsTheSendWithItsText) {
  auto file = write("c.bin", random_bytes(1 << 20, 13));
  service.fault("POST", test_service::Transfers::send_path("lib-1", 1),
                {.status = 403, .body = "Not allowed here", .times = 1});
  zel_model::net::send_command(net, cmd::AttachFile{.thread = 5, .file = {file, ""}});
  auto failed = next<ev::Failed>();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->text, "Not allowed here");
  EXPECT_EQ(service.requests_to("POST", test_service::Transfers::begin_path("lib-1")).size(), 1u);
}

TEST_F(Engine, ADownloadThatBreaksOffLeavesNoFile) {
  auto content = random_bytes(1 << 20, 14);
  transfers->file(7, content);
  transfers->cut_downloads_after(100'000);
  zel_model::net::send_command(net, cmd::SaveFile{.file = 7, .name = "report.pdf"});
  auto failed = next<ev::Failed>();
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->text.starts_with("stahování se přerušilo: ")) << failed->text;
  EXPECT_TRUE(std::filesystem::is_empty(downloads));

  transfers->cut_downloads_after(std::nullopt);
  for (std::string_view expected : {"report.pdf", "report (2).pdf"}) {
    zel_model::net::send_command(net, cmd::SaveFile{.file = 7, .name = "report.pdf"});
    auto saved = next<ev::FileSaved>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::filesystem::path(saved->path), downloads / expected);
    std::ifstream in(saved->path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
  }
  zel_model::net::send_command(net, cmd::SaveFile{.file = 8, .name = "missing.pdf"});
  ASSERT_TRUE(next<ev::Failed>());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(downloads), {}), 2);
}

TEST_F(Engine, AFileNameFromTheServerStaysInTheDownloadsFolder) {
  transfers->file(7, "x");
  for (auto [name, kept] :
       std::vector<std::pair<std::string, std::string>>{{"../../escape.txt", "escape.txt"},
                                                        {"/etc/passwd", "passwd"},
                                                        {"..", "soubor"},
                                                        {"a\\..\\..\\b.txt", "b.txt"},
                                                        {"sub/", "soubor (2)"}}) {
    SCOPED_TRACE(name);
    zel_model::net::send_command(net, cmd::SaveFile{.file = 7, .name = name});
    auto saved = next<ev::FileSaved>();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::filesystem::path(saved->path), downloads / kept);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "escape.txt"));
}

}  // namespace

TEST_F(Engine, StoppingJoinsEveryThreadEvenDuringARetryWait) {
  struct Way {
    const char* name;
    std::function<void(zel_model::net::NetHandle&)> end;
  };
  const Way ways[] = {
      {"stop", [](zel_model::net::NetHandle& handle) { zel_model::net::socket::stop(handle); }},
      {"drop the last handle", [](zel_model::net::NetHandle& handle) { handle = {}; }},
  };
  auto file = write("w.bin", random_bytes(1 << 20, 14));
  service.fault("POST", test_service::Transfers::begin_path("lib-1"), {.status = 503, .times = -1});
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (&way != &ways[0])
      start_engine();
    wait_live_up();
    ASSERT_TRUE(service.sockets().wait_open("/files/events", 1));
    // A send that sits in the wait between two tries.
    zel_model::net::send_command(net, cmd::AttachFile{.thread = 5, .file = {file, ""}});
    auto waiting = next<ev::SendProgress>();
    while (waiting && !waiting->status)
      waiting = next<ev::SendProgress>();
    ASSERT_TRUE(waiting);
    EXPECT_GE(engine_threads(), 4);
    auto copy = net;  // another holder: an explicit stop ends the engine all the same
    if (std::string_view(way.name) != "stop")
      copy = {};
    way.end(net);
    EXPECT_EQ(engine_threads(), 0);
    seen.clear();
  }
}
