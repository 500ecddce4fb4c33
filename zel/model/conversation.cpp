#include "zel/model/conversation.h"

using zel_model::Chat;
using zel_model::Conversation;
using zel_model::Row;

template <>
const json::Record<Conversation>& json::describe<Conversation>() {
  static const auto record = json::Record<Conversation>("Conversation")
                                 .defaulted("more", &Conversation::more)
                                 .required("id", &Conversation::id)
                                 .required("title", &Conversation::title)
                                 .required("state", &Conversation::state)
                                 .optional("waiting_on", &Conversation::waiting_on)
                                 .required("space", &Conversation::space)
                                 .required("space_name", &Conversation::space_name)
                                 .required("domain", &Conversation::domain)
                                 .required("domain_name", &Conversation::domain_name)
                                 .required("people", &Conversation::people)
                                 .defaulted("read_by", &Conversation::read_by)
                                 .defaulted("unread_by", &Conversation::unread_by)
                                 .defaulted("first_unread", &Conversation::first_unread)
                                 .defaulted("topic", &Conversation::topic)
                                 .defaulted("draft", &Conversation::draft)
                                 .defaulted("call", &Conversation::call)
                                 .required("messages", &Conversation::messages);
  return record;
}

template <>
const json::Record<Chat>& json::describe<Chat>() {
  static const auto record = json::Record<Chat>("Chat")
                                 .required("space", &Chat::space)
                                 .defaulted("more", &Chat::more)
                                 .defaulted("seen_by", &Chat::seen_by)
                                 .defaulted("thread", &Chat::thread)
                                 .defaulted("draft", &Chat::draft)
                                 .required("messages", &Chat::messages);
  return record;
}

template <>
const json::Record<Row>& json::describe<Row>() {
  static const auto record = json::Record<Row>("Row")
                                 .required("thread", &Row::thread)
                                 .required("reason", &Row::reason)
                                 .required("title", &Row::title)
                                 .required("preview", &Row::preview)
                                 .required("domain", &Row::domain)
                                 .required("domain_name", &Row::domain_name)
                                 .required("space", &Row::space)
                                 .required("space_name", &Row::space_name)
                                 .required("last_at", &Row::last_at)
                                 .defaulted("counts", &Row::counts)
                                 .defaulted("draft", &Row::draft)
                                 .defaulted("call", &Row::call);
  return record;
}
