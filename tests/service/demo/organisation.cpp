#include "tests/service/demo/organisation.h"

#include <algorithm>

#include "lib/json/json.h"
#include "tests/service/demo/seed.h"
#include "zel/model/activity.h"
#include "zel/model/feed.h"
#include "zel/model/live.h"

namespace demo {

namespace {

constexpr std::int64_t kDomain = 1;

std::string write_list(const std::vector<zel_model::Row>& rows) {
  return json::write(rows);
}

}  // namespace

Organisation::Organisation(std::int64_t now, int extra_rooms, int messages_per_room) {
  const Seed& seed = demo_seed();
  std::vector<SeedSpace> places = seed.spaces;
  for (int i = 0; i < extra_rooms; ++i) {
    places.push_back(SeedSpace{1000 + i,
                               "Project " + std::to_string(i + 1),
                               "room",
                               0,
                               0,
                               "",
                               messages_per_room,
                               {1, 2, 3, 4, 5, 6, 7}});
  }
  for (const auto& p : seed.people) {
    zel_model::Person person;
    person.id = p.id;
    person.name = p.name;
    person.status = p.status;
    person.job = p.job;
    person.is_bot = p.bot;
    person.email = p.email;
    people_.push_back(person);
  }

  me_.id = kMe;
  me_.quiet_from = 22 * 60;
  me_.quiet_to = 7 * 60;
  me_.settings.status = "available";
  zel_model::Domain domain;
  domain.id = kDomain;
  domain.name = seed.domain;
  domain.internal = true;
  for (const auto& p : seed.people)
    domain.people.push_back(zel_model::Who{p.id, p.name});
  for (const auto& t : seed.teams) {
    zel_model::Team team;
    team.id = t.id;
    team.name = t.name;
    team.description = t.description;
    team.role = t.id == seed.teams.front().id ? "owner" : "member";
    team.members = static_cast<std::int64_t>(seed.people.size());
    domain.teams.push_back(team);
  }
  for (const auto& s : places) {
    zel_model::Space space;
    space.id = s.id;
    space.name = s.name;
    space.kind = s.kind;
    space.topic = s.topic;
    space.team = s.team ? std::optional<std::int64_t>(s.team) : std::nullopt;
    space.general = s.general;
    space.pinned = s.pinned;
    space.named = s.kind != "direct";
    space.members = s.kind == "direct" ? 2 : static_cast<std::int64_t>(seed.people.size());
    if (s.with)
      space.with = zel_model::Who{s.with, std::string(seed.name_of(s.with))};
    domain.spaces.push_back(space);
  }
  me_.domains.push_back(std::move(domain));

  // A week of conversation: each space gets its share of lines, spread over the days before now.
  std::uint64_t turn = 0;
  for (const auto& s : places) {
    const bool chat = s.kind != "channel";
    std::vector<std::int64_t> speakers = s.speakers;
    if (speakers.empty())
      speakers = {kMe, s.with};
    const int count = chat ? s.messages : s.messages;
    for (int i = 0; i < count; ++i, ++turn) {
      const std::int64_t at = now - 7 * 86400 +
                              (static_cast<std::int64_t>(i) + 1) * (7 * 86400 - 3600) / (count + 1) +
                              static_cast<std::int64_t>(turn % 97) * 11;
      const std::int64_t author = speakers[(turn + static_cast<std::uint64_t>(i) / 3) % speakers.size()];
      const std::string& body =
          seed.lines[(turn * 13 + static_cast<std::uint64_t>(s.id)) % seed.lines.size()];
      std::int64_t thread = 0;
      if (chat) {
        thread = chat_thread(s.id);
        if (!threads_.contains(thread))
          start_thread(thread, s.id, s.name, false);
      } else {
        thread = next_thread_++;
        start_thread(thread, s.id, seed.titles[(turn + static_cast<std::uint64_t>(i)) % seed.titles.size()],
                     true);
      }
      zel_model::Msg& msg = add(thread, author, body, at);
      if (turn % 5 == 0) {
        const auto& emoji = seed.emoji[turn % seed.emoji.size()];
        zel_model::Reaction reaction{emoji, 0, false, {}};
        for (std::size_t k = 0; k < 1 + turn % 3; ++k) {
          const std::int64_t person = seed.people[(turn + k) % seed.people.size()].id;
          reaction.who.push_back(who(person));
          if (person == kMe)
            reaction.mine = true;
        }
        reaction.count = reaction.who.size();
        msg.reactions.push_back(std::move(reaction));
      }
      if (turn % 11 == 3) {
        msg.files.push_back(zel_model::File{next_id_++, seed.files[turn % seed.files.size()],
                                            static_cast<std::int64_t>(20000 + turn * 731 % 900000)});
      }
      if (!chat) {
        // Replies under a post, now and then.
        const int replies = static_cast<int>(turn % 4);
        for (int r = 0; r < replies; ++r) {
          const std::int64_t replier = speakers[(turn + static_cast<std::uint64_t>(r) + 1) % speakers.size()];
          add(thread, replier, seed.lines[(turn * 5 + static_cast<std::uint64_t>(r)) % seed.lines.size()],
              at + 600 * (r + 1));
        }
      }
    }
  }

  // A poll and a server-driven screen where people would expect them.
  for (const auto& extra : seed.extras) {
    const std::int64_t thread = space_of(extra.space) && space_of(extra.space)->kind != "channel"
                                    ? chat_thread(extra.space)
                                    : next_thread_++;
    if (!threads_.contains(thread))
      start_thread(thread, extra.space, extra.title, space_of(extra.space)->kind == "channel");
    zel_model::Msg& msg = add(thread, extra.author, extra.body, now - extra.ago);
    msg.title = extra.title;
    if (!extra.poll_question.empty()) {
      zel_model::PollCard poll;
      poll.id = next_id_++;
      poll.question = extra.poll_question;
      poll.author = who(extra.author);
      std::uint64_t voters = 0;
      for (std::size_t k = 0; k < extra.poll_options.size(); ++k) {
        zel_model::PollOption option{extra.poll_options[k], (k * 3 + 2) % 6, {}};
        voters += option.count;
        poll.options.push_back(option);
      }
      poll.voters = voters;
      msg.poll = poll;
    }
    if (!extra.screen.empty()) {
      if (auto screen = json::read<zel_model::Screen>(extra.screen))
        msg.screen = std::move(*screen);
    }
  }

  // A calendar week: meetings on the working days around now.
  const std::int64_t day_start = now - now % 86400;
  std::int64_t meeting_id = 700;
  for (const auto& m : seed.meetings) {
    zel_model::Occurrence occurrence;
    occurrence.meeting = meeting_id;
    occurrence.occurrence = meeting_id * 100;
    occurrence.title = m.title;
    occurrence.series_title = m.title;
    occurrence.body = m.body;
    occurrence.start = day_start + m.day * 86400 + m.minute * 60;
    occurrence.end = occurrence.start + m.minutes * 60;
    occurrence.series_start = occurrence.start;
    occurrence.series_end = occurrence.end;
    occurrence.repeat = m.repeat;
    occurrence.organizer = who(m.organizer);
    occurrence.mine = m.organizer == kMe;
    occurrence.answer = "accepted";
    occurrence.online = true;
    if (m.space) {
      occurrence.space = m.space;
      occurrence.space_name = space_of(m.space)->name;
    }
    meetings_.push_back(occurrence);
    ++meeting_id;
  }
}

zel_model::Who Organisation::who(std::int64_t id) const {
  for (const auto& p : people_) {
    if (p.id == id)
      return zel_model::Who{p.id, p.name};
  }
  return zel_model::Who{id, "Someone"};
}

zel_model::Space* Organisation::space_of(std::int64_t id) {
  for (auto& space : me_.domains.front().spaces) {
    if (space.id == id)
      return &space;
  }
  return nullptr;
}

const zel_model::Space* Organisation::space_of(std::int64_t id) const {
  return const_cast<Organisation*>(this)->space_of(id);
}

void Organisation::start_thread(std::int64_t id, std::int64_t space, std::string title, bool post) {
  auto& t = threads_[id].conversation;
  t.id = id;
  t.space = space;
  t.space_name = space_of(space) ? space_of(space)->name : "";
  t.domain = kDomain;
  t.domain_name = me_.domains.front().name;
  t.title = std::move(title);
  t.state = "open";
  if (post)
    posts_[space].push_back(id);
}

zel_model::Msg& Organisation::add(std::int64_t thread,
                                  std::int64_t author,
                                  std::string body,
                                  std::int64_t at) {
  Thread& t = threads_.at(thread);
  zel_model::Msg msg;
  msg.id = next_id_++;
  msg.author = who(author);
  msg.body = std::move(body);
  msg.at = at;
  msg.thread = thread;
  t.conversation.messages.push_back(std::move(msg));
  t.last_at = std::max(t.last_at, at);
  if (zel_model::Space* space = space_of(t.conversation.space)) {
    const zel_model::Msg& last = t.conversation.messages.back();
    if (!space->last || space->last->at <= at)
      space->last = zel_model::Last{last.id, last.author, last.body, at, false};
  }
  return t.conversation.messages.back();
}

std::string Organisation::me() const {
  std::lock_guard lock(mutex_);
  return json::write(me_);
}

std::string Organisation::people() const {
  std::lock_guard lock(mutex_);
  return json::write(people_);
}

std::string Organisation::meetings() const {
  std::lock_guard lock(mutex_);
  return json::write(meetings_);
}

std::string Organisation::inbox() const {
  std::lock_guard lock(mutex_);
  std::vector<const Thread*> threads;
  for (const auto& [id, t] : threads_)
    threads.push_back(&t);
  std::sort(threads.begin(), threads.end(),
            [](const Thread* a, const Thread* b) { return a->last_at > b->last_at; });
  std::vector<zel_model::Row> rows;
  for (std::size_t i = 0; i < threads.size() && i < 20; ++i) {
    const auto& c = threads[i]->conversation;
    zel_model::Row row;
    row.thread = c.id;
    row.reason = i < 3 ? "unread" : "open";
    row.title = c.title;
    row.preview = c.messages.empty() ? "" : c.messages.back().author.name + ": " + c.messages.back().body;
    row.domain = c.domain;
    row.domain_name = c.domain_name;
    row.space = c.space;
    row.space_name = c.space_name;
    row.last_at = threads[i]->last_at;
    row.counts = i < 3;
    rows.push_back(std::move(row));
  }
  return write_list(rows);
}

std::string Organisation::activity() const {
  std::lock_guard lock(mutex_);
  std::vector<zel_model::Happened> items;
  for (const auto& [id, t] : threads_) {
    const auto& c = t.conversation;
    for (const auto& message : c.messages) {
      if (message.author.id == kMe || message.deleted)
        continue;
      zel_model::Happened item;
      item.kind = "message";
      item.id = message.id;
      item.at = message.at;
      item.who = message.author;
      item.thread = c.id;
      item.message = message.id;
      item.space_name = c.space_name;
      item.title = c.title;
      item.excerpt = message.body.substr(0, message.body.find('\n'));
      items.push_back(std::move(item));
    }
  }
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.at > b.at; });
  if (items.size() > 15)
    items.resize(15);
  zel_model::Activity activity;
  for (std::size_t i = 0; i < items.size() && i < 3; ++i)
    items[i].unread = true;
  activity.unread = std::min<std::uint64_t>(items.size(), 3);
  activity.items = std::move(items);
  return json::write(activity);
}

