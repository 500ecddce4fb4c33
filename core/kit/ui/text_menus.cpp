#include "core/kit/ui/text_menus.h"

#include "core/kit/ui/looks.h"
#include "core/kit/ui/selectable_text.h"
#include "lib/ui/system.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/text_selection.h"

namespace core_ui::text {
namespace {

constexpr float kMinWidth = 210;

bool paste_possible() {
  std::string joined;
  for (const auto& entry : ui::read_clipboard()) {
    if (const auto* text = std::get_if<std::string>(&entry.value))
      joined += *text;
  }
  return !joined.empty();
}

template <class A>
std::shared_ptr<const ui::Action> act() {
  return std::make_shared<const A>();
}

}  // namespace

PopupMenuEntry action_entry(std::string label, std::shared_ptr<const ui::Action> action, bool enabled) {
  popup::menu::Item item;
  item.label = std::move(label);
  item.disabled = !enabled;
  if (enabled)
    item.action = std::move(action);
  return item;
}

popup::menu::ClickHandler copy_text_handler(std::shared_ptr<const std::string> text) {
  return [text](const ui::ClickEvent&, ui::Window&, ui::App&) { ui::write_clipboard_text(*text); };
}

PopupMenuEntry copy_item(std::optional<std::string> icon, std::string label, std::string text) {
  popup::menu::Item item;
  item.icon = std::move(icon);
  item.label = std::move(label);
  item.on_click = copy_text_handler(std::make_shared<const std::string>(std::move(text)));
  return item;
}

PopupMenu edit_menu(PopupMenu menu,
                    ui::App&,
                    ui::FocusHandle focus,
                    bool has_selection,
                    bool masked,
                    bool has_text) {
  const bool paste = paste_possible();
  menu.action_context = std::move(focus);
  menu.min_width = looks::zoomed(kMinWidth);
  const bool copyable = has_selection && !masked;
  using namespace widgets::input;
  return std::move(menu)
      .entry(action_entry("Vyjmout", act<Cut>(), copyable))
      .entry(action_entry("Kopírovat", act<Copy>(), copyable))
      .entry(action_entry("Vložit", act<Paste>(), paste))
      .separator()
      .entry(action_entry("Vybrat vše", act<SelectAll>(), has_text));
}

PopupMenu text_menu(PopupMenu menu, ui::Window& window, ui::App& app, std::vector<PopupMenuEntry> extra) {
  const std::string selected = widgets::selected_text(window, app);
  menu.min_width = looks::zoomed(kMinWidth);
  popup::menu::Item copy;
  copy.icon = "icons/copy.svg";
  copy.label = "Kopírovat";
  copy.disabled = selected.empty();
  if (!selected.empty())
    copy.on_click = copy_text_handler(std::make_shared<const std::string>(selected));
  popup::menu::Item all;
  all.label = "Vybrat vše";
  all.on_click = [](const ui::ClickEvent&, ui::Window& w, ui::App& a) { widgets::select_all(w, a); };
  PopupMenu filled = std::move(menu).entry(std::move(copy)).entry(std::move(all));
  for (auto& e : extra)
    filled.entries.push_back(std::move(e));
  return filled;
}

PopupMenu selectable_link_menu(PopupMenu menu,
                               ui::Window& window,
                               ui::App& app,
                               std::array<std::optional<std::string>, 3> icons) {
  const std::string selected = widgets::selected_text(window, app);
  menu.min_width = looks::zoomed(kMinWidth);
  PopupMenu filled = [&] {
    if (!selected.empty())
      return std::move(menu).entry(copy_item(icons[0], "Kopírovat", selected));
    popup::menu::Item copy;
    copy.icon = icons[0];
    copy.label = "Kopírovat";
    copy.disabled = true;
    return std::move(menu).entry(std::move(copy));
  }();
  const auto link = std::exchange(select::context_link(), std::nullopt);
  if (!link)
    return filled;
  popup::menu::Item open;
  open.icon = icons[1];
  open.label = "Otevřít odkaz";
  open.on_click = [target = *link](const ui::ClickEvent&, ui::Window&, ui::App&) {
    (void)ui::open_url(target);
  };
  return std::move(filled).entry(std::move(open)).entry(copy_item(icons[2], "Kopírovat odkaz", *link));
}

}  // namespace core_ui::text
