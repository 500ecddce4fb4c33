#pragma once

// The handler of the conversations group, shared by the files of its areas (accounts, messages,
// polls and games, files, spaces, hooks and teams): the request helpers and the visitor whose
// members each area defines.

#include "zel/model/net/cmd.h"
#include "zel/model/net/download.h"
#include "zel/model/net/upload.h"

#include <algorithm>
#include <cctype>

#include "core/client/json_text.h"
#include "core/client/log.h"
#include "core/i18n/i18n.h"
#include "core/telemetry/reports.h"
#include "zel/model/net/people.h"
#include "zel/model/net/release.h"

namespace zel_model::net::cmd::conversations {

namespace ev = event;
namespace c = command;
using core_client::files::PolicyReply;

inline constexpr std::size_t kBytesLimit = 33554432;

struct Run {
  const NetContext& context;
  std::string base;
  std::string who;
  WorkerState& state;

  std::string url(std::string_view path) const { return base + std::string(path); }
  std::string id(std::int64_t value) const { return std::to_string(value); }
  std::string who_query() const { return "?who=" + percent_encode(who); }
};

// JSON bodies: members in the order given; absent optional values as null.
inline json::Value object(std::initializer_list<std::pair<std::string_view, json::Value>> members = {}) {
  json::Value body = json::Value::object();
  for (const auto& [key, value] : members)
    body[key] = value;
  return body;
}

template <class T>
json::Value optional(const std::optional<T>& value) {
  if (!value)
    return json::Value();
  return json::Value(*value);
}

inline json::Value array(const std::vector<std::int64_t>& ids) {
  json::Value list = json::Value::array();
  for (auto id : ids)
    list.push_back(static_cast<long long>(id));
  return list;
}

inline json::Value number(std::int64_t value) {
  return json::Value(static_cast<long long>(value));
}

inline Outcome failure(std::string text) {
  return Failure{std::move(text)};
}

template <class T>
std::expected<T, std::string> fetch(const Run& run, std::string url) {
  auto text = get_text(run.context, std::move(url));
  if (!text)
    return std::unexpected(text.error());
  return transfer::read_reply<T>(*text);
}

// A GET read as T, then the event `make` builds of it.
template <class T, class Make>
Outcome load(const Run& run, std::string url, Make make) {
  auto got = fetch<T>(run, std::move(url));
  if (!got)
    return failure(got.error());
  return NetEvent{make(std::move(*got))};
}

// A POST of a JSON body whose reply is not read: `done` on success.
inline Outcome post(const Run& run, std::string url, const json::Value& body, Outcome done = {}) {
  auto reply = transfer::post_json(run.context, std::move(url), body);
  if (!reply)
    return failure(reply.error());
  return done;
}

// A POST whose reply is read as T.
template <class T, class Make>
Outcome post_read(const Run& run, std::string url, const json::Value& body, Make make) {
  auto reply = transfer::post_json(run.context, std::move(url), body);
  if (!reply)
    return failure(reply.error());
  auto got = transfer::read_reply<T>(*reply);
  if (!got)
    return failure(got.error());
  return NetEvent{make(std::move(*got))};
}

inline Outcome settings(const Run& run, std::string path, const json::Value& body) {
  return post_read<zel_model::Settings>(
      run, run.url(path), body, [](zel_model::Settings s) { return ev::SettingsLoaded{std::move(s)}; });
}

// A reply that names a space to open; a reply that is no JSON is unreadable.
inline Outcome open_space(const std::expected<std::string, std::string>& reply) {
  if (!reply)
    return failure(reply.error());
  auto value = core_client::parse_value(*reply);
  if (!value)
    return failure(core_client::files::unreadable_reply(value.error().text()));
  if (auto space = reply_space(*reply))
    return NetEvent{ev::OpenSpace{*space}};
  return {};
}

// DELETE, status check, then the list read back.
template <class T, class Make>
Outcome remove_then_load(const Run& run, std::string url, std::string list_url, Make make) {
  auto reply = transfer::send(run.context, transfer::delete_request(run.context, std::move(url)));
  if (!reply)
    return failure(reply.error());
  if (auto checked = transfer::check_status(*reply); !checked)
    return failure(checked.error());
  return load<T>(run, std::move(list_url), make);
}

// A picture or photo sent as JPEG bytes; only a failure to send counts.
inline Outcome send_picture(const Run& run,
                            core_client::http::Request request,
                            std::optional<std::string> bytes,
                            bool with_who,
                            NetEvent done) {
  if (with_who)
    request.headers.push_back({"x-zel-who", percent_encode(run.who)});
  if (bytes) {
    request.headers.push_back({"content-type", "image/jpeg"});
    request.body = std::move(*bytes);
  }
  auto reply = transfer::send(run.context, std::move(request));
  if (!reply)
    return failure(reply.error());
  return done;
}

inline std::string page_suffix(const std::optional<std::int64_t>& before) {
  return before ? "?before=" + std::to_string(*before) : std::string();
}

inline std::optional<std::string> string_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  if (!member || !member->as_string())
    return std::nullopt;
  return *member->as_string();
}

