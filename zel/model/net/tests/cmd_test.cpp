#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <condition_variable>
#include <fstream>
#include <sstream>

#include "lib/base/file.h"
#include "zel/model/net/files_transport.h"
#include "zel/model/net/tests/executor_fixture.h"
#include "zel/model/net/tests/recorder_hook.h"

namespace {

using namespace zel_model::net;
namespace c = zel_model::net::command;
using executor_test::describe;
using test_service::Response;

using ExecutorCases = executor_test::Executor;

TEST_F(ExecutorCases, LoadMeAsksOnceMoreAfterARefusedToken) {
  service.reply("GET", "/api/me", Response::json(json::write(zel_model::Me{})));
  // The second refusal is checked like any other and marks the thread.
  service.fault("GET", "/api/me", {.status = 401, .times = 2});
  transfer::clear_refused_token();
  EXPECT_EQ(describe(run(c::LoadMe{})), "failure: server požadavek odmítl");
  EXPECT_EQ(service.requests_to("GET", "/api/me").size(), 2u);
  EXPECT_TRUE(transfer::refused_token());

  // The session has ended: the fresh token is refused as well.
  service.clear_requests();
  service.fault("GET", "/api/me", {.status = 401});
  service.identity().refuse_session(session, 401, "session_revoked");
  EXPECT_EQ(describe(run(c::LoadMe{})), "SessionEnded");
  EXPECT_EQ(service.requests_to("GET", "/api/me").size(), 1u);
  EXPECT_TRUE(context.access->ended());
}

TEST(Kinds, AreTheirPlaceInTheDeclaration) {
  EXPECT_EQ(kind_name(NetCommand{c::LoadMe{}}), "LoadMe");
  EXPECT_EQ(kind_of<c::SetQuietHours>(), 100u);
  EXPECT_EQ(kind_of<c::LoadSpaceFiles>(), 103u);
  EXPECT_EQ(kind_of<c::SearchTabbed>(), 170u);
  EXPECT_EQ(event_index<event::SessionEnded>(), 85u);
  EXPECT_EQ(event_index<event::PolicyRefused>(), 52u);
}

TEST_F(ExecutorCases, RepliesOverTenMegabytesReadAsEmpty) {
  service.reply("GET", "/api/inbox", Response::json("[" + std::string(10485760, ' ') + "]"));
  const auto outcome = describe(run(c::LoadInbox{}));
  EXPECT_TRUE(outcome.starts_with("failure: nečitelná odpověď: EOF while parsing a value")) << outcome;
  service.reply("GET", "/api/inbox", Response::text("  Not here.\n", 404));
  EXPECT_EQ(describe(run(c::LoadInbox{})), "failure: Not here.");
}

TEST_F(ExecutorCases, DownloadsGoToFreeNamesInTheDownloadsFolder) {
  service.reply("GET", "/api/files/5", Response{200, "data", {}});
  EXPECT_EQ(describe(run(c::OpenFile{5, "a.txt"})), "FileReadyToOpen");
  EXPECT_EQ(describe(run(c::SaveFile{5, "a.txt"})), "FileSaved");
  EXPECT_EQ(base::read_file(context.downloads / "a.txt").value(), "data");
  EXPECT_EQ(base::read_file(context.downloads / "a (2).txt").value(), "data");
  // A name cannot lead out of the downloads folder.
  EXPECT_EQ(describe(run(c::SaveFile{5, "../b.txt"})), "FileSaved");
  EXPECT_FALSE(std::filesystem::exists(folder / "b.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(context.downloads),
                          std::filesystem::directory_iterator()),
            3);
  service.reply("GET", "/api/files/6", Response::text("gone", 404));
  EXPECT_EQ(describe(run(c::OpenFile{6, "c.txt"})), "failure: gone");
}

TEST_F(ExecutorCases, PicturesAreFetchedWhateverTheStatus) {
  const std::string emoji = service.base() + "/api/emoji/x";
  service.reply("GET", "/api/emoji/x", Response::text("missing", 404));
  EXPECT_EQ(describe(run(c::FetchPicture{emoji})), "PictureFetched bytes=missing");

  // An item of a space's drive is fetched from the files service.
  service.reply("GET", "/api/spaces/4/library", Response::json(R"({"library":"L 1"})"));
  service.reply("GET", "/files/libraries/L%201/items/i1", Response{200, "JPEG", {}});
  const std::string item = service.base() + "/api/spaces/4/drive/items/i1";
  EXPECT_EQ(describe(run(c::FetchPicture{item})), "PictureFetched bytes=JPEG");
  // The library cannot be found: nothing, and no picture request.
  service.clear_requests();
  service.fault("GET", "/api/spaces/4/library", {.status = 500});
  EXPECT_EQ(describe(run(c::FetchPicture{item})), "nothing");
  EXPECT_TRUE(service.requests_to("GET", "/files/libraries/L%201/items/i1").empty());
  // Not a drive item: fetched as it is, and an address elsewhere goes without credentials.
  EXPECT_EQ(
      drive::files_item_url(context, service.base(), service.base() + "/api/spaces/x/drive/items/i").value(),
      std::nullopt);
  EXPECT_EQ(describe(run(c::FetchPicture{"https://127.0.0.1:1/none"})), "nothing");
}

TEST_F(ExecutorCases, CrashReportsAreSentOnceAndForgotten) {
  EXPECT_EQ(describe(run(c::SendCrashReport{})), "nothing");
  EXPECT_TRUE(product_requests().empty());
  std::ofstream(context.logs / "crash-1.json") << R"({"message":"boom"})";
  service.reply("POST", "/api/crashes", Response::json("{}"));
  service.fault("POST", "/api/crashes", {.status = 503});
  EXPECT_EQ(describe(run(c::SendCrashReport{})), "failure: server požadavek odmítl");
  EXPECT_TRUE(std::filesystem::exists(context.logs / "crash-1.json"));
  EXPECT_EQ(describe(run(c::SendCrashReport{})), "Notice text=A crash report was sent");
  EXPECT_FALSE(std::filesystem::exists(context.logs / "crash-1.json"));
  const auto sent = service.requests_to("POST", "/api/crashes").back();
  EXPECT_EQ(
      sent.body,
      R"({"kind":"","version":"0.1.139","commit":"c935208","os":"windows 10.0.26100","screen":"","message":"boom",)"
      R"("location":"","backtrace":"","log":""})");
}

// A server that takes the request and closes the connection without any answer did not answer;
// it did not refuse.
TEST_F(ExecutorCases, AConnectionDroppedWithoutAnAnswerIsNoAnswer) {
  // curl sends again once when a reused connection drops, so drop every try.
  service.fault("GET", "/api/inbox", {.drop = true, .times = -1});
  EXPECT_EQ(describe(run(c::LoadInbox{})), "failure: server neodpovídá");
  service.fault("POST", "/api/threads/7/messages", {.drop = true, .times = -1});
  EXPECT_EQ(describe(run(c::SendThreadMessage{7, "hi", std::nullopt, 3, "normal", std::nullopt, {}})),
            "SendFailed pending=3 text=server neodpovídá");
}

TEST_F(ExecutorCases, RecorderStepsFollowAcceptedMessages) {
  recorder_hook::Steps steps;
  service.reply("POST", "/api/threads/7/messages", Response::json("{}"));
  service.reply("POST", "/api/spaces/4/chat", Response::json("{}"));
  run(c::SendThreadMessage{7, "  /bot go", std::nullopt, 1, "normal", std::nullopt, {}});
  // Unicode white space before the "/" (an ideographic space, a no-break space) still makes a bot command.
  run(c::SendThreadMessage{7, "\u3000/bot go", std::nullopt, 4, "normal", std::nullopt, {}});
  run(c::SendThreadMessage{7, "\u00A0\n/bot go", std::nullopt, 5, "normal", std::nullopt, {}});
  run(c::SendThreadMessage{7, "hi /x", std::nullopt, 2, "normal", std::nullopt, {}});
  run(c::SendChatMessage{4, "/me", std::nullopt, "normal", std::nullopt, {}, 3});
  auto got = steps.wait_for(2);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{R"({"tool":"zel_chat","args":{"space":"4","text":"/me"}})",
                                           R"({"tool":"zel_post","args":{"thread":"7","text":"hi /x"}})"}));
}

