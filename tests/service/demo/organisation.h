#pragma once

// The demo organisation: people, teams, channels, chats and rooms with a week
// of messages, reactions, files, a poll, a server-driven screen and a calendar
// week. Replies are the service's JSON; a message written by anyone lands in
// the state and comes back as the live event to push.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "zel/model/conversation.h"
#include "zel/model/me.h"
#include "zel/model/occurrence.h"
#include "zel/model/person.h"

namespace demo {

struct Thread {
  zel_model::Conversation conversation;
  std::int64_t last_at = 0;
};

class Organisation {
 public:
  // Messages are dated in the week before `now` (Unix seconds). `extra_rooms` rooms of
  // `messages_per_room` messages each join the seeded places (for measuring a big account).
  explicit Organisation(std::int64_t now, int extra_rooms = 0, int messages_per_room = 0);

  static constexpr std::int64_t kMe = 1;

  std::string me() const;
  std::string inbox() const;
  // What others wrote lately, newest first: the activity feed.
  std::string activity() const;
  std::string people() const;
  std::string meetings() const;
  std::optional<std::string> space_threads(std::int64_t space) const;
  // The newest `page` messages of a chat, or the `page` before the message `before`; "more" when older ones
  // are left.
  std::optional<std::string> chat(std::int64_t space,
                                  std::optional<std::int64_t> before,
                                  std::size_t page) const;
  std::optional<std::string> feed(std::int64_t space) const;
  std::optional<std::string> thread(std::int64_t id) const;
  // The name of a person, for pictures; nothing for an unknown id.
  std::optional<std::string> person_name(std::int64_t id) const;
  std::vector<std::int64_t> chat_spaces() const;
  std::vector<std::int64_t> colleagues() const;

  // Writes a message into a chat space (or a reply into a thread, or a new
  // post of a channel); the live frames that announce it. Nothing for an
  // unknown place.
  std::optional<std::vector<std::string>> write(std::int64_t author,
                                                std::optional<std::int64_t> space,
                                                std::optional<std::int64_t> thread,
                                                const std::string& body,
                                                std::int64_t at);
  // Writes a copy of a message into another thread, under the note when there is one: the original
  // quoted with its author's name. Nothing for an unknown message or thread.
  std::optional<std::vector<std::string>> forward(std::int64_t author,
                                                  std::int64_t message,
                                                  std::int64_t to_thread,
                                                  const std::string& note,
                                                  std::int64_t at);
  // The live frame of someone typing in a space's chat.
  std::optional<std::string> typing(std::int64_t space, std::int64_t who) const;
  std::string presence(std::int64_t who, bool online) const;

 private:
  zel_model::Who who(std::int64_t id) const;
  zel_model::Space* space_of(std::int64_t id);
  const zel_model::Space* space_of(std::int64_t id) const;
  std::int64_t chat_thread(std::int64_t space) const { return space * 10; }
  // A new thread of a space: a chat's one thread, or a post of a channel (listed in its feed).
  void start_thread(std::int64_t id, std::int64_t space, std::string title, bool post);
  zel_model::Msg& add(std::int64_t thread, std::int64_t author, std::string body, std::int64_t at);

  mutable std::mutex mutex_;
  zel_model::Me me_;
  std::vector<zel_model::Person> people_;
  std::map<std::int64_t, Thread> threads_;
  std::map<std::int64_t, std::vector<std::int64_t>> posts_;  // channel to its post threads, oldest first
  std::vector<zel_model::Occurrence> meetings_;
  std::int64_t next_id_ = 100000;
  std::int64_t next_thread_ = 50000;
};

}  // namespace demo
