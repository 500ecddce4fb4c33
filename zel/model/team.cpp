#include "zel/model/team.h"

using zel_model::Domain;
using zel_model::Emoji;
using zel_model::Member;
using zel_model::Team;
using zel_model::TeamListing;

template <>
const json::Record<Emoji>& json::describe<Emoji>() {
  static const auto record =
      json::Record<Emoji>("Emoji").required("name", &Emoji::name).required("file", &Emoji::file);
  return record;
}

template <>
const json::Record<Team>& json::describe<Team>() {
  static const auto record = json::Record<Team>("Team")
                                 .required("id", &Team::id)
                                 .required("name", &Team::name)
                                 .defaulted("private", &Team::private_)
                                 .defaulted("role", &Team::role)
                                 .defaulted("members", &Team::members)
                                 .defaulted("description", &Team::description)
                                 .defaulted("picture", &Team::picture)
                                 .defaulted("hidden", &Team::hidden)
                                 .defaulted("archived", &Team::archived)
                                 .defaulted("may_create", &Team::may_create)
                                 .defaulted("may_delete", &Team::may_delete)
                                 .defaulted("mention_team", &Team::mention_team)
                                 .defaulted("mention_channel", &Team::mention_channel);
  return record;
}

template <>
const json::Record<Domain>& json::describe<Domain>() {
  static const auto record = json::Record<Domain>("Domain")
                                 .required("id", &Domain::id)
                                 .required("name", &Domain::name)
                                 .required("internal", &Domain::internal)
                                 .required("spaces", &Domain::spaces)
                                 .required("people", &Domain::people)
                                 .defaulted("emoji", &Domain::emoji)
                                 .defaulted("teams", &Domain::teams);
  return record;
}

template <>
const json::Record<Member>& json::describe<Member>() {
  static const auto record = json::Record<Member>("Member")
                                 .defaulted("moderator", &Member::moderator)
                                 .required("id", &Member::id)
                                 .required("name", &Member::name)
                                 .defaulted("role", &Member::role);
  return record;
}

template <>
const json::Record<TeamListing>& json::describe<TeamListing>() {
  static const auto record = json::Record<TeamListing>("TeamListing")
                                 .required("name", &TeamListing::name)
                                 .defaulted("private", &TeamListing::private_)
                                 .required("inside", &TeamListing::inside)
                                 .defaulted("members", &TeamListing::members);
  return record;
}
