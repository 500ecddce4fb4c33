#include "zel/model/net/cmd.h"
#include "zel/model/net/download.h"
#include "zel/model/net/upload.h"

#include <algorithm>
#include <cctype>

#include "core/client/json_text.h"
#include "core/client/log.h"
#include "core/i18n/i18n.h"
#include "core/telemetry/reports.h"
#include "zel/model/net/late.h"
#include "zel/model/net/release.h"

namespace zel_model::net::cmd {
namespace {

namespace ev = event;
namespace c = command;
using core_client::files::PolicyReply;

constexpr std::size_t kBytesLimit = 33554432;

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
json::Value object(std::initializer_list<std::pair<std::string_view, json::Value>> members = {}) {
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

json::Value array(const std::vector<std::int64_t>& ids) {
  json::Value list = json::Value::array();
  for (auto id : ids)
    list.push_back(static_cast<long long>(id));
  return list;
}

json::Value number(std::int64_t value) {
  return json::Value(static_cast<long long>(value));
}

Outcome failure(std::string text) {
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
Outcome post(const Run& run, std::string url, const json::Value& body, Outcome done = {}) {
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

Outcome settings(const Run& run, std::string path, const json::Value& body) {
  return post_read<zel_model::Settings>(
      run, run.url(path), body, [](zel_model::Settings s) { return ev::SettingsLoaded{std::move(s)}; });
}

// A reply that names a space to open; a reply that is no JSON is unreadable.
Outcome open_space(const std::expected<std::string, std::string>& reply) {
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
Outcome send_picture(const Run& run,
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

std::string page_suffix(const std::optional<std::int64_t>& before) {
  return before ? "?before=" + std::to_string(*before) : std::string();
}

std::optional<std::string> string_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  if (!member || !member->as_string())
    return std::nullopt;
  return *member->as_string();
}

Outcome hook_address(const Run& run,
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

  Outcome operator()(c::LoadMe&) {
    auto reply = transfer::get_me(run.context, run.base);
    if (!reply)
      return failure(reply.error());
    if (reply->status == 401 && run.context.access) {
      const auto& access = *run.context.access;
      auto fresh = core_client::access::fresh_token(*access.ended_flag(), access.device(), "zel", "");
      if (std::holds_alternative<core_client::access::Ended>(fresh))
        return NetEvent{ev::SessionEnded{}};
      if (std::holds_alternative<core_client::access::Token>(fresh)) {
        reply = transfer::get_me(run.context, run.base);
        if (!reply)
          return failure(reply.error());
      }
    }
    auto text = transfer::check_status(*reply);
    if (!text)
      return failure(text.error());
    auto me = transfer::read_reply<zel_model::Me>(*text);
    if (!me)
      return failure(me.error());
    return NetEvent{ev::MeLoaded{std::make_shared<const zel_model::Me>(std::move(*me))}};
  }
  Outcome operator()(c::LoadBranding&) {
    std::optional<std::string> logo;
    if (auto text = get_text(run.context, run.url("/core/branding"))) {
      if (auto value = core_client::parse_value(*text)) {
        if (const json::Value* branding = value->find("branding"))
          logo = string_member(*branding, "logo");
      }
    }
    return NetEvent{ev::Branding{std::move(logo)}};
  }
  Outcome operator()(c::LoadUpdateRing&) {
    if (auto text = get_text(run.context, run.url("/core/updates/ring"))) {
      if (auto value = core_client::parse_value(*text)) {
        if (auto ring = string_member(*value, "ring"))
          zel_model::release::set_ring(*ring);
      }
    }
    return {};
  }
  Outcome operator()(c::LoadGameKinds&) {
    std::vector<std::pair<std::string, std::string>> kinds;
    if (auto text = get_text(run.context, run.url("/api/games/kinds"))) {
      if (auto list = json::read<std::vector<json::Value>>(*text))
        kinds = game_kinds(*list);
    }
    return NetEvent{ev::GameKinds{std::move(kinds)}};
  }
  Outcome operator()(c::StartGame& k) {
    return post_read<zel_model::GameCard>(
        run, run.url("/api/games"), object({{"space", number(k.space)}, {"kind", k.kind}}),
        [](zel_model::GameCard card) { return ev::GameUpdated{std::move(card)}; });
  }
  Outcome operator()(c::AnswerGame& k) {
    return post_read<zel_model::GameCard>(
        run, run.url("/api/games/" + run.id(k.game) + "/answer"), object({{"accept", k.accept}}),
        [](zel_model::GameCard card) { return ev::GameUpdated{std::move(card)}; });
  }
  Outcome operator()(c::CreatePoll& k) {
    json::Value options = json::Value::array();
    for (const auto& option : k.options)
      options.push_back(option);
    return post(run, run.url("/api/polls"),
                object({{"space", optional(k.space)},
                        {"thread", optional(k.thread)},
                        {"question", k.question},
                        {"options", std::move(options)},
                        {"multiple", k.multiple}}));
  }
  Outcome operator()(c::VotePoll& k) {
    json::Value options = json::Value::array();
    for (auto option : k.options)
      options.push_back(static_cast<unsigned long long>(option));
    return post(run, run.url("/api/polls/" + run.id(k.poll) + "/vote"),
                object({{"options", std::move(options)}}));
  }
  Outcome operator()(c::ClosePoll& k) {
    return post(run, run.url("/api/polls/" + run.id(k.poll) + "/close"), object());
  }
  Outcome operator()(c::LoadInbox&) {
    return load<std::vector<zel_model::Row>>(run, run.url("/api/inbox"),
                                             [](auto rows) { return ev::InboxLoaded{std::move(rows)}; });
  }
  Outcome operator()(c::LoadThread& k) {
    return conversation<ev::ThreadLoaded>("/api/threads/" + run.id(k.thread));
  }
  Outcome operator()(c::LoadOlderMessages& k) {
    return conversation<ev::OlderMessages>("/api/threads/" + run.id(k.thread) +
                                           "?before=" + run.id(k.before));
  }
  Outcome operator()(c::LoadSpaceThreads& k) {
    return load<std::vector<zel_model::Row>>(run, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
                                             [&](auto rows) {
                                               return ev::SpaceThreads{std::move(rows), k.space};
                                             });
  }
  Outcome operator()(c::LoadSpaceFeed& k) {
    return load<zel_model::Feed>(
        run, run.url("/api/spaces/" + run.id(k.space) + "/feed" + page_suffix(k.before)), [&](auto feed) {
          return ev::FeedLoaded{std::move(feed), k.before.has_value()};
        });
  }
  Outcome operator()(c::CreatePost& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
                                     object({{"body", k.body},
                                             {"title", k.title},
                                             {"announcement", k.announcement},
                                             {"mentions", array(k.mentions)}}));
    if (!reply)
      return failure(reply.error());
    transfer::report_chat_step(k.space, k.body);
    return NetEvent{ev::PostCreated{k.space}};
  }
  Outcome operator()(c::SchedulePost& k) {
    return post(
        run, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
        object(
            {{"body", k.body}, {"title", k.title}, {"announcement", k.announcement}, {"at", number(k.at)}}));
  }
  Outcome operator()(c::LoadSpaceChat& k) {
    return load<zel_model::Chat>(
        run, run.url("/api/spaces/" + run.id(k.space) + "/chat" + page_suffix(k.before)), [&](auto chat) {
          return ev::ChatLoaded{std::move(chat), k.before.has_value()};
        });
  }
  Outcome operator()(c::SendChatMessage& k) {
    auto reply =
        transfer::post_json_policy(run.context, run.url("/api/spaces/" + run.id(k.space) + "/chat"),
                                   message_body(k.body, k.reply_to, k.priority, k.consent, k.mentions));
    if (auto* refused = std::get_if<PolicyReply::Refused>(&reply.value))
      return NetEvent{ev::SendFailed{refused->text, k.pending}};
    if (auto* denied = std::get_if<PolicyReply::Denied>(&reply.value))
      return NetEvent{ev::PolicyRefused{denied->policy, denied->why, k.pending}};
    transfer::report_chat_step(k.space, k.body);
    return NetEvent{ev::MessageSent{k.pending}};
  }
  Outcome operator()(c::ReloadThread& k) {
    return conversation<ev::ThreadReloaded>("/api/threads/" + run.id(k.thread));
  }
  Outcome operator()(c::MarkThreadSeen& k) {
    return post(run, run.url("/api/threads/" + run.id(k.thread) + "/seen"), object());
  }
  Outcome operator()(c::ShareFiles& k) {
    std::vector<std::filesystem::path> paths;
    for (const auto& file : k.files)
      paths.push_back(file.path);
    auto posted =
        transfer::post_files_to_space(run.context, run.base, run.who, k.space, k.text, paths, run.state.emit);
    if (!posted)
      return failure(posted.error());
    if (!*posted)
      return {};
    return std::move(**posted);
  }
  Outcome operator()(c::SendThreadMessage& k) {
    auto reply =
        transfer::post_json_policy(run.context, run.url("/api/threads/" + run.id(k.thread) + "/messages"),
                                   message_body(k.body, k.reply_to, k.priority, k.consent, k.mentions));
    if (auto* refused = std::get_if<PolicyReply::Refused>(&reply.value)) {
      if (k.pending)
        return NetEvent{ev::SendFailed{refused->text, *k.pending}};
      return failure(refused->text);
    }
    if (auto* denied = std::get_if<PolicyReply::Denied>(&reply.value)) {
      if (k.pending)
        return NetEvent{ev::PolicyRefused{denied->policy, denied->why, *k.pending}};
      return failure(denied->why);
    }
    const std::string& text = std::get<PolicyReply::Body>(reply.value).text;
    if (!transfer::is_bot_command(k.body))
      transfer::report_post_step(k.thread, k.body);
    if (auto space = reply_space(text))
      return NetEvent{ev::OpenSpace{*space}};
    if (auto command = reply_run(text))
      return NetEvent{std::move(*command)};
    std::optional<std::string> said;
    if (auto value = core_client::parse_value(text))
      said = string_member(*value, "said");
    if (said)
      return NetEvent{ev::Notice{std::move(*said)}};
    if (k.pending)
      return NetEvent{ev::MessageSent{*k.pending}};
    return {};
  }
  Outcome operator()(c::PinMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/pin"), object());
  }
  Outcome operator()(c::AttachFile& k) {
    auto sent = transfer::send_file(run.context, run.base, "api/threads/" + run.id(k.thread) + "/attach",
                                    run.who, k.file.path, k.file.caption, {0, k.thread}, run.state.emit);
    if (!sent)
      return failure(sent.error());
    return {};
  }
  Outcome operator()(c::OpenFile& k) {
    auto path = transfer::download_to_folder(run.context, run.base, k.file, k.name);
    if (!path)
      return failure(path.error());
    return NetEvent{ev::FileReadyToOpen{path->string()}};
  }
  Outcome operator()(c::SaveFile& k) {
    auto path = transfer::download_to_folder(run.context, run.base, k.file, k.name);
    if (!path)
      return failure(path.error());
    return NetEvent{ev::FileSaved{path->string()}};
  }
  Outcome operator()(c::SetSpaceLoudness& k) {
    return post(run, run.url("/api/spaces/" + run.id(k.space) + "/loudness"),
                object({{"loudness", k.loudness}}), NetEvent{ev::Done{}});
  }
  Outcome operator()(c::SaveMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/save"), object());
  }
  Outcome operator()(c::MarkMessageUnread& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/unread"), object());
  }
  Outcome operator()(c::LoadSaved&) {
    return load<std::vector<zel_model::Row>>(run, run.url("/api/saved"),
                                             [](auto rows) { return ev::SavedLoaded{std::move(rows)}; });
  }
  Outcome operator()(c::LoadThreadCommands& k) {
    return load<std::vector<zel_model::Registered>>(
        run, run.url("/api/commands?thread=" + run.id(k.thread)),
        [](auto list) { return ev::ThreadCommands{std::move(list)}; });
  }
  Outcome operator()(c::LoadThreadResponders& k) {
    return load<std::vector<std::string>>(run, run.url("/api/responders?thread=" + run.id(k.thread)),
                                          [](auto list) { return ev::ThreadResponders{std::move(list)}; });
  }
  Outcome operator()(c::LoadFiles&) {
    return load<std::vector<zel_model::Filed>>(run, run.url("/api/files"),
                                               [](auto list) { return ev::FilesLoaded{std::move(list)}; });
  }
  Outcome operator()(c::SetStatus& k) {
    return post(run, run.url("/api/status"), object({{"status", k.status}, {"until", optional(k.until)}}));
  }
  Outcome operator()(c::SendProblemReport& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/reports"), k.report);
    k.report = json::Value();
    if (!reply)
      return NetEvent{ev::ReportSent{reply.error()}};
    return NetEvent{ev::ReportSent{std::nullopt}};
  }
  Outcome operator()(c::SendCrashReport&) {
    const auto& build = transfer::build_info();
    auto report = run.context.logs.empty() ? core_telemetry::take_crash_report(build)
                                           : core_telemetry::take_crash_report_from(run.context.logs, build);
    if (!report)
      return {};
    auto reply = transfer::post_json(run.context, run.url("/api/crashes"), report->body);
    if (!reply)
      return failure(reply.error());
    report->remove();
    return NetEvent{ev::Notice{std::string(core_i18n::tr("A crash report was sent"))}};
  }
  Outcome operator()(c::SetStatusNote& k) {
    return post(run, run.url("/api/status"), object({{"note", k.note}, {"note_until", optional(k.until)}}));
  }
  Outcome operator()(c::SetNotifySetting& k) {
    return settings(run, "/api/settings", object({{"notify", object({{k.name, k.value}})}}));
  }
  Outcome operator()(c::SetReadReceipts& k) {
    return settings(run, "/api/settings", object({{"receipts", k.on}}));
  }
  Outcome operator()(c::SetSettingFlag& k) { return settings(run, "/api/settings", object({{k.key, k.on}})); }
  Outcome operator()(c::SetStripApps& k) {
    auto apps = json::parse(json::write(k.apps));
    return settings(run, "/api/settings", object({{"apps", apps ? std::move(*apps) : json::Value::array()}}));
  }
  Outcome operator()(c::SetPersonPriority& k) {
    json::Value list = json::Value::array();
    list.push_back(object({{"who", number(k.person)}, {"on", k.on}}));
    return settings(run, "/api/settings", object({{"priority", std::move(list)}}));
  }
  Outcome operator()(c::SetWorkTime& k) {
    return settings(run, "/api/settings", object({{"work", array({k.first, k.second, k.third})}}));
  }
  Outcome operator()(c::SetOutOfOffice& k) {
    if (!k.period)
      return settings(run, "/api/ooo", object());
    return settings(
        run, "/api/ooo",
        object({{"from", number(k.period->from)}, {"to", number(k.period->to)}, {"note", k.period->note}}));
  }
  Outcome operator()(c::LoadDomainPeople& k) {
    return load<std::vector<zel_model::Person>>(run, run.url("/api/people?domain=" + run.id(k.domain)),
                                                [&](auto list) {
                                                  return ev::DomainPeople{std::move(list), k.domain};
                                                });
  }
  Outcome operator()(c::LoadSpaceMembers& k) { return space_members(k.space); }
  Outcome operator()(c::CreateTeamChannel& k) {
    return post(run, run.url("/api/teams/" + run.id(k.team) + "/channels"),
                object({{"name", k.name}, {"private", k.private_}, {"members", array(k.members)}}),
                NetEvent{ev::Done{}});
  }
  Outcome operator()(c::CreateTeamRoom& k) {
    return open_space(
        transfer::post_json(run.context, run.url("/api/teams/" + run.id(k.team) + "/rooms"),
                            object({{"name", k.name}, {"members", array(k.members)}, {"open", k.open}})));
  }
  Outcome operator()(c::MakeRoom& k) {
    return post(run, run.url("/api/spaces/" + run.id(k.space) + "/room"),
                object({{"team", number(k.team)}, {"name", k.name}, {"open", k.open}}),
                NetEvent{ev::OpenSpace{k.space}});
  }
  Outcome operator()(c::SetSpacePrivate& k) {
    return done("/api/spaces/" + run.id(k.space) + "/private", object({{"private", k.private_}}));
  }
  Outcome operator()(c::SetSpaceOpen& k) {
    return done("/api/spaces/" + run.id(k.space) + "/open", object({{"open", k.open}}));
  }
  Outcome operator()(c::LoadDomainTeams& k) {
    return load<std::vector<zel_model::TeamListing>>(
        run, run.url("/api/domains/" + run.id(k.domain) + "/teams"), [&](auto list) {
          return ev::DomainTeams{std::move(list), k.domain};
        });
  }
  Outcome operator()(c::CreateTeam& k) {
    return done("/api/domains/" + run.id(k.domain) + "/teams",
                object({{"name", k.name}, {"private", k.private_}}));
  }
  Outcome operator()(c::LoadTeamMembers& k) {
    return load<std::vector<zel_model::Member>>(run, run.url("/api/teams/" + run.id(k.team) + "/members"),
                                                [&](auto list) {
                                                  return ev::TeamMembers{std::move(list), k.team};
                                                });
  }
  Outcome operator()(c::RenameTeam& k) {
    return done("/api/teams/" + run.id(k.team) + "/name", object({{"name", k.name}}));
  }
  Outcome operator()(c::DeleteTeam& k) { return done("/api/teams/" + run.id(k.team) + "/delete", object()); }
  Outcome operator()(c::ArchiveTeam& k) {
    return done("/api/teams/" + run.id(k.team) + "/archive", object({{"archived", k.archived}}));
  }
  Outcome operator()(c::SaveTeamSettings& k) {
    return done("/api/teams/" + run.id(k.team) + "/settings", k.settings);
  }
  Outcome operator()(c::SetTeamPicture& k) {
    return send_picture(
        run, transfer::post_request(run.context, run.url("/api/teams/" + run.id(k.team) + "/picture")),
        std::move(k.picture), false, NetEvent{ev::Done{}});
  }
  Outcome operator()(c::HideTeam& k) {
    return done("/api/teams/" + run.id(k.team) + "/hide", object({{"on", k.on}}));
  }
  Outcome operator()(c::LoadTeamChannels& k) {
    return load<std::vector<zel_model::TeamChannel>>(
        run, run.url("/api/teams/" + run.id(k.team) + "/channels"), [&](auto list) {
          return ev::TeamChannels{std::move(list), k.team};
        });
  }
  Outcome operator()(c::LoadTeamActivity& k) {
    return load<std::vector<zel_model::ChannelWeeks>>(
        run, run.url("/api/teams/" + run.id(k.team) + "/activity"), [&](auto list) {
          return ev::TeamActivity{std::move(list), k.team};
        });
  }
  Outcome operator()(c::SaveSpaceModeration& k) {
    return done("/api/spaces/" + run.id(k.space) + "/moderation", k.moderation);
  }
  Outcome operator()(c::SetSpaceModerator& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/moderators"),
                                     object({{"person", number(k.person)}, {"on", k.on}}));
    if (!reply)
      return failure(reply.error());
    return space_members(k.space);
  }
  Outcome operator()(c::DeleteSpace& k) {
    return done("/api/spaces/" + run.id(k.space) + "/delete", object());
  }
  Outcome operator()(c::RestoreSpace& k) {
    return done("/api/spaces/" + run.id(k.space) + "/restore", object());
  }
  Outcome operator()(c::LoadDeletedChannels& k) {
    return load<std::vector<zel_model::DeletedChannel>>(
        run, run.url("/api/teams/" + run.id(k.team) + "/deleted"), [&](auto list) {
          return ev::DeletedChannels{std::move(list), k.team};
        });
  }
  Outcome operator()(c::SetSpaceTopic& k) {
    return post(run, run.url("/api/spaces/" + run.id(k.space) + "/topic"), object({{"topic", k.topic}}));
  }
  Outcome operator()(c::LoadSpaceTabs& k) { return space_tabs(k.space); }
  Outcome operator()(c::AddSpaceTab& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/tabs"),
                                     object({{"kind", k.kind}, {"name", k.name}, {"url", k.url}}));
    if (!reply)
      return failure(reply.error());
    return space_tabs(k.space);
  }
  Outcome operator()(c::EditTab& k) {
    json::Value body = object();
    if (k.name)
      body["name"] = *k.name;
    if (k.url)
      body["url"] = *k.url;
    if (k.body)
      body["body"] = *k.body;
    return post(run, run.url("/api/tabs/" + run.id(k.tab)), body);
  }
  Outcome operator()(c::RemoveTab& k) {
    return remove_then_load<std::vector<zel_model::Tab>>(run, run.url("/api/tabs/" + run.id(k.tab)),
                                                         run.url("/api/spaces/" + run.id(k.space) + "/tabs"),
                                                         [&](auto list) {
                                                           return ev::SpaceTabs{std::move(list), k.space};
                                                         });
  }
  Outcome operator()(c::ChangeTeamMember& k) {
    return done("/api/teams/" + run.id(k.team) + "/members",
                object({{"person", optional(k.person)}, {"remove", k.remove}, {"role", optional(k.role)}}));
  }
  Outcome operator()(c::ArchiveSpace& k) {
    return done("/api/spaces/" + run.id(k.space) + "/archive", object({{"archived", k.archived}}));
  }
  Outcome operator()(c::FetchPicture& k) {
    auto rewritten = drive::files_item_url(run.context, run.base, k.url);
    if (!rewritten)
      return {};
    const std::string address = rewritten->value_or(k.url);
    auto request = transfer::get_request(run.context, address);
    request.max_body = kBytesLimit;
    auto reply = run.context.http->send(request);
    if (!reply) {
      warn_picture(reply.error().text, k.url);
      return {};
    }
    auto bytes = reply_bytes(*reply);
    if (!bytes) {
      warn_picture(bytes.error(), k.url);
      return {};
    }
    return NetEvent{ev::PictureFetched{k.url, std::move(*bytes)}};
  }
  Outcome operator()(c::RenameSpace& k) {
    return done("/api/spaces/" + run.id(k.space) + "/name", object({{"name", k.name}}));
  }
  Outcome operator()(c::SetSpacePicture& k) {
    return send_picture(
        run, transfer::post_request(run.context, run.url("/api/spaces/" + run.id(k.space) + "/picture")),
        std::move(k.picture), true, NetEvent{ev::Done{}});
  }
  Outcome operator()(c::SetMyPhoto& k) {
    return send_picture(run, transfer::put_request(run.context, run.url("/core/me/photo")),
                        std::move(k.photo), true, NetEvent{ev::PhotoChanged{}});
  }
  Outcome operator()(c::RemoveMyPhoto&) {
    return send_picture(run, transfer::delete_request(run.context, run.url("/core/me/photo")), std::nullopt,
                        true, NetEvent{ev::PhotoChanged{}});
  }
  Outcome operator()(c::ChangeSpaceMember& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/members"),
                                     object({{"person", optional(k.person)}, {"remove", k.remove}}));
    if (!reply)
      return failure(reply.error());
    if (auto space = reply_space(*reply))
      return NetEvent{ev::OpenSpace{*space}};
    return NetEvent{ev::Done{}};
  }
  Outcome operator()(c::LoadHooks& k) { return hooks(k.space); }
  Outcome operator()(c::CreateHook& k) {
    return hook_address(run,
                        transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/hooks"),
                                            object({{"name", k.name}})),
                        k.name, "token", k.space, false);
  }
  Outcome operator()(c::RenameHook& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/hooks/" + run.id(k.hook) + "/name"),
                                     object({{"name", k.name}}));
    if (!reply)
      return failure(reply.error());
    return hooks(k.space);
  }
  Outcome operator()(c::DeleteHook& k) {
    return remove_then_load<std::vector<zel_model::Hook>>(
        run, run.url("/api/hooks/" + run.id(k.hook)), run.url("/api/spaces/" + run.id(k.space) + "/hooks"),
        [&](auto list) {
          return ev::SpaceHooks{std::move(list), k.space};
        });
  }
  Outcome operator()(c::RotateHook& k) {
    return hook_address(
        run, transfer::post_json(run.context, run.url("/api/hooks/" + run.id(k.hook) + "/rotate"), object()),
        k.name, "token", k.space, false);
  }
  Outcome operator()(c::LoadOutHooks& k) { return out_hooks(k.space); }
  Outcome operator()(c::CreateOutHook& k) {
    return hook_address(
        run,
        transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/outhooks"),
                            object({{"url", k.url}})),
        k.url, "secret", k.space, true);
  }
  Outcome operator()(c::DeleteOutHook& k) {
    return remove_then_load<std::vector<zel_model::OutHook>>(
        run, run.url("/api/outhooks/" + run.id(k.hook)),
        run.url("/api/spaces/" + run.id(k.space) + "/outhooks"), [&](auto list) {
          return ev::SpaceOutHooks{std::move(list), k.space};
        });
  }
  Outcome operator()(c::StartThread& k) {
    auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
                                     object({{"title", k.title}, {"body", k.body}}));
    if (!reply)
      return failure(reply.error());
    auto value = core_client::parse_value(*reply);
    if (!value)
      return failure(core_client::files::unreadable_reply(value.error().text()));
    const json::Value* id = value->find("id");
    if (id && id->is_integer() && id->as_i64())
      return NetEvent{ev::ThreadStarted{*id->as_i64()}};
    return {};
  }
  Outcome operator()(c::Search& k) {
    return load<std::vector<zel_model::Row>>(run, run.url("/api/search?q=" + percent_encode(k.query)),
                                             [&](auto rows) {
                                               return ev::SearchResults{k.query, std::move(rows)};
                                             });
  }
  Outcome operator()(c::EditMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/edit"),
                object({{"body", k.body}, {"mentions", array(k.mentions)}}));
  }
  Outcome operator()(c::ActOnMessage& k) {
    json::Value args = json::Value::object();
    for (const auto& [key, value] : k.args)
      args[key] = value;
    json::Value fields = json::Value::object();
    for (const auto& [key, value] : k.fields)
      fields[key] = value;
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/act"),
                object({{"name", k.name}, {"args", std::move(args)}, {"fields", std::move(fields)}}));
  }
  Outcome operator()(c::DeleteMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/delete"), object());
  }
  Outcome operator()(c::ReactToMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/react"), object({{"emoji", k.emoji}}));
  }
  Outcome operator()(c::OpenDirectChat& k) {
    return open_space(transfer::post_json(run.context, run.url("/api/direct"),
                                          object({{"with", number(k.with)}, {"domain", number(k.domain)}})));
  }
  Outcome operator()(c::OpenGobrinChat&) {
    return open_space(transfer::post_json(run.context, run.url("/api/gobrin/chat"), object()));
  }
  Outcome operator()(c::OpenGroupChat& k) {
    return open_space(
        transfer::post_json(run.context, run.url("/api/direct"),
                            object({{"people", array(k.people)}, {"domain", number(k.domain)}})));
  }
  Outcome operator()(c::LoadThreadAround& k) {
    return conversation<ev::ThreadLoaded>("/api/threads/" + run.id(k.thread) + run.who_query() +
                                          "&around=" + run.id(k.around));
  }
  Outcome operator()(c::ForwardMessage& k) {
    return post(run, run.url("/api/messages/" + run.id(k.message) + "/forward"),
                object({{"to", number(k.to)}, {"note", k.note}}));
  }
  Outcome operator()(c::SaveDraft& k) {
    return post(run, run.url("/api/threads/" + run.id(k.thread) + "/draft"), object({{"body", k.body}}));
  }
  Outcome operator()(c::LoadDomainChannels& k) {
    return load<std::vector<zel_model::Channel>>(
        run, run.url("/api/domains/" + run.id(k.domain) + "/channels" + run.who_query()), [&](auto list) {
          return ev::DomainChannels{std::move(list), k.domain};
        });
  }
  Outcome operator()(c::LoadPinned& k) {
    return load<std::vector<zel_model::Pinned>>(
        run, run.url("/api/spaces/" + run.id(k.space) + "/pinned" + run.who_query()), [&](auto list) {
          return ev::SpacePinned{std::move(list), k.space};
        });
  }
  Outcome operator()(c::LoadSpaceFiles& k) {
    return load<std::vector<zel_model::Filed>>(
        run, run.url("/api/spaces/" + run.id(k.space) + "/files" + run.who_query()), [&](auto list) {
          return ev::SpaceFiles{std::move(list), k.space};
        });
  }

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

}  // namespace

