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

namespace {

// Runs the entry's command; a refusal is only logged, as the menu has closed by then.
menu::ClickHandler click_of(MenuEntry entry) {
  return [owner = entry.owner, id = entry.id, params = std::move(entry.params)](
             const ::ui::ClickEvent&, ::ui::Window& window, ::ui::App& app) {
    auto root = owner.upgrade();
    if (!root)
      return;
    if (auto answer = execute(id, params, *root, window, app); !answer)
      logging::event(logging::Level::Warn, "zel_app::ui::menu", std::string(id) + ": " + answer.error());
  };
}

}  // namespace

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
  if (entry.trailing) {
    // The kit's plain item has no trailing text: the row is drawn as an element with the same click.
    menu::ElementItem element;
    element.icon = item.icon;
    element.disabled = item.disabled;
    element.checked = item.checked;
    element.action = item.action;
    element.build = [label = item.label, trailing = *entry.trailing](::ui::Window&,
                                                                     ::ui::App&) -> ::ui::AnyElement {
      return ::ui::div()
          .flex()
          .flex_row()
          .justify_between()
          .gap(::ui::px(core_ui::looks::zoomed(16)))
          .child(::ui::text(label))
          .child(::ui::text(trailing));
    };
    element.on_click = click_of(std::move(entry));
    return std::move(menu).entry(std::move(element));
  }
  item.on_click = click_of(std::move(entry));
  return std::move(menu).entry(std::move(item));
}

namespace {

MenuEntry entry_with_id(::ui::WeakEntity<Zel> owner,
                        std::string_view key,
                        std::int64_t value,
                        std::string_view id) {
  json::Value params = json::Value::object();
  params[std::string(key)] = json::Value(value);
  return menu_entry(std::move(owner), id, std::move(params));
}

}  // namespace

MenuEntry space_entry(::ui::WeakEntity<Zel> owner,
                      std::int64_t space,
                      std::string_view id,
                      std::string icon) {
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

MenuEntry search_filter_entry(::ui::WeakEntity<Zel> owner, std::string_view key, json::Value value) {
  json::Value params = json::Value::object();
  params[std::string(key)] = std::move(value);
  return menu_entry(std::move(owner), "search.narrow", std::move(params));
}

void theme_listener(const ::ui::WeakEntity<Zel>& owner, int choice, ::ui::App& app) {
  (void)owner.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.set_look_choice(choice, cx); });
}

void text_size_listener(const ::ui::WeakEntity<Zel>& owner, int percent, ::ui::App& app) {
  (void)owner.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.set_zoom(percent, cx); });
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

ProfileState profile_state(const Zel& zel, ::ui::WeakEntity<Zel> owner) {
  ProfileState state;
  state.owner = std::move(owner);
  state.reset_index = zel.status_reset_after.value_or(5);
  state.reset_set = zel.status_reset_after && *zel.status_reset_after >= 0 && *zel.status_reset_after <= 4;
  state.out_of_office = zel.account && zel.account->settings.ooo.has_value();
  return state;
}

PopupMenu status_reset_section(PopupMenu menu, const ProfileState& profile, const ::ui::App& app) {
  static constexpr std::string_view kResetChoices[] = {"30 minutes", "1 hour",    "2 hours",
                                                       "Today",      "This week", "Never"};
  auto separate = [&] {
    if (!menu.entries.empty() && !std::holds_alternative<menu::Separator>(menu.entries.back()))
      menu.entries.emplace_back(menu::Separator{});
  };
  separate();
  menu.entries.emplace_back(menu::Label{std::string(core_i18n::tr("Reset status after"))});
  for (unsigned i = 0; i < std::size(kResetChoices); ++i) {
    json::Value params = json::Value::object();
    params["after"] = json::Value(i);
    auto choice = menu_entry(profile.owner, "status.expire", std::move(params));
    choice.label = std::string(core_i18n::tr(kResetChoices[i]));
    choice.checked = profile.reset_set && profile.reset_index == static_cast<int>(i);
    menu = push_menu_entry(std::move(menu), std::move(choice), app);
  }
  auto away = menu_entry(profile.owner, "status.away", json::Value::object());
  away.icon = "icons/calendar.svg";
  if (profile.out_of_office)
    away.trailing = std::string(core_i18n::tr("On"));
  separate();
  return push_menu_entry(std::move(menu), std::move(away), app);
}

PopupMenu selection_menu_entries(PopupMenu menu, ::ui::Window& window, ::ui::App& app) {
  menu = core_ui::text::selectable_link_menu(std::move(menu), window, app,
                                             {"icons/copy.svg", "icons/globe.svg", "icons/link.svg"});
  if (!menu.entries.empty() && !std::holds_alternative<menu::Separator>(menu.entries.back()))
    menu.entries.emplace_back(menu::Separator{});
  return menu;
}

}  // namespace zel_app::commands
