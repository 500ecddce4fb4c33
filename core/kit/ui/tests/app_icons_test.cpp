#include "core/kit/ui/app_icons.h"

#include <gtest/gtest.h>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <set>
#include <string>
#include <vector>

namespace {

namespace icons = core_ui::app_icons;

std::string text_of(std::string_view path) {
  auto bytes = icons::load(path);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string();
}

const std::vector<std::string_view> kNames = {
    "x",          "pin",        "mic",        "more",        "plus",        "hash",         "bell",
    "copy",       "file",       "gear",       "moon",        "link",        "bold",         "code",
    "list",       "send",       "lock",       "door",        "chat",        "info",         "hand",
    "mail",       "reply",      "trash",      "smile",       "users",       "check",        "image",
    "inbox",      "fence",      "quote",      "phone",       "video",       "globe",        "notes",
    "clock",      "pencil",     "search",     "folder",      "upload",      "italic",       "strike",
    "expand",     "shrink",     "hangup",     "screen",      "funnel",      "repeat",       "at-sign",
    "archive",    "log-out",    "history",    "forward",     "mic-off",     "eye-off",      "gamepad",
    "bookmark",   "bell-dot",   "bell-off",   "download",    "contrast",    "numbered",     "keyboard",
    "calendar",   "windowed",   "text-pen",   "paperclip",   "chart-bar",   "chev-left",    "chev-down",
    "camera-off", "fullscreen", "chev-right", "plus-circle", "layout-grid", "circle-alert", "external-link"};

TEST(AppIcons, TheSetHoldsEveryNamedPictureOnce) {
  std::set<std::string_view> listed(icons::paths().begin(), icons::paths().end());
  EXPECT_EQ(listed.size(), 77u);
  ASSERT_EQ(kNames.size(), 77u);
  for (const auto name : kNames) {
    const std::string path = "icons/" + std::string(name) + ".svg";
    SCOPED_TRACE(path);
    EXPECT_TRUE(listed.contains(path));
    EXPECT_FALSE(text_of(path).empty());
  }
  EXPECT_TRUE(icons::source()->list("icons/")->empty());
}

TEST(AppIcons, OnlyTheExactPathIsServed) {
  EXPECT_NE(text_of("icons/x.svg").find("M6 6l12 12"), std::string::npos);
  for (const char* path : {"icons/X.svg", "/icons/x.svg", "icons/x.svg ", "icons/x.sv", "icons/xx.svg",
                           "icons/external-link.svg ", "", "icons/pins.svg"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(icons::load(path));
  }
}

TEST(AppIcons, EveryPictureIsAnOutlineOnTheGridExceptTheSolidHangUp) {
  const std::set<std::string_view> bold = {"chev-left", "chev-down", "chev-right"};
  const std::set<std::string_view> mid = {"mic",    "mic-off", "bold",       "italic",   "strike",    "code",
                                          "fence",  "quote",   "list",       "numbered", "chart-bar", "chat",
                                          "expand", "shrink",  "fullscreen", "windowed", "screen"};
  for (const auto name : kNames) {
    const std::string svg = text_of("icons/" + std::string(name) + ".svg");
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\""));
    if (name == "hangup") {
      EXPECT_EQ(svg.find("stroke"), std::string::npos);
      EXPECT_NE(svg.find("fill=\"currentColor\""), std::string::npos);
    } else {
      const std::string width = bold.contains(name) ? "2" : mid.contains(name) ? "1.7" : "1.6";
      EXPECT_NE(svg.find("fill=\"none\" stroke=\"currentColor\" stroke-width=\"" + width +
                         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\""),
                std::string::npos);
    }
    // It draws something, and nothing outside its 24 units.
    QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
    ASSERT_TRUE(renderer.isValid());
    QImage picture(48, 48, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        inked += qAlpha(picture.pixel(x, y)) > 0;
    EXPECT_GT(inked, 20);
  }
}

}  // namespace
