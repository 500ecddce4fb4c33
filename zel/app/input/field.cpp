#include "zel/app/input/field.h"

#include "core/i18n/i18n.h"
#include "lib/widgets/text_input.h"

namespace zel_app::input {

::ui::Entity<Field> Field::make(::ui::App& app,
                                std::string_view name,
                                std::string placeholder,
                                bool multi_line) {
  auto editor = app.new_entity<widgets::InputState>([&](::ui::Context<widgets::InputState>&) {
    auto state = multi_line ? widgets::InputState::multi_line() : widgets::InputState::single_line();
    state.set_placeholder(placeholder);
    return state;
  });
  return app.new_entity<Field>([&](::ui::Context<Field>& cx) {
    Field field(editor);
    field.focus = editor.read(app).focus_handle();
    field.placeholder = std::make_shared<const std::string>(std::move(placeholder));
    field.name = name;
    field.multi_line = multi_line;
    field.edits_ = cx.subscribe<widgets::InputChanged>(
        editor,
        [](Field& self, const ::ui::Entity<widgets::InputState>&, const widgets::InputChanged& changed,
           ::ui::Context<Field>& cx) { self.on_edit(changed.value, cx); });
    return field;
  });
}

void Field::on_edit(const std::string& value, ::ui::Context<Field>& cx) {
  // Text pushed by code comes back as an edit of the same text: nothing new.
  if (value == text)
    return;
  text = value;
  cx.emit(FieldChanged{});
  cx.notify();
}

void Field::set_text(std::string value, ::ui::Context<Field>& cx) {
  text = value;
  pending = std::move(value);
  cx.emit(FieldChanged{});
  cx.notify();
}

std::string Field::take(::ui::Context<Field>& cx) {
  std::string out = std::move(text);
  set_text("", cx);
  return out;
}

void Field::set_placeholder(std::string value, ::ui::Context<Field>& cx) {
  placeholder = std::make_shared<const std::string>(std::move(value));
  placeholder_changed = true;
  cx.notify();
}

::ui::AnyElement Field::render(::ui::Context<Field>& cx) {
  if (pending || placeholder_changed) {
    editor.update(cx.app(), [&](widgets::InputState& state, ::ui::Context<widgets::InputState>& ecx) {
      if (pending)
        state.set_value(std::move(*pending));
      if (placeholder_changed)
        state.set_placeholder(*placeholder);
      ecx.notify();
    });
    pending.reset();
    placeholder_changed = false;
  }
  return ::ui::div().id(::ui::ElementId("field")).key_context(name).child(widgets::text_input(editor));
}

PlanFields make_plan_fields(::ui::App& app) {
  auto line = [&](std::string_view name, std::string_view placeholder) {
    return Field::make(app, name, std::string(core_i18n::tr(placeholder)));
  };
  return {line("PlanTitle", "Add a name"),       line("PlanWho", "Name or email"),
          line("PlanDay", "d. m. rrrr"),         line("PlanTime", "hh:mm"),
          line("PlanDay", "d. m. rrrr"),         line("PlanTime", "hh:mm"),
          Field::make(app, "PlanBody", "", true)};
}

}  // namespace zel_app::input
