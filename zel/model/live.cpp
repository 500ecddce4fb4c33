#include "zel/model/live.h"

using namespace zel_model;

template <>
const json::Enum<Notify>& json::describe<Notify>() {
  static const auto e = json::Enum<Notify>("Notify")
                            .value(Notify::Interrupt, "interrupt")
                            .value(Notify::Quietly, "quietly")
                            .value(Notify::Nothing, "nothing");
  return e;
}

namespace {

template <class K>
json::Record<K> kind(std::string_view name) {
  return std::move(json::Record<K>(name).expecting(fmt::format("struct variant Live::{}", name)));
}

template <class K>
json::Record<K> unit(std::string_view name) {
  return std::move(json::Record<K>(name).expecting(fmt::format("unit variant Live::{}", name)));
}

}  // namespace

// In the array form a field with a default may be left off the end; an optional field without
// one ("who" of ThreadState and Pinned) must be given, if only as null.
template <>
const json::Record<Live::Message>& json::describe() {
  static const auto r = kind<Live::Message>("Message")
                            .required("thread", &Live::Message::thread)
                            .required("id", &Live::Message::id)
                            .required("author", &Live::Message::author)
                            .defaulted("mentions", &Live::Message::mentions)
                            .required("body", &Live::Message::body)
                            .required("at", &Live::Message::at)
                            .defaulted("files", &Live::Message::files)
                            .defaulted("screen", &Live::Message::screen)
                            .defaulted("machine", &Live::Message::machine)
                            .defaulted("action", &Live::Message::action)
                            .defaulted("event", &Live::Message::event)
                            .defaulted("about", &Live::Message::about)
                            .defaulted("notify", &Live::Message::notify);
  return r;
}
template <>
const json::Record<Live::ThreadState>& json::describe() {
  static const auto r = kind<Live::ThreadState>("ThreadState")
                            .required("thread", &Live::ThreadState::thread)
                            .required("state", &Live::ThreadState::state)
                            .optional("who", &Live::ThreadState::who);
  return r;
}
template <>
const json::Record<Live::Presence>& json::describe() {
  static const auto r = kind<Live::Presence>("Presence")
                            .required("who", &Live::Presence::who)
                            .required("online", &Live::Presence::online);
  return r;
}
template <>
const json::Record<Live::Typing>& json::describe() {
  static const auto r = kind<Live::Typing>("Typing")
                            .required("thread", &Live::Typing::thread)
                            .required("who", &Live::Typing::who);
  return r;
}
template <>
const json::Record<Live::MessageEdited>& json::describe() {
  static const auto r = kind<Live::MessageEdited>("MessageEdited")
                            .required("id", &Live::MessageEdited::id)
                            .required("body", &Live::MessageEdited::body)
                            .required("edited_at", &Live::MessageEdited::edited_at);
  return r;
}
template <>
const json::Record<Live::MessageDeleted>& json::describe() {
  static const auto r =
      kind<Live::MessageDeleted>("MessageDeleted").required("id", &Live::MessageDeleted::id);
  return r;
}
template <>
const json::Record<Live::ViewChanged>& json::describe() {
  static const auto r = kind<Live::ViewChanged>("ViewChanged")
                            .required("id", &Live::ViewChanged::id)
                            .required("screen", &Live::ViewChanged::screen);
  return r;
}
template <>
const json::Record<Live::Reacted>& json::describe() {
  static const auto r = kind<Live::Reacted>("Reacted")
                            .required("message", &Live::Reacted::message)
                            .required("emoji", &Live::Reacted::emoji)
                            .required("who", &Live::Reacted::who)
                            .required("on", &Live::Reacted::on)
                            .defaulted("notify", &Live::Reacted::notify);
  return r;
}
template <>
const json::Record<Live::SpacesChanged>& json::describe() {
  static const auto r = unit<Live::SpacesChanged>("SpacesChanged");
  return r;
}
template <>
const json::Record<Live::Pinned>& json::describe() {
  static const auto r = kind<Live::Pinned>("Pinned")
                            .required("message", &Live::Pinned::message)
                            .optional("who", &Live::Pinned::who);
  return r;
}
template <>
const json::Record<Live::StatusChanged>& json::describe() {
  static const auto r = kind<Live::StatusChanged>("StatusChanged")
                            .required("who", &Live::StatusChanged::who)
                            .required("status", &Live::StatusChanged::status)
                            .defaulted("note", &Live::StatusChanged::note)
                            .defaulted("ooo", &Live::StatusChanged::ooo);
  return r;
}
template <>
const json::Record<Live::TopicChanged>& json::describe() {
  static const auto r = kind<Live::TopicChanged>("TopicChanged")
                            .required("space", &Live::TopicChanged::space)
                            .required("topic", &Live::TopicChanged::topic);
  return r;
}
template <>
const json::Record<Live::CallChanged>& json::describe() {
  static const auto r = kind<Live::CallChanged>("CallChanged")
                            .required("thread", &Live::CallChanged::thread)
                            .defaulted("tile", &Live::CallChanged::tile);
  return r;
}
template <>
const json::Record<Live::Seen>& json::describe() {
  static const auto r =
      kind<Live::Seen>("Seen").required("space", &Live::Seen::space).required("who", &Live::Seen::who);
  return r;
}
template <>
const json::Record<Live::TabsChanged>& json::describe() {
  static const auto r = kind<Live::TabsChanged>("TabsChanged").required("space", &Live::TabsChanged::space);
  return r;
}
template <>
const json::Record<Live::CallRinging>& json::describe() {
  static const auto r = kind<Live::CallRinging>("CallRinging")
                            .required("thread", &Live::CallRinging::thread)
                            .required("call", &Live::CallRinging::call)
                            .required("from", &Live::CallRinging::from)
                            .required("kind", &Live::CallRinging::kind)
                            .required("url", &Live::CallRinging::url);
  return r;
}
template <>
const json::Record<Live::Nudge>& json::describe() {
  static const auto r = kind<Live::Nudge>("Nudge")
                            .required("thread", &Live::Nudge::thread)
                            .required("author", &Live::Nudge::author)
                            .required("body", &Live::Nudge::body)
                            .defaulted("notify", &Live::Nudge::notify);
  return r;
}
template <>
const json::Record<Live::MeetingInvited>& json::describe() {
  static const auto r = kind<Live::MeetingInvited>("MeetingInvited")
                            .required("meeting", &Live::MeetingInvited::meeting)
                            .required("title", &Live::MeetingInvited::title)
                            .required("start", &Live::MeetingInvited::start)
                            .required("from", &Live::MeetingInvited::from)
                            .defaulted("notify", &Live::MeetingInvited::notify);
  return r;
}
template <>
const json::Record<Live::MeetingChanged>& json::describe() {
  static const auto r =
      kind<Live::MeetingChanged>("MeetingChanged").required("meeting", &Live::MeetingChanged::meeting);
  return r;
}
template <>
const json::Record<Live::GameChanged>& json::describe() {
  static const auto r = kind<Live::GameChanged>("GameChanged").required("space", &Live::GameChanged::space);
  return r;
}
template <>
const json::Record<Live::PollChanged>& json::describe() {
  static const auto r = kind<Live::PollChanged>("PollChanged")
                            .required("thread", &Live::PollChanged::thread)
                            .required("space", &Live::PollChanged::space);
  return r;
}
template <>
const json::Record<Live::FilesChanged>& json::describe() {
  static const auto r = unit<Live::FilesChanged>("FilesChanged");
  return r;
}
template <>
const json::Record<Live::ChatLast>& json::describe() {
  static const auto r = kind<Live::ChatLast>("ChatLast")
                            .required("space", &Live::ChatLast::space)
                            .defaulted("last", &Live::ChatLast::last);
  return r;
}

