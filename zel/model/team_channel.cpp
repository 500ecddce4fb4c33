#include "zel/model/team_channel.h"

using zel_model::ChannelWeeks;
using zel_model::DeletedChannel;
using zel_model::Tab;
using zel_model::TeamChannel;

template <>
const json::Record<TeamChannel>& json::describe<TeamChannel>() {
  static const auto record = json::Record<TeamChannel>("TeamChannel")
                                 .required("id", &TeamChannel::id)
                                 .required("name", &TeamChannel::name)
                                 .defaulted("topic", &TeamChannel::topic)
                                 .required("inside", &TeamChannel::inside)
                                 .defaulted("hidden", &TeamChannel::hidden)
                                 .defaulted("members", &TeamChannel::members)
                                 .defaulted("private", &TeamChannel::private_)
                                 .defaulted("general", &TeamChannel::general)
                                 .defaulted("archived", &TeamChannel::archived)
                                 .defaulted("last_at", &TeamChannel::last_at);
  return record;
}

template <>
const json::Record<DeletedChannel>& json::describe<DeletedChannel>() {
  static const auto record = json::Record<DeletedChannel>("DeletedChannel")
                                 .required("id", &DeletedChannel::id)
                                 .required("name", &DeletedChannel::name)
                                 .defaulted("private", &DeletedChannel::private_)
                                 .required("deleted_at", &DeletedChannel::deleted_at);
  return record;
}

template <>
const json::Record<ChannelWeeks>& json::describe<ChannelWeeks>() {
  static const auto record = json::Record<ChannelWeeks>("ChannelWeeks")
                                 .required("name", &ChannelWeeks::name)
                                 .required("weeks", &ChannelWeeks::weeks);
  return record;
}

template <>
const json::Record<Tab>& json::describe<Tab>() {
  static const auto record = json::Record<Tab>("Tab")
                                 .required("id", &Tab::id)
                                 .required("kind", &Tab::kind)
                                 .required("name", &Tab::name)
                                 .defaulted("url", &Tab::url)
                                 .defaulted("body", &Tab::body);
  return record;
}
