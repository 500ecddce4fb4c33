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
  std::vector<TextLine> lines() const override { return lines_; }
  std::size_t line_of(std::size_t index) const override;
  std::vector<Bounds> rects_for_range(std::size_t start, std::size_t end) const override;
  std::vector<Bounds> inline_box_bounds() const override { return boxes_; }
  const Utf16Map& utf16() const override { return map_; }

  QTextLayout layout;
  std::string text_;
  Utf16Map map_;
  std::vector<TextLine> lines_;
  std::vector<Bounds> boxes_;
  Size size_;
  float line_height_ = 0;
  bool truncated_ = false;
};

}  // namespace ui::detail
