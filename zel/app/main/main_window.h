#pragma once

// The UI init step and the main window: the root state, its network engine,
// the key bindings and the quit hook.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/ui/app.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::main {

// What the process start hands to the UI init step.
struct LaunchValues {
  std::vector<std::string> arguments;
  std::string server_base;
  std::optional<std::string> stored_session;
  std::optional<std::string> join_link;
  std::optional<std::uint16_t> control_port;
  // The command lines that later starts hand over.
  std::shared_ptr<::ui::Channel<std::vector<std::string>>::Receiver> handovers;
  // Windows drawn offscreen only (tests).
  bool headless = false;
};

// The app-wide slot that names the main window once it is open.
struct MainWindowSlot {
  std::optional<std::string> pending_link;
  std::optional<::ui::WindowHandle> main_window;
  ::ui::WeakEntity<ui::state::Zel> root;
  // How the windows open, kept for the sign-in that follows a sign-out.
  std::optional<std::uint16_t> control_port;
  bool headless = false;
  // The main window closes for a sign-out, not for the app to end.
  bool signing_out = false;
};

void init_ui(LaunchValues launch, ::ui::App& app);

// The sign-in window; once someone has signed in, the main window opens in its place.
// Without an HTTP client for the sign-in there is nothing to show: the app quits.
void show_sign_in(::ui::App& app,
                  const std::string& server_base,
                  const std::optional<std::string>& join_link,
                  std::optional<std::uint16_t> control_port,
                  bool headless = false);

// A later start's command line: the app comes forward and its `--open` link is opened.
void take_hand_over(const std::vector<std::string>& args, ::ui::App& app);

void open_main_window(::ui::App& app,
                      const std::string& server_base,
                      const std::string& stored_session,
                      const std::optional<std::string>& join_link,
                      std::optional<std::uint16_t> control_port,
                      bool headless = false);

}  // namespace zel_app::main
