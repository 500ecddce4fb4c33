#include "lib/ui/text.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "lib/ui/detail/qt_text.h"

namespace ui {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

float logical_dpi() {
  static const float dpi = [] {
    if (auto* screen = QGuiApplication::primaryScreen())
      return static_cast<float>(screen->logicalDotsPerInchY());
    return 96.f;
  }();
  return dpi;
}

QFont qfont(const Font& f) {
  QFont font(QString::fromStdString(resolve_family(f.family)));
  font.setPointSizeF(f.size * 72.0 / logical_dpi());
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QColor qcolor(Rgba c) {
  return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

std::size_t mix(std::size_t h, std::size_t v) {
  return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Builds the layout of `text` (already cut if need be) with `runs` over it.
std::shared_ptr<detail::QtShapedText> shape(const std::string& text,
                                            const std::vector<TextRun>& runs,
                                            const TextLayoutRequest& req) {
  auto out = std::make_shared<detail::QtShapedText>();
  out->text_ = text;
  out->line_height_ = req.line_height;
  QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // A line feed starts a new line: Qt breaks only at its own line separator
  // (one UTF-16 unit, like the line feed, so offsets stay as they are).
  qtext.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
  out->map_ = Utf16Map(text);
  auto utf16_of_byte = [&](std::size_t byte) { return static_cast<int>(out->map_.utf16_of(byte)); };

  // The UTF-16 positions of the inline boxes' characters, in order.
  constexpr char16_t kObject = 0xFFFC;
  // Qt gives U+FFFC no width outside a document, so a box is laid out as an
  // ideograph (lines break on either side of one, as around an emoji) spaced
  // out to the box's width and drawn in no colour.
  constexpr char16_t kStandIn = 0x4E00;
  std::vector<int> box_at;
  for (qsizetype i = 0; i < qtext.size() && box_at.size() < req.inline_boxes.size(); ++i) {
    if (qtext[i].unicode() != kObject)
      continue;
    box_at.push_back(static_cast<int>(i));
    qtext[i] = QChar(kStandIn);
  }
  auto stand_in_advance = [&](const QFont& font) {
    QTextLayout probe(QString(QChar(kStandIn)), font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    probe.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0.0;
  };

  QList<QTextLayout::FormatRange> formats;
  std::size_t at = 0;
  for (const auto& run : runs) {
    if (at >= text.size())
      break;
    const std::size_t end = std::min(text.size(), at + run.len);
    QTextLayout::FormatRange range;
    range.start = utf16_of_byte(at);
    range.length = utf16_of_byte(end) - range.start;
    for (std::size_t k = 0; k < box_at.size(); ++k) {
      const int c = box_at[k];
      if (c < range.start || c >= range.start + range.length)
        continue;
      QFont font = qfont(run.font);
      font.setLetterSpacing(QFont::AbsoluteSpacing, req.inline_boxes[k].size.width - stand_in_advance(font));
      QTextLayout::FormatRange box;
      box.start = c;
      box.length = 1;
      box.format.setFont(font);
      box.format.setForeground(Qt::transparent);
      formats.push_back(box);
    }
    range.format.setFont(qfont(run.font));
    range.format.setForeground(qcolor(run.color.fade(run.fade)));
    if (run.background)
      range.format.setBackground(qcolor(*run.background));
    if (run.underline) {
      range.format.setFontUnderline(true);
      range.format.setUnderlineStyle(run.underline->wavy ? QTextCharFormat::WaveUnderline
                                                         : QTextCharFormat::SingleUnderline);
      if (run.underline->color)
        range.format.setUnderlineColor(qcolor(*run.underline->color));
    }
    if (run.strikethrough)
      range.format.setFontStrikeOut(true);
    // The run's format around its boxes.
    int from = range.start;
    const int stop = range.start + range.length;
    for (int c : box_at) {
      if (c < from || c >= stop)
        continue;
      if (c > from) {
        QTextLayout::FormatRange part = range;
        part.start = from;
        part.length = c - from;
        formats.push_back(part);
      }
      from = c + 1;
    }
    if (stop > from) {
      range.start = from;
      range.length = stop - from;
      formats.push_back(range);
    }
    at = end;
  }

  out->layout.setText(qtext);
  out->layout.setFont(runs.empty() ? QFont() : qfont(runs.front().font));
  QTextOption option;
  option.setWrapMode(req.wrap_width && !req.nowrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  // Alignment needs the width lines sit in.
  const bool aligned = req.align != TextAlign::Start && req.wrap_width;
  switch (aligned ? req.align : TextAlign::Start) {
    case TextAlign::Start:
      option.setAlignment(Qt::AlignLeft);
      break;
    case TextAlign::Center:
      option.setAlignment(Qt::AlignHCenter);
      break;
    case TextAlign::End:
      option.setAlignment(Qt::AlignRight);
      break;
    case TextAlign::Justify:
      option.setAlignment(Qt::AlignJustify);
      break;
  }
  out->layout.setTextOption(option);
  out->layout.setFormats(formats);
  out->layout.setCacheEnabled(true);
  out->layout.beginLayout();
  float y = 0;
  float width = 0;
  for (;;) {
    QTextLine line = out->layout.createLine();
    if (!line.isValid())
      break;
    const bool wraps = req.wrap_width && (!req.nowrap || aligned);
    line.setLineWidth(wraps ? std::max(0.f, *req.wrap_width) : 1e7);
    // Each line takes the line height (or its tallest inline box), its glyphs centred in it.
    float height = req.line_height;
    for (std::size_t k = 0; k < box_at.size(); ++k) {
      if (box_at[k] >= line.textStart() && box_at[k] < line.textStart() + line.textLength())
        height = std::max(height, req.inline_boxes[k].size.height);
    }
    line.setPosition(QPointF(0, y + (height - line.ascent() - line.descent()) / 2));
    width = std::max(width, static_cast<float>(line.naturalTextWidth()));
    TextLine info;
    info.start = out->map_.byte_of(static_cast<std::size_t>(line.textStart()));
    info.end = out->map_.byte_of(static_cast<std::size_t>(line.textStart() + line.textLength()));
    info.top = y;
    info.height = height;
    info.width = static_cast<float>(line.naturalTextWidth());
    out->lines_.push_back(info);
    y += height;
  }
  out->layout.endLayout();
  // Positions are final once layout ends (alignment places the lines).
  for (std::size_t n = 0; n < out->lines_.size(); ++n) {
    const QTextLine line = out->layout.lineAt(static_cast<int>(n));
    auto& info = out->lines_[n];
    info.left = static_cast<float>(line.cursorToX(line.textStart()));
    for (std::size_t k = 0; k < box_at.size(); ++k) {
      if (box_at[k] < line.textStart() || box_at[k] >= line.textStart() + line.textLength())
        continue;
      const Size s = req.inline_boxes[k].size;
      out->boxes_.resize(std::max(out->boxes_.size(), k + 1));
      out->boxes_[k] =
          Bounds{{static_cast<float>(line.cursorToX(box_at[k])), info.top + (info.height - s.height) / 2}, s};
    }
  }
  out->boxes_.resize(req.inline_boxes.size());
  out->size_ = {width, y};
  return out;
}

}  // namespace

std::size_t detail::QtShapedText::index_for_point(Point p) const {
  if (lines_.empty())
    return 0;
  std::size_t n = 0;
  while (n + 1 < lines_.size() && p.y >= lines_[n + 1].top)
    ++n;
  const QTextLine line = layout.lineAt(static_cast<int>(n));
  const int cursor = line.xToCursor(p.x, QTextLine::CursorBetweenCharacters);
  return map_.byte_of(static_cast<std::size_t>(std::max(0, cursor)));
}

Point detail::QtShapedText::position_for_index(std::size_t index) const {
  if (lines_.empty())
    return {};
  const std::size_t n = line_of(index);
  const QTextLine line = layout.lineAt(static_cast<int>(n));
  return {static_cast<float>(line.cursorToX(static_cast<int>(map_.utf16_of(index)))), lines_[n].top};
}

std::size_t detail::QtShapedText::line_of(std::size_t index) const {
  for (std::size_t n = 0; n < lines_.size(); ++n)
    if (index < lines_[n].end)
      return n;
  return lines_.empty() ? 0 : lines_.size() - 1;
}

std::vector<Bounds> detail::QtShapedText::rects_for_range(std::size_t start, std::size_t end) const {
  std::vector<Bounds> out;
  if (start > end)
    std::swap(start, end);
  for (std::size_t n = 0; n < lines_.size(); ++n) {
    const TextLine& l = lines_[n];
    const bool last = n + 1 == lines_.size();
    if (end <= l.start || (start >= l.end && !(last && start == l.end)))
      continue;
    const QTextLine line = layout.lineAt(static_cast<int>(n));
    const auto x0 =
        static_cast<float>(line.cursorToX(static_cast<int>(map_.utf16_of(std::max(start, l.start)))));
    const auto x1 = static_cast<float>(line.cursorToX(static_cast<int>(map_.utf16_of(std::min(end, l.end)))));
    out.push_back(Bounds{{std::min(x0, x1), l.top}, {std::abs(x1 - x0), l.height}});
  }
  return out;
}

// ---- UTF-16 offsets

Utf16Map::Utf16Map(std::string_view s) {
  byte_of_utf16_.reserve(s.size() + 1);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    bool valid = i + len <= s.size();
    for (std::size_t k = 1; valid && k < len; ++k)
      valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!valid)
      len = 1;  // a stray byte reads as one replacement character
    byte_of_utf16_.push_back(static_cast<std::uint32_t>(i));
    if (len == 4)
      byte_of_utf16_.push_back(static_cast<std::uint32_t>(i));  // a surrogate pair
    i += len;
  }
  byte_of_utf16_.push_back(static_cast<std::uint32_t>(s.size()));
}

std::size_t Utf16Map::utf16_of(std::size_t byte) const {
  byte = std::min(byte, utf8_size());
  // The last unit starting at or before `byte`, then the first unit of its character.
  auto it = std::upper_bound(byte_of_utf16_.begin(), byte_of_utf16_.end(), static_cast<std::uint32_t>(byte));
  const std::uint32_t start = *(it - 1);
  return static_cast<std::size_t>(std::lower_bound(byte_of_utf16_.begin(), byte_of_utf16_.end(), start) -
                                  byte_of_utf16_.begin());
}

std::size_t Utf16Map::byte_of(std::size_t utf16) const {
  return byte_of_utf16_[std::min(utf16, utf16_size())];
}

// ---- boundaries

namespace {

// An ICU break iterator over UTF-8 text: offsets are bytes.
class Breaks {
 public:
  Breaks(UBreakIteratorType type, std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    text_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    it_ = ubrk_open(type, "", nullptr, 0, &status);
    if (U_SUCCESS(status))
      ubrk_setUText(it_, text_, &status);
    ok_ = U_SUCCESS(status);
  }
  ~Breaks() {
    if (it_)
      ubrk_close(it_);
    if (text_)
      utext_close(text_);
  }
  Breaks(const Breaks&) = delete;
  bool ok() const { return ok_; }
  std::int32_t following(std::int32_t at) { return ubrk_following(it_, at); }
  std::int32_t preceding(std::int32_t at) { return ubrk_preceding(it_, at); }
  bool is_boundary(std::int32_t at) { return ubrk_isBoundary(it_, at) != 0; }
  // Whether the segment that ends at the iterator's position is a word.
  bool word_before() { return ubrk_getRuleStatus(it_) >= UBRK_WORD_NONE_LIMIT; }

 private:
  UText* text_ = nullptr;
  UBreakIterator* it_ = nullptr;
  bool ok_ = false;
};

std::int32_t clamp_offset(std::string_view text, std::size_t offset) {
  return static_cast<std::int32_t>(std::min(offset, text.size()));
}

}  // namespace

std::size_t next_grapheme(std::string_view text, std::size_t offset) {
  Breaks b(UBRK_CHARACTER, text);
  if (!b.ok() || offset >= text.size())
    return text.size();
  const std::int32_t next = b.following(clamp_offset(text, offset));
  return next == UBRK_DONE ? text.size() : static_cast<std::size_t>(next);
}

std::size_t prev_grapheme(std::string_view text, std::size_t offset) {
  Breaks b(UBRK_CHARACTER, text);
  if (!b.ok() || offset == 0)
    return 0;
  const std::int32_t prev = b.preceding(clamp_offset(text, offset));
  return prev == UBRK_DONE ? 0 : static_cast<std::size_t>(prev);
}

std::size_t next_word_end(std::string_view text, std::size_t offset) {
  Breaks b(UBRK_WORD, text);
  if (!b.ok())
    return text.size();
  for (std::int32_t at = b.following(clamp_offset(text, offset)); at != UBRK_DONE; at = b.following(at))
    if (b.word_before())
      return static_cast<std::size_t>(at);
  return text.size();
}

std::size_t prev_word_start(std::string_view text, std::size_t offset) {
  Breaks b(UBRK_WORD, text);
  if (!b.ok())
    return 0;
  for (std::int32_t start = b.preceding(clamp_offset(text, offset)); start != UBRK_DONE;) {
    b.following(start);
    if (b.word_before())
      return static_cast<std::size_t>(start);
    start = b.preceding(start);
  }
  return 0;
}

std::pair<std::size_t, std::size_t> word_at(std::string_view text, std::size_t offset) {
  Breaks b(UBRK_WORD, text);
  const std::int32_t at = clamp_offset(text, offset);
  if (!b.ok() || text.empty())
    return {static_cast<std::size_t>(at), static_cast<std::size_t>(at)};
  // The segment holding `at`, else (at the end of one) the segment just before it.
  auto segment = [&](std::int32_t start) -> std::optional<std::pair<std::size_t, std::size_t>> {
    const std::int32_t end = b.following(start);
    if (end == UBRK_DONE || !b.word_before())
      return std::nullopt;
    return std::pair(static_cast<std::size_t>(start), static_cast<std::size_t>(end));
  };
  if (at < static_cast<std::int32_t>(text.size())) {
    const std::int32_t start = b.is_boundary(at) ? at : b.preceding(at);
    if (auto w = segment(start))
      return *w;
  }
  if (at > 0) {
    const std::int32_t start = b.preceding(at);
    if (start != UBRK_DONE) {
      if (auto w = segment(start); w && w->second >= static_cast<std::size_t>(at))
        return *w;
    }
  }
  return {static_cast<std::size_t>(at), static_cast<std::size_t>(at)};
}

namespace {
// Bumped when a font is registered: the families on offer changed.
std::atomic<int> font_generation{0};
}  // namespace

std::vector<std::string> TextSystem::register_font(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> out;
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  if (id < 0)
    return out;
  for (const QString& family : QFontDatabase::applicationFontFamilies(id))
    out.push_back(family.toStdString());
  ++font_generation;
  return out;
}

std::string resolve_family(std::string_view family) {
  // Windows faces the themes name, mapped to what a Linux desktop has.
  static QStringList available;
  static int seen = -1;
  if (seen != font_generation.load()) {
    seen = font_generation.load();
    available = QFontDatabase::families();
  }
  const QString wanted = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  if (available.contains(wanted))
    return std::string(family);
  if (family.starts_with("Segoe UI") || family == "Inter") {
    for (const char* f : {"Inter", "Noto Sans", "DejaVu Sans"})
      if (available.contains(f))
        return f;
  }
  if (family == "JetBrains Mono" || family == "Consolas") {
    for (const char* f : {"JetBrains Mono", "DejaVu Sans Mono"})
      if (available.contains(f))
        return f;
  }
  return std::string(family);
}

struct TextSystem::Impl {
  struct Entry {
    TextLayoutRequest request;
    std::shared_ptr<const ShapedText> shaped;
    std::uint64_t frame = 0;  // the last frame that used it
  };
  // By the hash of the whole request; a collision is a miss that replaces the entry.
  std::unordered_map<std::size_t, Entry> entries;
  std::uint64_t frame = 0;
};

std::size_t TextSystem::content_hash(const TextLayoutRequest& r) {
  std::size_t h = std::hash<std::string>()(r.text);
  for (const auto& run : r.runs) {
    h = mix(h, run.len);
    h = mix(h, std::hash<std::string>()(run.font.family));
    h = mix(h, std::hash<float>()(run.font.size) ^ (static_cast<std::size_t>(run.font.weight) << 1) ^
                   run.font.italic);
    h = mix(h, std::hash<float>()(run.color.r + 3 * run.color.g + 7 * run.color.b + 11 * run.color.a));
  }
  return h;
}

TextSystem::TextSystem() : impl_(std::make_unique<Impl>()) {}
TextSystem::~TextSystem() = default;

std::shared_ptr<const ShapedText> TextSystem::layout(const TextLayoutRequest& request) {
  return layout(request, content_hash(request));
}

std::shared_ptr<const ShapedText> TextSystem::layout(const TextLayoutRequest& request, std::size_t content) {
  std::size_t key = mix(content, std::hash<float>()(request.wrap_width.value_or(-1)));
  key = mix(key, std::hash<float>()(request.line_height));
  key = mix(key, request.nowrap * 2 + request.ellipsis);
  key = mix(key, static_cast<std::size_t>(request.align) * 31 + request.inline_boxes.size());
  auto found = impl_->entries.find(key);
  if (found != impl_->entries.end() && found->second.request == request) {
    found->second.frame = impl_->frame;
    return found->second.shaped;
  }
  auto shaped = shape(request.text, request.runs, request);
  if (request.ellipsis && request.wrap_width && shaped->size_.width > *request.wrap_width + 0.01f) {
    // Cut the first line where "…" still fits, keeping the runs' styles.
    const float limit = *request.wrap_width;
    const QTextLine first = shaped->layout.lineAt(0);
    Font last_font = request.runs.empty() ? Font{} : request.runs.back().font;
    const float ellipsis_w = measure_line(kEllipsis, last_font, request.line_height).width;
    int cut16 = first.xToCursor(std::max(0.f, limit - ellipsis_w), QTextLine::CursorOnCharacter);
    for (;;) {
      std::size_t cut = shaped->map_.byte_of(static_cast<std::size_t>(std::max(0, cut16)));
      while (cut > 0 && request.text[cut - 1] == ' ')
        --cut;
      std::string cut_text = request.text.substr(0, cut) + std::string(kEllipsis);
      std::vector<TextRun> runs;
      std::size_t at = 0;
      for (const auto& run : request.runs) {
        if (at >= cut)
          break;
        runs.push_back(run);
        runs.back().len = std::min(run.len, cut - at);
        at += run.len;
      }
      if (runs.empty() && !request.runs.empty())
        runs.push_back(request.runs.front()), runs.back().len = 0;
      if (!runs.empty())
        runs.back().len += kEllipsis.size();
      TextLayoutRequest one = request;
      one.nowrap = true;
      auto cut_shaped = shape(cut_text, runs, one);
      if (cut_shaped->size_.width <= limit + 0.01f || cut16 <= 0) {
        cut_shaped->truncated_ = true;
        shaped = cut_shaped;
        break;
      }
      --cut16;
    }
  }
  // Looked up again: measuring the ellipsis may have added entries.
  impl_->entries[key] = Impl::Entry{request, shaped, impl_->frame};
  return shaped;
}

Size TextSystem::measure_line(std::string_view text, const Font& font, float line_height) {
  TextLayoutRequest r;
  r.text = std::string(text);
  TextRun run;
  run.len = text.size();
  run.font = font;
  run.color = black();
  r.runs = {run};
  r.line_height = line_height;
  return layout(r)->size();
}

void TextSystem::finish_frame() {
  std::erase_if(impl_->entries, [&](const auto& e) { return e.second.frame != impl_->frame; });
  ++impl_->frame;
}

std::size_t TextSystem::cached() const {
  return impl_->entries.size();
}

}  // namespace ui
