#pragma once

#include <QImage>

#include "lib/ui/image.h"

namespace ui::detail {

class QtImage final : public Image {
 public:
  explicit QtImage(QImage i) : image(std::move(i)) {}
  int width() const override { return image.width(); }
  int height() const override { return image.height(); }
  QImage image;  // Format_ARGB32_Premultiplied
};

}  // namespace ui::detail
