#pragma once

// Text through Qt's shaping behind our own interface: a ShapedText is laid out
// once and both measured and drawn, so layout measures exactly what is painted.
// Offsets are UTF-8 byte offsets unless a name says UTF-16.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lib/ui/geometry.h"
#include "lib/ui/style.h"

namespace ui {

struct Font {
  std::string family;
  float size = 14;
  int weight = 400;
  bool italic = false;
  bool operator==(const Font&) const = default;
};

// A styled stretch of the text: `len` bytes of UTF-8.
struct TextRun {
  std::size_t len = 0;
  Font font;
  Rgba color;
  std::optional<Rgba> background;
  std::optional<Decoration> underline;
  std::optional<Decoration> strikethrough;
  float fade = 1;  // multiplies the colour's alpha
  bool operator==(const TextRun&) const = default;
};

// Offsets of one UTF-8 text in UTF-16 code units (what platform text input
// speaks) and back. A UTF-16 offset inside a surrogate pair maps to the
// character's start; a byte offset inside a character to the character's start.
class Utf16Map {
 public:
  Utf16Map() : byte_of_utf16_{0} {}
  explicit Utf16Map(std::string_view utf8);
  std::size_t utf16_size() const { return byte_of_utf16_.size() - 1; }
  std::size_t utf8_size() const { return byte_of_utf16_.back(); }
  std::size_t utf16_of(std::size_t byte) const;
  std::size_t byte_of(std::size_t utf16) const;

 private:
  std::vector<std::uint32_t> byte_of_utf16_;  // one past the end included
};

// Boundaries in UTF-8 text, by Unicode's rules (ICU): user-perceived characters
// (a flag, an emoji with modifiers, a letter with marks move as one) and words.
std::size_t next_grapheme(std::string_view text, std::size_t offset);
std::size_t prev_grapheme(std::string_view text, std::size_t offset);
// The start of the next word at or after `offset` ends (for Ctrl+Right), and the
// start of the word before `offset` (for Ctrl+Left); spaces and punctuation are skipped.
std::size_t next_word_end(std::string_view text, std::size_t offset);
std::size_t prev_word_start(std::string_view text, std::size_t offset);
// The word around `offset` (double-click selection); an empty range between words.
std::pair<std::size_t, std::size_t> word_at(std::string_view text, std::size_t offset);

// Room in the text for an inline element (a custom emoji, a mention chip): it
// stands at an U+FFFC character of the text and flows and wraps with it.
struct InlineBox {
  Size size;
  bool operator==(const InlineBox&) const = default;
};

struct TextLayoutRequest {
  std::string text;
  std::vector<TextRun> runs;
  std::optional<float> wrap_width;  // the width lines break at; none: one line per paragraph
  float line_height = 18;           // px
  bool nowrap = false;              // never break lines, even with a wrap width
  // With a wrap width: cut the last line with "…" where it would overflow.
  bool ellipsis = false;
  // How lines sit in the wrap width (with no wrap width all start at 0).
  TextAlign align = TextAlign::Start;
  // One for each U+FFFC of the text, in order.
  std::vector<InlineBox> inline_boxes;
  bool operator==(const TextLayoutRequest&) const = default;
};

// A laid-out line: its bytes, its top and its height (lines holding taller
// inline boxes grow), and where its text starts and how wide it is.
struct TextLine {
  std::size_t start = 0, end = 0;
  float top = 0, height = 0;
  float left = 0, width = 0;
};

class ShapedText {
 public:
  virtual ~ShapedText() = default;
  virtual Size size() const = 0;
  virtual std::size_t line_count() const = 0;
  virtual float line_height() const = 0;
  // The byte offset nearest to `p` (relative to the text's origin).
  virtual std::size_t index_for_point(Point p) const = 0;
  // The caret position of byte offset `index` (top of its line).
  virtual Point position_for_index(std::size_t index) const = 0;
  // The text as laid out (after an ellipsis cut).
  virtual const std::string& text() const = 0;
  virtual bool truncated() const = 0;
  virtual std::vector<TextLine> lines() const = 0;
  // The line holding byte offset `index` (the last line for the end).
  virtual std::size_t line_of(std::size_t index) const = 0;
  // One rectangle per line covered by bytes [start, end) (a selection).
  virtual std::vector<Bounds> rects_for_range(std::size_t start, std::size_t end) const = 0;
  // Where each inline box of the request landed, relative to the text's origin.
  virtual std::vector<Bounds> inline_box_bounds() const = 0;
  virtual const Utf16Map& utf16() const = 0;
};

// The family names our themes use are mapped to faces Linux has.
std::string resolve_family(std::string_view family);

class TextSystem {
 public:
  TextSystem();
  ~TextSystem();
  // Laid-out texts are kept while used in consecutive frames.
  std::shared_ptr<const ShapedText> layout(const TextLayoutRequest& request);
  // The same with the hash of the text and runs computed once by the caller
  // (`content_hash`), for callers that lay one text out at several widths.
  std::shared_ptr<const ShapedText> layout(const TextLayoutRequest& request, std::size_t content_hash);
  static std::size_t content_hash(const TextLayoutRequest& request);
  // Width and height of one unwrapped line in `font`.
  Size measure_line(std::string_view text, const Font& font, float line_height);
  // Makes the faces of a font file's bytes (TrueType, OpenType or a
  // collection) available by their family names, which it returns; empty when
  // the bytes are not a font.
  static std::vector<std::string> register_font(std::span<const std::uint8_t> bytes);
  // Called at the end of each frame: forgets layouts that were not used in it.
  void finish_frame();
  std::size_t cached() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
