#include "zel/app/ui/message_actions.h"

#include <fmt/format.h>

#include "lib/ui/system.h"
#include "zel/app/ui/state/steps.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;

const zel_model::Msg* find_in(const std::vector<zel_model::Msg>& messages, std::int64_t id) {
  for (const auto& msg : messages) {
    if (msg.id == id)
      return &msg;
    for (const auto& reply : msg.tail) {
      if (reply.id == id)
        return &reply;
    }
  }
  return nullptr;
}

const zel_model::Chat* open_chat(const Zel& zel) {
  if (!zel.open_space_detail)
    return nullptr;
  return std::get_if<zel_model::Chat>(&*zel.open_space_detail);
}

// The people a filled text may mention: those of the open conversation, then the organisations'.
state::steps::NameTable mention_names(const Zel& zel) {
  state::steps::NameTable names;
  if (zel.open_thread) {
    for (const auto& who : zel.open_thread->people)
      names.emplace(who.name, std::to_string(who.id));
  }
  for (const auto& [domain, people] : zel.people_by_domain) {
    for (const auto& person : people)
      names.emplace(person.name, std::to_string(person.id));
  }
  return names;
}

void fill_composer(Zel& zel, const std::string& text, ::ui::Context<Zel>& cx) {
  if (!zel.composer)
    return;
  if (text.empty())
    state::steps::composer_clear(*zel.composer, cx.app());
  else
    state::steps::composer_fill(*zel.composer, text, mention_names(zel), cx.app());
}

}  // namespace

std::string excerpt_of(std::string_view body, std::size_t limit) {
  while (!body.empty()) {
    auto end = body.find('\n');
    std::string_view line = body.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos) {
      std::size_t at = 0;
      for (std::size_t count = 0; at < line.size() && count < limit; ++count) {
        const unsigned char ch = static_cast<unsigned char>(line[at]);
        at += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      }
      return std::string(line.substr(0, std::min(at, line.size())));
    }
    if (end == std::string_view::npos)
      break;
    body.remove_prefix(end + 1);
  }
  return {};
}

const zel_model::Msg* find_message(const Zel& zel, std::int64_t message) {
  if (zel.open_thread) {
    if (const auto* found = find_in(zel.open_thread->messages, message))
      return found;
  }
  if (const auto* chat = open_chat(zel)) {
    if (const auto* found = find_in(chat->messages, message))
      return found;
  }
  return nullptr;
}

std::optional<std::int64_t> thread_of_message(const Zel& zel, std::int64_t message) {
  if (zel.open_thread && find_in(zel.open_thread->messages, message))
    return zel.open_thread->id;
  if (const auto* chat = open_chat(zel); chat && find_in(chat->messages, message))
    return chat->thread;
  return std::nullopt;
}

bool start_edit(Zel& zel, std::int64_t message, ::ui::Context<Zel>& cx) {
  const zel_model::Msg* msg = find_message(zel, message);
  if (!msg || msg->deleted || msg->author.id != zel.my_id().value_or(0) || msg->poll || msg->screen)
    return false;
  zel.edit_target = Zel::EditTarget{0, message};
  fill_composer(zel, msg->body, cx);
  cx.notify();
  return true;
}

void start_reply(Zel& zel, std::int64_t message, ::ui::Context<Zel>& cx) {
  if (const zel_model::Msg* msg = find_message(zel, message))
    zel.reply_target = Zel::ReplyTarget{message, excerpt_of(msg->body, 80)};
  cx.notify();
}

void start_forward(Zel& zel, std::int64_t message, ::ui::Context<Zel>& cx) {
  std::string excerpt;
  if (const zel_model::Msg* msg = find_message(zel, message)) {
    // The first line as it stands, even when blank: the excerpt names the message, it does not summarise it.
    std::string_view line = first_line(msg->body);
    std::size_t at = 0;
    for (std::size_t count = 0; at < line.size() && count < 70; ++count) {
      const unsigned char ch = static_cast<unsigned char>(line[at]);
      at += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    }
    excerpt = std::string(line.substr(0, std::min(at, line.size())));
  }
  zel.person_card.reset();
  zel.sheet.reset();
  zel.palette.reset();  // the palette picks the thread, afresh
  zel.pending_forward = std::pair{message, std::move(excerpt)};
  cx.notify();
}

void copy_message_link(Zel& zel, std::int64_t message, ::ui::Context<Zel>& cx) {
  auto thread = thread_of_message(zel, message);
  if (!thread)
    return;
  ::ui::write_clipboard_text(fmt::format("zel://thread/{}/message/{}", *thread, message));
  zel.notice = tr("Link copied");
  cx.notify();
}

}  // namespace zel_app::ui

namespace zel_app::ui::state {

void Zel::cancel_edit(::ui::Context<Zel>& cx) {
  const bool editing_here = edit_target.composer == 0;
  if (!editing_here && open_thread && composer) {
    std::string text = composer->read(cx.app()).text;
    send(zel_model::net::command::SaveDraft{open_thread->id, std::move(text)});
  }
  reply_target.reset();
  edit_target = EditTarget{};
  fill_composer(*this, {}, cx);
}

}  // namespace zel_app::ui::state
