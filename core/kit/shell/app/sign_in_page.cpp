#include "core/kit/shell/app/sign_in_page.h"

#include <map>
#include <mutex>
#include <span>

#include "core/client/utf8.h"
#include "core/i18n/i18n.h"
#include "core/kit/shell/app/sign_in_buttons.h"
#include "core/kit/ui/pictures.h"
#include "lib/ui/image.h"
#include "lib/widgets/text_input.h"

namespace core_shell::app::sign_in {
namespace {

namespace looks = core_ui::looks;

// The logo keeps its size at every zoom.
constexpr float kLogo = 48;

ui::Length zoomed_px(float px) {
  return ui::px(looks::zoomed(px));
}

// The logo decoded once per picture and kept for later frames.
std::shared_ptr<const ui::Image> logo_image(std::string_view bytes) {
  if (bytes.empty())
    return nullptr;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const ui::Image>, std::less<>> decoded;
  std::lock_guard lock(mutex);
  auto found = decoded.find(bytes);
  if (found == decoded.end()) {
    auto image =
        ui::Image::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    found =
        decoded.emplace(std::string(bytes), image ? std::shared_ptr<const ui::Image>(*image) : nullptr).first;
  }
  return found->second;
}

using Submit = void (SignIn::*)(ui::Window&, ui::Context<SignIn>&);

template <class Op>
auto call(ui::WeakEntity<SignIn> weak, Op op) {
  return [weak, op](ui::Window& window, ui::App& app) {
    (void)weak.update(app, [&](SignIn& self, ui::Context<SignIn>& cx) { (self.*op)(window, cx); });
  };
}

template <class Op>
ClickHandler click(ui::WeakEntity<SignIn> weak, Op op) {
  return
      [run = call(weak, op)](const ui::ClickEvent&, ui::Window& window, ui::App& app) { run(window, app); };
}

// The text input of `state`; Enter in it runs `submit` on the sign-in.
ui::AnyElement field(std::string_view id,
                     const ui::Entity<widgets::InputState>& state,
                     ui::WeakEntity<SignIn> sign_in,
                     Submit submit) {
  auto enter = [run = call(sign_in, submit)](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
    if (e.keystroke.key == "enter" && !e.keystroke.modifiers.any())
      run(w, a);
  };
  return ui::div()
      .id(ui::ElementId(std::string(id)))
      .w_full()
      .on_key_down(std::move(enter))
      .child(widgets::text_input(state).refine(ui::Refinement().w_full()));
}

ui::Div wide(ui::Div button) {
  return std::move(button).py(zoomed_px(7)).justify_center();
}

bool blank(std::string_view text) {
  return core_client::trim_white(text).empty();
}

ui::AnyElement step_block(const SignIn& self,
                          ui::WeakEntity<SignIn> weak,
                          const SignInFields& fields,
                          ui::App& app) {
  auto block = ui::div().flex().flex_col().gap(ui::rems(0.75f)).w_full();
  if (std::holds_alternative<Loading>(self.step)) {
    auto centred = std::move(block).items_center();
    if (self.busy || !self.error)
      return centred;
    return std::move(centred).child(
        sign_in_button_plain_label("again", "Try again", false, true, click(weak, &SignIn::load)));
  }
  auto stretched = std::move(block).items_stretch();
  if (const auto* ready = std::get_if<Ready>(&self.step)) {
    const auto colours = chrome_colours();
    for (const auto& provider : ready->offer.providers)
      // Through a new value: a Div moved into itself would lose its children.
      stretched = ui::Div(std::move(stretched).child(provider_button(provider, self.busy, colours[5], weak)));
    if (!ready->offer.password)
      return stretched;
    const bool named = !blank(fields.name.read(app).value());
    const bool secret = !fields.password.read(app).value().empty();
    return std::move(stretched)
        .child(field("sign-name", fields.name, weak, &SignIn::submit_password))
        .child(field("sign-password", fields.password, weak, &SignIn::submit_password))
        .child(wide(sign_in_button("password", "Přihlásit se", false, !self.busy && named && secret,
                                   click(weak, &SignIn::submit_password))));
  }
  const bool coded = !blank(fields.code.read(app).value());
  return std::move(stretched)
      .child(field("sign-code", fields.code, weak, &SignIn::submit_code))
      .child(wide(
          sign_in_button("code", "Ověřit", false, !self.busy && coded, click(weak, &SignIn::submit_code))))
      .child(sign_in_button("back", "Zpět", true, true, click(weak, &SignIn::back)).justify_center());
}

std::string update_label(const std::string& version) {
  if (auto entry = core_i18n::translate("Update to {v}")) {
    const core_i18n::Arg args[] = {{"v", version}};
    return core_i18n::fill_placeholders(*entry, args);
  }
  return "Update to " + version;
}

ui::Entity<widgets::InputState> make_field(ui::App& app, std::string_view placeholder, bool masked) {
  return app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
    auto field = widgets::InputState::single_line();
    field.set_placeholder(std::string(core_i18n::tr(placeholder)));
    field.masked(masked);
    return field;
  });
}

}  // namespace

