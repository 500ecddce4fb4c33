#include "zel/app/tasks/report.h"

#include "core/telemetry/setup.h"
#include "lib/widgets/window_root.h"
#include "zel/app/main/launch.h"
#include "zel/model/net/transfer.h"

namespace zel_app::tasks {

namespace report = core_shell::report;
using namespace std::chrono_literals;

namespace {

std::string_view place_name(ui::state::PlaceKind kind) {
  static constexpr std::string_view kNames[] = {"inbox", "space",    "search", "saved", "calendar",
                                                "files", "activity", "calls",  "team",  "space settings"};
  const auto index = static_cast<std::size_t>(kind);
  return index < std::size(kNames) ? kNames[index] : "inbox";
}

}  // namespace

report::ReportContext report_context(const ui::state::Zel& zel) {
  report::ReportContext context;
  context.server = zel.server_base;
  context.screen = std::string(place_name(zel.place.kind));
  context.logs = core_telemetry::logs_dir(main::kProduct);
  context.product = zel_model::net::transfer::build_info();
  context.signed_in = true;
  return context;
}

void start_report(ui::state::Zel& zel,
                  report::Kind kind,
                  ::ui::WindowHandle window,
                  ::ui::Context<ui::state::Zel>& cx) {
  auto context = report_context(zel);
  cx.spawn([context = std::move(context), kind, window](::ui::WeakEntity<ui::state::Zel> weak,
                                                        ::ui::AsyncApp app) mutable -> ::ui::Task<void> {
      co_await app.timer(200ms);
      // A window or app that is gone by now takes the request with it, silently.
      (void)app.update_window(window, [&](::ui::Window& w, ::ui::App& a) {
        auto on_send = std::make_shared<
            std::function<void(json::Value, ::ui::Entity<report::Page>, ::ui::Window&, ::ui::App&)>>(
            [weak](json::Value body, ::ui::Entity<report::Page>, ::ui::Window&, ::ui::App& a) {
              (void)weak.update(a, [&](ui::state::Zel& zel, ::ui::Context<ui::state::Zel>&) {
                zel.send(zel_model::net::command::SendProblemReport{std::move(body)});
              });
            });
        auto page = report::Page::open(w, a, context, kind, on_send, core_telemetry::system_now());
        widgets::DialogSpec dialog;
        dialog.width = 560;
        dialog.content = [page](::ui::Window& w, ::ui::App& a) { return report::render_report(page, w, a); };
        widgets::open_dialog(w, a, std::move(dialog));
        (void)weak.update(a, [&](ui::state::Zel& zel, ::ui::Context<ui::state::Zel>& cx) {
          zel.report_page = page;
          zel.report_window = window;
          zel.report_closed = a.subscribe<report::Closed>(
              page, [weak, window](::ui::Entity<report::Page> closed, const report::Closed&, ::ui::App& a) {
                (void)a.update_window(window,
                                      [](::ui::Window& w, ::ui::App& a) { widgets::close_dialog(w, a); });
                (void)weak.update(a, [&](ui::state::Zel& zel, ::ui::Context<ui::state::Zel>& cx) {
                  if (zel.report_page && zel.report_page->id() == closed.id()) {
                    zel.report_page.reset();
                    cx.notify();
                  }
                });
              });
          cx.notify();
        });
      });
    }).detach();
}

void report_outcome(ui::state::Zel& zel, const std::optional<std::string>& failure, ::ui::App& app) {
  if (!zel.report_page)
    return;
  app.defer([page = *zel.report_page, failure](::ui::App& app) {
    page.update(app, [&](report::Page& p, ::ui::Context<report::Page>& cx) { p.outcome(failure, cx); });
  });
}

}  // namespace zel_app::tasks
