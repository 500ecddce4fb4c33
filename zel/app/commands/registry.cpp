#include "zel/app/commands/registry.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/search/search.h"
#include "lib/json/json.h"
#include "zel/app/commands/rows.h"
#include "zel/app/ui/state/shown.h"

namespace zel_app::commands {

namespace {

namespace st = zel_app::ui::state;

constexpr Check always = core_ui::command::always<Zel>;

std::optional<std::string_view> somewhere_to_write(const Zel& zel, const ::ui::App&) {
  if (!zel.open_thread && zel.place.kind != st::PlaceKind::Space)
    return "nothing to write in is open";
  return std::nullopt;
}

Answer places_list(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>&) {
  if (!zel.account)
    return std::unexpected(std::string("not signed in yet"));
  json::Value out = json::Value::array();
  for (const auto& domain : zel.account->domains) {
    json::Value spaces = json::Value::array();
    for (const auto& space : domain.spaces) {
      json::Value entry = json::Value::object();
      entry["id"] = space.id;
      entry["name"] = space.name;
      entry["kind"] = space.kind;
      entry["private"] = space.private_;
      spaces.push_back(std::move(entry));
    }
    json::Value group = json::Value::object();
    group["domain"] = domain.id;
    group["name"] = domain.name;
    group["spaces"] = std::move(spaces);
    out.push_back(std::move(group));
  }
  return out;
}

Answer place_open(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  st::Destination destination;
  if (param_flag(params, "saved")) {
    destination = st::destination::Saved{};
  } else if (auto thread = param_maybe_number(params, "thread")) {
    destination = st::destination::Thread{*thread};
  } else if (auto space = param_maybe_number(params, "space")) {
    if (!zel.find_space(*space))
      return std::unexpected("no space " + std::to_string(*space) + " among mine");
    destination = st::destination::Space{*space};
  } else {
    return std::unexpected(
        std::string(R"(place.open needs {"space": id}, {"thread": id} or {"saved": true})"));
  }
  zel.go_to(destination, cx);
  cx.notify();
  json::Value out = json::Value::object();
  out["opened"] = params;
  return out;
}

Answer message_post(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  const json::Value* text = params.is_object() ? params.find("text") : nullptr;
  std::string body;
  if (text && text->as_string())
    body = *text->as_string();
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::unexpected(std::string(R"(message.post needs {"text": ...})"));
  body = body.substr(first, body.find_last_not_of(" \t\r\n") - first + 1);
  json::Value out = json::Value::object();
  if (zel.open_thread) {
    const std::int64_t thread = zel.open_thread->id;
    zel.send_text(std::move(body));
    out["thread"] = thread;
  } else if (zel.place.kind != st::PlaceKind::Space || !zel.place.id) {
    return std::unexpected(std::string("nothing to write in is open"));
  } else {
    const std::int64_t space = *zel.place.id;
    const zel_model::Space* record = zel.find_space(space);
    if (record && !zel.is_chat_space(space) && !record->may_start) {
      return std::unexpected(std::string("this channel does not take new posts from me"));
    }
    zel.send_text(std::move(body));
    out["space"] = space;
  }
  cx.notify();
  return out;
}

const std::vector<Command>& rows() {
  static const std::vector<Command> rows = [] {
    std::vector<Command> all = action_rows();
    all.push_back({StateCall{places_list},
                   "places.list",
                   "Channels and chats",
                   "App bar",
                   {},
                   {},
                   "{}",
                   always,
                   false});
    all.push_back(
        {StateCall{place_open},
         "place.open",
         "Open",
         "Go to anything",
         {},
         {},
         R"({"space": "id, a channel or chat", "thread": "id, instead of space", "saved": "true, instead of both"})",
         always,
         false});
    all.push_back({StateCall{message_post},
                   "message.post",
                   "Write a message",
                   "Compose",
                   {},
                   {},
                   R"({"text": "the message", "subject": "a post's headline, optional"})",
                   somewhere_to_write,
                   true});
    for (auto& row : call_rows())
      all.push_back(std::move(row));
    return all;
  }();
  return rows;
}

}  // namespace

std::span<const Command> table() {
  return rows();
}

const Registry& registry() {
  static const Registry registry(rows());
  return registry;
}

Answer execute(std::string_view id,
               const json::Value& params,
               const ::ui::Entity<Zel>& root,
               ::ui::Window& window,
               ::ui::App& app) {
  return registry().execute(id, params, root, window, app);
}

json::Value list(const json::Value& params, const Zel& zel, const ::ui::App& app) {
  std::vector<std::string> words;
  if (const json::Value* search = params.is_object() ? params.find("search") : nullptr;
      search && search->as_string()) {
    const std::string folded = core_search::fold(*search->as_string());
    std::size_t i = 0;
    while (i < folded.size()) {
      while (i < folded.size() && std::isspace(static_cast<unsigned char>(folded[i])))
        ++i;
      std::size_t j = i;
      while (j < folded.size() && !std::isspace(static_cast<unsigned char>(folded[j])))
        ++j;
      if (j > i)
        words.push_back(folded.substr(i, j - i));
      i = j;
    }
  }
  std::vector<const Command*> matching;
  for (const auto& row : rows()) {
    const std::string text = core_search::fold(std::string(row.id) + " " + std::string(row.label) + " " +
                                               std::string(row.location));
    if (std::all_of(words.begin(), words.end(),
                    [&](const std::string& w) { return text.find(w) != text.npos; }))
      matching.push_back(&row);
  }
  return Registry::describe(matching, zel, app);
}

std::vector<::ui::BindingSpec> key_bindings() {
  return registry().bindings();
}

std::expected<std::int64_t, std::string> param_number(const json::Value& params, std::string_view key) {
  if (auto value = param_maybe_number(params, key))
    return *value;
  return std::unexpected("needs {\"" + std::string(key) + "\": a number}");
}

std::expected<std::string, std::string> param_words(const json::Value& params, std::string_view key) {
  const json::Value* value = params.is_object() ? params.find(key) : nullptr;
  if (value && value->as_string())
    return *value->as_string();
  return std::unexpected("needs {\"" + std::string(key) + "\": words}");
}

bool param_flag(const json::Value& params, std::string_view key) {
  const json::Value* value = params.is_object() ? params.find(key) : nullptr;
  return value && value->as_bool() && *value->as_bool();
}

std::optional<std::int64_t> param_maybe_number(const json::Value& params, std::string_view key) {
  const json::Value* value = params.is_object() ? params.find(key) : nullptr;
  if (!value || !value->is_integer())
    return std::nullopt;
  return value->as_i64();
}

json::Value done(::ui::Context<Zel>& cx) {
  cx.notify();
  json::Value out = json::Value::object();
  out["done"] = true;
  return out;
}

json::Value inspect_state(const Zel& zel) {
  json::Value out = json::Value::object();
  out["signed_in"] = zel.account.has_value();
  json::Value place = json::Value::object();
  switch (zel.place.kind) {
    case st::PlaceKind::Space: {
      const std::int64_t id = zel.place.id.value_or(0);
      const zel_model::Space* space = zel.find_space(id);
      place["kind"] = zel.is_chat_space(id) ? "chat" : "channel";
      place["space"] = id;
      place["name"] = space ? json::Value(space->name) : json::Value();
      break;
    }
    case st::PlaceKind::Search:
      place["kind"] = "search";
      break;
    case st::PlaceKind::Saved:
      place["kind"] = "saved";
      break;
    case st::PlaceKind::Calendar:
      place["kind"] = "calendar";
      break;
    case st::PlaceKind::Files:
      place["kind"] = "files";
      break;
    case st::PlaceKind::Activity:
      place["kind"] = "activity";
      break;
    case st::PlaceKind::Calls:
      place["kind"] = "calls";
      break;
    case st::PlaceKind::Team:
      place["kind"] = "team";
      place["team"] = zel.place.id.value_or(0);
      break;
    case st::PlaceKind::SpaceSettings:
      place["kind"] = "manage";
      place["space"] = zel.place.id.value_or(0);
      break;
    case st::PlaceKind::Inbox:
      place["kind"] = "inbox";
      break;
  }
  out["place"] = std::move(place);

  const std::vector<zel_model::Row>* rows = nullptr;
  switch (zel.place.kind) {
    case st::PlaceKind::Inbox:
      rows = &zel.inbox;
      break;
    case st::PlaceKind::Space:
      rows = &zel.space_threads;
      break;
    case st::PlaceKind::Search:
      rows = zel.search_results ? &*zel.search_results : nullptr;
      break;
    case st::PlaceKind::Saved:
      rows = &zel.saved;
      break;
    default:
      break;
  }
  json::Value row_list = json::Value::array();
  if (rows) {
    for (const auto& row : *rows) {
      json::Value entry = json::Value::object();
      entry["thread"] = row.thread;
      entry["title"] = row.title;
      entry["preview"] = row.preview;
      entry["space"] = row.space_name;
      row_list.push_back(std::move(entry));
    }
  }
  out["rows"] = std::move(row_list);

  std::vector<const zel_model::Msg*> messages;
  if (zel.open_thread) {
    for (const auto& msg : zel.open_thread->messages)
      messages.push_back(&msg);
  } else if (zel.open_space_detail && zel.place.kind == st::PlaceKind::Space) {
    const std::int64_t space = std::visit([](const auto& d) { return d.space; }, *zel.open_space_detail);
    if (zel.place.id == space)
      messages = st::detail_messages(*zel.open_space_detail);
  }
  json::Value message_list = json::Value::array();
  for (const zel_model::Msg* msg : messages) {
    json::Value entry = json::Value::object();
    entry["id"] = msg->id;
    entry["author"] = msg->author.name;
    entry["at"] = msg->at;
    entry["text"] = msg->body;
    entry["deleted"] = msg->deleted;
    message_list.push_back(std::move(entry));
  }
  out["messages"] = std::move(message_list);
  if (zel.open_thread) {
    json::Value selected = json::Value::object();
    selected["thread"] = zel.open_thread->id;
    selected["title"] = zel.open_thread->title;
    selected["space"] = zel.open_thread->space;
    out["selected"] = std::move(selected);
  } else {
    out["selected"] = json::Value();
  }
  out["draft"] = "";
  return out;
}

}  // namespace zel_app::commands
