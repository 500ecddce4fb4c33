#pragma once

// The kit's read-only texts. A `Label` is a plain text run in the style of the
// element around it; `Label::words` makes a selectable label whose text can be
// selected and copied, with the kit's text menu ("Kopírovat", "Vybrat vše") on
// a right click. Neither translates: callers pass shown text (`words_tr` looks
// a catalogue message up first).

#include <memory>
#include <string>
#include <string_view>

#include "lib/ui/element.h"

namespace core_ui::text {

struct Label {
  std::shared_ptr<const std::string> text;

  explicit Label(std::shared_ptr<const std::string> shared) : text(std::move(shared)) {}
  // An unstyled text run: font, size and colour come from around it.
  ui::AnyElement render() const { return ui::text(*text); }

  // A selectable label under the id "words-{text}".
  static ui::AnyElement words(std::string text);
  static ui::AnyElement words_shared(std::shared_ptr<const std::string> text);
  static ui::AnyElement words_tr(std::string_view message_id);
};

// A container with `id` holding the selectable text, inside a context-menu
// trigger ("context-menu-{id}") whose menu is the kit's text menu.
ui::AnyElement selectable_label(ui::ElementId id, std::string text);

}  // namespace core_ui::text
