#include "core/kit/ui/tests/sheet.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/looks.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/assets.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/icon.h"
#include "lib/widgets/theme.h"

namespace core_ui_test {
namespace {

QImage to_image(const std::vector<std::uint8_t>& png) {
  QImage image;
  image.loadFromData(png.data(), static_cast<int>(png.size()));
  return image.convertToFormat(QImage::Format_ARGB32);
}

void compare(const QImage& actual, const std::filesystem::path& reference) {
  if (std::getenv("UI_UPDATE_SCREENSHOTS")) {
    actual.save(QString::fromStdString(reference.string()));
    return;
  }
  QImage expected(QString::fromStdString(reference.string()));
  ASSERT_FALSE(expected.isNull()) << "missing " << reference;
  expected = expected.convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(actual.size(), expected.size()) << reference;
  int differing = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
      const int d = std::max(
          {std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
      if (d > 40)
        ++differing;
    }
  }
  const int allowed = actual.width() * actual.height() / 200;
  if (differing > allowed) {
    const auto out = std::filesystem::temp_directory_path() / reference.filename();
    actual.save(QString::fromStdString(out.string()));
    FAIL() << reference << ": " << differing << " pixels differ (allowed " << allowed << "); actual in "
           << out;
  }
}

}  // namespace

const char* look_name(Look look) {
  switch (look) {
    case Look::Light:
      return "light";
    case Look::Dark:
      return "dark";
    case Look::HighContrast:
      return "contrast";
  }
  return "";
}

State normal() {
  return {"normal", nullptr};
}
State hover(ui::Point at) {
  return {"hover", [at](ui::Window& w) { w.dispatch_mouse_move({at, std::nullopt, {}}); }};
}
State pressed(ui::Point at) {
  return {"pressed", [at](ui::Window& w) {
            w.dispatch_mouse_move({at, std::nullopt, {}});
            w.dispatch_mouse_down({ui::MouseButton::Left, at, {}, 1});
          }};
}
State focused() {
  return {"focused", [](ui::Window& w) {
            w.dispatch_key_down({ui::Keystroke{{}, "shift", std::nullopt, std::nullopt}});
            w.focus_next();
          }};
}

State tooltip_shown(ui::Point at) {
  return {"tooltip", [at](ui::Window& w) {
            w.dispatch_mouse_move({at, std::nullopt, {}});
            w.draw(true);
            static_cast<ui::ManualDispatcher&>(w.app().dispatcher())
                .advance_clock(ui::Window::kTooltipDelay + std::chrono::milliseconds(100));
          }};
}

void check_sheet(const Sheet& sheet, Look look) {
  SCOPED_TRACE(sheet.name + "-" + look_name(look));
  ui_test::gui_app();
  LookScope scope(look == Look::Dark, look == Look::HighContrast);
  ui::App app(std::make_shared<ui::ManualDispatcher>());
  widgets::init(app);
  core_ui::looks::apply_looks(app);
  // The key is process-wide: make the next sheet rebuild for its own app.
  core_ui::looks::look_state().zoom = 101;
  core_ui::looks::apply_looks(app);
  core_ui::looks::look_state().zoom = 100;
  core_ui::looks::apply_looks(app);
  auto assets = std::make_shared<ui::Assets>();
  assets->push_source(widgets::icon_source());
  const int cw = static_cast<int>(sheet.cell.width), ch = static_cast<int>(sheet.cell.height);
  QImage out(cw * static_cast<int>(sheet.states.size()), ch * static_cast<int>(sheet.cases.size()),
             QImage::Format_ARGB32);
  out.fill(Qt::magenta);
  QPainter painter(&out);
  for (std::size_t row = 0; row < sheet.cases.size(); ++row) {
    for (std::size_t col = 0; col < sheet.states.size(); ++col) {
      const auto& c = sheet.cases[row];
      ui::WindowOptions o;
      o.headless = true;
      o.size = sheet.cell;
      auto build = c.build;
      auto handle = ui::open_window(app, o, [build](ui::Window& w, ui::App& a) {
        const auto& t = widgets::theme(a);
        return ui::div()
            .size_full()
            .p(8)
            .items_start()
            .bg(t.color(widgets::ThemeColor::Background))
            .child(build(w, a));
      });
      auto* w = app.window(handle);
      w->set_assets(assets);
      w->draw(true);
      if (sheet.states[col].interact)
        sheet.states[col].interact(*w);
      w->draw(true);
      painter.drawImage(static_cast<int>(col) * cw, static_cast<int>(row) * ch,
                        to_image(w->screenshot_png()));
      app.remove_window(handle);
    }
  }
  painter.end();
  compare(out, std::filesystem::path("tests/screenshots") / (sheet.name + "-" + look_name(look) + ".png"));
}

}  // namespace core_ui_test
