#include "core/kit/ui/labels.h"

#include "core/i18n/i18n.h"
#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/selectable_text.h"
#include "core/kit/ui/text_menus.h"

namespace core_ui::text {

ui::AnyElement selectable_label(ui::ElementId id, std::string text) {
  select::StyleSpan whole;
  whole.end = text.size();
  ui::Div box = ui::div().id(id).child(select::selectable(id, std::move(text)).spans({whole}));
  return popup::context::with_context_menu(std::move(box), [](popup::menu::PopupMenu menu, ui::Window& window,
                                                              ui::Context<popup::menu::PopupMenu>& cx) {
    return text_menu(std::move(menu), window, cx.app());
  });
}

ui::AnyElement Label::words(std::string text) {
  ui::ElementId id("words-" + text);
  return selectable_label(std::move(id), std::move(text));
}

ui::AnyElement Label::words_shared(std::shared_ptr<const std::string> text) {
  return words(*text);
}

ui::AnyElement Label::words_tr(std::string_view message_id) {
  return words(std::string(core_i18n::tr(message_id)));
}

}  // namespace core_ui::text
