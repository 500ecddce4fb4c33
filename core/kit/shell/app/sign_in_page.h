#pragma once

// The sign-in page: the logo and title, the controls of the current step, the
// message line and, when a newer release exists, the update button. It keeps
// no state: everything is read from the sign-in entity when it is drawn.

#include <functional>
#include <string>

#include "core/kit/shell/app/sign_in.h"
#include "lib/ui/element.h"
#include "lib/widgets/input_state.h"

namespace core_shell::app::sign_in {

// The page's name, password and code fields, and the sign-in's view of them.
struct SignInFields {
  ui::Entity<widgets::InputState> name;
  ui::Entity<widgets::InputState> password;
  ui::Entity<widgets::InputState> code;

  static SignInFields make(ui::App& app);
  SignInInputs inputs() const;
};

// What the update button does (the update controller's take-update step).
using TakeUpdate = std::function<void(ui::Window&, ui::App&)>;

ui::AnyElement render_sign_in(const ui::Entity<SignIn>& entity,
                              const SignInFields& fields,
                              ui::Window& window,
                              ui::App& app,
                              TakeUpdate take_update = {});

}  // namespace core_shell::app::sign_in
