#include "lib/widgets/fonts.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>

// The font file is put into the program's read-only data when it is built.
asm(".section .rodata\n"
    ".balign 16\n"
    ".global zel_mono_font_start\n"
    "zel_mono_font_start:\n"
    ".incbin \"" ZEL_MONO_FONT_PATH
    "\"\n"
    ".global zel_mono_font_end\n"
    "zel_mono_font_end:\n"
    ".previous\n");
extern "C" const unsigned char zel_mono_font_start[];
extern "C" const unsigned char zel_mono_font_end[];

namespace widgets {

std::span<const unsigned char> builtin_mono_font() {
  return {zel_mono_font_start, static_cast<std::size_t>(zel_mono_font_end - zel_mono_font_start)};
}

bool register_builtin_fonts() {
  // The font database exists only with the GUI application; without one there is nothing to register with
  // yet.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return false;
  static const bool loaded = [] {
    const auto font = builtin_mono_font();
    // Raw data: the platform reads the program's memory, nothing is copied.
    const int id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
        reinterpret_cast<const char*>(font.data()), static_cast<qsizetype>(font.size())));
    if (id < 0)
      std::fprintf(stderr, "widgets: the font did not load\n");
    return id >= 0;
  }();
  return loaded;
}

}  // namespace widgets
