#pragma once

// The app's text boxes other than the message composers: search boxes, names,
// the status note, the planner's inputs. A field keeps its own copy of the
// text so that owners read it without the editor, and says when it changed.
// Its fixed name is the key context of its element, so a key binding can mean
// something in one field only.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "lib/widgets/input_state.h"

namespace zel_app::input {

// The text was replaced by code or edited by the user.
struct FieldChanged {};

class Field {
 public:
  // A field and its editor; `name` must outlive the program (a constant).
  static ::ui::Entity<Field> make(::ui::App& app,
                                  std::string_view name,
                                  std::string placeholder,
                                  bool multi_line = false);

  // Replaces the text from code; emits even when it is the same text.
  void set_text(std::string text, ::ui::Context<Field>& cx);
  // Hands the text over and leaves the field empty (a sheet's title taken when it is sent).
  std::string take(::ui::Context<Field>& cx);
  // Shown while the text is empty; emits nothing.
  void set_placeholder(std::string text, ::ui::Context<Field>& cx);
  // Hands pending text and placeholder to the editor, then the element with
  // id "field" and the field's key context around the editor.
  ::ui::AnyElement render(::ui::Context<Field>& cx);

  ::ui::Entity<widgets::InputState> editor;
  std::string text;
  std::optional<std::string> pending;
  ::ui::FocusHandle focus;  // the editor's: focusing it puts the caret in the field
  std::shared_ptr<const std::string> placeholder;
  std::string_view name;
  bool multi_line = false;
  bool placeholder_changed = false;

 private:
  explicit Field(::ui::Entity<widgets::InputState> made) : editor(std::move(made)) {}
  void on_edit(const std::string& value, ::ui::Context<Field>& cx);
  ::ui::Subscription edits_;
};

// The meeting planner's fields in their order: title, invitee, start day, start
// time, end day, end time, body.
using PlanFields = std::array<::ui::Entity<Field>, 7>;
PlanFields make_plan_fields(::ui::App& app);

}  // namespace zel_app::input
