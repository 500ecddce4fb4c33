#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "scrivlane/doc/para.h"
#include "scrivlane/doc/symbols.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

bool is_alnum(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
         u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool in(char32_t c, char32_t lo, char32_t hi) {
  return c >= lo && c <= hi;
}

// Grapheme-cluster boundaries of a UTF-8 text, as byte offsets.
class Graphemes {
 public:
  explicit Graphemes(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    text_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    brk_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_SUCCESS(status))
      ubrk_setUText(brk_, text_, &status);
    ok_ = U_SUCCESS(status);
  }
  ~Graphemes() {
    if (brk_)
      ubrk_close(brk_);
    if (text_)
      utext_close(text_);
  }
  Graphemes(const Graphemes&) = delete;
  Graphemes& operator=(const Graphemes&) = delete;
  bool ok() const { return ok_; }
  std::int64_t following(std::uint64_t off) { return ubrk_following(brk_, static_cast<int32_t>(off)); }
  std::int64_t preceding(std::uint64_t off) { return ubrk_preceding(brk_, static_cast<int32_t>(off)); }
  bool is_boundary(std::uint64_t off) { return ubrk_isBoundary(brk_, static_cast<int32_t>(off)) != 0; }

 private:
  UText* text_ = nullptr;
  UBreakIterator* brk_ = nullptr;
  bool ok_ = false;
};

bool refuses_stop_at(char32_t c) {
  return in(c, 0x102B, 0x103E) || in(c, 0x1056, 0x1059) || in(c, 0x105E, 0x1060) || in(c, 0x1062, 0x1064) ||
         in(c, 0x1067, 0x106D) || in(c, 0x1071, 0x1074) || in(c, 0x1082, 0x108D) || c == 0x108F ||
         in(c, 0x109A, 0x109D) || in(c, 0x17B4, 0x17D1) || c == 0x17D3 || c == 0x17DD ||
         in(c, 0x1A55, 0x1A5E) || in(c, 0x1A61, 0x1A7C) || c == 0x1A7F || c == 0xA9E5 ||
         in(c, 0xAA7B, 0xAA7D);
}

}  // namespace

std::string InlineObject::plain_text() const {
  if (auto f = get_if<Field>())
    return f->result;
  if (auto e = get_if<Equation>())
    return e->linear;
  if (auto r = get_if<Ruby>())
    return r->base;
  if (is<PositionalTab>())
    return "\t";
  if (auto o = get_if<Opaque>())
    return o->text;
  return {};
}

bool is_word_char(char32_t c) {
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
           c == '_';
  if (c == 0x640 || c == 0x670 || c == 0x200C || c == 0x200D)
    return true;
  if (in(c, 0x300, 0x36F) || in(c, 0x610, 0x61A) || in(c, 0x64B, 0x65F) || in(c, 0x6D6, 0x6DC) ||
      in(c, 0x6DF, 0x6E8) || in(c, 0x6EA, 0x6ED) || in(c, 0x8D3, 0x8FF))
    return true;
  if (c == 0xFFFC)
    return false;
  return is_alnum(c);
}

std::size_t count_words(std::string_view text) {
  std::size_t words = 0;
  bool has_alnum = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    char32_t c = utf8::decode(text, i, len);
    i += len;
    if (utf8::is_white_space(c) || c == 0xFFFC) {
      if (has_alnum)
        ++words;
      has_alnum = false;
    } else if (!has_alnum && is_alnum(c)) {
      has_alnum = true;
    }
  }
  return words + (has_alnum ? 1 : 0);
}

bool is_caret_stop(std::string_view text, std::uint64_t off) {
  if (off == 0 || off >= text.size())
    return true;
  if (!utf8::is_boundary(text, off))
    return false;
  Graphemes g(text);
  if (g.ok() && !g.is_boundary(off))
    return false;
  char32_t before = utf8::decode_at(text, utf8::prev_boundary(text, off));
  if (before == 0x1039 || before == 0x17D2 || before == 0x1A60)
    return false;
  return !refuses_stop_at(utf8::decode_at(text, off));
}

std::string Paragraph::plain_text() const {
  return plain_text_without_ranges({});
}

