#include "zel/model/meeting.h"

using zel_model::Agenda;
using zel_model::BusyOf;
using zel_model::Invitee;
using zel_model::Meeting;
using zel_model::Span;

template <>
const json::Record<Meeting>& json::describe<Meeting>() {
  static const auto record = json::Record<Meeting>("Meeting")
                                 .required("id", &Meeting::id)
                                 .required("title", &Meeting::title)
                                 .required("with", &Meeting::with)
                                 .defaulted("email", &Meeting::email)
                                 .defaulted("slug", &Meeting::slug)
                                 .required("start", &Meeting::start)
                                 .required("end", &Meeting::end)
                                 .defaulted("place_kind", &Meeting::place_kind)
                                 .defaulted("place", &Meeting::place)
                                 .defaulted("is_call", &Meeting::is_call)
                                 .defaulted("cancelled", &Meeting::cancelled)
                                 .defaulted("staff", &Meeting::staff)
                                 .defaulted("attendees", &Meeting::attendees);
  return record;
}

template <>
const json::Record<Agenda>& json::describe<Agenda>() {
  static const auto record = json::Record<Agenda>("Agenda")
                                 .required("state", &Agenda::state)
                                 .defaulted("meetings", &Agenda::meetings)
                                 .defaulted("where", &Agenda::where)
                                 .defaulted("why", &Agenda::why);
  return record;
}

template <>
const json::Record<Span>& json::describe<Span>() {
  static const auto record =
      json::Record<Span>("Span").required("start", &Span::start).required("end", &Span::end);
  return record;
}

template <>
const json::Record<BusyOf>& json::describe<BusyOf>() {
  static const auto record =
      json::Record<BusyOf>("BusyOf").required("id", &BusyOf::id).required("busy", &BusyOf::busy);
  return record;
}

template <>
const json::Record<Invitee>& json::describe<Invitee>() {
  static const auto record = json::Record<Invitee>("Invitee")
                                 .defaulted("id", &Invitee::id)
                                 .defaulted("name", &Invitee::name)
                                 .defaulted("email", &Invitee::email)
                                 .required("answer", &Invitee::answer);
  return record;
}
