// The conversations group's handlers of teams: their channels and rooms, members, settings and pictures.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::CreateTeamChannel& k) {
  return post(run, run.url("/api/teams/" + run.id(k.team) + "/channels"),
              object({{"name", k.name}, {"private", k.private_}, {"members", array(k.members)}}),
              NetEvent{ev::Done{}});
}

Outcome Handlers::operator()(c::CreateTeamRoom& k) {
  return open_space(
      transfer::post_json(run.context, run.url("/api/teams/" + run.id(k.team) + "/rooms"),
                          object({{"name", k.name}, {"members", array(k.members)}, {"open", k.open}})));
}

Outcome Handlers::operator()(c::MakeRoom& k) {
  return post(run, run.url("/api/spaces/" + run.id(k.space) + "/room"),
              object({{"team", number(k.team)}, {"name", k.name}, {"open", k.open}}),
              NetEvent{ev::OpenSpace{k.space}});
}

Outcome Handlers::operator()(c::LoadDomainTeams& k) {
  return load<std::vector<zel_model::TeamListing>>(
      run, run.url("/api/domains/" + run.id(k.domain) + "/teams"), [&](auto list) {
        return ev::DomainTeams{std::move(list), k.domain};
      });
}

Outcome Handlers::operator()(c::CreateTeam& k) {
  return done("/api/domains/" + run.id(k.domain) + "/teams",
              object({{"name", k.name}, {"private", k.private_}}));
}

Outcome Handlers::operator()(c::LoadTeamMembers& k) {
  return load<std::vector<zel_model::Member>>(run, run.url("/api/teams/" + run.id(k.team) + "/members"),
                                              [&](auto list) {
                                                return ev::TeamMembers{std::move(list), k.team};
                                              });
}

Outcome Handlers::operator()(c::RenameTeam& k) {
  return done("/api/teams/" + run.id(k.team) + "/name", object({{"name", k.name}}));
}

Outcome Handlers::operator()(c::DeleteTeam& k) {
  return done("/api/teams/" + run.id(k.team) + "/delete", object());
}

Outcome Handlers::operator()(c::ArchiveTeam& k) {
  return done("/api/teams/" + run.id(k.team) + "/archive", object({{"archived", k.archived}}));
}

Outcome Handlers::operator()(c::SaveTeamSettings& k) {
  return done("/api/teams/" + run.id(k.team) + "/settings", k.settings);
}

Outcome Handlers::operator()(c::SetTeamPicture& k) {
  return send_picture(
      run, transfer::post_request(run.context, run.url("/api/teams/" + run.id(k.team) + "/picture")),
      std::move(k.picture), false, NetEvent{ev::Done{}});
}

Outcome Handlers::operator()(c::HideTeam& k) {
  return done("/api/teams/" + run.id(k.team) + "/hide", object({{"on", k.on}}));
}

Outcome Handlers::operator()(c::LoadTeamChannels& k) {
  return load<std::vector<zel_model::TeamChannel>>(run, run.url("/api/teams/" + run.id(k.team) + "/channels"),
                                                   [&](auto list) {
                                                     return ev::TeamChannels{std::move(list), k.team};
                                                   });
}

Outcome Handlers::operator()(c::LoadTeamActivity& k) {
  return load<std::vector<zel_model::ChannelWeeks>>(
      run, run.url("/api/teams/" + run.id(k.team) + "/activity"), [&](auto list) {
        return ev::TeamActivity{std::move(list), k.team};
      });
}

Outcome Handlers::operator()(c::ChangeTeamMember& k) {
  return done("/api/teams/" + run.id(k.team) + "/members",
              object({{"person", optional(k.person)}, {"remove", k.remove}, {"role", optional(k.role)}}));
}

}  // namespace zel_model::net::cmd::conversations
