#pragma once

// Text through Qt's shaping behind our own interface: a ShapedText is laid out
// once and both measured and drawn, so layout measures exactly what is painted.
// Offsets are UTF-8 byte offsets unless a name says UTF-16.

#include <cstddef>
#include <memory>
#include <optional>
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

struct TextLayoutRequest {
  std::string text;
  std::vector<TextRun> runs;
  std::optional<float> wrap_width;  // the width lines break at; none: one line per paragraph
  float line_height = 18;           // px
  bool nowrap = false;              // never break lines, even with a wrap width
  // With a wrap width: cut the last line with "…" where it would overflow.
  bool ellipsis = false;
  bool operator==(const TextLayoutRequest&) const = default;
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
  // Called at the end of each frame: forgets layouts that were not used in it.
  void finish_frame();
  std::size_t cached() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