std::string Paragraph::plain_text_without_ranges(std::vector<ByteRange> ranges) const {
  std::sort(ranges.begin(), ranges.end());
  std::string out;
  out.reserve(text.size());
  std::size_t r = 0, k = 0;
  for (std::size_t i = 0; i < text.size();) {
    while (r < ranges.size() && ranges[r].second <= i)
      ++r;
    const bool skip = r < ranges.size() && ranges[r].first <= i && i < ranges[r].second;
    if (utf8::is_object_at(text, i)) {
      if (!skip && k < objects.size())
        out += objects[k].plain_text();
      ++k;
      i += 3;
      continue;
    }
    std::size_t len = 0;
    utf8::decode(text, i, len);
    if (!skip)
      out.append(text, i, len);
    i += len;
  }
  return out;
}

std::string Paragraph::plain_text_mapped() const {
  std::string out;
  std::size_t k = 0;
  std::uint64_t start = 0;
  std::size_t r = 0;
  for (std::size_t i = 0; i < text.size();) {
    while (r < runs.size() && start + runs[r].len <= i)
      start += runs[r++].len;
    if (utf8::is_object_at(text, i)) {
      if (k < objects.size())
        out += objects[k].plain_text();
      ++k;
      i += 3;
      continue;
    }
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    std::uint32_t mapped = 0xFFFFFFFF;
    if (r < runs.size()) {
      const CharProps& p = runs[r].props;
      const bool sym_set = p.symFont && !utf8::trim_white_space(*p.symFont).empty();
      const std::string_view font = sym_set  ? std::string_view(*p.symFont)
                                    : p.font ? std::string_view(*p.font)
                                             : "";
      if ((c >= 0xF020 && c <= 0xF0FF) || (c >= 0x20 && c <= 0xFF && c != 0xAD))
        mapped = symbol_font_char(font, c);
    }
    if (mapped == 0xFFFFFFFF)
      out.append(text, i, len);
    else
      utf8::append(out, mapped);
    i += len;
  }
  return out;
}

const CharProps& Paragraph::props_at(std::uint64_t off) const {
  if (off == 0)
    return runs.empty() ? mark : runs.front().props;
  std::uint64_t s = 0;
  for (const Run& run : runs) {
    const std::uint64_t e = s + run.len;
    if (e > off || (e == off && s < off))
      return run.props;
    s = e;
  }
  return mark;
}

const InlineObject* Paragraph::object_at(std::uint64_t off) const {
  if (!utf8::is_boundary(text, off) || !utf8::is_object_at(text, off))
    return nullptr;
  const std::size_t k = utf8::count_objects(text, off);
  return k < objects.size() ? &objects[k] : nullptr;
}

InlineObject* Paragraph::object_at_mut(std::uint64_t off) {
  return const_cast<InlineObject*>(static_cast<const Paragraph*>(this)->object_at(off));
}

namespace {

// Walks of the word and sentence queries over a paragraph's characters.
struct Walker {
  std::string_view s;
  char32_t at(std::uint64_t off) const { return utf8::decode_at(s, off); }
  std::uint64_t next(std::uint64_t off) const {
    std::size_t len = 0;
    utf8::decode(s, off, len);
    return off + len;
  }
  std::uint64_t prev(std::uint64_t off) const { return utf8::prev_boundary(s, off); }
};

}  // namespace

ByteRange Paragraph::word_at(std::uint64_t off) const {
  const Walker w{text};
  const std::uint64_t o = utf8::floor_boundary(text, off);
  std::uint64_t start = o;
  while (start > 0 && is_word_char(w.at(w.prev(start))))
    start = w.prev(start);
  std::uint64_t end = o;
  while (end < text.size() && is_word_char(w.at(end)))
    end = w.next(end);
  if (start == o && end == o && o < text.size())
    end = w.next(o);
  while (end < text.size() && text[end] == ' ')
    ++end;
  return {start, end};
}

ByteRange Paragraph::sentence_at(std::uint64_t off) const {
  const Walker w{text};
  const std::uint64_t o = utf8::floor_boundary(text, off);
  auto terminator = [](char32_t c) { return c == '.' || c == '!' || c == '?'; };
  std::uint64_t start = 0;
  bool seen = false;
  for (std::uint64_t i = 0; i < text.size() && i <= o; i = w.next(i)) {
    const char32_t c = w.at(i);
    if (seen) {
      if (c == ' ')
        continue;
      seen = false;
      start = i;
    }
    if (terminator(c))
      seen = true;
  }
  seen = o > 0 && o < text.size() && terminator(w.at(w.prev(o))) && text[o] == ' ';
  std::uint64_t end = o;
  for (; end < text.size(); end = w.next(end)) {
    const char32_t c = w.at(end);
    if (seen) {
      if (c != ' ')
        break;
    } else if (terminator(c)) {
      seen = true;
    }
  }
  return {start, end};
}