inline Outcome hook_address(const Run& run,
                            const std::expected<std::string, std::string>& reply,
                            std::string label,
                            std::string_view member,
                            std::int64_t space,
                            bool outgoing) {
  if (!reply)
    return failure(reply.error());
  auto value = core_client::parse_value(*reply);
  if (!value)
    return failure(core_client::files::unreadable_reply(value.error().text()));
  std::string found = string_member(*value, member).value_or("");
  std::string address = outgoing ? std::move(found) : run.base + "/hook/" + found;
  return NetEvent{ev::HookAddress{std::move(label), std::move(address), space, outgoing}};
}

struct Handlers {
  const Run& run;
  Outcome operator()(c::LoadMe&);
  Outcome operator()(c::LoadBranding&);
  Outcome operator()(c::LoadUpdateRing&);
  Outcome operator()(c::LoadGameKinds&);
  Outcome operator()(c::StartGame& k);
  Outcome operator()(c::AnswerGame& k);
  Outcome operator()(c::CreatePoll& k);
  Outcome operator()(c::VotePoll& k);
  Outcome operator()(c::ClosePoll& k);
  Outcome operator()(c::LoadInbox&);
  Outcome operator()(c::LoadThread& k);
  Outcome operator()(c::LoadOlderMessages& k);
  Outcome operator()(c::LoadSpaceThreads& k);
  Outcome operator()(c::LoadSpaceFeed& k);
  Outcome operator()(c::CreatePost& k);
  Outcome operator()(c::SchedulePost& k);
  Outcome operator()(c::LoadSpaceChat& k);
  Outcome operator()(c::SendChatMessage& k);
  Outcome operator()(c::ReloadThread& k);
  Outcome operator()(c::MarkThreadSeen& k);
  Outcome operator()(c::ShareFiles& k);
  Outcome operator()(c::SendThreadMessage& k);
  Outcome operator()(c::PinMessage& k);
  Outcome operator()(c::AttachFile& k);
  Outcome operator()(c::OpenFile& k);
  Outcome operator()(c::SaveFile& k);
  Outcome operator()(c::SetSpaceLoudness& k);
  Outcome operator()(c::SaveMessage& k);
  Outcome operator()(c::MarkMessageUnread& k);
  Outcome operator()(c::LoadSaved&);
  Outcome operator()(c::LoadThreadCommands& k);
  Outcome operator()(c::LoadThreadResponders& k);
  Outcome operator()(c::LoadFiles&);
  Outcome operator()(c::SetStatus& k);
  Outcome operator()(c::SendProblemReport& k);
  Outcome operator()(c::SendCrashReport&);
  Outcome operator()(c::SetStatusNote& k);
  Outcome operator()(c::SetNotifySetting& k);
  Outcome operator()(c::SetReadReceipts& k);
  Outcome operator()(c::SetSettingFlag& k);
  Outcome operator()(c::SetStripApps& k);
  Outcome operator()(c::SetPersonPriority& k);
  Outcome operator()(c::SetWorkTime& k);
  Outcome operator()(c::SetOutOfOffice& k);
  Outcome operator()(c::LoadDomainPeople& k);
  Outcome operator()(c::LoadSpaceMembers& k);
  Outcome operator()(c::CreateTeamChannel& k);
  Outcome operator()(c::CreateTeamRoom& k);
  Outcome operator()(c::MakeRoom& k);
  Outcome operator()(c::SetSpacePrivate& k);
  Outcome operator()(c::SetSpaceOpen& k);
  Outcome operator()(c::LoadDomainTeams& k);
  Outcome operator()(c::CreateTeam& k);
  Outcome operator()(c::LoadTeamMembers& k);
  Outcome operator()(c::RenameTeam& k);
  Outcome operator()(c::DeleteTeam& k);
  Outcome operator()(c::ArchiveTeam& k);
  Outcome operator()(c::SaveTeamSettings& k);
  Outcome operator()(c::SetTeamPicture& k);
  Outcome operator()(c::HideTeam& k);
  Outcome operator()(c::LoadTeamChannels& k);
  Outcome operator()(c::LoadTeamActivity& k);
  Outcome operator()(c::SaveSpaceModeration& k);
  Outcome operator()(c::SetSpaceModerator& k);
  Outcome operator()(c::DeleteSpace& k);
  Outcome operator()(c::RestoreSpace& k);
  Outcome operator()(c::LoadDeletedChannels& k);
  Outcome operator()(c::SetSpaceTopic& k);
  Outcome operator()(c::LoadSpaceTabs& k);
  Outcome operator()(c::AddSpaceTab& k);
  Outcome operator()(c::EditTab& k);
  Outcome operator()(c::RemoveTab& k);
  Outcome operator()(c::ChangeTeamMember& k);
  Outcome operator()(c::ArchiveSpace& k);
  Outcome operator()(c::FetchPicture& k);
  Outcome operator()(c::RenameSpace& k);
  Outcome operator()(c::SetSpacePicture& k);
  Outcome operator()(c::SetMyPhoto& k);
  Outcome operator()(c::RemoveMyPhoto&);
  Outcome operator()(c::ChangeSpaceMember& k);
  Outcome operator()(c::LoadHooks& k);
  Outcome operator()(c::CreateHook& k);
  Outcome operator()(c::RenameHook& k);
  Outcome operator()(c::DeleteHook& k);
  Outcome operator()(c::RotateHook& k);
  Outcome operator()(c::LoadOutHooks& k);
  Outcome operator()(c::CreateOutHook& k);
  Outcome operator()(c::DeleteOutHook& k);
  Outcome operator()(c::StartThread& k);
  Outcome operator()(c::Search& k);
  Outcome operator()(c::EditMessage& k);
  Outcome operator()(c::ActOnMessage& k);
  Outcome operator()(c::DeleteMessage& k);
  Outcome operator()(c::ReactToMessage& k);
  Outcome operator()(c::OpenDirectChat& k);
  Outcome operator()(c::OpenGobrinChat&);
  Outcome operator()(c::OpenGroupChat& k);
  Outcome operator()(c::LoadThreadAround& k);
  Outcome operator()(c::ForwardMessage& k);
  Outcome operator()(c::SaveDraft& k);
  Outcome operator()(c::LoadDomainChannels& k);
  Outcome operator()(c::LoadPinned& k);
  Outcome operator()(c::LoadSpaceFiles& k);

