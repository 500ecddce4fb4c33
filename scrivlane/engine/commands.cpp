#include "scrivlane/engine/commands.h"

#include "scrivlane/engine/cmd_json.h"
#include "scrivlane/engine/edit_primitives.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::Pos;

CmdOutput answer(const EditSession& s) {
  return cmd::selection_json(s);
}

template <class T>
CmdOutput then_answer(const EditSession& s, const CmdResult<T>& r) {
  if (!r)
    return std::unexpected(r.error());
  return answer(s);
}

CmdOutput select(EditSession& s, const json::Value& args) {
  const auto anchor = pos_from_value(*args.find("anchor"));
  const json::Value* focus_arg = args.find("focus");
  const auto focus = focus_arg ? pos_from_value(*focus_arg) : anchor;
  if (!anchor || !focus)
    return std::unexpected(CmdError::bad_arguments("`anchor` and `focus` must be positions"));
  for (const Pos& p : {*anchor, *focus})
    if (!s.doc.paragraph_at(p.story, p.path) || p.off > s.doc.paragraph_at(p.story, p.path)->text.size())
      return std::unexpected(CmdError::message("no text at that position"));
  s.selection = {*anchor, *focus};
  return answer(s);
}

}  // namespace

std::vector<CommandDescriptor> core_commands() {
  return {
      {.name = "edit.select",
       .label = "Select",
       .args = {{"anchor", ArgKind::Position, true}, {"focus", ArgKind::Position, false}},
       .undo = UndoMode::None,
       .run = select},
      {.name = "edit.typeText",
       .label = "Typing",
       .args = {{"text", ArgKind::String, true}},
       .run =
           [](EditSession& s, const json::Value& a) {
             return then_answer(s, cmd::insert_text(s, *a.find("text")->as_string(), true));
           }},
      {.name = "edit.insertPlainText",
       .label = "Paste",
       .args = {{"text", ArgKind::String, true}},
       .run =
           [](EditSession& s, const json::Value& a) {
             return then_answer(s, cmd::insert_text(s, *a.find("text")->as_string(), false));
           }},
      {.name = "edit.delete",
       .label = "Delete",
       .run = [](EditSession& s, const json::Value&) { return then_answer(s, cmd::delete_selection(s)); }},
      {.name = "edit.splitParagraph",
       .label = "New Paragraph",
       .shortcut = "Enter",
       .run = [](EditSession& s,
                 const json::Value&) { return then_answer(s, cmd::insert_text(s, "\r", true)); }},
      {.name = "edit.undo",
       .label = "Undo",
       .shortcut = "Mod+Z",
       .undo = UndoMode::None,
       .run = [](EditSession& s, const json::Value&) { return then_answer(s, s.undo()); }},
      {.name = "edit.redo",
       .label = "Redo",
       .shortcut = "Mod+Y / Mod+Shift+Z",
       .undo = UndoMode::None,
       .run = [](EditSession& s, const json::Value&) { return then_answer(s, s.redo()); }},
  };
}

std::shared_ptr<CommandRegistry> core_registry() {
  auto registry = std::make_shared<CommandRegistry>();
  registry->add_all(core_commands());
  return registry;
}

}  // namespace scrivlane_engine
