#include "zel/app/ui/state/steps.h"

#include "core/i18n/i18n.h"
#include "lib/widgets/command_palette.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state::steps {

namespace {

using Box = compose::MessageBox;
using BoxContext = ::ui::Context<compose::MessageBox>;

constexpr std::string_view kTopicPlaceholder = "What is this about?";

}  // namespace

void composer_clear(const Composer& composer, ::ui::App& app) {
  composer.update(app, [](Box& box, BoxContext& cx) {
    box.shortlist.reset();
    box.set_text({}, compose::empty_resolver(), cx);
  });
}

void composer_fill(const Composer& composer,
                   const std::string& text,
                   const NameTable& names,
                   ::ui::App& app) {
  composer.update(app,
                  [&](Box& box, BoxContext& cx) { box.set_text(text, compose::map_resolver(names), cx); });
}

void composer_submit(const Composer& composer, ::ui::App& app) {
  composer.update(app, [](Box& box, BoxContext& cx) { box.submit(cx); });
}

void composer_start_pending(const Composer& composer, ::ui::App& app) {
  composer.update(app, [&](Box& box, BoxContext&) { box.start_pending_task(app); });
}

void editor_send_key_mode(const Composer& editor, bool new_line_on_enter, ::ui::App& app) {
  editor.update(app, [&](Box& box, BoxContext& cx) {
    box.new_line_on_enter = new_line_on_enter;
    cx.notify();
  });
}

void editor_load_markup(const Composer& editor,
                        const std::string& markup,
                        const NameTable& names,
                        ::ui::App& app) {
  editor.update(app, [&](Box& box, BoxContext& cx) {
    box.set_text(markup, compose::map_resolver(names), cx);
    box.marked.reset();
  });
}

void field_fill(const TextField& field, std::string text, ::ui::App& app) {
  field.update(app,
               [&](input::Field& f, ::ui::Context<input::Field>& cx) { f.set_text(std::move(text), cx); });
}

void field_clear(const TextField& field, ::ui::App& app) {
  field.update(app, [](input::Field& f, ::ui::Context<input::Field>& cx) { f.set_text({}, cx); });
}

void field_topic_reset(const TextField& field, ::ui::App& app) {
  field.update(app, [](input::Field& f, ::ui::Context<input::Field>& cx) {
    f.set_text({}, cx);
    f.set_placeholder(std::string(core_i18n::tr(kTopicPlaceholder)), cx);
    cx.notify();
  });
}

void field_topic_placeholder(const TextField& field, ::ui::App& app) {
  field.update(app, [](input::Field& f, ::ui::Context<input::Field>& cx) {
    f.set_placeholder(std::string(core_i18n::tr(kTopicPlaceholder)), cx);
    cx.notify();
  });
}

void field_clear_placeholder(const TextField& field, ::ui::App& app) {
  field.update(app, [](input::Field& f, ::ui::Context<input::Field>& cx) {
    f.set_placeholder({}, cx);
    cx.notify();
  });
}

void palette_focus(const ::ui::Entity<widgets::CommandPaletteState>& palette,
                   ::ui::Window& window,
                   ::ui::App& app) {
  palette.read(app).focus(window, app);
}

void background_flag_store(const ::ui::Entity<Zel>& root, bool flag, ::ui::App& app) {
  root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
    if (zel.background_check == flag)
      return;
    zel.background_check = flag;
    cx.notify();
  });
}

}  // namespace zel_app::ui::state::steps
