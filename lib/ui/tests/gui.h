#pragma once

#include <QGuiApplication>

namespace ui_test {

// One GUI application for the whole test binary (offscreen platform).
inline QGuiApplication& gui_app() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);
  return *app;
}

}  // namespace ui_test
