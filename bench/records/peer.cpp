#include "bench/records/peer.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace nlohmann {
template <class T>
struct adl_serializer<std::optional<T>> {
  static void from_json(const json& j, std::optional<T>& out) {
    if (j.is_null())
      out.reset();
    else
      out = j.get<T>();
  }
  static void to_json(json& j, const std::optional<T>& in) { j = in ? json(*in) : json(nullptr); }
};
}  // namespace nlohmann

namespace zel_model {
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Who, id, name)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reaction, emoji, count, mine, who)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(File, id, name, bytes)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Link, url, title, blurb, site)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Quote, author, excerpt)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Call, id, kind, url)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PollOption, text, count, who)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PollCard,
                                                id,
                                                question,
                                                multiple,
                                                closed,
                                                author,
                                                may_close,
                                                options,
                                                voters,
                                                chosen)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameCard, id, kind, title, status, host, guest, seat)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Tally, accepted, tentative, declined, none)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(MeetingCard,
                                                id,
                                                title,
                                                start,
                                                end,
                                                all_day,
                                                repeat,
                                                online,
                                                cancelled,
                                                organizer,
                                                mine,
                                                answer,
                                                tally)
}  // namespace zel_model

namespace peer {

// The server-driven parts are held the way a nlohmann user would: the tag and id typed, the node
// itself and the prose kept as value trees.
struct Shown {
  std::string shown;
  std::string id;
  nlohmann::json node;
  std::vector<Shown> children;
  nlohmann::json prose;
  std::string reason;
};
void from_json(const nlohmann::json& j, Shown& s) {
  s.shown = j.at("shown").get<std::string>();
  s.id = j.at("id").get<std::string>();
  if (auto it = j.find("node"); it != j.end())
    s.node = *it;
  if (auto it = j.find("children"); it != j.end())
    s.children = it->get<std::vector<Shown>>();
  if (auto it = j.find("prose"); it != j.end())
    s.prose = *it;
  if (auto it = j.find("reason"); it != j.end())
    s.reason = it->get<std::string>();
}

// The macros below declare writers too; these records are only ever read here.
void to_json(nlohmann::json&, const Shown&) {}

struct Fact {
  nlohmann::json value;
  std::string read_at;
  std::optional<std::string> tone;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Fact, value, read_at, tone)

struct Screen {
  Shown root;
  std::map<std::string, Fact> facts;
  std::vector<std::string> problems;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Screen, root, facts, problems)

struct CallTile {
  std::int64_t id = 0;
  std::string kind;
  std::string state;
  zel_model::Who started_by;
  std::int64_t started_at = 0;
  std::optional<std::int64_t> ended_at;
  std::vector<zel_model::Who> here;
  std::vector<zel_model::Who> joined;
  std::optional<std::string> url;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CallTile,
                                                id,
                                                kind,
                                                state,
                                                started_by,
                                                started_at,
                                                ended_at,
                                                here,
                                                joined,
                                                url)

struct Msg {
  std::int64_t id = 0;
  zel_model::Who author;
  std::string body;
  std::int64_t at = 0;
  std::optional<std::int64_t> edited_at;
  bool deleted = false;
  std::vector<zel_model::Reaction> reactions;
  std::optional<zel_model::Quote> reply_to;
  std::optional<zel_model::Who> pinned_by;
  std::vector<zel_model::File> files;
  bool saved = false;
  bool mentions_me = false;
  std::vector<zel_model::Link> links;
  bool announced = false;
  bool machine = false;
  bool action = false;
  std::string event;
  std::optional<zel_model::Who> about;
  std::optional<Screen> screen;
  std::optional<CallTile> call;
  std::optional<std::int64_t> thread;
  std::int64_t replies = 0;
  std::vector<zel_model::Who> repliers;
  std::int64_t unread = 0;
  std::string title;
  std::optional<std::string> subject;
  std::vector<Msg> tail;
  std::string priority;
  std::vector<zel_model::Who> seen;
  std::optional<zel_model::MeetingCard> meeting;
  std::optional<zel_model::GameCard> game;
  std::optional<zel_model::PollCard> poll;
};
void to_json(nlohmann::json&, const Msg&) {}
// Required keys with `at`, defaulted ones with `value`, as the record's rules say.
void from_json(const nlohmann::json& j, Msg& m) {
  static const Msg defaults;
  m.id = j.at("id").get<std::int64_t>();
  m.author = j.at("author").get<zel_model::Who>();
  m.body = j.at("body").get<std::string>();
  m.at = j.at("at").get<std::int64_t>();
  m.edited_at = j.value("edited_at", defaults.edited_at);
  m.deleted = j.at("deleted").get<bool>();
  m.reactions = j.value("reactions", defaults.reactions);
  m.reply_to = j.value("reply_to", defaults.reply_to);
  m.pinned_by = j.value("pinned_by", defaults.pinned_by);
  m.files = j.value("files", defaults.files);
  m.saved = j.value("saved", false);
  m.mentions_me = j.value("mentions_me", false);
  m.links = j.value("links", defaults.links);
  m.announced = j.value("announced", false);
  m.machine = j.value("machine", false);
  m.action = j.value("action", false);
  m.event = j.value("event", std::string());
  m.about = j.value("about", defaults.about);
  m.screen = j.value("screen", defaults.screen);
  m.call = j.value("call", defaults.call);
  m.thread = j.value("thread", defaults.thread);
  m.replies = j.value("replies", std::int64_t{0});
  m.repliers = j.value("repliers", defaults.repliers);
  m.unread = j.value("unread", std::int64_t{0});
  m.title = j.value("title", std::string());
  m.subject = j.value("subject", defaults.subject);
  if (auto it = j.find("tail"); it != j.end())
    m.tail = it->get<std::vector<Msg>>();
  m.priority = j.value("priority", std::string());
  m.seen = j.value("seen", defaults.seen);
  m.meeting = j.value("meeting", defaults.meeting);
  m.game = j.value("game", defaults.game);
  m.poll = j.value("poll", defaults.poll);
}

struct Conversation {
  bool more = false;
  std::int64_t id = 0;
  std::string title;
  std::string state;
  std::optional<zel_model::Who> waiting_on;
  std::int64_t space = 0;
  std::string space_name;
  std::int64_t domain = 0;
  std::string domain_name;
  std::vector<zel_model::Who> people;
  std::vector<zel_model::Who> read_by;
  std::vector<zel_model::Who> unread_by;
  std::optional<std::int64_t> first_unread;
  std::string topic;
  std::string draft;
  std::optional<zel_model::Call> call;
  std::vector<Msg> messages;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Conversation,
                                                more,
                                                id,
                                                title,
                                                state,
                                                waiting_on,
                                                space,
                                                space_name,
                                                domain,
                                                domain_name,
                                                people,
                                                read_by,
                                                unread_by,
                                                first_unread,
                                                topic,
                                                draft,
                                                call,
                                                messages)

std::size_t count(const std::vector<Msg>& messages) {
  std::size_t n = messages.size();
  for (const auto& m : messages)
    n += count(m.tail);
  return n;
}

}  // namespace peer

namespace bench_records {

std::size_t nlohmann_typed_read(std::string_view text) {
  auto conversation = nlohmann::json::parse(text).get<peer::Conversation>();
  return peer::count(conversation.messages);
}

}  // namespace bench_records
