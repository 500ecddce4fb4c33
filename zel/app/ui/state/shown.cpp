#include "zel/app/ui/state/shown.h"

namespace zel_app::ui::state {

namespace {

void visit(std::vector<zel_model::Msg>& messages, const std::function<void(zel_model::Msg&)>& f) {
  for (auto& message : messages) {
    f(message);
    visit(message.tail, f);
  }
}

}  // namespace

void for_each_shown_message(Zel& zel, const std::function<void(zel_model::Msg&)>& f) {
  if (zel.open_thread)
    visit(zel.open_thread->messages, f);
  if (zel.side_thread)
    visit(zel.side_thread->messages, f);
  if (zel.post_thread.conversation)
    visit(zel.post_thread.conversation->messages, f);
  if (zel.open_space_detail) {
    if (auto* chat = std::get_if<zel_model::Chat>(&*zel.open_space_detail)) {
      visit(chat->messages, f);
    } else if (auto* feed = std::get_if<zel_model::Feed>(&*zel.open_space_detail)) {
      for (auto& item : feed->items) {
        f(item.head);
        visit(item.head.tail, f);
        visit(item.tail, f);
      }
    }
  }
  for (auto& [space, chat] : zel.popped_out)
    visit(chat.messages, f);
  for (auto& [thread, pages] : zel.replies_by_thread) {
    for (auto& page : pages)
      visit(page.messages, f);
  }
}

void for_each_copy(Zel& zel, std::int64_t id, const std::function<void(zel_model::Msg&)>& f) {
  for_each_shown_message(zel, [&](zel_model::Msg& message) {
    if (message.id == id)
      f(message);
  });
}

std::vector<const zel_model::Msg*> detail_messages(const SpaceDetail& detail) {
  std::vector<const zel_model::Msg*> out;
  if (const auto* chat = std::get_if<zel_model::Chat>(&detail)) {
    for (const auto& message : chat->messages)
      out.push_back(&message);
  } else if (const auto* feed = std::get_if<zel_model::Feed>(&detail)) {
    for (const auto& item : feed->items)
      out.push_back(&item.head);
  }
  return out;
}

}  // namespace zel_app::ui::state
