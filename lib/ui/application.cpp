#include "lib/ui/application.h"

#include <QGuiApplication>

#include "lib/ui/window.h"

namespace ui {

int run_application(int argc, char** argv, std::function<void(App&)> on_launch) {
  QGuiApplication qapp(argc, argv);
  // Windows close through the app, which decides when to quit.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  int code = 0;
  {
    App app(qt_dispatcher());
    app.dispatcher().post([&] { app.batch([&] { on_launch(app); }); });
    code = QGuiApplication::exec();
  }
  return code;
}

void activate_app(App& app) {
  auto windows = app.windows();
  if (windows.empty())
    return;
  if (Window* w = app.window(windows.front()))
    w->activate();
}

}  // namespace ui