std::optional<std::string> Organisation::space_threads(std::int64_t space) const {
  std::lock_guard lock(mutex_);
  if (!space_of(space))
    return std::nullopt;
  std::vector<zel_model::Row> rows;
  for (const auto& [id, t] : threads_) {
    if (t.conversation.space != space)
      continue;
    zel_model::Row row;
    row.thread = id;
    row.reason = "open";
    row.title = t.conversation.title;
    row.space = space;
    row.space_name = t.conversation.space_name;
    row.last_at = t.last_at;
    if (!t.conversation.messages.empty())
      row.preview = t.conversation.messages.back().body;
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.last_at > b.last_at; });
  return write_list(rows);
}

std::optional<std::string> Organisation::chat(std::int64_t space,
                                              std::optional<std::int64_t> before,
                                              std::size_t page) const {
  std::lock_guard lock(mutex_);
  const zel_model::Space* record = space_of(space);
  if (!record || record->kind == "channel")
    return std::nullopt;
  zel_model::Chat chat;
  chat.space = space;
  chat.thread = chat_thread(space);
  if (auto it = threads_.find(chat_thread(space)); it != threads_.end()) {
    const auto& all = it->second.conversation.messages;
    auto end = all.end();
    if (before)
      end = std::find_if(all.begin(), all.end(), [&](const zel_model::Msg& m) { return m.id >= *before; });
    const auto begin = end - std::min<std::ptrdiff_t>(end - all.begin(), static_cast<std::ptrdiff_t>(page));
    chat.messages.assign(begin, end);
    chat.more = begin != all.begin();
  }
  return json::write(chat);
}

