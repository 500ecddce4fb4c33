#include "core/kit/shell/app/sign_in_window.h"

#include <vector>

#include "core/kit/shell/app/sign_in_page.h"
#include "lib/widgets/window_root.h"

namespace core_shell::app::sign_in {
namespace {

constexpr ui::Size kSize{480, 600};
constexpr ui::Size kMinimumSize{400, 480};

// One open sign-in window: its entity, its fields and what the application asked to hear.
struct Opened {
  ui::WindowHandle window;
  std::optional<ui::Entity<SignIn>> entity;
  std::optional<SignInFields> fields;
  ui::Subscription signed_in;
  bool done = false;
};

// The open sign-in windows of the application.
struct SignInWindows {
  std::vector<std::weak_ptr<Opened>> open;
};

}  // namespace

ui::WindowHandle open_sign_in_window(ui::App& app,
                                     SignInSetup setup,
                                     OnSignedIn on_signed_in,
                                     OnClosed on_closed,
                                     SignInWindowOptions options) {
  auto opened = std::make_shared<Opened>();
  opened->fields = SignInFields::make(app);

  ui::WindowOptions window_options;
  window_options.title = std::string(setup.display_name);
  window_options.size = kSize;
  window_options.min_size = kMinimumSize;
  window_options.frameless = false;
  window_options.headless = options.headless;
  auto take_update = std::move(options.take_update);
  const auto handle =
      ui::open_window(app, window_options, [opened, take_update](ui::Window& window, ui::App& app) {
        if (!opened->entity)
          return ui::AnyElement(ui::div());
        return ui::AnyElement(
            widgets::window_root(render_sign_in(*opened->entity, *opened->fields, window, app, take_update)));
      });
  opened->window = handle;

  (void)app.update_window(handle, [&](ui::Window& window, ui::App& app) {
    const SignInBrand brand{setup.display_name, setup.product, setup.logo, setup.brand_colour, setup.dark};
    opened->entity = SignIn::make(window, app, setup.server_base, brand, setup.client,
                                  opened->fields->inputs(), std::move(options.hooks));
    std::weak_ptr<Opened> weak = opened;
    opened->signed_in = app.subscribe<SignedIn>(
        *opened->entity, [weak, join = setup.join_link, on_signed_in](ui::Entity<SignIn>,
                                                                      const SignedIn& event, ui::App& app) {
          auto self = weak.lock();
          if (!self || self->done)
            return;
          // One sign-in per window: the window goes, and the application takes over.
          self->done = true;
          app.remove_window(self->window);
          if (on_signed_in)
            on_signed_in(event, join, app);
        });
    // The window keeps what it draws; a close by the user means nobody signed in.
    window.on_closed([opened, on_closed](ui::Window&, ui::App& app) {
      const bool signed_in = opened->done;
      opened->done = true;
      opened->signed_in = {};
      if (!signed_in && on_closed)
        on_closed(app);
    });
  });

  auto& list = app.default_global<SignInWindows>().open;
  std::erase_if(list, [](const auto& w) { return w.expired(); });
  list.push_back(opened);
  return handle;
}

std::optional<ui::Entity<SignIn>> sign_in_of(ui::App& app, ui::WindowHandle window) {
  if (!app.has_global<SignInWindows>())
    return std::nullopt;
  for (const auto& weak : app.global<SignInWindows>().open) {
    if (auto opened = weak.lock(); opened && opened->window == window && app.window(window))
      return opened->entity;
  }
  return std::nullopt;
}

}  // namespace core_shell::app::sign_in
