#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "zel/model/net/tests/executor_fixture.h"

namespace {

using namespace zel_model::net;
namespace c = zel_model::net::command;
using executor_test::describe;

const std::string kRefusedText = "failure: server požadavek odmítl";

// One command, the request it must make and the outcome of each reply class:
// a 2xx with `reply`, a 403 naming a policy, a 500 with a plain-text body, and
// a 401 for an access token the service no longer accepts.
struct Row {
  std::string name;
  NetCommand command;
  std::string method;
  std::string target;
  std::string body;  // the request body exactly; empty: none
  std::string reply;
  std::string ok;
  std::string reread = {};  // a read that follows a successful change
  std::string refused = kRefusedText;
  std::string broken = "failure: nope";
  std::string unauthorized = kRefusedText;
  bool marks = true;  // a 401 marks the worker thread
};

template <class T>
std::string empty_record() {
  return json::write(T{});
}

json::Value parsed(std::string_view text) {
  return *json::parse(text);
}

std::vector<Row> rows() {
  const std::string me = empty_record<zel_model::Me>();
  const std::string conversation = empty_record<zel_model::Conversation>();
  const std::string chat = empty_record<zel_model::Chat>();
  const std::string feed = empty_record<zel_model::Feed>();
  const std::string game = empty_record<zel_model::GameCard>();
  const std::string settings = empty_record<zel_model::Settings>();
  const std::string every = "Branding logo=none";
  std::map<std::string, json::Value> args{{"b", parsed("1")}, {"a", parsed("[true]")}};
  std::map<std::string, std::string> fields{{"z", "1"}, {"m", "2"}};
  // One statement a row: a single huge initializer list costs the compiler far more.
  std::vector<Row> r;
  r.push_back({"LoadMe",
               c::LoadMe{},
               "GET",
               "/api/me",
               "",
               me,
               "MeLoaded",
               {},
               kRefusedText,
               "failure: nope",
               "MeLoaded",
               false});
  r.push_back({"LoadBranding",
               c::LoadBranding{},
               "GET",
               "/core/branding",
               "",
               R"({"branding":{"logo":"L"}})",
               "Branding logo=L",
               {},
               every,
               every,
               every});
  r.push_back({"LoadUpdateRing",
               c::LoadUpdateRing{},
               "GET",
               "/core/updates/ring",
               "",
               R"({"ring":"preview"})",
               "nothing",
               {},
               "nothing",
               "nothing",
               "nothing"});
  r.push_back({"LoadGameKinds",
               c::LoadGameKinds{},
               "GET",
               "/api/games/kinds",
               "",
               R"([{"kind":"k","title":"t"},{"kind":1}])",
               "GameKinds kinds=1",
               {},
               "GameKinds kinds=0",
               "GameKinds kinds=0",
               "GameKinds kinds=0"});
  r.push_back({"StartGame", c::StartGame{4, "chess"}, "POST", "/api/games", R"({"space":4,"kind":"chess"})",
               game, "GameUpdated"});
  r.push_back({"AnswerGame", c::AnswerGame{3, true}, "POST", "/api/games/3/answer", R"({"accept":true})",
               game, "GameUpdated"});
  r.push_back({"CreatePoll", c::CreatePoll{std::nullopt, std::nullopt, "Q?", {"a", "b"}, false}, "POST",
               "/api/polls",
               R"({"space":null,"thread":null,"question":"Q?","options":["a","b"],"multiple":false})", "{}",
               "nothing"});
  r.push_back(
      {"VotePoll", c::VotePoll{5, {}}, "POST", "/api/polls/5/vote", R"({"options":[]})", "{}", "nothing"});
  r.push_back({"ClosePoll", c::ClosePoll{5}, "POST", "/api/polls/5/close", "{}", "{}", "nothing"});
  r.push_back({"LoadInbox", c::LoadInbox{}, "GET", "/api/inbox", "", "[]", "InboxLoaded"});
  r.push_back({"LoadThread", c::LoadThread{7}, "GET", "/api/threads/7", "", conversation, "ThreadLoaded"});
  r.push_back({"LoadOlderMessages", c::LoadOlderMessages{7, 3}, "GET", "/api/threads/7?before=3", "",
               conversation, "OlderMessages"});
  r.push_back({"LoadSpaceThreads", c::LoadSpaceThreads{4}, "GET", "/api/spaces/4/threads", "", "[]",
               "SpaceThreads space=4"});
  r.push_back({"LoadSpaceFeed", c::LoadSpaceFeed{4, std::nullopt}, "GET", "/api/spaces/4/feed", "", feed,
               "FeedLoaded older=no"});
  r.push_back({"LoadSpaceFeed older", c::LoadSpaceFeed{4, 100}, "GET", "/api/spaces/4/feed?before=100", "",
               feed, "FeedLoaded older=yes"});
  r.push_back({"CreatePost", c::CreatePost{4, "hi", "T", {1, 2}, true}, "POST", "/api/spaces/4/threads",
               R"({"body":"hi","title":"T","announcement":true,"mentions":[1,2]})", "",
               "PostCreated space=4"});
  r.push_back({"SchedulePost", c::SchedulePost{4, "hi", "T", 99, false}, "POST", "/api/spaces/4/threads",
               R"({"body":"hi","title":"T","announcement":false,"at":99})", "{}", "nothing"});
  r.push_back({"LoadSpaceChat", c::LoadSpaceChat{4, 8}, "GET", "/api/spaces/4/chat?before=8", "", chat,
               "ChatLoaded older=yes"});
  r.push_back({"SendChatMessage",
               c::SendChatMessage{4, "hi", std::nullopt, "normal", std::nullopt, {}, 11},
               "POST",
               "/api/spaces/4/chat",
               R"({"body":"hi","reply_to":null,"priority":"normal","consent":null,"mentions":[]})",
               "not json",
               "MessageSent pending=11",
               {},
               "PolicyRefused policy=p/w pending=11",
               "SendFailed pending=11 text=nope",
               "SendFailed pending=11 text=server požadavek odmítl",
               false});
  r.push_back(
      {"ReloadThread", c::ReloadThread{7}, "GET", "/api/threads/7", "", conversation, "ThreadReloaded"});
  r.push_back({"MarkThreadSeen", c::MarkThreadSeen{7}, "POST", "/api/threads/7/seen", "{}", "{}", "nothing"});
  r.push_back({"SendThreadMessage",
               c::SendThreadMessage{7, "hi", 3, 12, "urgent", "yes", {5}},
               "POST",
               "/api/threads/7/messages",
               R"({"body":"hi","reply_to":3,"priority":"urgent","consent":"yes","mentions":[5]})",
               R"({"said":"x","run":{"command":"c"},"space":5})",
               "OpenSpace space=5",
               {},
               "PolicyRefused policy=p/w pending=12",
               "SendFailed pending=12 text=nope",
               "SendFailed pending=12 text=server požadavek odmítl",
               false});
  r.push_back({"SendThreadMessage run",
               c::SendThreadMessage{7, "hi", std::nullopt, 13, "normal", std::nullopt, {}},
               "POST",
               "/api/threads/7/messages",
               R"({"body":"hi","reply_to":null,"priority":"normal","consent":null,"mentions":[]})",
               R"({"said":"x","run":{"command":"c","params":[1]}})",
               "RunCommand command=c",
               {},
               "PolicyRefused policy=p/w pending=13",
               "SendFailed pending=13 text=nope",
               "SendFailed pending=13 text=server požadavek odmítl",
               false});
  r.push_back({"SendThreadMessage without pending",
               c::SendThreadMessage{7, "hi", std::nullopt, std::nullopt, "normal", std::nullopt, {}},
               "POST",
               "/api/threads/7/messages",
               R"({"body":"hi","reply_to":null,"priority":"normal","consent":null,"mentions":[]})",
               R"({"said":"hello"})",
               "Notice text=hello",
               {},
               "failure: w",
               "failure: nope",
               kRefusedText,
               false});
  r.push_back({"SendThreadMessage quiet",
               c::SendThreadMessage{7, "hi", std::nullopt, std::nullopt, "normal", std::nullopt, {}},
               "POST",
               "/api/threads/7/messages",
               R"({"body":"hi","reply_to":null,"priority":"normal","consent":null,"mentions":[]})",
               "{}",
               "nothing",
               {},
               "failure: w",
               "failure: nope",
               kRefusedText,
               false});
  r.push_back({"PinMessage", c::PinMessage{9}, "POST", "/api/messages/9/pin", "{}", "{}", "nothing"});
  r.push_back({"SetSpaceLoudness", c::SetSpaceLoudness{4, "quiet"}, "POST", "/api/spaces/4/loudness",
               R"({"loudness":"quiet"})", "anything", "Done"});
  r.push_back({"SaveMessage", c::SaveMessage{9}, "POST", "/api/messages/9/save", "{}", "{}", "nothing"});
  r.push_back({"MarkMessageUnread", c::MarkMessageUnread{9}, "POST", "/api/messages/9/unread", "{}", "{}",
               "nothing"});
  r.push_back({"LoadSaved", c::LoadSaved{}, "GET", "/api/saved", "", "[]", "SavedLoaded"});
  r.push_back({"LoadThreadCommands", c::LoadThreadCommands{7}, "GET", "/api/commands?thread=7", "", "[]",
               "ThreadCommands"});
  r.push_back({"LoadThreadResponders", c::LoadThreadResponders{7}, "GET", "/api/responders?thread=7", "",
               R"(["a"])", "ThreadResponders"});
  r.push_back({"LoadFiles", c::LoadFiles{}, "GET", "/api/files", "", "[]", "FilesLoaded"});
  r.push_back({"SetStatus", c::SetStatus{"away", std::nullopt}, "POST", "/api/status",
               R"({"status":"away","until":null})", "{}", "nothing"});
  r.push_back({"SendProblemReport",
               c::SendProblemReport{parsed(R"({"b":1,"a":2})")},
               "POST",
               "/api/reports",
               R"({"b":1,"a":2})",
               "",
               "ReportSent failure=none",
               {},
               "ReportSent failure=server požadavek odmítl",
               "ReportSent failure=nope",
               "ReportSent failure=server požadavek odmítl"});
  r.push_back({"SetStatusNote", c::SetStatusNote{"out", 5}, "POST", "/api/status",
               R"({"note":"out","note_until":5})", "{}", "nothing"});
  r.push_back({"SetNotifySetting", c::SetNotifySetting{"mentions", "all"}, "POST", "/api/settings",
               R"({"notify":{"mentions":"all"}})", settings, "SettingsLoaded"});
  r.push_back({"SetReadReceipts", c::SetReadReceipts{false}, "POST", "/api/settings", R"({"receipts":false})",
               settings, "SettingsLoaded"});
  r.push_back({"SetSettingFlag", c::SetSettingFlag{"sound", true}, "POST", "/api/settings",
               R"({"sound":true})", settings, "SettingsLoaded"});
  r.push_back({"SetStripApps", c::SetStripApps{{zel_model::AppSlot{"files", true}}}, "POST", "/api/settings",
               R"({"apps":[{"key":"files","pinned":true}]})", settings, "SettingsLoaded"});
  r.push_back({"SetPersonPriority", c::SetPersonPriority{5, false}, "POST", "/api/settings",
               R"({"priority":[{"who":5,"on":false}]})", settings, "SettingsLoaded"});
  r.push_back({"SetWorkTime", c::SetWorkTime{1, -2, 3}, "POST", "/api/settings", R"({"work":[1,-2,3]})",
               settings, "SettingsLoaded"});
  r.push_back({"SetOutOfOffice none", c::SetOutOfOffice{std::nullopt}, "POST", "/api/ooo", "{}", settings,
               "SettingsLoaded"});
  r.push_back({"SetOutOfOffice", c::SetOutOfOffice{OutOfOffice{1, -2, "n"}}, "POST", "/api/ooo",
               R"({"from":1,"to":-2,"note":"n"})", settings, "SettingsLoaded"});
  r.push_back({"LoadDomainPeople", c::LoadDomainPeople{-1}, "GET", "/api/people?domain=-1", "", "[]",
               "DomainPeople domain=-1"});
  r.push_back({"LoadSpaceMembers", c::LoadSpaceMembers{4}, "GET", "/api/spaces/4/members", "", "[]",
               "SpaceMembers space=4"});
  r.push_back({"CreateTeamChannel", c::CreateTeamChannel{8, "c", true, {}}, "POST", "/api/teams/8/channels",
               R"({"name":"c","private":true,"members":[]})", "{}", "Done"});
  r.push_back({"CreateTeamRoom", c::CreateTeamRoom{8, "r", {1}, true}, "POST", "/api/teams/8/rooms",
               R"({"name":"r","members":[1],"open":true})", R"({"space":9})", "OpenSpace space=9"});
  r.push_back({"CreateTeamRoom no space", c::CreateTeamRoom{8, "r", {}, false}, "POST", "/api/teams/8/rooms",
               R"({"name":"r","members":[],"open":false})", "{}", "nothing"});
  r.push_back({"MakeRoom", c::MakeRoom{4, 8, "r", false}, "POST", "/api/spaces/4/room",
               R"({"team":8,"name":"r","open":false})", "junk", "OpenSpace space=4"});
  r.push_back({"SetSpacePrivate", c::SetSpacePrivate{4, true}, "POST", "/api/spaces/4/private",
               R"({"private":true})", "{}", "Done"});
  r.push_back({"SetSpaceOpen", c::SetSpaceOpen{4, false}, "POST", "/api/spaces/4/open", R"({"open":false})",
               "{}", "Done"});
  r.push_back({"LoadDomainTeams", c::LoadDomainTeams{2}, "GET", "/api/domains/2/teams", "", "[]",
               "DomainTeams domain=2"});
  r.push_back({"CreateTeam", c::CreateTeam{2, "t", false}, "POST", "/api/domains/2/teams",
               R"({"name":"t","private":false})", "{}", "Done"});
  r.push_back({"LoadTeamMembers", c::LoadTeamMembers{8}, "GET", "/api/teams/8/members", "", "[]",
               "TeamMembers team=8"});
  r.push_back(
      {"RenameTeam", c::RenameTeam{8, "n"}, "POST", "/api/teams/8/name", R"({"name":"n"})", "{}", "Done"});
  r.push_back({"DeleteTeam", c::DeleteTeam{8}, "POST", "/api/teams/8/delete", "{}", "{}", "Done"});
  r.push_back({"ArchiveTeam", c::ArchiveTeam{8, true}, "POST", "/api/teams/8/archive", R"({"archived":true})",
               "{}", "Done"});
  r.push_back({"SaveTeamSettings", c::SaveTeamSettings{8, parsed(R"({"b":1,"a":{"z":null}})")}, "POST",
               "/api/teams/8/settings", R"({"b":1,"a":{"z":null}})", "{}", "Done"});
  r.push_back({"SetTeamPicture",
               c::SetTeamPicture{8, "JPEG\xff"},
               "POST",
               "/api/teams/8/picture",
               "JPEG\xff",
               "",
               "Done",
               {},
               "Done",
               "Done",
               "Done",
               false});
  r.push_back(
      {"HideTeam", c::HideTeam{8, true}, "POST", "/api/teams/8/hide", R"({"on":true})", "{}", "Done"});
  r.push_back({"LoadTeamChannels", c::LoadTeamChannels{8}, "GET", "/api/teams/8/channels", "", "[]",
               "TeamChannels team=8"});
  r.push_back({"LoadTeamActivity", c::LoadTeamActivity{8}, "GET", "/api/teams/8/activity", "", "[]",
               "TeamActivity team=8"});
  r.push_back({"SaveSpaceModeration", c::SaveSpaceModeration{4, parsed(R"({"x":true})")}, "POST",
               "/api/spaces/4/moderation", R"({"x":true})", "{}", "Done"});
  r.push_back({"SetSpaceModerator", c::SetSpaceModerator{4, 5, true}, "POST", "/api/spaces/4/moderators",
               R"({"person":5,"on":true})", "{}", "SpaceMembers space=4", "/api/spaces/4/members"});
  r.push_back({"DeleteSpace", c::DeleteSpace{4}, "POST", "/api/spaces/4/delete", "{}", "{}", "Done"});
  r.push_back({"RestoreSpace", c::RestoreSpace{4}, "POST", "/api/spaces/4/restore", "{}", "{}", "Done"});
  r.push_back({"LoadDeletedChannels", c::LoadDeletedChannels{8}, "GET", "/api/teams/8/deleted", "", "[]",
               "DeletedChannels team=8"});
  r.push_back({"SetSpaceTopic", c::SetSpaceTopic{4, "t"}, "POST", "/api/spaces/4/topic", R"({"topic":"t"})",
               "{}", "nothing"});
  r.push_back(
      {"LoadSpaceTabs", c::LoadSpaceTabs{4}, "GET", "/api/spaces/4/tabs", "", "[]", "SpaceTabs space=4"});
  r.push_back({"AddSpaceTab", c::AddSpaceTab{4, "web", "n", "u"}, "POST", "/api/spaces/4/tabs",
               R"({"kind":"web","name":"n","url":"u"})", "{}", "SpaceTabs space=4", "/api/spaces/4/tabs"});
  r.push_back({"EditTab", c::EditTab{6, std::nullopt, "u", std::nullopt}, "POST", "/api/tabs/6",
               R"({"url":"u"})", "{}", "nothing"});
  r.push_back({"EditTab nothing", c::EditTab{6, std::nullopt, std::nullopt, std::nullopt}, "POST",
               "/api/tabs/6", "{}", "{}", "nothing"});
  r.push_back({"RemoveTab", c::RemoveTab{4, 6}, "DELETE", "/api/tabs/6", "", "", "SpaceTabs space=4",
               "/api/spaces/4/tabs"});
  r.push_back({"ChangeTeamMember", c::ChangeTeamMember{8, std::nullopt, false, std::nullopt}, "POST",
               "/api/teams/8/members", R"({"person":null,"remove":false,"role":null})", "{}", "Done"});
  r.push_back({"ArchiveSpace", c::ArchiveSpace{4, false}, "POST", "/api/spaces/4/archive",
               R"({"archived":false})", "{}", "Done"});
  r.push_back(
      {"RenameSpace", c::RenameSpace{4, "n"}, "POST", "/api/spaces/4/name", R"({"name":"n"})", "{}", "Done"});
  r.push_back({"SetSpacePicture",
               c::SetSpacePicture{4, "JPEG"},
               "POST",
               "/api/spaces/4/picture",
               "JPEG",
               "",
               "Done",
               {},
               "Done",
               "Done",
               "Done",
               false});
  r.push_back({"SetMyPhoto",
               c::SetMyPhoto{"JPEG"},
               "PUT",
               "/core/me/photo",
               "JPEG",
               "",
               "PhotoChanged",
               {},
               "PhotoChanged",
               "PhotoChanged",
               "PhotoChanged",
               false});
  r.push_back({"RemoveMyPhoto",
               c::RemoveMyPhoto{},
               "DELETE",
               "/core/me/photo",
               "",
               "",
               "PhotoChanged",
               {},
               "PhotoChanged",
               "PhotoChanged",
               "PhotoChanged",
               false});
  r.push_back({"ChangeSpaceMember", c::ChangeSpaceMember{4, 5, true}, "POST", "/api/spaces/4/members",
               R"({"person":5,"remove":true})", "ok", "Done"});
  r.push_back({"ChangeSpaceMember opens", c::ChangeSpaceMember{4, std::nullopt, false}, "POST",
               "/api/spaces/4/members", R"({"person":null,"remove":false})", R"({"space":31})",
               "OpenSpace space=31"});
  r.push_back({"LoadHooks", c::LoadHooks{4}, "GET", "/api/spaces/4/hooks", "", "[]", "SpaceHooks space=4"});
  r.push_back({"CreateHook", c::CreateHook{4, "h"}, "POST", "/api/spaces/4/hooks", R"({"name":"h"})",
               R"({"token":"t/1"})", "HookAddress space=4 hook=h|{base}/hook/t/1"});
  r.push_back({"CreateHook without token", c::CreateHook{4, "h"}, "POST", "/api/spaces/4/hooks",
               R"({"name":"h"})", "{}", "HookAddress space=4 hook=h|{base}/hook/"});
  r.push_back({"RenameHook", c::RenameHook{4, 3, "h"}, "POST", "/api/hooks/3/name", R"({"name":"h"})", "{}",
               "SpaceHooks space=4", "/api/spaces/4/hooks"});
  r.push_back({"DeleteHook", c::DeleteHook{4, 3}, "DELETE", "/api/hooks/3", "", "", "SpaceHooks space=4",
               "/api/spaces/4/hooks"});
  r.push_back({"RotateHook", c::RotateHook{4, 3, "mine"}, "POST", "/api/hooks/3/rotate", "{}",
               R"({"token":"n","name":"other"})", "HookAddress space=4 hook=mine|{base}/hook/n"});
  r.push_back({"LoadOutHooks", c::LoadOutHooks{4}, "GET", "/api/spaces/4/outhooks", "", "[]",
               "SpaceOutHooks space=4"});
  r.push_back({"CreateOutHook", c::CreateOutHook{4, "https://x"}, "POST", "/api/spaces/4/outhooks",
               R"({"url":"https://x"})", R"({"secret":5})", "HookAddress space=4 hook=https://x||out"});
  r.push_back({"DeleteOutHook", c::DeleteOutHook{4, 3}, "DELETE", "/api/outhooks/3", "", "",
               "SpaceOutHooks space=4", "/api/spaces/4/outhooks"});
  r.push_back({"StartThread", c::StartThread{4, "T", "b"}, "POST", "/api/spaces/4/threads",
               R"({"title":"T","body":"b"})", R"({"id":77,"x":1})", "ThreadStarted thread=77"});
  r.push_back({"StartThread null", c::StartThread{4, "T", "b"}, "POST", "/api/spaces/4/threads",
               R"({"title":"T","body":"b"})", R"({"id":null})", "nothing"});
  r.push_back({"Search", c::Search{"a b&c"}, "GET", "/api/search?q=a%20b%26c", "", "[]",
               "SearchResults query=a b&c"});
  r.push_back({"EditMessage", c::EditMessage{9, "b", {}}, "POST", "/api/messages/9/edit",
               R"({"body":"b","mentions":[]})", "{}", "nothing"});
  r.push_back({"ActOnMessage", c::ActOnMessage{9, "go", args, fields}, "POST", "/api/messages/9/act",
               R"({"name":"go","args":{"a":[true],"b":1},"fields":{"m":"2","z":"1"}})", "{}", "nothing"});
  r.push_back(
      {"DeleteMessage", c::DeleteMessage{9}, "POST", "/api/messages/9/delete", "{}", "{}", "nothing"});
  r.push_back({"ReactToMessage", c::ReactToMessage{9, "👍"}, "POST", "/api/messages/9/react",
               R"({"emoji":"👍"})", "{}", "nothing"});
  r.push_back({"OpenDirectChat", c::OpenDirectChat{5, 2}, "POST", "/api/direct", R"({"with":5,"domain":2})",
               R"({"space":-5})", "OpenSpace space=-5"});
  r.push_back({"OpenGobrinChat", c::OpenGobrinChat{}, "POST", "/api/gobrin/chat", "{}", R"({"space":"12"})",
               "nothing"});
  r.push_back({"OpenGroupChat", c::OpenGroupChat{{}, 2}, "POST", "/api/direct", R"({"people":[],"domain":2})",
               R"({"space":18446744073709551615})", "nothing"});
  r.push_back({"LoadThreadAround", c::LoadThreadAround{7, 9}, "GET", "/api/threads/7?who=a%20b&around=9", "",
               conversation, "ThreadLoaded"});
  r.push_back({"ForwardMessage", c::ForwardMessage{9, 4, "n"}, "POST", "/api/messages/9/forward",
               R"({"to":4,"note":"n"})", "{}", "nothing"});
  r.push_back({"SaveDraft", c::SaveDraft{7, "d"}, "POST", "/api/threads/7/draft", R"({"body":"d"})", "{}",
               "nothing"});
  r.push_back({"LoadDomainChannels", c::LoadDomainChannels{2}, "GET", "/api/domains/2/channels?who=a%20b", "",
               "[]", "DomainChannels domain=2"});
  r.push_back({"LoadPinned", c::LoadPinned{4}, "GET", "/api/spaces/4/pinned?who=a%20b", "", "[]",
               "SpacePinned space=4"});
  r.push_back({"LoadSpaceFiles", c::LoadSpaceFiles{4}, "GET", "/api/spaces/4/files?who=a%20b", "", "[]",
               "SpaceFiles space=4"});
  return r;
}

std::string path_of(const std::string& target) {
  return target.substr(0, target.find('?'));
}

class ExecutorTable : public executor_test::Executor {
 protected:
  std::string expand(std::string text) {
    if (auto at = text.find("{base}"); at != std::string::npos)
      text.replace(at, 6, service.base());
    return text;
  }
};

TEST_F(ExecutorTable, EveryKindRequestsAndAnswersAsItsRowSays) {
  enum class Reply { Accepted, Policy, Broken, Unauthorized };
  for (const auto& row : rows()) {
    for (Reply reply : {Reply::Accepted, Reply::Policy, Reply::Broken, Reply::Unauthorized}) {
      SCOPED_TRACE(row.name + " / reply class " + std::to_string(static_cast<int>(reply)));
      service.clear_requests();
      service.clear_replies();
      service.clear_faults();
      transfer::clear_refused_token();
      device->tokens.clear();
      const std::string path = path_of(row.target);
      service.reply(row.method, path, test_service::Response::json(row.reply));
      if (!row.reread.empty())
        service.reply("GET", row.reread, test_service::Response::json("[]"));
      std::string expected = row.ok;
      switch (reply) {
        case Reply::Accepted:
          break;
        case Reply::Policy:
          service.fault(row.method, path, {.status = 403, .body = R"({"policy":"p","why":"w"})"});
          expected = row.refused;
          break;
        case Reply::Broken:
          service.fault(row.method, path, {.status = 500, .body = " nope \n"});
          expected = row.broken;
          break;
        case Reply::Unauthorized:
          // Tokens are taken now; the service then stops accepting them.
          ASSERT_TRUE(core_client::device::request_device_token(
              *device, path.starts_with("/core/") ? "core" : "zel", false));
          service.identity().revoke_tokens();
          expected = row.unauthorized;
          break;
      }
      const auto outcome = run(row.command, "a b");
      EXPECT_EQ(describe(outcome), expand(expected));

      const auto requests = product_requests();
      ASSERT_FALSE(requests.empty());
      const auto& first = requests.front();
      EXPECT_EQ(first.method, row.method);
      EXPECT_EQ(first.target, row.target);
      EXPECT_EQ(first.body, row.body);
      // Our headers in their order: the client, then (with a token) the two proofs.
      std::vector<std::string> ours;
      for (const auto& [name, value] : first.headers)
        if (name == "x-core-client" || name == "authorization" || name == "dpop")
          ours.push_back(name);
      EXPECT_EQ(ours, (std::vector<std::string>{"x-core-client", "authorization", "dpop"}));
      EXPECT_EQ(first.header("x-core-client"), "zel/0.1.139 (windows 10.0.26100)");
      const bool json_body = !row.body.empty() && (row.body.front() == '{' || row.body.front() == '[');
      if (json_body) {
        EXPECT_EQ(first.header("content-type"), "application/json; charset=utf-8");
      }
      const bool followed = reply == Reply::Accepted && !row.reread.empty();
      const std::size_t retried = reply == Reply::Unauthorized && row.name == "LoadMe" ? 1 : 0;
      EXPECT_EQ(requests.size(), 1 + (followed ? 1 : 0) + retried);
      if (followed) {
        EXPECT_EQ(requests.back().target, row.reread);
      }
      if (reply == Reply::Unauthorized) {
        EXPECT_EQ(transfer::refused_token(), row.marks);
      }
    }
  }
}

}  // namespace