std::optional<std::string> Organisation::feed(std::int64_t space) const {
  std::lock_guard lock(mutex_);
  const zel_model::Space* record = space_of(space);
  if (!record || record->kind != "channel")
    return std::nullopt;
  zel_model::Feed page;
  page.space = space;
  page.name = record->name;
  page.topic = record->topic;
  if (auto it = posts_.find(space); it != posts_.end()) {
    // Newest first, as the service lists a channel.
    for (auto id = it->second.rbegin(); id != it->second.rend(); ++id) {
      const auto& c = threads_.at(*id).conversation;
      if (c.messages.empty())
        continue;
      zel_model::FeedItem item;
      item.thread = c.id;
      item.title = c.title;
      item.head = c.messages.front();
      item.replies = static_cast<std::int64_t>(c.messages.size()) - 1;
      for (std::size_t k = 1; k < c.messages.size(); ++k) {
        if (std::none_of(item.repliers.begin(), item.repliers.end(),
                         [&](const zel_model::Who& w) { return w.id == c.messages[k].author.id; })) {
          item.repliers.push_back(c.messages[k].author);
        }
      }
      page.items.push_back(std::move(item));
    }
  }
  return json::write(page);
}

std::optional<std::string> Organisation::thread(std::int64_t id) const {
  std::lock_guard lock(mutex_);
  auto it = threads_.find(id);
  if (it == threads_.end())
    return std::nullopt;
  zel_model::Conversation c = it->second.conversation;
  for (const auto& p : me_.domains.front().people)
    c.people.push_back(p);
  return json::write(c);
}