SignInFields SignInFields::make(ui::App& app) {
  return {make_field(app, "Jméno", false), make_field(app, "Heslo", true),
          make_field(app, "Kód z ověřovací aplikace", false)};
}

SignInInputs SignInFields::inputs() const {
  auto text = [](ui::Entity<widgets::InputState> field) {
    return [field](ui::App& app) { return field.read(app).value(); };
  };
  auto focus = [](ui::Entity<widgets::InputState> field) {
    return [field](ui::Window& window, ui::App& app) { field.read(app).focus_handle().focus(window); };
  };
  return {text(name), text(password), text(code), focus(name), focus(code)};
}

ui::AnyElement render_sign_in(const ui::Entity<SignIn>& entity,
                              const SignInFields& fields,
                              ui::Window& window,
                              ui::App& app,
                              TakeUpdate take_update) {
  const SignIn& self = entity.read(app);
  const auto weak = entity.downgrade();
  const auto colours = chrome_colours();

  auto column = ui::div().flex().flex_col().items_center().gap(ui::rems(1.25f)).w(zoomed_px(360));
  // Drawn from a copy made at the screen's own pixels, so that it stays sharp.
  const std::string_view logo = self.brand.logo;
  auto with_logo = logo_image(logo)
                       ? std::move(column).child(core_ui::face::app_icon_tile(
                             std::span(reinterpret_cast<const std::uint8_t*>(logo.data()), logo.size()),
                             kLogo, window.scale_factor()))
                       : std::move(column).child(ui::div().size(ui::px(kLogo)).flex_none());
  auto body = std::move(with_logo)
                  .child(ui::div()
                             .text_size(zoomed_px(20))
                             .font_weight(600)
                             .child(ui::text(std::string(self.brand.name))))
                  .child(ui::div().w_full().child(step_block(self, weak, fields, app)));
  if (const auto& line = self.error ? self.error : self.notice)
    body = ui::Div(std::move(body).child(ui::div()
                                             .id("sign-message")
                                             .text_size(zoomed_px(13))
                                             .text_color(looks::to_rgba(colours[6]))
                                             .child(ui::text(*line))));
  if (self.update_version) {
    auto update = [take_update](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
      if (take_update)
        take_update(w, a);
    };
    body = ui::Div(std::move(body).child(wide(sign_in_button_plain_label(
        "update", update_label(*self.update_version), false, !self.busy, std::move(update)))));
  }
  return ui::div()
      .id("sign-in")
      .size_full()
      .flex()
      .flex_row()
      .items_center()
      .justify_center()
      .bg(looks::to_rgba(colours[0]))
      .text_color(looks::to_rgba(colours[3]))
      .child(std::move(body));
}

}  // namespace core_shell::app::sign_in
