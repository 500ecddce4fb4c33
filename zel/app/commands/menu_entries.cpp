#include "zel/app/commands/menu_entries.h"

#include "core/i18n/i18n.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/text_menus.h"
#include "lib/logging/logging.h"

namespace zel_app::commands {

namespace menu = core_ui::popup::menu;

MenuEntry menu_entry(::ui::WeakEntity<Zel> owner, std::string_view id, json::Value params) {
  MenuEntry entry;
  entry.params = std::move(params);
  entry.owner = std::move(owner);
  entry.id = id;
  return entry;
}

PopupMenu push_menu_entry(PopupMenu menu, MenuEntry entry, const ::ui::App& app) {
  menu::Item item;
  const Command* row = registry().find(entry.id);
  auto root = entry.owner.upgrade();
  if (!row) {
    item.label = std::string(entry.id);
    item.disabled = true;
    return std::move(menu).entry(std::move(item));
  }
  item.label = entry.label ? std::move(*entry.label) : std::string(row->label);
  item.checked = entry.checked.value_or(false);
  item.icon = item.checked ? std::optional(entry.check_icon) : std::move(entry.icon);
  const bool available = root && !row->available(root->read(app), app);
  item.disabled = !entry.enabled || !available;
  // An action row shows its key beside it.
  if (const auto* action = std::get_if<Action>(&row->run))
    item.action = std::shared_ptr<const ::ui::Action>(action->make());
  item.on_click = [owner = entry.owner, id = entry.id, params = std::move(entry.params)](
                      const ::ui::ClickEvent&, ::ui::Window& window, ::ui::App& app) {
    auto root = owner.upgrade();
    if (!root)
      return;
    if (auto answer = execute(id, params, *root, window, app); !answer)
      logging::event(logging::Level::Warn, "zel_app::ui::menu", std::string(id) + ": " + answer.error());
  };
  return std::move(menu).entry(std::move(item));
}

namespace {

MenuEntry entry_with_id(::ui::WeakEntity<Zel> owner, std::string_view key, std::int64_t value, std::string_view id) {
  json::Value params = json::Value::object();
  params[std::string(key)] = json::Value(value);
  return menu_entry(std::move(owner), id, std::move(params));
}

}  // namespace

MenuEntry space_entry(::ui::WeakEntity<Zel> owner, std::int64_t space, std::string_view id, std::string icon) {
  auto entry = entry_with_id(std::move(owner), "space", space, id);
  entry.icon = std::move(icon);
  return entry;
}

MenuEntry team_entry(::ui::WeakEntity<Zel> owner, std::int64_t team, std::string_view id, std::string icon) {
  auto entry = entry_with_id(std::move(owner), "team", team, id);
  entry.icon = std::move(icon);
  return entry;
}

MenuEntry message_entry(::ui::WeakEntity<Zel> owner, std::int64_t message, std::string_view id) {
  return entry_with_id(std::move(owner), "msg", message, id);
}

const zel_model::Occurrence* occurrence_by_id(const Zel& zel, std::int64_t event) {
  for (const auto& occurrence : zel.meetings) {
    if (occurrence.occurrence == event)
      return &occurrence;
  }
  return nullptr;
}

core_ui::popup::menu::MenuBuilder event_menu_builder(std::int64_t event, ::ui::Context<Zel>& cx) {
  return [owner = cx.weak_entity(), event](PopupMenu menu, ::ui::Window&,
                                           ::ui::Context<PopupMenu>& mcx) -> PopupMenu {
    ::ui::App& app = mcx.app();
    menu.min_width = core_ui::looks::zoomed(210);
    auto with_event = [&] {
      json::Value params = json::Value::object();
      params["event"] = json::Value(event);
      return params;
    };
    auto open = menu_entry(owner, "calendar.open", with_event());
    open.icon = "icons/calendar.svg";
    menu = push_menu_entry(std::move(menu), std::move(open), app);
    auto root = owner.upgrade();
    const zel_model::Occurrence* found = root ? occurrence_by_id(root->read(app), event) : nullptr;
    if (!found)
      return menu;
    const zel_model::Occurrence occurrence = *found;

    auto join = menu_entry(owner, "meeting.join", with_event());
    join.icon = "icons/video.svg";
    join.enabled = occurrence.online && !occurrence.cancelled && occurrence.thread;
    menu = push_menu_entry(std::move(menu), std::move(join), app);

    json::Value copy_params = json::Value::object();
    copy_params["text"] = json::Value(occurrence.link.value_or(""));
    copy_params["said"] = json::Value(std::string(core_i18n::tr("Link copied.")));
    auto copy = menu_entry(owner, "text.copy", std::move(copy_params));
    copy.icon = "icons/link.svg";
    copy.label = std::string(core_i18n::tr("Copy link"));
    copy.enabled = occurrence.link.has_value();
    menu = push_menu_entry(std::move(menu), std::move(copy), app);

    json::Value chat_params = json::Value::object();
    chat_params["thread"] = occurrence.thread ? json::Value(*occurrence.thread) : json::Value();
    auto chat = menu_entry(owner, "thread.open", std::move(chat_params));
    chat.icon = "icons/chat.svg";
    chat.label = std::string(core_i18n::tr("Chat"));
    chat.enabled = occurrence.thread.has_value();
    menu = push_menu_entry(std::move(menu), std::move(chat), app);

    if (occurrence.cancelled || occurrence.mine)
      return menu;
    if (!std::holds_alternative<menu::Separator>(menu.entries.back()))
      menu.entries.emplace_back(menu::Separator{});
    static constexpr std::pair<std::string_view, std::string_view> kAnswers[] = {
        {"accepted", "Accept"}, {"tentative", "Tentative"}, {"declined", "Decline"}};
    for (const auto& [value, label] : kAnswers) {
      json::Value params = with_event();
      params["answer"] = json::Value(std::string(value));
      auto answer = menu_entry(owner, "meeting.answer", std::move(params));
      answer.label = std::string(core_i18n::tr(label));
      answer.checked = occurrence.answer == value;
      menu = push_menu_entry(std::move(menu), std::move(answer), app);
    }
    return menu;
  };
}

PopupMenu selection_menu_entries(PopupMenu menu, ::ui::Window& window, ::ui::App& app) {
  menu = core_ui::text::selectable_link_menu(std::move(menu), window, app,
                                             {"icons/copy.svg", "icons/globe.svg", "icons/link.svg"});
  if (!menu.entries.empty() && !std::holds_alternative<menu::Separator>(menu.entries.back()))
    menu.entries.emplace_back(menu::Separator{});
  return menu;
}

}  // namespace zel_app::commands
