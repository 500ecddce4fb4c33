#include "zel/model/activity.h"

using zel_model::Activity;
using zel_model::CallRecord;
using zel_model::Happened;
using zel_model::Pinned;

template <>
const json::Record<Happened>& json::describe<Happened>() {
  static const auto record = json::Record<Happened>("Happened")
                                 .required("kind", &Happened::kind)
                                 .required("id", &Happened::id)
                                 .required("at", &Happened::at)
                                 .required("who", &Happened::who)
                                 .required("thread", &Happened::thread)
                                 .defaulted("message", &Happened::message)
                                 .required("space_name", &Happened::space_name)
                                 .required("title", &Happened::title)
                                 .defaulted("excerpt", &Happened::excerpt)
                                 .defaulted("emoji", &Happened::emoji)
                                 .defaulted("call_kind", &Happened::call_kind)
                                 .required("unread", &Happened::unread);
  return record;
}

template <>
const json::Record<Activity>& json::describe<Activity>() {
  static const auto record = json::Record<Activity>("Activity")
                                 .required("unread", &Activity::unread)
                                 .required("items", &Activity::items);
  return record;
}

template <>
const json::Record<CallRecord>& json::describe<CallRecord>() {
  static const auto record = json::Record<CallRecord>("CallRecord")
                                 .required("id", &CallRecord::id)
                                 .required("thread", &CallRecord::thread)
                                 .required("space", &CallRecord::space)
                                 .required("space_name", &CallRecord::space_name)
                                 .defaulted("direct", &CallRecord::direct)
                                 .required("kind", &CallRecord::kind)
                                 .required("direction", &CallRecord::direction)
                                 .required("by", &CallRecord::by)
                                 .required("started_at", &CallRecord::started_at)
                                 .required("seconds", &CallRecord::seconds)
                                 .required("outcome", &CallRecord::outcome);
  return record;
}

template <>
const json::Record<Pinned>& json::describe<Pinned>() {
  static const auto record = json::Record<Pinned>("Pinned")
                                 .required("message", &Pinned::message)
                                 .required("thread", &Pinned::thread)
                                 .required("title", &Pinned::title)
                                 .required("author", &Pinned::author)
                                 .required("excerpt", &Pinned::excerpt)
                                 .required("at", &Pinned::at);
  return record;
}
