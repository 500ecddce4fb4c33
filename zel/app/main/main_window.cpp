#include "zel/app/main/main_window.h"

#include <spdlog/spdlog.h>

#include <cstdio>

#include "core/client/access.h"
#include "core/kit/shell/app/sign_in_window.h"
#include "core/kit/shell/toasts/dbus_notifier.h"
#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/look_file.h"
#include "core/kit/ui/runtime.h"
#include "core/telemetry/crash.h"
#include "lib/base/check.h"
#include "lib/ui/application.h"
#include "lib/ui/element.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"
#include "zel/app/commands/registry.h"
#include "zel/app/main/control.h"
#include "zel/app/main/desktop_toasts.h"
#include "zel/app/main/launch.h"
#include "zel/app/main/logo.h"
#include "zel/app/nit/links.h"
#include "zel/app/ui/main_view.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/view.h"
#include "zel/model/net/engine.h"
#include "zel/model/net/transfer.h"

namespace zel_app::main {

namespace {

using ui::state::Zel;

constexpr ::ui::Size kDefaultSize{1340, 880};
constexpr ::ui::Size kMinimumSize{900, 600};
constexpr std::uint32_t kBrandColour = 0x5F7434;

// Hands a link to the root state, which opens it now or once its lists have loaded.
void open_in_root(const std::string& text, const ::ui::Entity<Zel>& root, ::ui::App& app) {
  auto link = nit::parse_open_link(text);
  if (!link)
    return;
  spdlog::info("opening {}", text);
  root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.open_link(*link, cx); });
}

}  // namespace

void take_hand_over(const std::vector<std::string>& args, ::ui::App& app) {
  auto& slot = app.default_global<MainWindowSlot>();
  const auto link = open_link(args);
  ::ui::activate_app(app);
  auto root = slot.root.upgrade();
  if (!slot.main_window || !root) {
    if (link)
      slot.pending_link = link;
    return;
  }
  (void)app.update_window(*slot.main_window, [](::ui::Window& window, ::ui::App&) { window.activate(); });
  if (link)
    open_in_root(*link, *root, app);
}

namespace {

void receive_handovers(std::shared_ptr<::ui::Channel<std::vector<std::string>>::Receiver> handovers,
                       ::ui::App& app) {
  if (!handovers)
    return;
  app.spawn([handovers](::ui::AsyncApp cx) -> ::ui::Task<void> {
       while (auto args = co_await handovers->recv()) {
         (void)cx.update([&](::ui::App& app) { take_hand_over(*args, app); });
       }
     })
      .detach();
}

}  // namespace

void init_ui(LaunchValues launch, ::ui::App& app) {
  widgets::init(app);
  core_ui::looks::init_looks(app);
  core_ui::looks::apply_looks(app);
  core_ui::runtime::Runtime::make(app, kProduct);
  // An orderly quit leaves no running marker behind to be taken for a crash.
  app.on_quit([](::ui::App&) -> ::ui::Task<void> {
    core_telemetry::remove_running_marker();
    co_return;
  });
  auto& slot = app.default_global<MainWindowSlot>();
  slot.pending_link = open_link(launch.arguments);
  slot.control_port = launch.control_port;
  slot.headless = launch.headless;
  receive_handovers(std::move(launch.handovers), app);
  if (launch.stored_session) {
    open_main_window(app, launch.server_base, *launch.stored_session, launch.join_link, launch.control_port,
                     launch.headless);
  } else {
    show_sign_in(app, launch.server_base, launch.join_link, launch.control_port, launch.headless);
  }
}

