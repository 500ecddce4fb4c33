#include "core/kit/ui/tip.h"

#include "core/i18n/i18n.h"
#include "core/kit/ui/look_helpers.h"
#include "lib/widgets/tooltip.h"

namespace core_ui::tip {

ui::AnyElement Tip::render(ui::Window& window, ui::App& app) const {
  return ui::div().child(content ? content(window, app) : ui::AnyElement());
}

ui::Div with_tip(ui::Div element, std::string_view message_id) {
  return std::move(element).tooltip([id = std::string(message_id)](ui::Window& window, ui::App& app) {
    auto text = std::make_shared<const std::string>(core_i18n::tr(id));
    const Tip tip{text, [text](ui::Window&, ui::App&) { return ui::AnyElement(widgets::tooltip(*text)); }};
    return tip.render(window, app);
  });
}

ui::Div with_tip_keys(ui::Div element, std::string_view label, std::string_view keys) {
  return std::move(element).tooltip(widgets::tooltip_builder(looks::tip_text(label, keys)));
}

}  // namespace core_ui::tip