 private:
  template <class Event>
  Outcome conversation(std::string path) {
    return load<zel_model::Conversation>(run, run.url(path), [](zel_model::Conversation conversation) {
      return Event{std::make_shared<const zel_model::Conversation>(std::move(conversation))};
    });
  }
  Outcome done(std::string path, const json::Value& body) {
    return post(run, run.url(path), body, NetEvent{ev::Done{}});
  }
  Outcome space_members(std::int64_t space) {
    return load<std::vector<zel_model::Member>>(run, run.url("/api/spaces/" + run.id(space) + "/members"),
                                                [&](auto list) {
                                                  return ev::SpaceMembers{std::move(list), space};
                                                });
  }
  Outcome space_tabs(std::int64_t space) {
    return load<std::vector<zel_model::Tab>>(run, run.url("/api/spaces/" + run.id(space) + "/tabs"),
                                             [&](auto list) {
                                               return ev::SpaceTabs{std::move(list), space};
                                             });
  }
  Outcome hooks(std::int64_t space) {
    return load<std::vector<zel_model::Hook>>(run, run.url("/api/spaces/" + run.id(space) + "/hooks"),
                                              [&](auto list) {
                                                return ev::SpaceHooks{std::move(list), space};
                                              });
  }
  Outcome out_hooks(std::int64_t space) {
    return load<std::vector<zel_model::OutHook>>(run, run.url("/api/spaces/" + run.id(space) + "/outhooks"),
                                                 [&](auto list) {
                                                   return ev::SpaceOutHooks{std::move(list), space};
                                                 });
  }
  static json::Value message_body(const std::string& body,
                                  const std::optional<std::int64_t>& reply_to,
                                  const std::string& priority,
                                  const std::optional<std::string>& consent,
                                  const std::vector<std::int64_t>& mentions) {
    return object({{"body", body},
                   {"reply_to", optional(reply_to)},
                   {"priority", priority},
                   {"consent", optional(consent)},
                   {"mentions", array(mentions)}});
  }
};

}  // namespace zel_model::net::cmd::conversations