void show_sign_in(::ui::App& app,
                  const std::string& server_base,
                  const std::optional<std::string>& join_link,
                  std::optional<std::uint16_t> control_port,
                  bool headless) {
  namespace sign_in = core_shell::app::sign_in;
  auto client = core_client::http::Client::make();
  if (!client) {
    // Nothing could be shown, and a client without a window is of no use to anyone.
    std::fprintf(stderr, "the sign-in cannot reach the network: no HTTP client\n");
    app.quit();
    return;
  }
  sign_in::SignInSetup setup;
  setup.server_base = server_base;
  setup.join_link = join_link;
  setup.display_name = kDisplayName;
  setup.product = kProduct;
  setup.logo = app_logo();
  setup.brand_colour = kBrandColour;
  setup.client = std::move(client);
  sign_in::SignInWindowOptions options;
  options.headless = headless;
  sign_in::open_sign_in_window(
      app, std::move(setup),
      [control_port, headless](const sign_in::SignedIn& done, const std::optional<std::string>& join,
                               ::ui::App& app) {
        spdlog::info("signed in to {}", done.server);
        open_main_window(app, done.server, done.name, join, control_port, headless);
      },
      [](::ui::App& app) { app.quit(); }, std::move(options));
  spdlog::info("the sign-in window is open for {}", server_base);
}

void open_main_window(::ui::App& app,
                      const std::string& server_base,
                      const std::string& stored_session,
                      const std::optional<std::string>& join_link,
                      std::optional<std::uint16_t> control_port,
                      bool headless) {
  (void)join_link;  // the pre-join stage of calls is not built yet
  std::optional<core_client::access::Access> access;
  if (auto device = open_device(server_base))
    access = core_client::access::Access::make(server_base, *device);

  auto& zoom = app.default_global<ui::Zoom>();
  zoom.percent = ui::clamp_zoom(zoom.percent);

  auto net = zel_model::net::socket::start(server_base, stored_session, std::move(access));
  auto root = app.new_entity<Zel>([&](::ui::Context<Zel>& cx) {
    Zel::Inputs inputs{net, server_base, stored_session, {}, zoom.percent};
    zel_model::net::NetContext context{zel_model::net::transfer::make_agent(), server_base, access, {}, {}};
    inputs.fetch_core_me = [context]() -> std::optional<std::string> {
      namespace t = zel_model::net::transfer;
      auto reply = t::send(context, t::get_request(context, context.base + "/core/me"));
      if (!reply)
        return std::nullopt;
      auto text = t::check_status(*reply);
      return text ? std::optional(std::move(*text)) : std::nullopt;
    };
    return Zel::make(std::move(inputs), cx);
  });

  ::ui::WindowOptions options;
  options.title = std::string(kDisplayName);
  options.size = kDefaultSize;
  options.min_size = kMinimumSize;
  options.frameless = false;
  options.headless = headless;
  const auto handle = ::ui::open_window(app, options, [root](::ui::Window& window, ::ui::App& app) {
    // The library's layers over the pane: the shortcut help and the report page open as its dialogs.
    return widgets::window_root(ui::main_window_view(root, window, app));
  });
  (void)app.update_window(handle, [&](::ui::Window& window, ::ui::App& app) {
    const auto added = window.keymap().add_bindings(commands::key_bindings());
    BASE_CHECK(added) << added.error();
    window.set_rem(app.global<ui::Zoom>().px(14));
    root.update(app, [&](Zel& zel, ::ui::Context<Zel>&) {
      zel.main_window = handle;
      zel.focus.focus(window);
    });
    // Closing the main window ends the app, unless it closes for a sign-out: then its engine stops.
    window.on_closed([net](::ui::Window&, ::ui::App& app) {
      auto& slot = app.default_global<MainWindowSlot>();
      if (!slot.signing_out) {
        app.quit();
        return;
      }
      slot.signing_out = false;
      slot.main_window.reset();
      slot.root = {};
      zel_model::net::socket::stop(net);
    });
  });
  ::ui::activate_app(app);
  start_desktop_toasts(root, handle, shell_toasts::make_dbus_notifier(), app);

  auto& slot = app.default_global<MainWindowSlot>();
  slot.main_window = handle;
  slot.root = root.downgrade();
  if (auto pending = std::exchange(slot.pending_link, std::nullopt))
    open_in_root(*pending, root, app);

  if (control_port) {
    auto started =
        core_shell::control::start_app_control(*control_port, kProduct, handle, control_handler(root), app);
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
