// The push events of the live WebSocket: one event per text frame, tagged by "t".
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/json/json.h"
#include "zel/model/attachment.h"
#include "zel/model/call_tile.h"
#include "zel/model/screen.h"
#include "zel/model/space.h"
#include "zel/model/who.h"

namespace zel_model {

// How an event asks to be announced. Only Interrupt lets the client alert the user, and then
// not within the user's quiet hours.
enum class Notify { Interrupt, Quietly, Nothing };

// A person's id written as the bare JSON integer.
struct UserId {
  std::int64_t value = 0;
  friend bool operator==(const UserId&, const UserId&) = default;
};

namespace live {

// A message or post was written; the client builds a `Msg` from it.
struct Message {
  std::int64_t thread = 0;
  std::int64_t id = 0;
  Who author;
  std::vector<UserId> mentions;
  std::string body;
  std::int64_t at = 0;
  std::vector<File> files;
  std::optional<Screen> screen;
  bool machine = false;  // posted by an automation or a webhook
  bool action = false;
  std::string event;         // the system event the message records; empty for an ordinary one
  std::optional<Who> about;  // whom a system event concerns ("added", "removed")
  Notify notify = Notify::Nothing;
  friend bool operator==(const Message&, const Message&) = default;
};
struct ThreadState {
  std::int64_t thread = 0;
  std::string state;
  std::optional<Who> who;
  friend bool operator==(const ThreadState&, const ThreadState&) = default;
};
// A person came online (true) or went offline.
struct Presence {
  Who who;
  bool online = false;
  friend bool operator==(const Presence&, const Presence&) = default;
};
struct Typing {
  std::int64_t thread = 0;
  Who who;
  friend bool operator==(const Typing&, const Typing&) = default;
};
struct MessageEdited {
  std::int64_t id = 0;
  std::string body;
  std::int64_t edited_at = 0;
  friend bool operator==(const MessageEdited&, const MessageEdited&) = default;
};
struct MessageDeleted {
  std::int64_t id = 0;
  friend bool operator==(const MessageDeleted&, const MessageDeleted&) = default;
};
// The screen of a message was replaced.
struct ViewChanged {
  std::int64_t id = 0;
  Screen screen;
  friend bool operator==(const ViewChanged&, const ViewChanged&) = default;
};
struct Reacted {
  std::int64_t message = 0;
  std::string emoji;
  Who who;
  bool on = false;  // added, or taken away
  Notify notify = Notify::Nothing;
  friend bool operator==(const Reacted&, const Reacted&) = default;
};
// The user's list of spaces changed; the client loads it again.
struct SpacesChanged {
  friend bool operator==(const SpacesChanged&, const SpacesChanged&) = default;
};
struct Pinned {
  std::int64_t message = 0;
  std::optional<Who> who;  // none once the message is no longer pinned
  friend bool operator==(const Pinned&, const Pinned&) = default;
};
struct StatusChanged {
  Who who;
  std::string status;  // any text; unknown ones read as available
  std::string note;
  std::optional<std::string> ooo;  // present, possibly empty, while out of office
  friend bool operator==(const StatusChanged&, const StatusChanged&) = default;
};
struct TopicChanged {
  std::int64_t space = 0;
  std::string topic;
  friend bool operator==(const TopicChanged&, const TopicChanged&) = default;
};
struct CallChanged {
  std::int64_t thread = 0;
  std::optional<CallTile> tile;
  friend bool operator==(const CallChanged&, const CallChanged&) = default;
};
// A read receipt.
struct Seen {
  std::int64_t space = 0;
  Who who;
  friend bool operator==(const Seen&, const Seen&) = default;
};
struct TabsChanged {
  std::int64_t space = 0;
  friend bool operator==(const TabsChanged&, const TabsChanged&) = default;
};
struct CallRinging {
  std::int64_t thread = 0;
  std::int64_t call = 0;  // the id the call's tile carries
  Who from;
  std::string kind;  // "audio"; anything else rings as a video call
  std::string url;   // opened when the user accepts
  friend bool operator==(const CallRinging&, const CallRinging&) = default;
};
struct Nudge {
  std::int64_t thread = 0;
  Who author;
  std::string body;
  Notify notify = Notify::Nothing;
  friend bool operator==(const Nudge&, const Nudge&) = default;
};
struct MeetingInvited {
  std::int64_t meeting = 0;
  std::string title;
  std::int64_t start = 0;
  Who from;
  Notify notify = Notify::Nothing;
  friend bool operator==(const MeetingInvited&, const MeetingInvited&) = default;
};
struct MeetingChanged {
  std::int64_t meeting = 0;
  friend bool operator==(const MeetingChanged&, const MeetingChanged&) = default;
};
struct GameChanged {
  std::int64_t space = 0;
  friend bool operator==(const GameChanged&, const GameChanged&) = default;
};
struct PollChanged {
  std::int64_t thread = 0;
  std::int64_t space = 0;
  friend bool operator==(const PollChanged&, const PollChanged&) = default;
};
// The user's files changed; the client loads them again.
struct FilesChanged {
  friend bool operator==(const FilesChanged&, const FilesChanged&) = default;
};
struct ChatLast {
  std::int64_t space = 0;
  std::optional<Last> last;
  friend bool operator==(const ChatLast&, const ChatLast&) = default;
};

}  // namespace live

// One push event. There is no catch-all kind: a frame of a kind this client does not know is
// no event, and the socket drops it like any other frame that does not read.
struct Live : std::variant<live::Message,
                           live::ThreadState,
                           live::Presence,
                           live::Typing,
                           live::MessageEdited,
                           live::MessageDeleted,
                           live::ViewChanged,
                           live::Reacted,
                           live::SpacesChanged,
                           live::Pinned,
                           live::StatusChanged,
                           live::TopicChanged,
                           live::CallChanged,
                           live::Seen,
                           live::TabsChanged,
                           live::CallRinging,
                           live::Nudge,
                           live::MeetingInvited,
                           live::MeetingChanged,
                           live::GameChanged,
                           live::PollChanged,
                           live::FilesChanged,
                           live::ChatLast> {
  using variant::variant;
  using Message = live::Message;
  using ThreadState = live::ThreadState;
  using Presence = live::Presence;
  using Typing = live::Typing;
  using MessageEdited = live::MessageEdited;
  using MessageDeleted = live::MessageDeleted;
  using ViewChanged = live::ViewChanged;
  using Reacted = live::Reacted;
  using SpacesChanged = live::SpacesChanged;
  using Pinned = live::Pinned;
  using StatusChanged = live::StatusChanged;
  using TopicChanged = live::TopicChanged;
  using CallChanged = live::CallChanged;
  using Seen = live::Seen;
  using TabsChanged = live::TabsChanged;
  using CallRinging = live::CallRinging;
  using Nudge = live::Nudge;
  using MeetingInvited = live::MeetingInvited;
  using MeetingChanged = live::MeetingChanged;
  using GameChanged = live::GameChanged;
  using PollChanged = live::PollChanged;
  using FilesChanged = live::FilesChanged;
  using ChatLast = live::ChatLast;

  // Reads the text of one frame: the event, or the one reason it does not read. Never throws,
  // whatever the frame holds.
  static std::expected<Live, json::Error> deserialize(std::string_view frame);
};

}  // namespace zel_model

template <>
struct json::Codec<zel_model::UserId> {
  static bool read(Reader& r, zel_model::UserId& out) { return Codec<std::int64_t>::read(r, out.value); }
  static bool read(ValueReader& c, const Value& v, zel_model::UserId& out) {
    return Codec<std::int64_t>::read(c, v, out.value);
  }
  static void write(Writer& w, const zel_model::UserId& v) { w.integer(v.value); }
};

template <>
const json::Enum<zel_model::Notify>& json::describe<zel_model::Notify>();
template <>
const json::Union<zel_model::Live>& json::describe<zel_model::Live>();
