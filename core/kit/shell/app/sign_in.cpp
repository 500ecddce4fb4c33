#include "core/kit/shell/app/sign_in.h"

#include <fmt/format.h>

#include "core/client/log.h"
#include "core/client/utf8.h"
#include "core/i18n/i18n.h"
#include "core/kit/ui/runtime.h"

namespace core_shell::app::sign_in {
namespace {

using Kind = SignInFailure::Kind;
using core_client::device::PasswordOutcome;

constexpr std::string_view kFailed = "Přihlášení se nepodařilo.";

}  // namespace

SignInHooks default_hooks() {
  SignInHooks hooks;
  hooks.open_device = [](std::shared_ptr<core_client::http::Client> client, const std::string& api,
                         const std::string& server,
                         const std::string& app) -> std::expected<DevicePtr, SignInFailure> {
    auto device = core_client::device::Device::open(std::move(client), api, server, app);
    if (!device)
      return std::unexpected(SignInFailure::failed(device.error()));
    return *device;
  };
  hooks.check_newer = [](ui::App&) { return ui::ready(std::optional<std::string>()); };
  return hooks;
}

ui::Entity<SignIn> SignIn::make(ui::Window& window,
                                ui::App& app,
                                std::string server,
                                SignInBrand brand,
                                std::shared_ptr<core_client::http::Client> client,
                                SignInInputs inputs,
                                SignInHooks hooks) {
  const auto handle = window.handle();
  return app.new_entity<SignIn>([&](ui::Context<SignIn>& cx) {
    SignIn self;
    self.server = std::move(server);
    self.brand = brand;
    self.client = std::move(client);
    self.inputs = std::move(inputs);
    self.hooks = std::move(hooks);
    if (auto kept = core_client::device::take_sign_in_failure())
      self.notice = kept->message();
    cx.defer([handle](SignIn& self, ui::Context<SignIn>& cx) {
      if (ui::Window* w = cx.app().window(handle))
        self.load(*w, cx);
    });
    return self;
  });
}

void SignIn::start_job(ui::Context<SignIn>& cx) {
  busy = true;
  error.reset();
  update_version.reset();
  cx.notify();
}

void SignIn::begin_outcome(ui::Window& window) {
  busy = false;
  if (raise_window) {
    raise_window = false;
    sign_in::raise_window(window);
  }
}

template <class Job, class Apply>
void SignIn::run_job(ui::Window& window, ui::Context<SignIn>& cx, Job job, Apply apply) {
  auto task = core_ui::runtime::Runtime::of(cx.app()).spawn(std::move(job));
  const auto handle = window.handle();
  cx.spawn([handle, task = std::move(task), apply = std::move(apply)](
               ui::WeakEntity<SignIn> weak, ui::AsyncApp async) mutable -> ui::Task<void> {
      auto outcome = co_await std::move(task);
      // Dropped without a word when the window or the entity is gone.
      (void)async.update_window(handle, [&](ui::Window& window, ui::App& app) {
        (void)weak.update(app, [&](SignIn& self, ui::Context<SignIn>& cx) {
          self.begin_outcome(window);
          if (!outcome) {
            self.error = std::string(core_i18n::tr(kFailed));
          } else {
            apply(self, std::move(*outcome), window, cx);
          }
          cx.notify();
        });
      });
    }).detach();
}

void SignIn::load(ui::Window& window, ui::Context<SignIn>& cx) {
  start_job(cx);
  run_job(
      window, cx,
      [server = server, client = client] { return core_client::native::find_offer(server, *client); },
      [](SignIn& self, auto found, ui::Window& window, ui::Context<SignIn>& cx) {
        if (!found)
          return self.show_failure(found.error(), cx);
        auto& [api, offer] = *found;
        auto device = self.hooks.open_device(self.client, api, self.server, std::string(self.brand.app));
        if (!device) {
          core_client::log::event(core_client::log::Level::Warn, "core_shell::app::sign_in",
                                  "no device key: " + device.error().debug());
          self.error = std::string(core_i18n::tr("Přihlášení se nepodařilo uložit do úložiště systému."));
          return;
        }
        if (offer.providers.empty() && !offer.password) {
          self.error = std::string(core_i18n::tr("Tento server přihlášení pro aplikace nenabízí."));
          return;
        }
        core_client::log::event(
            core_client::log::Level::Info, "core_shell::app::sign_in",
            fmt::format("the sign-in is ready: {} providers, password {}", offer.providers.size(),
                        offer.password ? "offered" : "not offered"));
        self.step = Ready{api, std::move(offer), std::move(*device)};
        if (self.inputs.focus_name)
          self.inputs.focus_name(window, cx.app());
      });
}

void SignIn::submit_password(ui::Window& window, ui::Context<SignIn>& cx) {
  const auto* ready = std::get_if<Ready>(&step);
  if (busy || !ready || !ready->offer.password)
    return;
  std::string name(core_client::trim_white(inputs.name(cx.app())));
  std::string password = inputs.password(cx.app());
  if (name.empty() || password.empty())
    return;
  notice.reset();
  start_job(cx);
  run_job(
      window, cx,
      [api = ready->api, device = ready->device, name = std::move(name), password = std::move(password)] {
        return std::tuple{api, device, core_client::device::sign_in_password(*device, name, password)};
      },
      [](SignIn& self, auto result, ui::Window& window, ui::Context<SignIn>& cx) {
        auto& [api, device, outcome] = result;
        if (!outcome)
          return self.show_failure(outcome.error(), cx);
        if (auto* second = std::get_if<PasswordOutcome::SecondFactor>(&outcome->outcome)) {
          self.step = SecondFactor{api, second->challenge, device};
          if (self.inputs.focus_code)
            self.inputs.focus_code(window, cx.app());
          return;
        }
        self.finish(api, std::get<PasswordOutcome::SignedIn>(outcome->outcome).name, device, cx);
      });
}

void SignIn::submit_code(ui::Window& window, ui::Context<SignIn>& cx) {
  const auto* second = std::get_if<SecondFactor>(&step);
  if (busy || !second)
    return;
  std::string code(core_client::trim_white(inputs.code(cx.app())));
  if (code.empty())
    return;
  start_job(cx);
  run_job(
      window, cx,
      [api = second->api, device = second->device, pending = second->pending, code = std::move(code)] {
        return std::tuple{api, device, core_client::device::sign_in_second(*device, pending, code)};
      },
      [](SignIn& self, auto result, ui::Window&, ui::Context<SignIn>& cx) {
        auto& [api, device, name] = result;
        if (!name)
          return self.show_failure(name.error(), cx);
        self.finish(api, std::move(*name), device, cx);
      });
}

void SignIn::sign_in_with(const core_client::Provider& provider,
                          ui::Window& window,
                          ui::Context<SignIn>& cx) {
  const auto* ready = std::get_if<Ready>(&step);
  if (!ready)
    return;
  notice.reset();
  cancel = std::make_shared<std::atomic<bool>>(false);
  raise_window = true;
  auto landing = build_landing_page(brand);
  start_job(cx);
  run_job(
      window, cx,
      [api = ready->api, device = ready->device, provider, landing = std::move(landing), cancel = cancel,
       timings = hooks.browser] {
        return std::tuple{api, device,
                          core_client::native::native_sign_in(*device, provider, cancel, landing, timings)};
      },
      [](SignIn& self, auto result, ui::Window&, ui::Context<SignIn>& cx) {
        auto& [api, device, name] = result;
        if (!name)
          return self.show_failure(name.error(), cx);
        self.finish(api, std::move(*name), device, cx);
      });
}

void SignIn::back(ui::Window& window, ui::Context<SignIn>& cx) {
  cancel->store(true);
  busy = false;
  error.reset();
  step = Loading{};
  load(window, cx);
}

void SignIn::show_failure(const SignInFailure& failure, ui::Context<SignIn>& cx) {
  if (failure.kind != Kind::NotOffered && failure.kind != Kind::NotUnderstood) {
    const auto text = failure.message();
    error = text.empty() ? std::nullopt : std::optional(text);
    return;
  }
  // An old client may be why the server's answer does not fit: offer the update when there is one.
  busy = true;
  auto check = hooks.check_newer(cx.app());
  cx.spawn([check = std::move(check), failure](ui::WeakEntity<SignIn> weak,
                                               ui::AsyncApp async) mutable -> ui::Task<void> {
      auto newer = co_await std::move(check);
      (void)async.update([&](ui::App& app) {
        (void)weak.update(app, [&](SignIn& self, ui::Context<SignIn>& cx) {
          self.busy = false;
          self.update_version = newer ? *newer : std::nullopt;
          self.error = self.update_version ? "This version is too old to sign in." : failure.message();
          cx.notify();
        });
      });
    }).detach();
}

void SignIn::finish(std::string api, std::string name, DevicePtr device, ui::Context<SignIn>& cx) {
  cx.emit(SignedIn{server, std::move(api), std::move(name), std::move(device)});
}

}  // namespace core_shell::app::sign_in
