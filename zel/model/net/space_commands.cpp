// The conversations group's handlers of spaces: feeds and chats, members, moderation, tabs, names and
// pictures.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::LoadSpaceFeed& k) {
  return load<zel_model::Feed>(
      run, run.url("/api/spaces/" + run.id(k.space) + "/feed" + page_suffix(k.before)), [&](auto feed) {
        return ev::FeedLoaded{std::move(feed), k.before.has_value()};
      });
}

Outcome Handlers::operator()(c::LoadSpaceChat& k) {
  return load<zel_model::Chat>(
      run, run.url("/api/spaces/" + run.id(k.space) + "/chat" + page_suffix(k.before)), [&](auto chat) {
        return ev::ChatLoaded{std::move(chat), k.before.has_value()};
      });
}

Outcome Handlers::operator()(c::SetSpaceLoudness& k) {
  return post(run, run.url("/api/spaces/" + run.id(k.space) + "/loudness"),
              object({{"loudness", k.loudness}}), NetEvent{ev::Done{}});
}

Outcome Handlers::operator()(c::LoadSpaceMembers& k) {
  return space_members(k.space);
}

Outcome Handlers::operator()(c::SetSpacePrivate& k) {
  return done("/api/spaces/" + run.id(k.space) + "/private", object({{"private", k.private_}}));
}

Outcome Handlers::operator()(c::SetSpaceOpen& k) {
  return done("/api/spaces/" + run.id(k.space) + "/open", object({{"open", k.open}}));
}

Outcome Handlers::operator()(c::SaveSpaceModeration& k) {
  return done("/api/spaces/" + run.id(k.space) + "/moderation", k.moderation);
}

Outcome Handlers::operator()(c::SetSpaceModerator& k) {
  auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/moderators"),
                                   object({{"person", number(k.person)}, {"on", k.on}}));
  if (!reply)
    return failure(reply.error());
  return space_members(k.space);
}

Outcome Handlers::operator()(c::DeleteSpace& k) {
  return done("/api/spaces/" + run.id(k.space) + "/delete", object());
}

Outcome Handlers::operator()(c::RestoreSpace& k) {
  return done("/api/spaces/" + run.id(k.space) + "/restore", object());
}

Outcome Handlers::operator()(c::LoadDeletedChannels& k) {
  return load<std::vector<zel_model::DeletedChannel>>(
      run, run.url("/api/teams/" + run.id(k.team) + "/deleted"), [&](auto list) {
        return ev::DeletedChannels{std::move(list), k.team};
      });
}

Outcome Handlers::operator()(c::SetSpaceTopic& k) {
  return post(run, run.url("/api/spaces/" + run.id(k.space) + "/topic"), object({{"topic", k.topic}}));
}

Outcome Handlers::operator()(c::LoadSpaceTabs& k) {
  return space_tabs(k.space);
}

Outcome Handlers::operator()(c::AddSpaceTab& k) {
  auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/tabs"),
                                   object({{"kind", k.kind}, {"name", k.name}, {"url", k.url}}));
  if (!reply)
    return failure(reply.error());
  return space_tabs(k.space);
}

Outcome Handlers::operator()(c::EditTab& k) {
  json::Value body = object();
  if (k.name)
    body["name"] = *k.name;
  if (k.url)
    body["url"] = *k.url;
  if (k.body)
    body["body"] = *k.body;
  return post(run, run.url("/api/tabs/" + run.id(k.tab)), body);
}

Outcome Handlers::operator()(c::RemoveTab& k) {
  return remove_then_load<std::vector<zel_model::Tab>>(run, run.url("/api/tabs/" + run.id(k.tab)),
                                                       run.url("/api/spaces/" + run.id(k.space) + "/tabs"),
                                                       [&](auto list) {
                                                         return ev::SpaceTabs{std::move(list), k.space};
                                                       });
}

Outcome Handlers::operator()(c::ArchiveSpace& k) {
  return done("/api/spaces/" + run.id(k.space) + "/archive", object({{"archived", k.archived}}));
}

Outcome Handlers::operator()(c::RenameSpace& k) {
  return done("/api/spaces/" + run.id(k.space) + "/name", object({{"name", k.name}}));
}

Outcome Handlers::operator()(c::SetSpacePicture& k) {
  return send_picture(
      run, transfer::post_request(run.context, run.url("/api/spaces/" + run.id(k.space) + "/picture")),
      std::move(k.picture), true, NetEvent{ev::Done{}});
}

Outcome Handlers::operator()(c::ChangeSpaceMember& k) {
  auto reply = transfer::post_json(run.context, run.url("/api/spaces/" + run.id(k.space) + "/members"),
                                   object({{"person", optional(k.person)}, {"remove", k.remove}}));
  if (!reply)
    return failure(reply.error());
  if (auto space = reply_space(*reply))
    return NetEvent{ev::OpenSpace{*space}};
  return NetEvent{ev::Done{}};
}

Outcome Handlers::operator()(c::LoadDomainChannels& k) {
  return load<std::vector<zel_model::Channel>>(
      run, run.url("/api/domains/" + run.id(k.domain) + "/channels" + run.who_query()), [&](auto list) {
        return ev::DomainChannels{std::move(list), k.domain};
      });
}

}  // namespace zel_model::net::cmd::conversations