template <>
const json::Union<Live>& json::describe<Live>() {
  static const auto u = json::Union<Live>("Live", "t")
                            .variant<Live::Message>("message")
                            .variant<Live::ThreadState>("thread-state")
                            .variant<Live::Presence>("presence")
                            .variant<Live::Typing>("typing")
                            .variant<Live::MessageEdited>("message-edited")
                            .variant<Live::MessageDeleted>("message-deleted")
                            .variant<Live::ViewChanged>("view-changed")
                            .variant<Live::Reacted>("reacted")
                            .variant<Live::SpacesChanged>("spaces-changed")
                            .variant<Live::Pinned>("pinned")
                            .variant<Live::StatusChanged>("status-changed")
                            .variant<Live::TopicChanged>("topic-changed")
                            .variant<Live::CallChanged>("call-changed")
                            .variant<Live::Seen>("seen")
                            .variant<Live::TabsChanged>("tabs-changed")
                            .variant<Live::CallRinging>("call-ringing")
                            .variant<Live::Nudge>("nudge")
                            .variant<Live::MeetingInvited>("meeting-invited")
                            .variant<Live::MeetingChanged>("meeting-changed")
                            .variant<Live::GameChanged>("game-changed")
                            .variant<Live::PollChanged>("poll-changed")
                            .variant<Live::FilesChanged>("files-changed")
                            .variant<Live::ChatLast>("chat-last");
  return u;
}

std::expected<Live, json::Error> Live::deserialize(std::string_view frame) {
  return json::read<Live>(frame);
}
