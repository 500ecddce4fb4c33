#include "zel/app/tasks/sign_out.h"

#include <thread>

#include "core/client/log.h"
#include "core/client/sign_in.h"
#include "zel/app/main/launch.h"
#include "zel/app/main/main_window.h"

namespace zel_app::tasks {

namespace {

void sign_out_job(std::string server_base) {
  std::optional<std::string> failure;
  if (auto device = main::open_device(server_base); !device) {
    failure = device.error();
  } else if (auto done = core_client::device::sign_out(**device); !done) {
    failure = done.error().debug();
  }
  if (failure)
    core_client::log::event(core_client::log::Level::Warn, "zel_app::sign_in",
                            "the server was not told of the sign-out", {{"error", *failure}});
}

}  // namespace

void spawn_sign_out(std::string server_base) {
  try {
    std::thread(sign_out_job, std::move(server_base)).detach();
  } catch (const std::system_error& error) {
    // Without a thread the server is told nothing, but this computer must still forget the session.
    core_client::log::event(core_client::log::Level::Warn, "zel_app::sign_in",
                            "the server was not told of the sign-out", {{"error", error.what()}});
    if (auto device = main::open_device(server_base); device && (*device)->store)
      (*device)->store->remove((*device)->server);
  }
}

void sign_out(ui::state::Zel& zel, ::ui::WindowHandle main_window, ::ui::Context<ui::state::Zel>& cx) {
  spawn_sign_out(zel.server_base);
  zel.sign_out_started = true;
  cx.app().defer([server = zel.server_base, main_window](::ui::App& app) {
    auto& slot = app.default_global<main::MainWindowSlot>();
    slot.signing_out = true;
    main::show_sign_in(app, server, std::nullopt, slot.control_port, slot.headless);
    app.remove_window(main_window);
  });
}

}  // namespace zel_app::tasks
