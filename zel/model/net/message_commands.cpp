// The conversations group's handlers of threads and messages: the inbox, threads, chats, posts, sending,
// editing, reactions, drafts and search.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::LoadInbox&) {
  return load<std::vector<zel_model::Row>>(run, run.url("/api/inbox"),
                                           [](auto rows) { return ev::InboxLoaded{std::move(rows)}; });
}

Outcome Handlers::operator()(c::LoadThread& k) {
  return conversation<ev::ThreadLoaded>("/api/threads/" + run.id(k.thread));
}

Outcome Handlers::operator()(c::LoadOlderMessages& k) {
  return conversation<ev::OlderMessages>("/api/threads/" + run.id(k.thread) + "?before=" + run.id(k.before));
}

Outcome Handlers::operator()(c::LoadSpaceThreads& k) {
  return load<std::vector<zel_model::Row>>(run, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
                                           [&](auto rows) {
                                             return ev::SpaceThreads{std::move(rows), k.space};
                                           });
}

Outcome Handlers::operator()(c::CreatePost& k) {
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

Outcome Handlers::operator()(c::SchedulePost& k) {
  return post(
      run, run.url("/api/spaces/" + run.id(k.space) + "/threads"),
      object({{"body", k.body}, {"title", k.title}, {"announcement", k.announcement}, {"at", number(k.at)}}));
}

Outcome Handlers::operator()(c::SendChatMessage& k) {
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

Outcome Handlers::operator()(c::ReloadThread& k) {
  return conversation<ev::ThreadReloaded>("/api/threads/" + run.id(k.thread));
}

Outcome Handlers::operator()(c::MarkThreadSeen& k) {
  return post(run, run.url("/api/threads/" + run.id(k.thread) + "/seen"), object());
}

Outcome Handlers::operator()(c::SendThreadMessage& k) {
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

Outcome Handlers::operator()(c::PinMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/pin"), object());
}

Outcome Handlers::operator()(c::SaveMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/save"), object());
}

Outcome Handlers::operator()(c::MarkMessageUnread& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/unread"), object());
}

Outcome Handlers::operator()(c::LoadSaved&) {
  return load<std::vector<zel_model::Row>>(run, run.url("/api/saved"),
                                           [](auto rows) { return ev::SavedLoaded{std::move(rows)}; });
}

Outcome Handlers::operator()(c::LoadThreadCommands& k) {
  return load<std::vector<zel_model::Registered>>(
      run, run.url("/api/commands?thread=" + run.id(k.thread)),
      [](auto list) { return ev::ThreadCommands{std::move(list)}; });
}

Outcome Handlers::operator()(c::LoadThreadResponders& k) {
  return load<std::vector<std::string>>(run, run.url("/api/responders?thread=" + run.id(k.thread)),
                                        [](auto list) { return ev::ThreadResponders{std::move(list)}; });
}

Outcome Handlers::operator()(c::StartThread& k) {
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

Outcome Handlers::operator()(c::Search& k) {
  return load<std::vector<zel_model::Row>>(run, run.url("/api/search?q=" + percent_encode(k.query)),
                                           [&](auto rows) {
                                             return ev::SearchResults{k.query, std::move(rows)};
                                           });
}

Outcome Handlers::operator()(c::EditMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/edit"),
              object({{"body", k.body}, {"mentions", array(k.mentions)}}));
}

Outcome Handlers::operator()(c::ActOnMessage& k) {
  json::Value args = json::Value::object();
  for (const auto& [key, value] : k.args)
    args[key] = value;
  json::Value fields = json::Value::object();
  for (const auto& [key, value] : k.fields)
    fields[key] = value;
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/act"),
              object({{"name", k.name}, {"args", std::move(args)}, {"fields", std::move(fields)}}));
}

Outcome Handlers::operator()(c::DeleteMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/delete"), object());
}

Outcome Handlers::operator()(c::ReactToMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/react"), object({{"emoji", k.emoji}}));
}

Outcome Handlers::operator()(c::OpenDirectChat& k) {
  return open_space(transfer::post_json(run.context, run.url("/api/direct"),
                                        object({{"with", number(k.with)}, {"domain", number(k.domain)}})));
}

Outcome Handlers::operator()(c::OpenGobrinChat&) {
  return open_space(transfer::post_json(run.context, run.url("/api/gobrin/chat"), object()));
}

Outcome Handlers::operator()(c::OpenGroupChat& k) {
  return open_space(transfer::post_json(run.context, run.url("/api/direct"),
                                        object({{"people", array(k.people)}, {"domain", number(k.domain)}})));
}

Outcome Handlers::operator()(c::LoadThreadAround& k) {
  return conversation<ev::ThreadLoaded>("/api/threads/" + run.id(k.thread) + run.who_query() +
                                        "&around=" + run.id(k.around));
}

Outcome Handlers::operator()(c::ForwardMessage& k) {
  return post(run, run.url("/api/messages/" + run.id(k.message) + "/forward"),
              object({{"to", number(k.to)}, {"note", k.note}}));
}

Outcome Handlers::operator()(c::SaveDraft& k) {
  return post(run, run.url("/api/threads/" + run.id(k.thread) + "/draft"), object({{"body", k.body}}));
}

Outcome Handlers::operator()(c::LoadPinned& k) {
  return load<std::vector<zel_model::Pinned>>(
      run, run.url("/api/spaces/" + run.id(k.space) + "/pinned" + run.who_query()), [&](auto list) {
        return ev::SpacePinned{std::move(list), k.space};
      });
}

}  // namespace zel_model::net::cmd::conversations