Outcome execute(const NetContext& context,
                std::string_view base,
                std::string_view who,
                NetCommand command,
                WorkerState& state) {
  return std::visit(
      [&](auto& k) -> Outcome {
        using Command = std::decay_t<decltype(k)>;
        if constexpr (Command::handler_group == HandlerGroup::Drive) {
          return drive::run_drive_command(context, base, who, GroupCommand<HandlerGroup::Drive>(std::move(k)),
                                          state);
        } else if constexpr (Command::handler_group == HandlerGroup::People) {
          return run_people_command(context, base, who, GroupCommand<HandlerGroup::People>(std::move(k)),
                                    state);
        } else {
          static_assert(Command::handler_group == HandlerGroup::Conversations);
          const Run run{context, std::string(base), std::string(who), state};
          return Handlers{run}(k);
        }
      },
      command);
}

std::expected<std::string, std::string> get_text(const NetContext& context, std::string url) {
  auto reply = transfer::send(context, transfer::get_request(context, std::move(url)));
  if (!reply)
    return std::unexpected(reply.error());
  return transfer::check_status(*reply);
}

std::optional<std::int64_t> reply_space(std::string_view text) {
  auto value = core_client::parse_value(text);
  if (!value)
    return std::nullopt;
  const json::Value* space = value->find("space");
  if (!space || !space->is_integer())
    return std::nullopt;
  return space->as_i64();
}

