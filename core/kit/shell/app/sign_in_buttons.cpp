#include "core/kit/shell/app/sign_in_buttons.h"

#include "core/i18n/i18n.h"
#include "core/kit/shell/app/sign_in.h"
#include "core/kit/ui/chrome_colours.h"

namespace core_shell::app::sign_in {
namespace {

namespace looks = core_ui::looks;

ui::Length zoomed_px(float px) {
  return ui::px(looks::zoomed(px));
}

}  // namespace

std::array<looks::Colour, 8> chrome_colours() {
  const auto c = looks::chrome_colours();
  return {c.ground, c.panel, c.fill, c.text, c.text_soft, c.line, c.accent, c.accent_fill};
}

ui::Div sign_in_button_named(std::string id,
                             std::string label,
                             bool quiet,
                             bool enabled,
                             ClickHandler click) {
  const auto colours = chrome_colours();
  const bool dark = looks::look_state().dark.load();
  const auto hover = looks::to_rgba(colours[2]);
  ui::Div button = ui::div()
                       .id(ui::ElementId(std::move(id)))
                       .flex_grow(0)
                       .flex_shrink(0)
                       .py(zoomed_px(5))
                       .px(zoomed_px(quiet ? 10 : 12))
                       .rounded(zoomed_px(7))
                       .text_size(zoomed_px(13))
                       .child(ui::text(std::move(label)));
  // Each step moves the button into a new value: a Div must not be moved into itself.
  ui::Div looked = quiet ? std::move(button).text_color(looks::to_rgba(colours[3]))
                         : std::move(button)
                               .bg(looks::to_rgba(colours[6]))
                               .text_color(looks::to_rgba(dark ? 0x0B0B0C : 0xFFFFFF))
                               .font_weight(600);
  if (!enabled)
    return std::move(looked).opacity(0.4f).disabled();
  if (!quiet)
    return std::move(looked).cursor_pointer().on_click(std::move(click));
  return std::move(looked)
      .hover([hover](ui::Refinement& r) { r.bg(hover); })
      .cursor_pointer()
      .on_click(std::move(click));
}

ui::Div sign_in_button_plain_label(std::string_view id,
                                   std::string label,
                                   bool quiet,
                                   bool enabled,
                                   ClickHandler click) {
  return sign_in_button_named(std::string(id), std::move(label), quiet, enabled, std::move(click));
}

ui::Div sign_in_button(std::string_view id,
                       std::string_view message_id,
                       bool quiet,
                       bool enabled,
                       ClickHandler click) {
  return sign_in_button_named(std::string(id), std::string(core_i18n::tr(message_id)), quiet, enabled,
                              std::move(click));
}

ui::Div provider_button(const core_client::Provider& provider,
                        bool busy,
                        looks::Colour outline,
                        ui::WeakEntity<SignIn> sign_in) {
  constexpr std::string_view kId = "Přihlásit se přes {}";
  std::string label;
  if (auto entry = core_i18n::translate(kId)) {
    const core_i18n::Arg args[] = {{"0", provider.display_name}};
    label = core_i18n::fill_placeholders(*entry, args);
  } else {
    label = "Přihlásit se přes " + provider.display_name;
  }
  auto click = [provider, sign_in](const ui::ClickEvent&, ui::Window& window, ui::App& app) {
    (void)sign_in.update(
        app, [&](SignIn& self, ui::Context<SignIn>& cx) { self.sign_in_with(provider, window, cx); });
  };
  return sign_in_button_named("provider-" + provider.name, std::move(label), true, !busy, std::move(click))
      .border(looks::zoomed(1))
      .border_color(looks::to_rgba(outline))
      .py(zoomed_px(7))
      .justify_center();
}

}  // namespace core_shell::app::sign_in
