#include "core/kit/shell/report/report.h"

#include <QString>

#include "core/i18n/i18n.h"
#include "core/identity/crypto.h"
#include "core/kit/shell/detail/look.h"
#include "core/kit/shell/headings.h"
#include "core/kit/ui/chrome_colours.h"
#include "lib/json/json.h"
#include "lib/ui/window.h"
#include "lib/widgets/button.h"
#include "lib/widgets/checkbox.h"
#include "lib/widgets/text_input.h"

namespace core_shell::report {

namespace {

namespace looks = core_ui::looks;
using detail::colour_of;
using detail::zoomed;

std::string tr(std::string_view id) {
  return std::string(core_i18n::tr(id));
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// A last line without a line feed counts; a final line feed adds no empty line.
std::size_t line_count(std::string_view text) {
  if (text.empty())
    return 0;
  const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  return text.back() == '\n' ? feeds : feeds + 1;
}

std::string first_upper(const std::string& text) {
  const QString q = QString::fromStdString(text);
  if (q.isEmpty())
    return text;
  const qsizetype first = q.size() > 1 && q[0].isHighSurrogate() ? 2 : 1;
  return (q.left(first).toUpper() + q.mid(first)).toStdString();
}

void set_fact(json::Value& facts, std::string_view name, json::Value value) {
  facts[name] = std::move(value);  // keeps its place when present, else added at the end
}

// One text a line: a text element keeps to one line.
ui::AnyElement lines_of(std::string_view text) {
  auto column = ui::div().flex().flex_col();
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    column = ui::Div(std::move(column).child(ui::text(std::string(text.substr(start, end - start)))));
    start = end + 1;
  }
  return column;
}

ui::AnyElement section_row(const SentSection& section,
                           bool open,
                           const std::shared_ptr<const ui::Image>& preview,
                           const ui::Entity<Page>& page) {
  const std::string title(section.title);
  const std::string toggle = section.detail.empty() ? std::string() : tr(open ? "Hide" : "Show");
  auto column = ui::div()
                    .id(ui::ElementId(title))
                    .flex()
                    .flex_col()
                    .cursor_pointer()
                    .on_click([page, title](const ui::ClickEvent&, ui::Window&, ui::App& app) {
                      page.update(app, [&](Page& p, ui::Context<Page>& cx) { p.toggle_section(title, cx); });
                    })
                    .child(ui::div()
                               .w(ui::relative(1))
                               .flex()
                               .flex_row()
                               .items_center()
                               .gap(zoomed(10))
                               .py(zoomed(6))
                               .child(ui::text(tr(section.title)))
                               .child(ui::div().flex_1().child(ui::text(section.summary)))
                               .child(ui::text(toggle)));
  if (section.title == "Screenshot" && preview) {
    column = ui::Div(std::move(column).child(
        ui::img(preview).h(zoomed(96)).flex_none().rounded(zoomed(10)).object_fit(ui::ObjectFit::Contain)));
  }
  if (open && !section.detail.empty()) {
    column = ui::Div(std::move(column).child(ui::div()
                                                 .id(ui::ElementId("sent-" + title))
                                                 .max_h(zoomed(220))
                                                 .overflow_y_scroll()
                                                 .p(zoomed(8))
                                                 .rounded(zoomed(10))
                                                 .bg(looks::to_rgba(looks::chrome_colours().ground))
                                                 .text_size(zoomed(12))
                                                 .child(lines_of(section.detail))));
  }
  return column;
}

}  // namespace

ui::Entity<Page> Page::open(ui::Window& window,
                            ui::App& app,
                            ReportContext context,
                            Kind kind,
                            OnSend on_send,
                            core_telemetry::TimePoint now) {
  std::optional<std::vector<std::uint8_t>> shot;
  if (auto png = window.screenshot_png(); !png.empty())
    shot = std::move(png);
  auto text = app.new_entity<widgets::InputState>([] { return widgets::InputState::multi_line(); });
  window.focus(text.read(app).focus_handle());
  const core_telemetry::ReportState state{context.ring, "checking", context.signed_in};
  auto diagnostics = core_telemetry::problem_context(context.product, state, context.server, context.screen,
                                                     context.logs, now);
  return app.new_entity<Page>([&](ui::Context<Page>& cx) {
    Page page(text);
    page.context = std::move(context);
    page.diagnostics = std::move(diagnostics);
    page.screenshot = std::move(shot);
    page.on_send = std::move(on_send);
    page.kind = kind;
    page.attach = page.screenshot && kind == Kind::Problem;
    // The send button follows the text.
    page.text_changes =
        cx.observe(text, [](Page&, ui::Entity<widgets::InputState>, ui::Context<Page>& cx) { cx.notify(); });
    return page;
  });
}

void Page::set_connection(std::string text, ui::Context<Page>& cx) {
  set_fact(diagnostics.diagnostics, "connection", json::Value(std::move(text)));
  cx.notify();
}

void Page::choose_kind(Kind chosen, ui::Context<Page>& cx) {
  if (chosen == kind)
    return;
  kind = chosen;
  attach = chosen == Kind::Problem && screenshot.has_value();
  cx.notify();
}

void Page::set_attach(bool checked, ui::Context<Page>& cx) {
  attach = screenshot.has_value() && checked;
  cx.notify();
}

void Page::toggle_section(std::string_view title, ui::Context<Page>& cx) {
  if (auto it = expanded.find(title); it != expanded.end())
    expanded.erase(it);
  else
    expanded.emplace(title);
  cx.notify();
}

json::Value Page::build(std::string_view written) const {
  std::optional<std::string> bytes;
  if (attach && screenshot)
    bytes = std::string(screenshot->begin(), screenshot->end());
  return core_telemetry::report_body(context.product, kind == Kind::Feedback, trim(written), context.server,
                                     context.screen, diagnostics, bytes);
}

void Page::send(ui::Window& window, ui::Context<Page>& cx) {
  const std::string written = text.read(cx.app()).value();
  if (trim(written).empty() || sending)
    return;
  json::Value report = build(written);
  sending = true;
  status.reset();
  cx.notify();
  // After this update, in the page's window; a window gone by then drops the report.
  auto entity = cx.entity();
  auto handler = on_send;
  cx.app().defer_in(window.handle(),
                    [report = std::move(report), entity, handler](ui::Window& w, ui::App& app) mutable {
                      if (handler && *handler)
                        (*handler)(std::move(report), entity, w, app);
                    });
}

void Page::outcome(const std::optional<std::string>& error, ui::Context<Page>& cx) {
  sending = false;
  if (error) {
    status = first_upper(*error);
    cx.notify();
    return;
  }
  cx.emit(Closed{});
}

std::vector<SentSection> Page::sent_sections() const {
  std::vector<SentSection> out;
  std::string shot = "none on this system";
  if (screenshot)
    shot = attach ? std::to_string((screenshot->size() + 1023) / 1024) + " KB" : "not attached";
  out.push_back({"Screenshot", shot, ""});

  std::string facts;
  std::size_t count = 0;
  if (const auto* members = diagnostics.diagnostics.as_object()) {
    for (const auto& [name, value] : *members) {
      if (count++)
        facts += '\n';
      facts += name + ": " + (value.as_string() ? *value.as_string() : json::write(value));
    }
  }
  out.push_back({"Diagnostics", std::to_string(count) + " facts", facts});
  out.push_back(
      {"Recent errors", std::to_string(line_count(diagnostics.errors)) + " lines", diagnostics.errors});
  out.push_back({"Journal", std::to_string(line_count(diagnostics.log)) + " lines", diagnostics.log});
  return out;
}

ui::AnyElement render_report(const ui::Entity<Page>& entity, ui::Window& window, ui::App& app) {
  entity.update(app, [&](Page& page, ui::Context<Page>&) {
    // Decoded once, on the first frame that finds a picture.
    if (page.screenshot && !page.preview_tried) {
      page.preview_tried = true;
      if (auto image = ui::Image::decode(*page.screenshot))
        page.preview = *image;
    }
  });
  const Page& page = entity.read(app);
  const bool problem = page.kind == Kind::Problem;
  const bool can_send = !trim(page.text.read(app).value()).empty() && !page.sending;

  const auto kind_button = [&](const char* id, const char* label, Kind kind) {
    auto b = widgets::button(ui::ElementId(id))
                 .label(tr(label))
                 .on_click([entity, kind](const ui::ClickEvent&, ui::Window&, ui::App& app) {
                   entity.update(app, [&](Page& p, ui::Context<Page>& cx) { p.choose_kind(kind, cx); });
                 });
    return page.kind == kind ? std::move(b).primary() : std::move(b).ghost();
  };

  auto sections = ui::div().flex().flex_col();
  for (const auto& section : page.sent_sections()) {
    const bool open = page.expanded.contains(section.title);
    sections = ui::Div(
        std::move(sections).child(section_row(section, open, page.attach ? page.preview : nullptr, entity)));
  }

  auto root =
      ui::div()
          .id(ui::ElementId("report-page"))
          .w(ui::relative(1))
          .max_w(zoomed(760))
          .mx_auto()
          .flex_none()
          .flex()
          .flex_col()
          .pt(zoomed(32))
          .px(zoomed(28))
          .pb(zoomed(20))
          .gap(zoomed(22))
          .text_size(zoomed(14))
          .text_color(colour_of(looks::Token::Text))
          .child(page_title(problem ? "Nahlásit problém" : "Give feedback"))
          .child(ui::div()
                     .flex()
                     .flex_row()
                     .items_center()
                     .gap(zoomed(8))
                     .child(kind_button("report-problem", "Nahlásit problém", Kind::Problem))
                     .child(kind_button("report-feedback", "Give feedback", Kind::Feedback)))
          .child(ui::div()
                     .id(ui::ElementId("report-text"))
                     .w(ui::relative(1))
                     .flex()
                     .flex_col()
                     .child(widgets::text_input(page.text).height(looks::zoomed(140))))
          .child(widgets::checkbox(ui::ElementId("report-shot"))
                     .label(tr("Přiložit snímek obrazovky"))
                     .checked(page.attach)
                     .disabled(!page.screenshot)
                     .on_click([entity](bool checked, ui::Window&, ui::App& app) {
                       entity.update(app, [&](Page& p, ui::Context<Page>& cx) { p.set_attach(checked, cx); });
                     }))
          .child(page_section("What is sent", std::nullopt, std::move(sections)));
  if (page.status)
    root = ui::Div(std::move(root).child(ui::text(*page.status)));
  return std::move(root).child(
      ui::div()
          .flex()
          .flex_row()
          .items_center()
          .justify_end()
          .gap(zoomed(8))
          .child(widgets::button(ui::ElementId("report-back"))
                     .label(tr("Zrušit"))
                     .ghost()
                     .on_click([entity](const ui::ClickEvent&, ui::Window&, ui::App& app) {
                       entity.update(app, [&](Page&, ui::Context<Page>& cx) { cx.emit(Closed{}); });
                     }))
          .child(widgets::button(ui::ElementId("report-send"))
                     .label(tr("Odeslat"))
                     .primary()
                     .disabled(!can_send)
                     .on_click([entity](const ui::ClickEvent&, ui::Window& w, ui::App& app) {
                       entity.update(app, [&](Page& p, ui::Context<Page>& cx) { p.send(w, cx); });
                     })));
}

}  // namespace core_shell::report
