#pragma once

// The Qt side of a shaped text, for the painter backend.

#include <QTextLayout>
#include <string>
#include <vector>

#include "lib/ui/text.h"

namespace ui::detail {

class QtShapedText final : public ShapedText {
 public:
  Size size() const override { return size_; }
  std::size_t line_count() const override { return static_cast<std::size_t>(layout.lineCount()); }
  float line_height() const override { return line_height_; }
  std::size_t index_for_point(Point p) const override;
  Point position_for_index(std::size_t index) const override;
  const std::string& text() const override { return text_; }
  bool truncated() const override { return truncated_; }

  QTextLayout layout;
  std::string text_;
  std::vector<std::uint32_t> byte_of_utf16;  // one past the end included
  Size size_;
  float line_height_ = 0;
  bool truncated_ = false;
};

}  // namespace ui::detail