std::optional<std::string> Organisation::person_name(std::int64_t id) const {
  for (const auto& p : people_) {
    if (p.id == id)
      return p.name;
  }
  return std::nullopt;
}

std::vector<std::int64_t> Organisation::chat_spaces() const {
  std::lock_guard lock(mutex_);
  std::vector<std::int64_t> out;
  for (const auto& space : me_.domains.front().spaces) {
    if (space.kind != "channel")
      out.push_back(space.id);
  }
  return out;
}

std::vector<std::int64_t> Organisation::colleagues() const {
  std::vector<std::int64_t> out;
  for (const auto& p : people_) {
    if (p.id != kMe && !p.is_bot)
      out.push_back(p.id);
  }
  return out;
}

std::optional<std::vector<std::string>> Organisation::write(std::int64_t author,
                                                            std::optional<std::int64_t> space,
                                                            std::optional<std::int64_t> thread,
                                                            const std::string& body,
                                                            std::int64_t at) {
  std::lock_guard lock(mutex_);
  std::int64_t target = 0;
  if (thread) {
    if (!threads_.contains(*thread))
      return std::nullopt;
    target = *thread;
  } else if (space) {
    const zel_model::Space* record = space_of(*space);
    if (!record)
      return std::nullopt;
    if (record->kind == "channel") {
      target = next_thread_++;
      start_thread(target, *space, body.substr(0, std::min<std::size_t>(body.size(), 40)), true);
    } else {
      target = chat_thread(*space);
      if (!threads_.contains(target))
        start_thread(target, *space, record->name, false);
    }
  } else {
    return std::nullopt;
  }
  const zel_model::Msg& msg = add(target, author, body, at);
  const std::int64_t space_id = threads_.at(target).conversation.space;

  zel_model::live::Message message;
  message.thread = target;
  message.id = msg.id;
  message.author = msg.author;
  message.body = msg.body;
  message.at = at;
  message.notify = author == kMe ? zel_model::Notify::Nothing : zel_model::Notify::Interrupt;
  zel_model::live::ChatLast last;
  last.space = space_id;
  last.last = space_of(space_id)->last;
  return std::vector<std::string>{json::write(zel_model::Live{message}), json::write(zel_model::Live{last})};
}

std::optional<std::vector<std::string>> Organisation::forward(std::int64_t author,
                                                              std::int64_t message,
                                                              std::int64_t to_thread,
                                                              const std::string& note,
                                                              std::int64_t at) {
  std::string body;
  {
    std::lock_guard lock(mutex_);
    if (!threads_.contains(to_thread))
      return std::nullopt;
    const zel_model::Msg* original = nullptr;
    for (const auto& [id, thread] : threads_) {
      for (const auto& msg : thread.conversation.messages) {
        if (msg.id == message)
          original = &msg;
        for (const auto& reply : msg.tail) {
          if (reply.id == message)
            original = &reply;
        }
      }
    }
    if (!original || original->deleted)
      return std::nullopt;
    if (!note.empty())
      body = note + "\n";
    body += "> " + original->author.name + ":";
    for (std::size_t at_line = 0; at_line <= original->body.size();) {
      const auto end = std::min(original->body.find('\n', at_line), original->body.size());
      body += "\n> " + original->body.substr(at_line, end - at_line);
      at_line = end + 1;
    }
  }
  return write(author, std::nullopt, to_thread, body, at);
}

std::optional<std::string> Organisation::typing(std::int64_t space, std::int64_t who_id) const {
  std::lock_guard lock(mutex_);
  if (!space_of(space))
    return std::nullopt;
  zel_model::live::Typing typing;
  typing.thread = chat_thread(space);
  typing.who = who(who_id);
  return json::write(zel_model::Live{typing});
}

std::string Organisation::presence(std::int64_t who_id, bool online) const {
  zel_model::live::Presence presence;
  presence.who = who(who_id);
  presence.online = online;
  return json::write(zel_model::Live{presence});
}

}  // namespace demo
