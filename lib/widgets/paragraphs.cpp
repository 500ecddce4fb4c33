#include "lib/widgets/paragraphs.h"

#include <algorithm>

namespace widgets {

std::shared_ptr<const Paragraphs> Paragraphs::layout(ui::TextSystem& system,
                                                     const std::string& text,
                                                     const ui::TextRun& style,
                                                     float width,
                                                     float line_height,
                                                     const std::shared_ptr<const Paragraphs>& previous) {
  const bool alike = previous && previous->width_ == width && previous->line_height_ == line_height &&
                     previous->style_ == style;
  if (alike && previous->text_ == text)
    return previous;
  auto out = std::make_shared<Paragraphs>();
  out->text_ = text;
  out->line_height_ = line_height;
  out->width_ = width;
  out->style_ = style;
  // An edit changes one stretch of the text: the paragraphs wholly before it
  // and wholly after it keep their layouts (those after it move by the change in length).
  std::size_t same_front = 0, same_back = 0;
  const std::string_view old = alike ? std::string_view(previous->text_) : std::string_view();
  if (alike) {
    const std::size_t most = std::min(old.size(), text.size());
    same_front = static_cast<std::size_t>(
        std::mismatch(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(most), old.begin()).first -
        text.begin());
    while (same_back < most - same_front &&
           text[text.size() - 1 - same_back] == old[old.size() - 1 - same_back])
      ++same_back;
  }
  auto reuse = [&](std::size_t start, std::size_t end) -> std::shared_ptr<const ui::ShapedText> {
    if (!alike)
      return nullptr;
    std::size_t old_start;
    if (end < same_front) {
      old_start = start;  // the paragraph and its line feed lie before the change
    } else if (start > 0 && start - 1 >= text.size() - same_back && end <= text.size()) {
      old_start = start + old.size() - text.size();  // it and the line feed before it lie after the change
    } else if (start == 0 && same_back >= text.size() && !text.empty()) {
      old_start = old.size() - text.size();
    } else {
      return nullptr;
    }
    const auto& ps = previous->paras_;
    auto it = std::lower_bound(ps.begin(), ps.end(), old_start,
                               [](const Para& p, std::size_t at) { return p.start < at; });
    return it != ps.end() && it->start == old_start ? it->shaped : nullptr;
  };
  float top = 0;
  std::size_t start = 0;
  for (;;) {
    const auto feed = text.find('\n', start);
    const std::size_t end = feed == std::string::npos ? text.size() : feed;
    const std::string_view para(text.data() + start, end - start);
    std::shared_ptr<const ui::ShapedText> shaped = reuse(start, end);
    if (!shaped) {
      ui::TextLayoutRequest req;
      req.text = std::string(para);
      req.runs.push_back(style);
      req.runs.back().len = para.size();
      req.wrap_width = width;
      req.line_height = line_height;
      shaped = system.layout(req);
    }
    out->paras_.push_back({start, top, shaped});
    const std::size_t lines = std::max<std::size_t>(1, shaped->line_count());
    out->lines_ += lines;
    top += static_cast<float>(lines) * line_height;
    out->size_.width = std::max(out->size_.width, shaped->size().width);
    if (feed == std::string::npos)
      break;
    start = feed + 1;
  }
  out->size_.height = top;
  return out;
}

std::size_t Paragraphs::index_for_point(ui::Point p) const {
  auto it = std::upper_bound(paras_.begin(), paras_.end(), p.y,
                             [](float y, const Para& para) { return y < para.top; });
  const Para& para = it == paras_.begin() ? paras_.front() : *std::prev(it);
  const std::size_t end = (&para == &paras_.back()) ? text_.size() : (&para + 1)->start - 1;
  return std::min(end, para.start + para.shaped->index_for_point({p.x, p.y - para.top}));
}

const Paragraphs::Para& Paragraphs::para_of(std::size_t index) const {
  auto it = std::upper_bound(paras_.begin(), paras_.end(), index,
                             [](std::size_t i, const Para& para) { return i < para.start; });
  return it == paras_.begin() ? paras_.front() : *std::prev(it);
}

std::vector<ui::TextLine> Paragraphs::lines() const {
  std::vector<ui::TextLine> out;
  out.reserve(lines_);
  for (const auto& p : paras_) {
    for (auto line : p.shaped->lines()) {
      line.start += p.start;
      line.end += p.start;
      line.top += p.top;
      out.push_back(line);
    }
  }
  return out;
}

std::size_t Paragraphs::line_of(std::size_t index) const {
  const Para& para = para_of(index);
  std::size_t before = 0;
  for (const auto& p : paras_) {
    if (&p == &para)
      break;
    before += std::max<std::size_t>(1, p.shaped->line_count());
  }
  return before + para.shaped->line_of(index - para.start);
}

std::vector<ui::Bounds> Paragraphs::rects_for_range(std::size_t start, std::size_t end) const {
  std::vector<ui::Bounds> out;
  for (std::size_t i = 0; i < paras_.size(); ++i) {
    const Para& p = paras_[i];
    const std::size_t p_end = i + 1 < paras_.size() ? paras_[i + 1].start - 1 : text_.size();
    if (end <= p.start && !(start == end && start == p.start))
      break;
    if (start > p_end)
      continue;
    const std::size_t a = std::max(start, p.start) - p.start, z = std::min(end, p_end) - p.start;
    for (auto r : p.shaped->rects_for_range(a, z))
      out.push_back(r.offset({0, p.top}));
  }
  return out;
}

const ui::Utf16Map& Paragraphs::utf16() const {
  std::call_once(utf16_once_, [this] { utf16_ = ui::Utf16Map(text_); });
  return utf16_;
}

ui::Point Paragraphs::position_for_index(std::size_t index) const {
  const Para& para = para_of(index);
  const ui::Point at = para.shaped->position_for_index(index - para.start);
  return {at.x, at.y + para.top};
}

std::pair<std::size_t, std::size_t> Paragraphs::visible(float top, float bottom) const {
  auto first =
      std::upper_bound(paras_.begin(), paras_.end(), top, [](float y, const Para& p) { return y < p.top; });
  if (first != paras_.begin())
    --first;
  auto last = std::lower_bound(paras_.begin(), paras_.end(), bottom,
                               [](const Para& p, float y) { return p.top < y; });
  return {static_cast<std::size_t>(first - paras_.begin()), static_cast<std::size_t>(last - paras_.begin())};
}

}  // namespace widgets