std::optional<event::RunCommand> reply_run(std::string_view text) {
  auto value = core_client::parse_value(text);
  if (!value)
    return std::nullopt;
  const json::Value* run = value->find("run");
  if (!run || !run->is_object())
    return std::nullopt;
  auto command = string_member(*run, "command");
  if (!command)
    return std::nullopt;
  const json::Value* params = run->find("params");
  return event::RunCommand{std::move(*command), params ? *params : json::Value()};
}

std::expected<std::string, std::string> reply_bytes(const core_client::http::Response& reply) {
  if (reply.body_error)
    return std::unexpected(reply.body_error->text);
  if (reply.body.size() > kBytesLimit)
    return std::unexpected(std::string("the reply is longer than 32 MiB"));
  return reply.body;
}

// A picture address may carry an access token in its query: only the part before it is logged.
void warn_picture(std::string_view error, std::string_view url) {
  core_client::log::event(
      core_client::log::Level::Warn, "zel_model::net::cmd", "a picture was not fetched",
      {{"error", std::string(error)}, {"url", std::string(url.substr(0, url.find_first_of("?#")))}});
}

event::CallJoin call_joined_event(const json::Value& reply, std::string_view url) {
  event::CallJoin joined;
  joined.url = std::string(url);
  const json::Value* call = reply.find("call");
  joined.call = call && call->is_integer() ? call->as_i64().value_or(0) : 0;
  joined.kind = string_member(reply, "kind").value_or("video");
  const json::Value* thread = reply.find("thread");
  if (thread && thread->is_integer())
    joined.thread = thread->as_i64();
  return joined;
}

event::Weather weather_event(json::Value sky) {
  return event::Weather{std::make_shared<const json::Value>(std::move(sky))};
}

std::vector<std::pair<std::string, std::string>> game_kinds(const std::vector<json::Value>& list) {
  std::vector<std::pair<std::string, std::string>> kinds;
  for (const auto& element : list) {
    auto kind = string_member(element, "kind");
    auto title = string_member(element, "title");
    if (element.is_object() && kind && title)
      kinds.emplace_back(std::move(*kind), std::move(*title));
  }
  return kinds;
}

}  // namespace zel_model::net::cmd
