#include "zel/model/space.h"

using zel_model::Last;
using zel_model::Space;

template <>
const json::Record<Last>& json::describe<Last>() {
  static const auto record = json::Record<Last>("Last")
                                 .required("id", &Last::id)
                                 .required("author", &Last::author)
                                 .required("text", &Last::text)
                                 .required("at", &Last::at)
                                 .defaulted("call", &Last::call);
  return record;
}

template <>
const json::Record<Space>& json::describe<Space>() {
  static const auto record = json::Record<Space>("Space")
                                 .required("id", &Space::id)
                                 .required("name", &Space::name)
                                 .defaulted("with", &Space::with)
                                 .required("kind", &Space::kind)
                                 .defaulted("private", &Space::private_)
                                 .defaulted("team", &Space::team)
                                 .defaulted("general", &Space::general)
                                 .defaulted("posting", &Space::posting)
                                 .defaulted("may_start", &Space::may_start)
                                 .defaulted("loudness", &Space::loudness)
                                 .defaulted("members", &Space::members)
                                 .defaulted("group", &Space::group)
                                 .defaulted("archived", &Space::archived)
                                 .defaulted("picture", &Space::picture)
                                 .defaulted("named", &Space::named)
                                 .defaulted("pinned", &Space::pinned)
                                 .defaulted("hidden", &Space::hidden)
                                 .defaulted("topic", &Space::topic)
                                 .defaulted("moderated", &Space::moderated)
                                 .defaulted("replies", &Space::replies)
                                 .defaulted("bots", &Space::bots)
                                 .defaulted("may_reply", &Space::may_reply)
                                 .defaulted("last", &Space::last)
                                 .defaulted("open", &Space::open);
  return record;
}
