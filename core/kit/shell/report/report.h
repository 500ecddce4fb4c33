#pragma once

// The page through which a user sends a problem report or feedback: a picture
// of the window taken at opening, the diagnostics of the telemetry, a text,
// the choice of kind and whether the picture goes along, and, section by
// section, what will be sent. Sending hands the report to the application,
// which tells the page the outcome.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/client/identification.h"
#include "core/telemetry/clock.h"
#include "core/telemetry/reports.h"
#include "lib/json/value.h"
#include "lib/ui/app.h"
#include "lib/ui/image.h"
#include "lib/widgets/input_state.h"

namespace core_shell::report {

enum class Kind : std::uint8_t { Problem = 0, Feedback = 1 };

struct ReportContext {
  std::string server;
  std::string screen;
  std::filesystem::path logs;
  std::string ring;
  core_client::BuildInfo product;
  bool signed_in = false;
};

struct SentSection {
  std::string_view title;  // "Screenshot", "Diagnostics", "Recent errors", "Journal"
  std::string summary;
  std::string detail;
};

// The user cancelled, or the report was sent.
struct Closed {};

class Page;
using OnSend =
    std::shared_ptr<std::function<void(json::Value report, ui::Entity<Page>, ui::Window&, ui::App&)>>;

class Page {
 public:
  explicit Page(ui::Entity<widgets::InputState> text_area) : text(std::move(text_area)) {}

  // Takes the picture of the window, gathers the diagnostics as of `now` and
  // focuses the page's text area.
  static ui::Entity<Page> open(ui::Window& window,
                               ui::App& app,
                               ReportContext context,
                               Kind kind,
                               OnSend on_send,
                               core_telemetry::TimePoint now);

  // The "connection" fact ("checking" until the application says).
  void set_connection(std::string text, ui::Context<Page>& cx);
  // Switching resets whether the picture goes along: on for a problem, off for feedback.
  void choose_kind(Kind kind, ui::Context<Page>& cx);
  void set_attach(bool checked, ui::Context<Page>& cx);
  void toggle_section(std::string_view title, ui::Context<Page>& cx);
  // Hands the report to the application after this update; nothing for an
  // empty text or while one is on its way.
  void send(ui::Window& window, ui::Context<Page>& cx);
  // What the service answered: an error becomes the status (first letter
  // upper-cased) and the page may send again; success closes the page.
  void outcome(const std::optional<std::string>& error, ui::Context<Page>& cx);

  std::vector<SentSection> sent_sections() const;
  // The report with the given text as it would be sent now.
  json::Value build(std::string_view text) const;

  std::shared_ptr<const ui::Image> preview;
  ReportContext context;
  core_telemetry::ProblemContext diagnostics;
  std::optional<std::vector<std::uint8_t>> screenshot;
  std::optional<std::string> status;
  ui::Entity<widgets::InputState> text;
  std::set<std::string, std::less<>> expanded;
  OnSend on_send;
  Kind kind = Kind::Problem;
  bool attach = false;
  bool sending = false;
  bool preview_tried = false;

  ui::Subscription text_changes;
};

ui::AnyElement render_report(const ui::Entity<Page>& page, ui::Window& window, ui::App& app);

}  // namespace core_shell::report
