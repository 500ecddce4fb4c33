#pragma once

// The state of the sign-in window: it fetches the server's offer, opens the
// device client, runs the password, code and browser sign-ins as jobs on the
// network runtime and hands a successful sign-in to the application as the
// `SignedIn` event. The page that draws it is in sign_in_page.

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/client/browser_sign_in.h"
#include "core/client/device.h"
#include "core/client/sign_in.h"
#include "core/kit/shell/app/landing.h"
#include "lib/ui/app.h"
#include "lib/ui/window.h"

namespace core_shell::app::sign_in {

using core_client::SignInFailure;
using DevicePtr = std::shared_ptr<core_client::device::Device>;

// A successful sign-in, emitted to the application.
struct SignedIn {
  std::string server;
  std::string api;
  std::string name;
  DevicePtr device;
};

struct Loading {};
struct Ready {
  std::string api;
  core_client::SignInOffer offer;
  DevicePtr device;
};
struct SecondFactor {
  std::string api;
  std::string pending;
  DevicePtr device;
};
using SignInStep = std::variant<Loading, Ready, SecondFactor>;

// What the sign-in asks of the rest of the application; tests replace them.
struct SignInHooks {
  std::function<std::expected<DevicePtr, SignInFailure>(std::shared_ptr<core_client::http::Client> client,
                                                        const std::string& api,
                                                        const std::string& server,
                                                        const std::string& app)>
      open_device;
  // The version of a newer release, when the update controller knows one.
  std::function<ui::Task<std::optional<std::string>>(ui::App& app)> check_newer;
  core_client::native::BrowserTimings browser;
};
// Device::open, and no update check.
SignInHooks default_hooks();

// The three fields of the page as the sign-in reads them: the texts of the
// name, password and code inputs, and moving the keyboard focus into them.
struct SignInInputs {
  std::function<std::string(ui::App&)> name;
  std::function<std::string(ui::App&)> password;
  std::function<std::string(ui::App&)> code;
  std::function<void(ui::Window&, ui::App&)> focus_name;
  std::function<void(ui::Window&, ui::App&)> focus_code;
};

class SignIn {
 public:
  // The offer is fetched once the current update ends.
  static ui::Entity<SignIn> make(ui::Window& window,
                                 ui::App& app,
                                 std::string server,
                                 SignInBrand brand,
                                 std::shared_ptr<core_client::http::Client> client,
                                 SignInInputs inputs,
                                 SignInHooks hooks = default_hooks());

  void load(ui::Window& window, ui::Context<SignIn>& cx);
  void submit_password(ui::Window& window, ui::Context<SignIn>& cx);
  void submit_code(ui::Window& window, ui::Context<SignIn>& cx);
  void sign_in_with(const core_client::Provider& provider, ui::Window& window, ui::Context<SignIn>& cx);
  void back(ui::Window& window, ui::Context<SignIn>& cx);

  std::string server;
  SignInBrand brand;
  std::shared_ptr<core_client::http::Client> client;
  SignInStep step = Loading{};
  SignInInputs inputs;
  // Kept for the entity's life: the fields' changes redraw the page.
  std::vector<ui::Subscription> subscriptions;
  std::optional<std::string> error;
  std::optional<std::string> notice;
  std::optional<std::string> update_version;
  bool busy = false;
  bool raise_window = false;
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
  SignInHooks hooks;

 private:
  // Marks a job started: busy, no message line.
  void start_job(ui::Context<SignIn>& cx);
  // The start of every outcome: not busy, and the window forward after the browser.
  void begin_outcome(ui::Window& window);
  void show_failure(const SignInFailure& failure, ui::Context<SignIn>& cx);
  void finish(std::string api, std::string name, DevicePtr device, ui::Context<SignIn>& cx);
  template <class Job, class Apply>
  void run_job(ui::Window& window, ui::Context<SignIn>& cx, Job job, Apply apply);
};

}  // namespace core_shell::app::sign_in