std::uint64_t Paragraph::prev_word_start(std::uint64_t off) const {
  const Walker w{text};
  std::uint64_t o = utf8::floor_boundary(text, off);
  while (o > 0 && !is_word_char(w.at(w.prev(o))))
    o = w.prev(o);
  while (o > 0 && is_word_char(w.at(w.prev(o))))
    o = w.prev(o);
  return o;
}

std::uint64_t Paragraph::next_word_stop(std::uint64_t off) const {
  const Walker w{text};
  std::uint64_t o = utf8::floor_boundary(text, off);
  if (o >= text.size())
    return text.size();
  auto is_space = [](char32_t c) { return c == 0x20 || c == 0xA0; };
  const char32_t c = w.at(o);
  if (is_word_char(c) && c != '\'') {
    while (o < text.size() && is_word_char(w.at(o)))
      o = w.next(o);
    if (o < text.size() && is_space(w.at(o)))
      while (o < text.size() && is_space(w.at(o)))
        o = w.next(o);
    return o;
  }
  o = w.next(o);
  while (o < text.size() && is_space(w.at(o)))
    o = w.next(o);
  return o;
}

std::uint64_t Paragraph::next_caret_stop(std::uint64_t off) const {
  std::uint64_t o = utf8::floor_boundary(text, off);
  Graphemes g(text);
  while (o < text.size()) {
    std::int64_t b = g.ok() ? g.following(o) : -1;
    o = b < 0 ? text.size() : static_cast<std::uint64_t>(b);
    if (is_caret_stop(text, o))
      return o;
  }
  return text.size();
}

std::uint64_t Paragraph::prev_caret_stop(std::uint64_t off) const {
  std::uint64_t o = utf8::floor_boundary(text, off);
  Graphemes g(text);
  while (o > 0) {
    std::int64_t b = g.ok() ? g.preceding(o) : -1;
    o = b < 0 ? 0 : static_cast<std::uint64_t>(b);
    if (is_caret_stop(text, o))
      return o;
  }
  return 0;
}

std::uint64_t Paragraph::backspace_stop(std::uint64_t off) const {
  const std::uint64_t o = utf8::floor_boundary(text, off);
  if (o > 0) {
    const std::uint64_t p = utf8::prev_boundary(text, o);
    const char32_t c = utf8::decode_at(text, p);
    if (in(c, 0x900, 0xDFF) || in(c, 0xE00, 0xFFF) || in(c, 0x1000, 0x109F) || in(c, 0x1780, 0x17FF) ||
        in(c, 0x1A20, 0x1AAF) || in(c, 0x1B00, 0x1B7F) || in(c, 0xA980, 0xA9FF) || in(c, 0xAA60, 0xAA7F))
      return p;
  }
  return prev_caret_stop(o);
}

namespace {

template <class Obj, class F>
void visit_text_box_refs(Obj& obj, F& f) {
  if (auto* shape = obj.template get_if<Shape>()) {
    f(shape->story);
  } else if (auto* group = obj.template get_if<Group>()) {
    for (auto& child : group->children)
      if (child.obj)
        visit_text_box_refs(*child.obj, f);
  }
}

}  // namespace

std::vector<std::uint32_t> Paragraph::text_box_story_ids() const {
  std::vector<std::uint32_t> ids;
  auto collect = [&](const std::optional<std::uint32_t>& ref) {
    if (ref)
      ids.push_back(*ref);
  };
  for (const InlineObject& obj : objects)
    visit_text_box_refs(obj, collect);
  return ids;
}

void Paragraph::for_each_text_box_ref(const std::function<void(std::optional<std::uint32_t>&)>& f) {
  auto visit = [&](std::optional<std::uint32_t>& ref) {
    if (ref)
      f(ref);
  };
  for (InlineObject& obj : objects)
    visit_text_box_refs(obj, visit);
}

}  // namespace scrivlane_doc
