#pragma once

// The library's actions and the key bindings `init` installs for them.

#include "lib/ui/app.h"
#include "lib/ui/keymap.h"

namespace widgets {

// Text input (key context "Input"; "Input && multiline" in text areas).
namespace input {
UI_ACTION(Backspace, "input::Backspace")
UI_ACTION(Delete, "input::Delete")
UI_ACTION(DeleteWordLeft, "input::DeleteWordLeft")
UI_ACTION(DeleteWordRight, "input::DeleteWordRight")
UI_ACTION(Left, "input::Left")
UI_ACTION(Right, "input::Right")
UI_ACTION(Up, "input::Up")
UI_ACTION(Down, "input::Down")
UI_ACTION(WordLeft, "input::WordLeft")
UI_ACTION(WordRight, "input::WordRight")
UI_ACTION(Home, "input::Home")
UI_ACTION(End, "input::End")
UI_ACTION(SelectLeft, "input::SelectLeft")
UI_ACTION(SelectRight, "input::SelectRight")
UI_ACTION(SelectUp, "input::SelectUp")
UI_ACTION(SelectDown, "input::SelectDown")
UI_ACTION(SelectWordLeft, "input::SelectWordLeft")
UI_ACTION(SelectWordRight, "input::SelectWordRight")
UI_ACTION(SelectToHome, "input::SelectToHome")
UI_ACTION(SelectToEnd, "input::SelectToEnd")
UI_ACTION(SelectAll, "input::SelectAll")
UI_ACTION(Copy, "input::Copy")
UI_ACTION(Cut, "input::Cut")
UI_ACTION(Paste, "input::Paste")
UI_ACTION(Undo, "input::Undo")
UI_ACTION(Redo, "input::Redo")
UI_ACTION(Newline, "input::Newline")
UI_ACTION(Indent, "input::Indent")
UI_ACTION(Outdent, "input::Outdent")
}  // namespace input

// Tab order, handled by the window root.
namespace focus {
UI_ACTION(Next, "focus::Next")
UI_ACTION(Prev, "focus::Prev")
}  // namespace focus

// Popovers, dialogs and menus.
namespace overlay {
UI_ACTION(Cancel, "overlay::Cancel")
UI_ACTION(SelectNext, "overlay::SelectNext")
UI_ACTION(SelectPrev, "overlay::SelectPrev")
UI_ACTION(SelectLeft, "overlay::SelectLeft")
UI_ACTION(SelectRight, "overlay::SelectRight")
UI_ACTION(Confirm, "overlay::Confirm")
}  // namespace overlay

void install_bindings(ui::App& app);

}  // namespace widgets
