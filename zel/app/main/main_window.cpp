#include "zel/app/main/main_window.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "core/client/access.h"
#include "lib/ui/application.h"
#include "lib/ui/element.h"
#include "zel/app/commands/registry.h"
#include "zel/app/main/control.h"
#include "zel/app/main/launch.h"
#include "zel/app/ui/pane.h"

namespace zel_app::main {

namespace {

using ui::state::Zel;

constexpr ::ui::Size kDefaultSize{1340, 880};
constexpr ::ui::Size kMinimumSize{900, 600};

}  // namespace

void init_ui(LaunchValues launch, ::ui::App& app) {
  app.default_global<MainWindowSlot>().pending_link = open_link(launch.arguments);
  if (!launch.stored_session) {
    // The sign-in window is not built yet: say so rather than opening an empty window.
    std::fprintf(stderr, "nobody is signed in on this computer for %s\n", launch.server_base.c_str());
    app.quit();
    return;
  }
  open_main_window(app, launch.server_base, *launch.stored_session, launch.join_link, launch.control_port);
}

void open_main_window(::ui::App& app,
                      const std::string& server_base,
                      const std::string& stored_session,
                      const std::optional<std::string>& join_link,
                      std::optional<std::uint16_t> control_port) {
  (void)join_link;  // the pre-join stage of calls is not built yet
  std::optional<core_client::access::Access> access;
  if (auto device = open_device(server_base))
    access = core_client::access::Access::make(server_base, *device);

  auto& zoom = app.default_global<ui::Zoom>();
  zoom.percent = ui::clamp_zoom(zoom.percent);

  auto net = zel_model::net::socket::start(server_base, stored_session, std::move(access));
  auto root = app.new_entity<Zel>([&](::ui::Context<Zel>& cx) {
    return Zel::make(Zel::Inputs{net, server_base, stored_session, {}, zoom.percent}, cx);
  });

  ::ui::WindowOptions options;
  options.title = std::string(kDisplayName);
  options.size = kDefaultSize;
  options.min_size = kMinimumSize;
  options.frameless = false;
  const auto handle = ::ui::open_window(app, options, [root](::ui::Window& window, ::ui::App& app) {
    return ui::main_pane(root, window, app);
  });
  (void)app.update_window(handle, [&](::ui::Window& window, ::ui::App& app) {
    if (auto added = window.keymap().add_bindings(commands::key_bindings()); !added)
      ::ui::fatal(added.error());
    window.set_rem(app.global<ui::Zoom>().px(14));
    root.update(app, [&](Zel& zel, ::ui::Context<Zel>&) {
      zel.main_window = handle;
      zel.focus.focus(window);
    });
  });
  ::ui::activate_app(app);

  auto& slot = app.default_global<MainWindowSlot>();
  slot.main_window = handle;
  slot.root = root.downgrade();

  if (control_port) {
    auto started = start_app_control(*control_port, root, handle, app);
    if (started) {
      std::fprintf(stderr, "control channel on 127.0.0.1:%u, key in %s\n",
                   static_cast<unsigned>(*control_port), started->c_str());
    } else {
      std::fprintf(stderr, "no control channel: %s\n", started.error().c_str());
    }
  }

  // The root state lives as long as the app; the engine stops with it, before the app's threads end.
  app.on_quit([root, net](::ui::App&) -> ::ui::Task<void> {
    zel_model::net::socket::stop(net);
    co_return;
  });
  spdlog::info("the main window is open for {}", server_base);
}

}  // namespace zel_app::main
