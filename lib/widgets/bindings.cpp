#include "lib/widgets/bindings.h"

#include <memory>
#include <vector>

#include "lib/base/check.h"
#include "lib/widgets/text_selection.h"
namespace widgets {
namespace {

struct Binding {
  const char* keys;
  std::shared_ptr<const ui::Action> action;
  const char* context;
};

template <class A>
std::shared_ptr<const ui::Action> act() {
  return std::make_shared<const A>();
}

}  // namespace

void install_bindings(ui::App& app) {
  struct Installed {};
  if (app.has_global<Installed>())
    return;
  app.set_global(Installed{});
  using namespace input;
  const Binding table[] = {
      // Read-only text anywhere in the window; a focused input's own bindings go deeper and win.
      {"ctrl-c", act<selection::Copy>(), ""},
      {"ctrl-insert", act<selection::Copy>(), ""},
      {"ctrl-a", act<selection::SelectAll>(), ""},
      {"backspace", act<Backspace>(), "Input"},
      {"shift-backspace", act<Backspace>(), "Input"},
      {"delete", act<Delete>(), "Input"},
      {"ctrl-backspace", act<DeleteWordLeft>(), "Input"},
      {"ctrl-delete", act<DeleteWordRight>(), "Input"},
      {"left", act<Left>(), "Input"},
      {"right", act<Right>(), "Input"},
      {"up", act<Up>(), "Input && multiline"},
      {"down", act<Down>(), "Input && multiline"},
      {"ctrl-left", act<WordLeft>(), "Input"},
      {"ctrl-right", act<WordRight>(), "Input"},
      {"home", act<Home>(), "Input"},
      {"end", act<End>(), "Input"},
      {"shift-left", act<SelectLeft>(), "Input"},
      {"shift-right", act<SelectRight>(), "Input"},
      {"shift-up", act<SelectUp>(), "Input && multiline"},
      {"shift-down", act<SelectDown>(), "Input && multiline"},
      {"ctrl-shift-left", act<SelectWordLeft>(), "Input"},
      {"ctrl-shift-right", act<SelectWordRight>(), "Input"},
      {"shift-home", act<SelectToHome>(), "Input"},
      {"shift-end", act<SelectToEnd>(), "Input"},
      {"ctrl-a", act<SelectAll>(), "Input"},
      {"ctrl-c", act<Copy>(), "Input"},
      {"ctrl-insert", act<Copy>(), "Input"},
      {"ctrl-x", act<Cut>(), "Input"},
      {"shift-delete", act<Cut>(), "Input"},
      {"ctrl-v", act<Paste>(), "Input"},
      {"shift-insert", act<Paste>(), "Input"},
      {"ctrl-z", act<Undo>(), "Input"},
      {"ctrl-y", act<Redo>(), "Input"},
      {"ctrl-shift-z", act<Redo>(), "Input"},
      {"enter", act<Newline>(), "Input && multiline"},
      {"shift-enter", act<Newline>(), "Input && multiline"},
      {"tab", act<Indent>(), "Input && multiline"},
      {"shift-tab", act<Outdent>(), "Input && multiline"},
      {"tab", act<focus::Next>(), ""},
      {"shift-tab", act<focus::Prev>(), ""},
      {"escape", act<overlay::Cancel>(), "Popover"},
      {"escape", act<overlay::Cancel>(), "Dialog"},
      {"escape", act<overlay::Cancel>(), "PopupMenu"},
      {"down", act<overlay::SelectNext>(), "PopupMenu"},
      {"up", act<overlay::SelectPrev>(), "PopupMenu"},
      {"left", act<overlay::SelectLeft>(), "PopupMenu"},
      {"right", act<overlay::SelectRight>(), "PopupMenu"},
      {"enter", act<overlay::Confirm>(), "PopupMenu"},
      {"escape", act<overlay::Cancel>(), "CommandPalette"},
      {"down", act<overlay::SelectNext>(), "CommandPalette"},
      {"up", act<overlay::SelectPrev>(), "CommandPalette"},
      {"enter", act<overlay::Confirm>(), "CommandPalette"},
  };
  std::vector<ui::BindingSpec> batch;
  for (const auto& b : table)
    batch.push_back({b.keys, b.action, b.context});
  const auto added = app.default_global<ui::Keymap>().add_bindings(batch);
  BASE_CHECK(added) << added.error();
}

}  // namespace widgets
