#include "core/markup/markup.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace core_markup {
namespace {

using Text = std::u32string;

Text decode(std::string_view bytes) {
  Text out;
  out.reserve(bytes.size());
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(bytes.size());
  const auto* s = reinterpret_cast<const std::uint8_t*>(bytes.data());
  while (i < length) {
    UChar32 c;
    U8_NEXT(s, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  char buffer[4];
  std::int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, static_cast<UChar32>(c), error);
  if (error)
    return;
  out.append(buffer, static_cast<std::size_t>(length));
}

std::string encode(const char32_t* begin, const char32_t* end) {
  std::string out;
  out.reserve(static_cast<std::size_t>(end - begin));
  for (auto* p = begin; p != end; ++p)
    append_utf8(out, *p);
  return out;
}

bool is_space(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_alphanumeric(char32_t c) {
  auto cp = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC))
    return true;
  auto type = u_charType(cp);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool starts_with(const Text& text, std::size_t at, std::u32string_view prefix) {
  return std::u32string_view(text).substr(at).starts_with(prefix);
}

bool looks_like_url(std::u32string_view text) {
  if (!text.starts_with(U"https://") && !text.starts_with(U"http://") && !text.starts_with(U"www."))
    return false;
  for (char32_t c : text) {
    if (is_space(c))
      return false;
  }
  return true;
}

MarkupStyle inside_style(MarkupStyle outer, char32_t delimiter) {
  if (outer == MarkupStyle::Plain) {
    switch (delimiter) {
      case U'*':
        return MarkupStyle::Bold;
      case U'_':
        return MarkupStyle::Italic;
      case U'~':
        return MarkupStyle::Strike;
      default:
        return MarkupStyle::Code;
    }
  }
  if ((outer == MarkupStyle::Bold && delimiter == U'_') ||
      (outer == MarkupStyle::Italic && delimiter == U'*')) {
    return MarkupStyle::BoldItalic;
  }
  return outer;
}

class InlineParser {
 public:
  InlineParser(const Text& text, MarkupStyle outer) : t_(text), outer_(outer) {}

  std::vector<MarkupSpan> run() {
    std::size_t i = 0;
    while (i < t_.size()) {
      auto next = construct_at(i);
      if (next) {
        i = *next;
      } else {
        pending_.push_back(t_[i]);
        ++i;
      }
    }
    flush();
    return std::move(spans_);
  }

 private:
  bool boundary(std::size_t i) const {
    if (i == 0)
      return true;
    char32_t before = t_[i - 1];
    return is_space(before) || before == U'"' || before == U'\'' || before == U'(' || before == U'>' ||
           before == U'[';
  }

  std::string slice(std::size_t from, std::size_t to) const {
    return encode(t_.data() + from, t_.data() + to);
  }

  void flush() {
    if (pending_.empty())
      return;
    spans_.push_back({encode(pending_.data(), pending_.data() + pending_.size()), std::nullopt, outer_});
    pending_.clear();
  }

  // Inside a styled region every construct takes the region's style.
  void add(std::string text, std::optional<std::string> target, MarkupStyle own) {
    flush();
    spans_.push_back({std::move(text), std::move(target), outer_ == MarkupStyle::Plain ? own : outer_});
  }

  // Where a search for one kind of character stopped: every search the parser makes starts no
  // earlier than the one before it of the same kind, so a stop found once answers the later
  // searches that start before it, and each kind's searches scan the line once in all. That
  // keeps a line of unclosed openers linear instead of a scan to its end from each of them.
  struct Search {
    std::size_t from = 0;
    std::size_t at = 0;
    bool done = false;
  };

  template <class Stop>
  std::size_t search(Search& memo, std::size_t from, Stop stop) const {
    if (memo.done && from >= memo.from && from <= memo.at)
      return memo.at;
    std::size_t at = from;
    while (at < t_.size() && !stop(at))
      ++at;
    memo = {from, at, true};
    return at;
  }

  // The first `c` at or after `from`, else the end of the text.
  std::size_t find(char32_t c, std::size_t from) {
    Search* memo = c == U'>' ? &after_angle_ : c == U']' ? &after_bracket_ : &after_paren_;
    return search(*memo, from, [&](std::size_t at) { return t_[at] == c; });
  }

  // True when [from, to) holds no white space.
  bool no_space(std::size_t from, std::size_t to) {
    return search(space_, from, [&](std::size_t at) { return is_space(t_[at]); }) >= to;
  }

  bool url_at(std::size_t from, std::size_t to) {
    std::u32string_view text(t_.data() + from, to - from);
    return (text.starts_with(U"https://") || text.starts_with(U"http://") || text.starts_with(U"www.")) &&
           no_space(from, to);
  }

  // The position after the construct that starts at i, if one does.
  std::optional<std::size_t> construct_at(std::size_t i) {
    const char32_t c = t_[i];
    const bool open = boundary(i);
    if (c == U'<' && open) {
      auto close = find(U'>', i + 1);
      if (close < t_.size()) {
        if (url_at(i + 1, close)) {
          auto address = slice(i + 1, close);
          add(address, address, MarkupStyle::Link);
          return close + 1;
        }
      }
      return std::nullopt;
    }
    if (c == U'[' && open) {
      if (auto after = labelled_link(i))
        return after;
      return std::nullopt;
    }
    if (open &&
        (starts_with(t_, i, U"www.") || starts_with(t_, i, U"https://") || starts_with(t_, i, U"http://"))) {
      return bare_address(i);
    }
    if (c == U':' && open)
      return short_name(i);
    if (c == U'@' && open) {
      auto end = i + 1;
      while (end < t_.size() && (is_alphanumeric(t_[end]) || t_[end] == U'.'))
        ++end;
      if (end == i + 1)
        return std::nullopt;
      add(slice(i, end), std::nullopt, MarkupStyle::Mention);
      return end;
    }
    if (c == U'*' || c == U'_' || c == U'~' || c == U'`')
      return emphasis(i, open);
    return std::nullopt;
  }

  // Nothing is copied out of the line before the link is known to hold, so a failed attempt
  // costs no more than its searches.
  std::optional<std::size_t> labelled_link(std::size_t i) {
    auto close_bracket = find(U']', i + 1);
    if (close_bracket + 1 >= t_.size() || t_[close_bracket + 1] != U'(')
      return std::nullopt;
    auto close_paren = find(U')', close_bracket + 2);
    if (close_paren >= t_.size())
      return std::nullopt;
    const std::size_t address_at = close_bracket + 2;
    std::u32string_view address(t_.data() + address_at, close_paren - address_at);
    constexpr std::u32string_view kMention = U"mention:";
    if (address.starts_with(kMention) && close_bracket - i - 1 >= 2 && t_[i + 1] == U'@' &&
        close_paren > address_at + kMention.size() && no_space(address_at + kMention.size(), close_paren)) {
      add(slice(i + 1, close_bracket), slice(address_at + kMention.size(), close_paren),
          MarkupStyle::Mention);
      return close_paren + 1;
    }
    if (close_bracket > i + 1 && url_at(address_at, close_paren)) {
      add(slice(i + 1, close_bracket), slice(address_at, close_paren), MarkupStyle::Link);
      return close_paren + 1;
    }
    return std::nullopt;
  }

  std::size_t bare_address(std::size_t i) {
    auto end = i;
    while (end < t_.size() && !is_space(t_[end]))
      ++end;
    constexpr std::u32string_view kTrailing = U"!\"),.:;?";
    while (end > i && kTrailing.find(t_[end - 1]) != std::u32string_view::npos)
      --end;
    auto address = slice(i, end);
    auto target = starts_with(t_, i, U"www.") ? "https://" + address : address;
    add(address, target, MarkupStyle::Link);
    return end;
  }

  std::optional<std::size_t> short_name(std::size_t i) {
    constexpr std::size_t kLongest = 33;
    auto end = i + 1;
    while (end < t_.size() && end - i - 1 <= kLongest &&
           (is_alphanumeric(t_[end]) || t_[end] == U'_' || t_[end] == U'-')) {
      ++end;
    }
    auto length = end - i - 1;
    if (length == 0 || length > kLongest || end >= t_.size() || t_[end] != U':')
      return std::nullopt;
    add(slice(i + 1, end), std::nullopt, MarkupStyle::Emoji);
    return end + 1;
  }

  std::optional<std::size_t> emphasis(std::size_t i, bool open) {
    const char32_t delimiter = t_[i];
    if (delimiter != U'`' && !open)
      return std::nullopt;
    if (i + 2 >= t_.size())
      return std::nullopt;
    const char32_t first = t_[i + 1];
    if (is_space(first) || first == delimiter)
      return std::nullopt;
    Search& memo = delimiter == U'*'   ? closing_star_
                   : delimiter == U'_' ? closing_underscore_
                   : delimiter == U'~' ? closing_tilde_
                                       : closing_backtick_;
    const std::size_t close = search(memo, i + 2, [&](std::size_t at) {
      return t_[at] == U'\n' || (t_[at] == delimiter && !is_space(t_[at - 1]));
    });
    if (close >= t_.size() || t_[close] != delimiter)
      return std::nullopt;
    auto style = inside_style(outer_, delimiter);
    flush();
    if (delimiter == U'`') {
      spans_.push_back({slice(i + 1, close), std::nullopt, style});
    } else {
      Text inside(t_.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  t_.begin() + static_cast<std::ptrdiff_t>(close));
      for (auto& span : InlineParser(inside, style).run())
        spans_.push_back(std::move(span));
    }
    return close + 1;
  }

  const Text& t_;
  MarkupStyle outer_;
  Search after_angle_, after_bracket_, after_paren_, space_;
  Search closing_star_, closing_underscore_, closing_tilde_, closing_backtick_;
  Text pending_;
  std::vector<MarkupSpan> spans_;
};

std::string_view trim_leading_space(std::string_view line) {
  auto text = decode(line);
  std::size_t skip = 0;
  std::size_t bytes = 0;
  while (skip < text.size() && is_space(text[skip])) {
    std::string encoded;
    append_utf8(encoded, text[skip]);
    bytes += encoded.size();
    ++skip;
  }
  return line.substr(bytes);
}

std::string trim_space(std::string_view text) {
  auto points = decode(text);
  std::size_t begin = 0, end = points.size();
  while (begin < end && is_space(points[begin]))
    ++begin;
  while (end > begin && is_space(points[end - 1]))
    --end;
  return encode(points.data() + begin, points.data() + end);
}

std::optional<MarkupBlock> list_item(std::string_view trimmed) {
  for (std::string_view bullet : {"- ", "* ", "• "}) {
    if (trimmed.starts_with(bullet))
      return ListItem{"•", parse_inline(trimmed.substr(bullet.size())), false};
  }
  std::size_t digits = 0;
  while (digits < trimmed.size() && digits < 4 && trimmed[digits] >= '0' && trimmed[digits] <= '9')
    ++digits;
  if (digits == 0 || digits > 3 || trimmed.size() < digits + 2)
    return std::nullopt;
  if ((trimmed[digits] != '.' && trimmed[digits] != ')') || trimmed[digits + 1] != ' ')
    return std::nullopt;
  return ListItem{std::string(trimmed.substr(0, digits)) + ".", parse_inline(trimmed.substr(digits + 2)),
                  true};
}

}  // namespace

bool looks_like_url(std::string_view text) {
  return looks_like_url(std::u32string_view(decode(text)));
}

std::vector<MarkupSpan> parse_inline(std::string_view text, MarkupStyle outer) {
  auto points = decode(text);
  return InlineParser(points, outer).run();
}

std::vector<MarkupBlock> parse(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0;;) {
    auto end = text.find('\n', from);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }

  std::vector<MarkupBlock> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto line = lines[i];
    auto trimmed = trim_leading_space(line);
    if (trimmed.starts_with("```")) {
      Code code{trim_space(trimmed.substr(3)), {}};
      bool first = true;
      for (++i; i < lines.size() && !trim_leading_space(lines[i]).starts_with("```"); ++i) {
        if (!first)
          code.body.push_back('\n');
        code.body.append(lines[i]);
        first = false;
      }
      blocks.push_back(std::move(code));
    } else if (trimmed.starts_with('>')) {
      auto rest = trimmed.substr(trimmed.starts_with("> ") ? 2 : 1);
      blocks.push_back(Quote{parse_inline(rest)});
    } else if (auto item = list_item(trimmed)) {
      blocks.push_back(std::move(*item));
    } else if (trimmed.empty()) {
      blocks.push_back(Blank{});
    } else {
      blocks.push_back(Paragraph{parse_inline(line)});
    }
  }
  return blocks;
}

}  // namespace core_markup
