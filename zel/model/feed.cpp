#include "zel/model/feed.h"

using zel_model::Feed;
using zel_model::FeedItem;
using zel_model::Hit;
using zel_model::Place;

template <>
const json::Record<FeedItem>& json::describe<FeedItem>() {
  static const auto record = json::Record<FeedItem>("FeedItem")
                                 .required("thread", &FeedItem::thread)
                                 .defaulted("title", &FeedItem::title)
                                 .defaulted("subject", &FeedItem::subject)
                                 .defaulted("tail", &FeedItem::tail)
                                 .required("replies", &FeedItem::replies)
                                 .defaulted("repliers", &FeedItem::repliers)
                                 .defaulted("unread", &FeedItem::unread)
                                 .defaulted("draft", &FeedItem::draft)
                                 .required("head", &FeedItem::head);
  return record;
}

template <>
const json::Record<Feed>& json::describe<Feed>() {
  static const auto record = json::Record<Feed>("Feed")
                                 .required("space", &Feed::space)
                                 .required("name", &Feed::name)
                                 .defaulted("topic", &Feed::topic)
                                 .defaulted("more", &Feed::more)
                                 .required("items", &Feed::items);
  return record;
}

template <>
const json::Record<Hit>& json::describe<Hit>() {
  static const auto record = json::Record<Hit>("Hit")
                                 .required("id", &Hit::id)
                                 .required("thread", &Hit::thread)
                                 .required("space_name", &Hit::space_name)
                                 .required("author", &Hit::author)
                                 .required("excerpt", &Hit::excerpt)
                                 .required("at", &Hit::at)
                                 .defaulted("subject", &Hit::subject)
                                 .required("files", &Hit::files)
                                 .required("chat", &Hit::chat);
  return record;
}

template <>
const json::Record<Place>& json::describe<Place>() {
  static const auto record = json::Record<Place>("Place")
                                 .required("kind", &Place::kind)
                                 .required("id", &Place::id)
                                 .required("name", &Place::name)
                                 .defaulted("team", &Place::team)
                                 .required("domain", &Place::domain)
                                 .required("inside", &Place::inside);
  return record;
}
