// Reviewed pictures of the shell's pages in the three looks (UI_UPDATE_SCREENSHOTS=1 rewrites them).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/kit/shell/menu_rows.h"
#include "core/kit/shell/report/report.h"
#include "core/kit/shell/settings/settings.h"
#include "core/kit/ui/tests/sheet.h"
#include "lib/ui/window.h"
#include "lib/widgets/icon.h"

namespace {

using namespace core_ui_test;
namespace settings = core_shell::settings;
namespace report = core_shell::report;

template <class F>
std::shared_ptr<std::function<F>> handler(std::function<F> f) {
  return std::make_shared<std::function<F>>(std::move(f));
}

ui::AnyElement settings_page(ui::Window& window, ui::App& app) {
  std::vector<settings::Group> groups;
  settings::LookHandlers look;
  look.theme = 1;
  look.on_theme =
      handler<void(std::uint8_t, ui::Window&, ui::App&)>([](std::uint8_t, ui::Window&, ui::App&) {});
  look.on_text_size =
      handler<void(std::uint32_t, ui::Window&, ui::App&)>([](std::uint32_t, ui::Window&, ui::App&) {});
  auto rows = settings::look_rows(look);
  rows.push_back(settings::Row::flip("receipts", "Read receipts", true, [](bool, ui::Window&, ui::App&) {}));
  rows.push_back(
      settings::Row::flip("autostart", "Start at sign-in", false, [](bool, ui::Window&, ui::App&) {}));
  groups.push_back({widgets::icon(widgets::IconName::Info), std::move(rows), "Look", "Vzhled"});
  groups.push_back({widgets::icon(widgets::IconName::Download), {}, "Updates", "Aktualizace"});
  auto page = settings::Page::make("settings", std::move(groups), "Look",
                                   handler<void(const std::string&, ui::Window&, ui::App&)>(
                                       [](const std::string&, ui::Window&, ui::App&) {}));
  page.on_close = handler<void(ui::Window&, ui::App&)>([](ui::Window&, ui::App&) {});
  return std::move(page).render(window, app);
}

ui::AnyElement report_page(ui::Window& window, ui::App& app) {
  struct Kept {
    std::optional<ui::Entity<report::Page>> page;
  };
  auto& kept =
      window.element_state<Kept>(window.global_id_of(ui::ElementId("kept-report")), [] { return Kept{}; });
  if (!kept.page) {
    report::ReportContext context{"https://zel.test",
                                  "1 screen",
                                  std::filesystem::temp_directory_path() / "no-logs",
                                  "stable",
                                  {"zel", "0.1.139", "c935208", ""},
                                  true};
    // A fixed moment, so the diagnostics read the same every run.
    kept.page = report::Page::open(window, app, context, report::Kind::Problem, nullptr,
                                   std::chrono::system_clock::time_point(std::chrono::seconds(1765900000)));
    kept.page->update(app, [](report::Page& p, ui::Context<report::Page>& cx) {
      p.screenshot.reset();
      p.attach = false;
      p.diagnostics.errors = "first error\nsecond error";
      p.diagnostics.diagnostics = json::Value::object();
      p.diagnostics.diagnostics["app"] = "zel";
      p.expanded.emplace("Recent errors");
      cx.notify();
    });
  }
  return report::render_report(*kept.page, window, app);
}

TEST(ShellScreenshot, SettingsPage) {
  Sheet sheet{"settings", {760, 420}, {{"settings", settings_page}}, {normal()}};
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

TEST(ShellScreenshot, ReportPage) {
  Sheet sheet{"report", {780, 760}, {{"report", report_page}}, {normal()}};
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

TEST(ShellScreenshot, MenuRows) {
  Sheet sheet{"menu-rows", {280, 64}, {}, {normal()}};
  sheet.cases.push_back({"icon row", [](ui::Window&, ui::App&) {
                           return core_shell::menu_rows::menu_row_content(
                               {core_ui::looks::resolve(core_ui::looks::Token::Text), "icons/check.svg",
                                "Only mentions and a very long label", std::string("Ctrl+M"), true});
                         }});
  sheet.cases.push_back({"person", [](ui::Window&, ui::App&) {
                           return core_shell::menu_rows::person_menu_header(
                               {"Jana Nováková", std::nullopt, "Available", {}, 40, true});
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace
