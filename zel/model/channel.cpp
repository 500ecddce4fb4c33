#include "zel/model/channel.h"

using zel_model::Channel;
using zel_model::Hook;
using zel_model::OutHook;

template <>
const json::Record<Channel>& json::describe<Channel>() {
  static const auto record = json::Record<Channel>("Channel")
                                 .required("id", &Channel::id)
                                 .required("name", &Channel::name)
                                 .defaulted("topic", &Channel::topic)
                                 .required("inside", &Channel::inside)
                                 .required("members", &Channel::members)
                                 .defaulted("private", &Channel::private_)
                                 .defaulted("team", &Channel::team);
  return record;
}

template <>
const json::Record<Hook>& json::describe<Hook>() {
  static const auto record =
      json::Record<Hook>("Hook").required("id", &Hook::id).required("name", &Hook::name);
  return record;
}

template <>
const json::Record<OutHook>& json::describe<OutHook>() {
  static const auto record =
      json::Record<OutHook>("OutHook").required("id", &OutHook::id).required("url", &OutHook::url);
  return record;
}
