#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/attachment.h"
#include "zel/model/msg.h"
#include "zel/model/who.h"

namespace zel_model {

// One thread with its messages, its people and its read state.
struct Conversation {
  bool more = false;
  std::int64_t id = 0;
  std::string title;
  std::string state;
  std::optional<Who> waiting_on;
  std::int64_t space = 0;
  std::string space_name;
  std::int64_t domain = 0;
  std::string domain_name;
  std::vector<Who> people;
  std::vector<Who> read_by;
  std::vector<Who> unread_by;
  std::optional<std::int64_t> first_unread;
  std::string topic;
  std::string draft;
  std::optional<Call> call;
  std::vector<Msg> messages;

  friend bool operator==(const Conversation&, const Conversation&) = default;
};

// The chat of a space with its messages.
struct Chat {
  std::int64_t space = 0;
  bool more = false;
  std::vector<Who> seen_by;
  std::optional<std::int64_t> thread;
  std::string draft;
  std::vector<Msg> messages;

  friend bool operator==(const Chat&, const Chat&) = default;
};

// One line of a thread list (inbox, a space's threads, saved items, search). `reason` is one of
// "owner", "mentioned", "blocking", "waiting", "unread", "draft", "announced", "resolved",
// "open", "found", or any other text kept as read.
struct Row {
  std::int64_t thread = 0;
  std::string reason;
  std::string title;
  std::string preview;
  std::int64_t domain = 0;
  std::string domain_name;
  std::int64_t space = 0;
  std::string space_name;
  std::int64_t last_at = 0;
  bool counts = false;
  bool draft = false;
  bool call = false;

  friend bool operator==(const Row&, const Row&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Conversation>& json::describe<zel_model::Conversation>();
template <>
const json::Record<zel_model::Chat>& json::describe<zel_model::Chat>();
template <>
const json::Record<zel_model::Row>& json::describe<zel_model::Row>();
