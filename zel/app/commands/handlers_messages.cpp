// Messages, attachments, people, games, webhooks and tabs.

#include "lib/ui/system.h"
#include "zel/app/commands/handlers.h"
#include "zel/app/commands/support.h"
#include "zel/app/ui/message_actions.h"

namespace zel_app::commands::handlers {

namespace c = zel_model::net::command;
using zel_app::ui::find_message;

namespace {

bool plain_words(const zel_model::Msg& msg) {
  if (msg.call || msg.screen || msg.meeting || msg.game || msg.poll)
    return false;
  return msg.body.find_first_not_of(" \t\r\n") != std::string::npos;
}

// The body of a message of mine that is still there; `words_only` also wants a message of plain words.
std::expected<std::string, std::string> own_message_text(const Zel& zel, std::int64_t id, bool words_only) {
  const zel_model::Msg* msg = find_message(zel, id);
  if (!msg)
    return std::unexpected(std::string("no such message on screen"));
  const std::int64_t me = zel.my_id().value_or(0);
  if (msg->author.id != me || msg->deleted || (words_only && !plain_words(*msg)))
    return std::unexpected(std::string("only words of my own that are still there"));
  return msg->body;
}

// The person to chat with or call, and the domain to do it in.
std::expected<std::pair<std::int64_t, std::int64_t>, std::string> person_target(const Zel& zel,
                                                                                const json::Value& params) {
  auto person = param_number(params, "person");
  if (!person)
    return std::unexpected(person.error());
  if (*person == zel.my_id().value_or(0))
    return std::unexpected(std::string("not myself, and not a bot"));
  for (const auto& [domain, people] : zel.people_by_domain) {
    for (const auto& p : people) {
      if (p.id == *person && p.is_bot)
        return std::unexpected(std::string("not myself, and not a bot"));
    }
  }
  std::int64_t domain = 0;
  if (zel.account) {
    for (const auto& d : zel.account->domains) {
      auto found = zel.people_by_domain.find(d.id);
      if (found != zel.people_by_domain.end() &&
          std::any_of(found->second.begin(), found->second.end(),
                      [&](const zel_model::Person& p) { return p.id == *person; })) {
        domain = d.id;
        break;
      }
    }
    if (!domain && zel.current_domain &&
        std::any_of(zel.account->domains.begin(), zel.account->domains.end(),
                    [&](const zel_model::Domain& d) { return d.id == *zel.current_domain; }))
      domain = *zel.current_domain;
    if (!domain && !zel.account->domains.empty())
      domain = zel.account->domains.front().id;
  }
  return std::pair{*person, domain};
}

// Reads "space" then "id", the two numbers of a hook row.
std::expected<std::pair<std::int64_t, std::int64_t>, std::string> space_and_id(const json::Value& params,
                                                                               std::string_view second) {
  auto space = param_number(params, "space");
  if (!space)
    return std::unexpected(space.error());
  auto id = param_number(params, second);
  if (!id)
    return std::unexpected(id.error());
  return std::pair{*space, *id};
}

}  // namespace

Answer text_copy(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto text = param_words(params, "text");
  if (!text)
    return std::unexpected(text.error());
  const json::Value* said = params.is_object() ? params.find("said") : nullptr;
  support::copy_text(zel, *text,
                     said && said->as_string() ? std::optional(*said->as_string()) : std::nullopt);
  return done(cx);
}

Answer message_pin(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto id = param_number(params, "msg");
  if (!id)
    return std::unexpected(id.error());
  if (const auto* msg = find_message(zel, *id); msg && msg->deleted)
    return std::unexpected(std::string("the message is deleted"));
  zel.send(c::PinMessage{*id});
  return done(cx);
}

Answer message_link(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto id = param_number(params, "msg");
  if (!id)
    return std::unexpected(id.error());
  // A message that is not on screen gives nothing to copy.
  zel_app::ui::copy_message_link(zel, *id, cx);
  return done(cx);
}

Answer message_edit(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto id = param_number(params, "msg");
  if (!id)
    return std::unexpected(id.error());
  auto text = own_message_text(zel, *id, true);
  if (!text)
    return std::unexpected(text.error());
  zel.sheet.reset();
  zel_app::ui::start_edit(zel, *id, cx);
  return done(cx);
}

Answer message_delete(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto id = param_number(params, "msg");
  if (!id)
    return std::unexpected(id.error());
  if (auto text = own_message_text(zel, *id, false); !text)
    return std::unexpected(text.error());
  zel.send(c::DeleteMessage{*id});
  return done(cx);
}

namespace {

std::expected<std::pair<std::int64_t, std::string>, std::string> file_params(const json::Value& params) {
  auto file = param_number(params, "file");
  if (!file)
    return std::unexpected(file.error());
  auto name = param_words(params, "name");
  if (!name)
    return std::unexpected(name.error());
  return std::pair{*file, *name};
}

}  // namespace

Answer file_open(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto file = file_params(params);
  if (!file)
    return std::unexpected(file.error());
  zel.send(c::OpenFile{file->first, file->second});
  return done(cx);
}

Answer file_save(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto file = file_params(params);
  if (!file)
    return std::unexpected(file.error());
  zel.send(c::SaveFile{file->first, file->second});
  return done(cx);
}

Answer file_link(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto file = param_number(params, "file");
  if (!file)
    return std::unexpected(file.error());
  zel.send(c::LinkFile{*file});
  return done(cx);
}

Answer person_chat(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto target = person_target(zel, params);
  if (!target)
    return std::unexpected(target.error());
  zel.send(c::OpenDirectChat{target->first, target->second});
  return done(cx);
}

Answer person_call(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto target = person_target(zel, params);
  if (!target)
    return std::unexpected(target.error());
  const json::Value* kind = params.is_object() ? params.find("kind") : nullptr;
  const bool audio = kind && kind->as_string() && *kind->as_string() == "audio";
  zel.send(c::CallPerson{target->first, target->second, audio ? "audio" : "video"});
  return done(cx);
}

Answer person_profile(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto person = param_number(params, "person");
  if (!person)
    return std::unexpected(person.error());
  std::string name;
  if (const json::Value* given = params.find("name"); given && given->as_string()) {
    name = *given->as_string();
  } else {
    for (const auto& [domain, people] : zel.people_by_domain) {
      auto found = std::find_if(people.begin(), people.end(),
                                [&](const zel_model::Person& p) { return p.id == *person; });
      if (found != people.end()) {
        name = found->name;
        break;
      }
    }
  }
  zel.open_person_card(zel_model::Who{*person, std::move(name)}, cx);
  return done(cx);
}

Answer game_new(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = param_number(params, "space");
  if (!space)
    return std::unexpected(space.error());
  auto kind = param_words(params, "kind");
  if (!kind)
    return std::unexpected(kind.error());
  zel.send(c::StartGame{*space, *kind});
  return done(cx);
}

Answer hook_rename(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto id = param_number(params, "id");
  if (!id)
    return std::unexpected(id.error());
  auto name = param_words(params, "name");
  if (!name)
    return std::unexpected(name.error());
  zel.hook_rename_text = *name;
  zel.hook_renaming = *id;
  return done(cx);
}

Answer hook_rotate(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto hook = space_and_id(params, "id");
  if (!hook)
    return std::unexpected(hook.error());
  auto name = param_words(params, "name");
  if (!name)
    return std::unexpected(name.error());
  zel.send(c::RotateHook{hook->first, hook->second, *name});
  return done(cx);
}

Answer hook_remove(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto hook = space_and_id(params, "id");
  if (!hook)
    return std::unexpected(hook.error());
  zel.send(c::DeleteHook{hook->first, hook->second});
  return done(cx);
}

Answer hook_remove_out(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto hook = space_and_id(params, "id");
  if (!hook)
    return std::unexpected(hook.error());
  zel.send(c::DeleteOutHook{hook->first, hook->second});
  return done(cx);
}

Answer tab_rename(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto tab = space_and_id(params, "tab");
  if (!tab)
    return std::unexpected(tab.error());
  zel.sheet = ui::state::Sheet{ui::state::SheetKind::Tab, tab->second, 0, tab->first};
  return done(cx);
}

Answer tab_remove(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto tab = space_and_id(params, "tab");
  if (!tab)
    return std::unexpected(tab.error());
  if (zel.open_tab == tab->second)
    zel.open_tab.reset();
  zel.send(c::RemoveTab{tab->first, tab->second});
  return done(cx);
}

}  // namespace zel_app::commands::handlers