TEST_F(ExecutorCases, FilesAreSharedIntoTheSpaceThenAttached) {
  std::ofstream(folder / "a.txt") << "aaa";
  std::ofstream(folder / "b.txt") << "bb";
  std::ofstream(folder / "empty") << "";
  service.reply("POST", "/api/spaces/4/files", Response::json(R"({"id":70})"));
  service.reply("POST", "/api/threads/70/attach", Response::json("{}"));
  EXPECT_EQ(describe(run(c::ShareFiles{4, "look", {{folder / "a.txt", ""}, {folder / "b.txt", "x"}}}, "a b")),
            "PostCreated space=4");
  const auto first = service.requests_to("POST", "/api/spaces/4/files").at(0);
  EXPECT_EQ(first.body, "aaa");
  EXPECT_EQ(first.header("x-zel-who"), "a%20b");
  EXPECT_EQ(first.header("x-zel-name"), "a.txt");
  EXPECT_EQ(first.header("x-zel-body"), "look");
  EXPECT_EQ(service.requests_to("POST", "/api/threads/70/attach").at(0).body, "bb");
  service.clear_requests();
  EXPECT_EQ(describe(run(c::ShareFiles{4, "look", {}})), "nothing");
  EXPECT_EQ(describe(run(c::AttachFile{70, {folder / "empty", ""}})), "failure: the file is empty");
  EXPECT_TRUE(product_requests().empty());
  EXPECT_EQ(describe(run(c::AttachFile{70, {folder / "a.txt", "c"}})), "nothing");
}

