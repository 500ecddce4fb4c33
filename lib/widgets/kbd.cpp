#include "lib/widgets/kbd.h"

namespace widgets {

std::string shortcut_text(const ui::KeyBinding& binding) {
  std::string out;
  for (const auto& k : binding.keystrokes) {
    if (!out.empty())
      out += ' ';
    out += ui::keystroke_label(k);
  }
  return out;
}

ui::AnyElement kbd(const ui::KeyBinding& binding) {
  return ui::div()
      .p(0)
      .border(0)
      .bg(ui::transparent_black())
      .whitespace_nowrap()
      .flex_none()
      .child(ui::text(shortcut_text(binding)));
}

ui::AnyElement kbd_for_action(ui::Window& window, const ui::Action& action) {
  const auto bindings = window.bindings_for_action(action);
  if (bindings.empty())
    return {};
  return kbd(*bindings.front());
}

}  // namespace widgets
