#pragma once

// The sign-in page's buttons: one builder with a filled and a quiet look,
// enabled or not, and the outlined button of a browser sign-in provider.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/client/session.h"
#include "core/kit/ui/looks.h"
#include "lib/ui/app.h"
#include "lib/ui/element.h"

namespace core_shell::app::sign_in {

class SignIn;

// The chrome's colour set: ground, raised, hover fill, text, secondary text,
// outline, accent, accent ground.
std::array<core_ui::looks::Colour, 8> chrome_colours();

using ClickHandler = std::function<void(const ui::ClickEvent&, ui::Window&, ui::App&)>;

// The label is a catalogue message id, shown translated.
ui::Div sign_in_button(std::string_view id,
                       std::string_view message_id,
                       bool quiet,
                       bool enabled,
                       ClickHandler click);
// The label is shown as given.
ui::Div sign_in_button_plain_label(std::string_view id,
                                   std::string label,
                                   bool quiet,
                                   bool enabled,
                                   ClickHandler click);
ui::Div sign_in_button_named(std::string id, std::string label, bool quiet, bool enabled, ClickHandler click);

// "provider-{name}": starts the browser sign-in of that provider.
ui::Div provider_button(const core_client::Provider& provider,
                        bool busy,
                        core_ui::looks::Colour outline,
                        ui::WeakEntity<SignIn> sign_in);

}  // namespace core_shell::app::sign_in