TEST_F(ExecutorCases, FilesTransportOverTheEngine) {
  transfer::EngineFilesTransport transport(context);
  service.reply("GET", "/files/me", Response::empty(204));
  EXPECT_EQ(transport.get(service.base() + "/files/me").value(), "");
  service.reply("GET", "/files/x", Response::text("  short  ", 404));
  EXPECT_EQ(transport.get(service.base() + "/files/x").error(), "short");
  EXPECT_EQ(transport.get_bytes(service.base() + "/files/x", 100).error(), "  short  ");
  service.reply("GET", "/files/big", Response{200, std::string(101, 'b'), {}});
  EXPECT_EQ(transport.get_bytes(service.base() + "/files/big", 101).value().size(), 101u);
  EXPECT_EQ(transport.get_bytes(service.base() + "/files/big", 100).error(), "server neodpovídá");
  service.reply("POST", "/files/up", Response::json("{}"));
  ASSERT_TRUE(
      transport.post_bytes(service.base() + "/files/up", {{"x-zel-who", "w"}, {"x-zel-name", "n"}}, "raw"));
  const auto sent = service.requests_to("POST", "/files/up").at(0);
  std::vector<std::string> names;
  for (const auto& [name, value] : sent.headers)
    if (name.starts_with("x-") || name == "authorization" || name == "dpop")
      names.push_back(name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"x-core-client", "authorization", "dpop", "x-zel-who", "x-zel-name"}));
  EXPECT_EQ(service.identity().token_requests("files"), 1);
  // The files client runs on it end to end.
  service.reply("GET", "/files/libraries/L/trash",
                Response::json(R"([{"id":"i","folder":false,"name":"n","by":"b"}])"));
  auto trash = core_client::files::list_trash(transport, service.base(), "L", "w");
  ASSERT_TRUE(trash) << trash.error();
  EXPECT_EQ(trash->size(), 1u);
}

TEST_F(ExecutorCases, SecretsStayOutOfLogsAndFailureTexts) {
  std::ostringstream log;
  auto previous = spdlog::default_logger();
  spdlog::set_default_logger(
      std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log)));
  std::string texts;
  auto keep = [&](const Outcome& outcome) { texts += describe(outcome) + "\n"; };
  // Rotation, tokens for two audiences, refusals, broken connections and a key that cannot sign.
  auto held = *store->load(service.base());
  held.rotated = 0;
  store->save(service.base(), held);
  service.reply("GET", "/api/inbox", Response::json("[]"));
  keep(run(c::LoadInbox{}));
  service.fault("GET", "/api/inbox", {.status = 403, .body = "{}"});
  keep(run(c::LoadInbox{}));
  // curl sends again once when a reused connection drops, so drop every try.
  service.fault("GET", "/api/inbox", {.drop = true, .times = -1});
  keep(run(c::LoadInbox{}));
  service.clear_faults();
  service.identity().revoke_tokens();
  keep(run(c::LoadInbox{}));
  service.reply("GET", "/files/me", Response::json(R"({"library":"L"})"));
  transfer::EngineFilesTransport transport(context);
  texts += core_client::files::me(transport, service.base()).value().library + "\n";
  service.identity().refuse_session(session, 403, "device_removed");
  keep(run(c::LoadMe{}));
  EXPECT_FALSE(core_client::device::request_device_token(*device, "zel", true));
  spdlog::set_default_logger(previous);

  std::vector<std::string> secrets = {"refresh-1",
                                      service.identity().refresh_of(session).value_or("refresh-1")};
  for (const auto& [audience, token] : device->tokens)
    secrets.push_back(token.token);
  for (const auto& request : service.requests()) {
    if (auto authorization = request.header("authorization"))
      secrets.emplace_back(authorization->substr(5));
    if (auto proof = request.header("dpop"))
      secrets.emplace_back(*proof);
  }
  const auto pem = base::read_file(folder / "keys" / "software" / "core-suite-device-key.pem").value();
  std::istringstream lines(pem);
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("-----"))
      secrets.push_back(line);
  ASSERT_GT(secrets.size(), 4u);
  const std::string logged = log.str();
  EXPECT_NE(logged.find("request refused"), std::string::npos) << logged;
  EXPECT_NE(logged.find("request failed"), std::string::npos) << logged;
  for (const auto& secret : secrets) {
    if (secret.size() < 8)
      continue;
    EXPECT_EQ(logged.find(secret), std::string::npos) << "logged: " << secret;
    EXPECT_EQ(texts.find(secret), std::string::npos) << "in a text: " << secret;
  }
}

}  // namespace
