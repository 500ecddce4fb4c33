#pragma once

// A text area's text laid out paragraph by paragraph (between line feeds) and
// stacked, read through the same interface as one laid-out text. Each
// paragraph's layout is kept while its text stays the same, so an edit lays
// out one paragraph, not the whole text.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/ui/text.h"

namespace widgets {

class Paragraphs final : public ui::ShapedText {
 public:
  struct Para {
    std::size_t start = 0;  // byte offset of the paragraph in the text
    float top = 0;
    std::shared_ptr<const ui::ShapedText> shaped;
  };

  // Lays `text` out at `width`, reusing the paragraphs of `previous` whose text did not change.
  static std::shared_ptr<const Paragraphs> layout(ui::TextSystem& system,
                                                  const std::string& text,
                                                  const ui::TextRun& style,
                                                  float width,
                                                  float line_height,
                                                  const std::shared_ptr<const Paragraphs>& previous);

  ui::Size size() const override { return size_; }
  std::size_t line_count() const override { return lines_; }
  float line_height() const override { return line_height_; }
  std::size_t index_for_point(ui::Point p) const override;
  ui::Point position_for_index(std::size_t index) const override;
  const std::string& text() const override { return text_; }
  bool truncated() const override { return false; }
  std::vector<ui::TextLine> lines() const override;
  std::size_t line_of(std::size_t index) const override;
  std::vector<ui::Bounds> rects_for_range(std::size_t start, std::size_t end) const override;
  std::vector<ui::Bounds> inline_box_bounds() const override { return {}; }
  // Built on first use: most frames never ask.
  const ui::Utf16Map& utf16() const override;
  // The paragraphs that meet [top, bottom) (text coordinates).
  std::pair<std::size_t, std::size_t> visible(float top, float bottom) const;
  const std::vector<Para>& paras() const { return paras_; }

 private:
  std::string text_;
  std::vector<Para> paras_;
  ui::Size size_;
  std::size_t lines_ = 0;
  float line_height_ = 0;
  float width_ = 0;
  ui::TextRun style_;
  mutable std::once_flag utf16_once_;
  mutable ui::Utf16Map utf16_;
  const Para& para_of(std::size_t index) const;
};

}  // namespace widgets
