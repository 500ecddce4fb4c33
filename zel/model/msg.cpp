#include "zel/model/msg.h"

using zel_model::Msg;

template <>
const json::Record<Msg>& json::describe<Msg>() {
  static const auto record = json::Record<Msg>("Msg")
                                 .required("id", &Msg::id)
                                 .required("author", &Msg::author)
                                 .required("body", &Msg::body)
                                 .required("at", &Msg::at)
                                 .optional("edited_at", &Msg::edited_at)
                                 .required("deleted", &Msg::deleted)
                                 .defaulted("reactions", &Msg::reactions)
                                 .defaulted("reply_to", &Msg::reply_to)
                                 .defaulted("pinned_by", &Msg::pinned_by)
                                 .defaulted("files", &Msg::files)
                                 .defaulted("saved", &Msg::saved)
                                 .defaulted("mentions_me", &Msg::mentions_me)
                                 .defaulted("links", &Msg::links)
                                 .defaulted("announced", &Msg::announced)
                                 .defaulted("machine", &Msg::machine)
                                 .defaulted("action", &Msg::action)
                                 .defaulted("event", &Msg::event)
                                 .defaulted("about", &Msg::about)
                                 .defaulted("screen", &Msg::screen)
                                 .defaulted("call", &Msg::call)
                                 .defaulted("thread", &Msg::thread)
                                 .defaulted("replies", &Msg::replies)
                                 .defaulted("repliers", &Msg::repliers)
                                 .defaulted("unread", &Msg::unread)
                                 .defaulted("title", &Msg::title)
                                 .defaulted("subject", &Msg::subject)
                                 .defaulted("tail", &Msg::tail)
                                 .defaulted("priority", &Msg::priority)
                                 .defaulted("seen", &Msg::seen)
                                 .defaulted("meeting", &Msg::meeting)
                                 .defaulted("game", &Msg::game)
                                 .defaulted("poll", &Msg::poll);
  return record;
}
