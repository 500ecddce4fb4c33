#include "core/kit/ui/icon_assets.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

using core_ui::icons::list;
using core_ui::icons::load;

TEST(KitIcons, ServedByExactPath) {
  const auto bug = load("icons/bug.svg");
  ASSERT_TRUE(bug);
  const std::string_view text(reinterpret_cast<const char*>(bug->data()), bug->size());
  EXPECT_TRUE(text.starts_with("<svg ")) << text;
  EXPECT_NE(text.find("viewBox=\"0 0 24 24\""), std::string_view::npos);
  EXPECT_NE(text.find("stroke=\"currentColor\""), std::string_view::npos);
  for (std::string_view other : {"icons/Bug.svg", "icons/bug.svg ", "bug.svg", "", "icons/"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(load(other));
  }
  // The same bytes each time: the table is not copied.
  EXPECT_EQ(load("icons/bug.svg")->data(), bug->data());
}

TEST(KitIcons, ListedByPrefixInTableOrder) {
  const std::vector<std::string> all = {
      "icons/log-out.svg",     "icons/keyboard.svg", "icons/download.svg",
      "icons/bug.svg",         "icons/settings.svg", "icons/palette.svg",
      "icons/circle-user.svg", "icons/info.svg",     "icons/message-square.svg"};
  EXPECT_EQ(list("icons/"), all);
  EXPECT_EQ(list(""), all);
  EXPECT_EQ(list("icons/c"), std::vector<std::string>{"icons/circle-user.svg"});
  EXPECT_EQ(list("icons/info.svg"), std::vector<std::string>{"icons/info.svg"});
  EXPECT_TRUE(list("icons/message-square.svg-and-more").empty());
}

TEST(KitIcons, EveryDocumentDraws) {
  for (const auto& path : list("")) {
    SCOPED_TRACE(path);
    const auto bytes = load(path);
    QSvgRenderer renderer(QByteArray(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(renderer.isValid());
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    int inked = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        inked += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(inked, 20);
  }
}

}  // namespace
