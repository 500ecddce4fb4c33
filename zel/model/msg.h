#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/attachment.h"
#include "zel/model/boxed.h"
#include "zel/model/call_tile.h"
#include "zel/model/card.h"
#include "zel/model/screen.h"
#include "zel/model/who.h"

namespace zel_model {

// One message as the service sends it: a chat message or a channel post, a system line, a call,
// or a carrier of a card or a server-driven screen. Through `tail` a message holds whole
// messages, so a read message is a tree.
struct Msg {
  std::int64_t id = 0;
  Who author;
  std::string body;
  std::int64_t at = 0;
  std::optional<std::int64_t> edited_at;
  bool deleted = false;
  std::vector<Reaction> reactions;
  std::optional<Quote> reply_to;
  std::optional<Who> pinned_by;
  std::vector<File> files;
  bool saved = false;
  bool mentions_me = false;
  std::vector<Link> links;
  bool announced = false;
  bool machine = false;
  bool action = false;
  // "joined", "left", "added", "removed", "renamed", "space_renamed", "thread_renamed", "topic",
  // "away", "back", "dnd"; any other non-empty text is shown after the author's name.
  std::string event;
  std::optional<Who> about;
  Boxed<Screen> screen;
  Boxed<CallTile> call;
  std::optional<std::int64_t> thread;
  std::int64_t replies = 0;
  std::vector<Who> repliers;
  std::int64_t unread = 0;
  std::string title;
  std::optional<std::string> subject;
  std::vector<Msg> tail;
  std::string priority;  // "important", "urgent", or empty
  std::vector<Who> seen;
  Boxed<MeetingCard> meeting;
  Boxed<GameCard> game;
  Boxed<PollCard> poll;

  // A deleted message, and one that is neither an action nor an event, shows as an ordinary
  // message; every other one as a system line.
  bool is_system_line() const { return !deleted && (action || !event.empty()); }

  friend bool operator==(const Msg&, const Msg&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Msg>& json::describe<zel_model::Msg>();
