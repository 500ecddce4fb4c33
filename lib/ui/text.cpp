#include "lib/ui/text.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>

#include "lib/ui/detail/qt_text.h"

namespace ui {
namespace {

constexpr std::string_view kEllipsis = "\u2026";

float logical_dpi() {
  static const float dpi = [] {
    if (auto* screen = QGuiApplication::primaryScreen()) return static_cast<float>(screen->logicalDotsPerInchY());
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

QColor qcolor(Rgba c) { return QColor::fromRgbF(c.r, c.g, c.b, c.a); }

std::size_t mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

// Builds the layout of `text` (already cut if need be) with `runs` over it.
std::shared_ptr<detail::QtShapedText> shape(const std::string& text, const std::vector<TextRun>& runs,
                                            const TextLayoutRequest& req) {
  auto out = std::make_shared<detail::QtShapedText>();
  out->text_ = text;
  out->line_height_ = req.line_height;
  const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));

  // UTF-16 unit -> UTF-8 byte offset.
  out->byte_of_utf16.reserve(static_cast<std::size_t>(qtext.size()) + 1);
  {
    std::uint32_t byte = 0;
    for (qsizetype i = 0; i < qtext.size(); ++i) {
      out->byte_of_utf16.push_back(byte);
      const char16_t u = qtext[i].unicode();
      if (QChar::isHighSurrogate(u)) {
        out->byte_of_utf16.push_back(byte);
        ++i;
        byte += 4;
      } else {
        byte += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
      }
    }
    out->byte_of_utf16.push_back(byte);
  }
  auto utf16_of_byte = [&](std::size_t byte) {
    auto it = std::lower_bound(out->byte_of_utf16.begin(), out->byte_of_utf16.end(), byte);
    return static_cast<int>(it - out->byte_of_utf16.begin());
  };

  QList<QTextLayout::FormatRange> formats;
  std::size_t at = 0;
  for (const auto& run : runs) {
    if (at >= text.size()) break;
    const std::size_t end = std::min(text.size(), at + run.len);
    QTextLayout::FormatRange range;
    range.start = utf16_of_byte(at);
    range.length = utf16_of_byte(end) - range.start;
    range.format.setFont(qfont(run.font));
    range.format.setForeground(qcolor(run.color.fade(run.fade)));
    if (run.background) range.format.setBackground(qcolor(*run.background));
    if (run.underline) {
      range.format.setFontUnderline(true);
      range.format.setUnderlineStyle(run.underline->wavy ? QTextCharFormat::WaveUnderline
                                                         : QTextCharFormat::SingleUnderline);
      if (run.underline->color) range.format.setUnderlineColor(qcolor(*run.underline->color));
    }
    if (run.strikethrough) range.format.setFontStrikeOut(true);
    formats.push_back(range);
    at = end;
  }

  out->layout.setText(qtext);
  out->layout.setFont(runs.empty() ? QFont() : qfont(runs.front().font));
  QTextOption option;
  option.setWrapMode(req.wrap_width && !req.nowrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  out->layout.setTextOption(option);
  out->layout.setFormats(formats);
  out->layout.setCacheEnabled(true);
  out->layout.beginLayout();
  float y = 0;
  float width = 0;
  for (;;) {
    QTextLine line = out->layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(req.wrap_width && !req.nowrap ? std::max(0.f, *req.wrap_width) : 1e7);
    // Each line takes the line height, its glyphs centred in it.
    line.setPosition(QPointF(0, y + (req.line_height - line.ascent() - line.descent()) / 2));
    width = std::max(width, static_cast<float>(line.naturalTextWidth()));
    y += req.line_height;
  }
  out->layout.endLayout();
  out->size_ = {width, y};
  return out;
}

}  // namespace

std::size_t detail::QtShapedText::index_for_point(Point p) const {
  if (layout.lineCount() == 0) return 0;
  int line_no = std::clamp(static_cast<int>(std::floor(p.y / line_height_)), 0, layout.lineCount() - 1);
  const QTextLine line = layout.lineAt(line_no);
  const int cursor = line.xToCursor(p.x, QTextLine::CursorBetweenCharacters);
  return byte_of_utf16[static_cast<std::size_t>(std::clamp<int>(cursor, 0, static_cast<int>(byte_of_utf16.size()) - 1))];
}

Point detail::QtShapedText::position_for_index(std::size_t index) const {
  auto it = std::lower_bound(byte_of_utf16.begin(), byte_of_utf16.end(), static_cast<std::uint32_t>(index));
  const int pos16 = static_cast<int>(it - byte_of_utf16.begin());
  if (layout.lineCount() == 0) return {};
  const QTextLine line = layout.lineForTextPosition(pos16);
  const QTextLine use = line.isValid() ? line : layout.lineAt(layout.lineCount() - 1);
  return {static_cast<float>(use.cursorToX(pos16)), static_cast<float>(use.lineNumber()) * line_height_};
}

std::string resolve_family(std::string_view family) {
  // Windows faces the themes name, mapped to what a Linux desktop has.
  static const auto available = QFontDatabase::families();
  const QString wanted = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  if (available.contains(wanted)) return std::string(family);
  if (family.starts_with("Segoe UI") || family == "Inter") {
    for (const char* f : {"Inter", "Noto Sans", "DejaVu Sans"})
      if (available.contains(f)) return f;
  }
  if (family == "JetBrains Mono" || family == "Consolas") {
    for (const char* f : {"JetBrains Mono", "DejaVu Sans Mono"})
      if (available.contains(f)) return f;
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
    h = mix(h, std::hash<float>()(run.font.size) ^ (static_cast<std::size_t>(run.font.weight) << 1) ^ run.font.italic);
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
      std::size_t cut = shaped->byte_of_utf16[static_cast<std::size_t>(std::max(0, cut16))];
      while (cut > 0 && request.text[cut - 1] == ' ') --cut;
      std::string cut_text = request.text.substr(0, cut) + std::string(kEllipsis);
      std::vector<TextRun> runs;
      std::size_t at = 0;
      for (const auto& run : request.runs) {
        if (at >= cut) break;
        runs.push_back(run);
        runs.back().len = std::min(run.len, cut - at);
        at += run.len;
      }
      if (runs.empty() && !request.runs.empty()) runs.push_back(request.runs.front()), runs.back().len = 0;
      if (!runs.empty()) runs.back().len += kEllipsis.size();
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

std::size_t TextSystem::cached() const { return impl_->entries.size(); }

}  // namespace ui
