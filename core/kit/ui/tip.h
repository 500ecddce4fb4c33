#pragma once

// The kit's tooltip: `with_tip` gives an element a tooltip whose text goes
// through the translation look-up; the framework shows a `Tip` for it, whose
// content view draws the text on the component library's tooltip panel.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lib/ui/element.h"

namespace core_ui::tip {

struct Tip {
  // As shown, already translated; kept for whoever holds the tip.
  std::shared_ptr<const std::string> text;
  // Draws the tooltip's body.
  std::function<ui::AnyElement(ui::Window&, ui::App&)> content;

  // A plain container holding the content; the text is not drawn by the tip itself.
  ui::AnyElement render(ui::Window& window, ui::App& app) const;
};

// Gives `element` (which needs an id) the kit's tooltip for a message id
// ("Na nejnovější"), translated when the tooltip is asked for.
ui::Div with_tip(ui::Div element, std::string_view message_id);
// A tooltip of the label with its keys, "Back (Alt+Left)", or the label alone
// when the keys are blank; neither is translated here.
ui::Div with_tip_keys(ui::Div element, std::string_view label, std::string_view keys);

}  // namespace core_ui::tip
