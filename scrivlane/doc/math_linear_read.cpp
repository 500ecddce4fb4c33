#include <unicode/uchar.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scrivlane/doc/equation_text.h"
#include "scrivlane/doc/math_json.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_pos.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kStepLimit = 400000;
constexpr std::size_t kNestLimit = 64;

using Chars = std::u32string;
using Stops = std::u32string_view;

constexpr std::u32string_view kClosing = U")]}\u2309\u230B\u2524\u27E7\u27E9\u3009\u3017";
constexpr std::u32string_view kOpeners = U"([{\u2308\u230A\u27E6\u27E8\u3008\u3016";
constexpr std::u32string_view kPartners = U")]}\u2309\u230B\u27E7\u27E9\u3009\u3017";
constexpr std::u32string_view kBracketChars =
    U"()[]{}|\u2016\u2308\u2309\u230A\u230B\u27E6\u27E7\u27E8\u27E9";
constexpr std::u32string_view kGroupChars = U"\u23B4\u23B5\u23DC\u23DD\u23DE\u23DF";
constexpr std::u32string_view kSigns = U"+-\u00B1\u2212\u2213";

bool in(std::u32string_view set, char32_t c) {
  return set.find(c) != std::u32string_view::npos;
}
bool is_closing(char32_t c) {
  return in(kClosing, c);
}
bool is_combining(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x20D0 && c <= 0x20FF);
}
bool is_nary(char32_t c) {
  return (c >= 0x220F && c <= 0x2211) || (c >= 0x222B && c <= 0x2233) || (c >= 0x22C0 && c <= 0x22C3) ||
         c == 0x2A00 || c == 0x2A01 || c == 0x2A02 || c == 0x2A04 || c == 0x2A06 || c == 0x2A0C;
}
bool is_ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_letter(char32_t c) {
  return is_ascii_letter(c) || (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
}
bool is_limit_name(std::string_view w) {
  for (std::string_view n : {"Pr", "lim", "liminf", "limsup", "max", "min", "sup", "inf", "det", "gcd"})
    if (n == w)
      return true;
  return false;
}

MNode run_of(char32_t c) {
  std::string text;
  utf8::append(text, c);
  return MRun::plain(std::move(text));
}

std::string text_of(const Chars& chars, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i)
    utf8::append(out, chars[i]);
  return out;
}

bool operator_run(const MNode& n) {
  const MRun* r = n.get_if<MRun>();
  if (!r || r->text.empty())
    return false;
  for (std::size_t i = 0; i < r->text.size();) {
    std::size_t len = 0;
    if (!is_linear_operator(utf8::decode(r->text, i, len)))
      return false;
    i += len;
  }
  return true;
}

// A base whose brackets only group: "(...)" or bracket-less with one list gives that list.
MList unwrap_group(MNode base) {
  if (auto* d = base.get_if<MNode::Delim>();
      d && d->elems.size() == 1 &&
      ((d->beg == '(' && d->end == ')') || (d->beg == kNoMathChar && d->end == kNoMathChar)))
    return std::move(d->elems[0]);
  MList out;
  out.push_back(std::move(base));
  return out;
}

MNode bare_delim(MList list) {
  MNode::Delim d;
  d.beg = d.end = d.sep = kNoMathChar;
  d.elems.push_back(std::move(list));
  return d;
}

class LinearParser {
 public:
  LinearParser(Chars chars, std::size_t depth, std::size_t& steps)
      : chars_(std::move(chars)), depth_(depth), steps_(steps) {}

  MList parse_all() {
    MList out;
    while (pos_ < chars_.size()) {
      MList part = list({});
      for (MNode& n : part)
        out.push_back(std::move(n));
      if (pos_ < chars_.size())
        out.push_back(run_of(chars_[pos_++]));
    }
    return out;
  }

  // The content of an open-close construct: lists separated by "│".
  std::vector<MList> parse_parts() {
    std::vector<MList> parts{MList{}};
    while (pos_ < chars_.size()) {
      MList part = list(U"\u2502");
      for (MNode& n : part)
        parts.back().push_back(std::move(n));
      if (pos_ >= chars_.size())
        break;
      if (chars_[pos_] == 0x2502) {
        ++pos_;
        parts.emplace_back();
        if (exhausted(parts.back()))
          break;
      } else {
        parts.back().push_back(run_of(chars_[pos_++]));
      }
    }
    return parts;
  }

 private:
  struct Level {
    explicit Level(std::size_t& d) : d_(d) { ++d_; }
    ~Level() { --d_; }
    std::size_t& d_;
  };

  bool at_end() const { return pos_ >= chars_.size(); }
  char32_t peek(std::size_t ahead = 0) const {
    return pos_ + ahead < chars_.size() ? chars_[pos_ + ahead] : 0;
  }

  // One parse step; past the limits the rest of the text goes into `out` as one run.
  bool exhausted(MList& out) {
    ++steps_;
    if (steps_ <= kStepLimit && depth_ <= kNestLimit)
      return false;
    if (pos_ < chars_.size())
      out.push_back(MRun::plain(text_of(chars_, pos_, chars_.size())));
    pos_ = chars_.size();
    return true;
  }

  bool sign_operand_follows() const {
    return in(kSigns, peek()) && pos_ + 1 < chars_.size() && !is_linear_operator(peek(1));
  }

  MList list(Stops stops) {
    Level level(depth_);
    MList out;
    while (!at_end()) {
      if (exhausted(out))
        break;
      const char32_t c = peek();
      if (in(stops, c) || (is_closing(c) && !stops.empty()))
        break;
      if (c == '/' || c == 0x2044 || c == 0x2215 || c == 0xA6) {
        fraction(out, stops);
      } else if (c == '^' || c == '_') {
        script(out, stops);
      } else if (c == 0x252C || c == 0x2534) {
        ++pos_;
        MList lim = script_arg(stops);
        std::optional<MNode> base = take_last(out);
        if (base && math_nests_too_deep(*base)) {
          out.push_back(std::move(*base));
          out.push_back(run_of(c));
          for (MNode& n : lim)
            out.push_back(std::move(n));
          continue;
        }
        MNode::Lim l;
        l.upper = c == 0x2534;
        if (base)
          l.e = unwrap_group(std::move(*base));
        l.lim = std::move(lim);
        out.push_back(std::move(l));
      } else if (is_combining(c)) {
        ++pos_;
        if (!out.empty() && math_nests_too_deep(out.back())) {
          out.push_back(run_of(c));
          continue;
        }
        MNode::Acc a;
        a.chr = c;
        if (std::optional<MNode> base = take_last(out))
          a.e = unwrap_group(std::move(*base));
        out.push_back(std::move(a));
      } else if (c == ' ') {
        ++pos_;
        out.push_back(MRun::plain(" "));
      } else if (c == 0x2061 || c == 0x2592) {
        ++pos_;
      } else if (std::optional<MNode> p = primary(stops)) {
        out.push_back(std::move(*p));
      }
    }
    return out;
  }

  static std::optional<MNode> take_last(MList& list) {
    if (list.empty())
      return std::nullopt;
    MNode last = std::move(list.back());
    list.pop_back();
    return last;
  }

  void fraction(MList& out, Stops stops) {
    const char32_t c = chars_[pos_++];
    std::size_t from = out.size();
    while (from > 0 && !operator_run(out[from - 1]))
      --from;
    if (std::any_of(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
                    [](const MNode& n) { return math_nests_too_deep(n); })) {
      out.push_back(run_of(c));
      return;
    }
    MList num(std::make_move_iterator(out.begin() + static_cast<std::ptrdiff_t>(from)),
              std::make_move_iterator(out.end()));
    out.resize(from);
    if (num.size() == 1 && num[0].get_if<MNode::Delim>()) {
      const auto* d = num[0].get_if<MNode::Delim>();
      if (d->elems.size() == 1)
        num = unwrap_group(std::move(num[0]));
    }
    MNode::Frac f;
    f.kind = c == '/'      ? MNode::Frac::Kind::Bar
             : c == 0x2044 ? MNode::Frac::Kind::Skewed
             : c == 0x2215 ? MNode::Frac::Kind::Linear
                           : MNode::Frac::Kind::NoBar;
    f.num = std::move(num);
    f.den = operand(stops);
    out.push_back(std::move(f));
  }

  static bool can_be_base(const MNode& n) {
    const MRun* r = n.get_if<MRun>();
    if (!r)
      return true;
    if (r->text == " ")
      return false;
    return r->text.find('#') != std::string::npos || !operator_run(n);
  }

  void script(MList& out, Stops stops) {
    if (!out.empty() && can_be_base(out.back())) {
      const bool upper = chars_[pos_++] == '^';
      MList arg = script_arg(stops);
      if (math_nests_too_deep(out.back())) {
        out.push_back(run_of(upper ? '^' : '_'));
        for (MNode& n : arg)
          out.push_back(std::move(n));
        return;
      }
      out.push_back(attach_script_basic(take_last(out), upper, std::move(arg)));
      return;
    }
    MNode::Script pre;
    pre.kind = MNode::Script::Kind::Pre;
    while (!at_end() && (peek() == '^' || peek() == '_')) {
      const bool upper = chars_[pos_++] == '^';
      (upper ? pre.sup : pre.sub) = script_arg(stops);
    }
    if (peek() == 0x2592)
      ++pos_;
    pre.base = operand(stops);
    out.push_back(std::move(pre));
  }

  MNode brackets(char32_t opener, std::u32string_view closers) {
    std::u32string stops(closers);
    stops += U"\u2524\u2502";
    MNode::Delim d;
    d.beg = (opener == 0x3016) ? kNoMathChar : opener;
    d.end = kNoMathChar;
    d.grow = true;
    d.shp_match = false;
    while (true) {
      d.elems.push_back(list(stops));
      if (at_end())
        break;
      const char32_t c = peek();
      if (c == 0x2502) {
        ++pos_;
        if (exhausted(d.elems.back()))
          break;
        continue;
      }
      if (c == 0x2524) {
        ++pos_;
      } else if (in(closers, c)) {
        ++pos_;
        d.end = c == 0x3017 ? kNoMathChar : c;
      }
      break;
    }
    d.sep = d.elems.size() >= 2 ? U'|' : kNoMathChar;
    return d;
  }

  std::optional<MNode> open_close() {
    std::size_t level = 0, close = chars_.size();
    for (std::size_t i = pos_; i < chars_.size(); ++i) {
      if (chars_[i] == 0x251C) {
        ++level;
      } else if (chars_[i] == 0x2524) {
        if (level == 0) {
          close = i;
          break;
        }
        --level;
      }
    }
    if (close == chars_.size())
      return std::nullopt;
    Chars content = chars_.substr(pos_, close - pos_);
    pos_ = close + 1;
    MNode::Delim d;
    d.beg = d.end = kNoMathChar;
    if (!content.empty() && in(kBracketChars, content.front())) {
      d.beg = content.front();
      content.erase(0, 1);
    }
    if (!content.empty() && in(kBracketChars, content.back())) {
      const char32_t last = content.back();
      const std::size_t pair = kPartners.find(last);
      bool keep = false;
      if (pair != std::u32string_view::npos && last != 0x3009 && last != 0x3017) {
        const char32_t partner = kOpeners[pair];
        const auto rest = std::u32string_view(content).substr(0, content.size() - 1);
        keep = std::count(rest.begin(), rest.end(), partner) > std::count(rest.begin(), rest.end(), last);
      }
      if (!keep) {
        d.end = last;
        content.pop_back();
      }
    }
    LinearParser inner(std::move(content), depth_ + 1, steps_);
    d.elems = inner.parse_parts();
    d.sep = d.elems.size() >= 2 ? U'|' : kNoMathChar;
    return MNode(std::move(d));
  }

  std::optional<MNode> primary(Stops stops) {
    if (at_end())
      return std::nullopt;
    const char32_t c = peek();
    if (const std::size_t pair = kOpeners.find(c); pair != std::u32string_view::npos) {
      ++pos_;
      return brackets(c, kPartners.substr(pair, 1));
    }
    if (c == '|' || c == 0x2016) {
      ++pos_;
      if (std::find(chars_.begin() + static_cast<std::ptrdiff_t>(pos_), chars_.end(), c) != chars_.end())
        return brackets(c, std::u32string(1, c));
      return run_of(c);
    }
    if (c == 0x251C) {
      ++pos_;
      if (std::optional<MNode> d = open_close())
        return d;
      return brackets(kNoMathChar, U")]}\u27E9\u2309\u230B|\u2016");
    }
    if (c == 0xAF || c == 0x2581) {
      ++pos_;
      MNode::Bar b;
      b.top = c == 0xAF;
      b.e = operand(stops);
      return b;
    }
    if (c == 0x2588 || c == 0x25A0) {
      ++pos_;
      if (peek() != '(' || at_end())
        return run_of(c);
      ++pos_;
      MList inside = list(U")");
      if (peek() == ')' && !at_end())
        ++pos_;
      return build_math_array(std::move(inside), c == 0x25A0);
    }
    if (c == 0x25A1) {
      ++pos_;
      return MNode::Boxed{operand(stops)};
    }
    if (c == 0x25AD) {
      ++pos_;
      MNode::BorderBox b;
      b.e = operand(stops);
      return b;
    }
    if (c == 0x27E1) {
      ++pos_;
      MNode::Phant p;
      p.show = p.zero_wid = p.zero_asc = p.zero_desc = false;
      p.e = operand(stops);
      return p;
    }
    if (in(kGroupChars, c)) {
      ++pos_;
      MNode::GroupChr g;
      g.chr = c;
      g.top = c == 0x23B4 || c == 0x23DC || c == 0x23DE;
      ++group_char_depth_;
      g.e = operand(stops);
      --group_char_depth_;
      return g;
    }
    if (c == 0x221A || c == 0x221B || c == 0x221C) {
      ++pos_;
      MNode::Rad r;
      if (c != 0x221A)
        r.deg.push_back(MRun::plain(c == 0x221B ? "3" : "4"));
      MList e = operand(stops);
      auto amp = std::find_if(e.begin(), e.end(), [](const MNode& n) {
        const MRun* run = n.get_if<MRun>();
        return run && run->text == "&";
      });
      if (amp != e.end()) {
        r.deg.assign(std::make_move_iterator(e.begin()), std::make_move_iterator(amp));
        e.erase(e.begin(), amp + 1);
      }
      r.e = std::move(e);
      r.deg_hide = r.deg.empty();
      return r;
    }
    if (is_nary(c)) {
      ++pos_;
      MNode::Nary n;
      n.chr = c;
      n.grow = false;
      bool lower = false, upper = false;
      while (!at_end() && (peek() == '^' || peek() == '_')) {
        const bool up = chars_[pos_++] == '^';
        (up ? upper : lower) = true;
        (up ? n.sup : n.sub) = script_arg(stops);
      }
      if (!at_end() && peek() == 0x2592)
        ++pos_;
      if (!at_end() && peek() != ' ')
        n.e = operand(stops);
      n.sub_hide = !lower;
      n.sup_hide = !upper;
      return n;
    }
    if (is_ascii_letter(c))
      return word(stops);
    ++pos_;
    return run_of(c);
  }

  MNode word(Stops stops) {
    std::size_t end = pos_;
    while (end < chars_.size() && is_ascii_letter(chars_[end]))
      ++end;
    const std::string w = text_of(chars_, pos_, end);
    if (!is_math_function_name(w))
      return run_of(chars_[pos_++]);
    pos_ = end;
    MRun name_run = MRun::plain(w);
    name_run.sty = MSty::Plain;
    MNode name = name_run;
    const char32_t n = peek();
    if (!at_end() && ((n == '_' && is_limit_name(w)) || n == 0x252C || n == 0x2534)) {
      ++pos_;
      MNode::Lim l;
      l.upper = n == 0x2534;
      l.e.push_back(std::move(name));
      l.lim = script_arg(stops);
      name = std::move(l);
    } else if (!at_end() && (n == '^' || n == '_')) {
      for (int i = 0; i < 2 && !at_end() && (peek() == '^' || peek() == '_'); ++i) {
        const bool upper = chars_[pos_++] == '^';
        name = attach_script_basic(std::move(name), upper, script_arg(stops));
      }
    }
    if (!at_end() && (peek() == ' ' || peek() == 0x2061 || peek() == 0x2592))
      ++pos_;
    const char32_t a = peek();
    if (!at_end() && !in(stops, a) && !is_closing(a) && (!is_linear_operator(a) || in(U"+-\u2212", a))) {
      MList e = operand(stops);
      if (!e.empty()) {
        MNode::Func f;
        f.name.push_back(std::move(name));
        f.e = std::move(e);
        return f;
      }
    }
    return name;
  }

  // "(...)" or "〖...〗" read as a group: its one list, or the delimiter when it is more.
  MList bracket_group(char32_t c) {
    ++pos_;
    MNode d = brackets(c, c == '(' ? U")" : U"\u3017");
    auto* delim = d.get_if<MNode::Delim>();
    if (delim->elems.size() == 1 && (c == 0x3016 || delim->end == ')'))
      return std::move(delim->elems[0]);
    MList out;
    out.push_back(std::move(d));
    return out;
  }

  MList script_arg(Stops stops) {
    Level level(depth_);
    MList out;
    if (exhausted(out) || at_end())
      return out;
    const char32_t c = peek();
    if (c == '(' || c == 0x3016)
      return bracket_group(c);
    if (in(U"[{\u2308\u230A\u27E6\u27E8\u3008\u00AF\u221A\u221B\u221C\u2581\u2588\u25A0\u25A1\u25AD\u27E1",
           c) ||
        is_nary(c) || in(kGroupChars, c)) {
      if (std::optional<MNode> p = primary(stops))
        out.push_back(std::move(*p));
      return out;
    }
    if (sign_operand_follows()) {
      out.push_back(run_of(chars_[pos_++]));
      for (MNode& n : script_arg(stops))
        out.push_back(std::move(n));
      return out;
    }
    if (c >= '0' && c <= '9') {
      std::size_t end = pos_;
      while (end < chars_.size() && (is_linear_alnum(chars_[end]) || chars_[end] == '.'))
        ++end;
      out.push_back(MRun::plain(text_of(chars_, pos_, end)));
      pos_ = end;
      return out;
    }
    if (is_letter(c)) {
      std::size_t end = pos_;
      while (end < chars_.size() && is_linear_alnum(chars_[end]))
        ++end;
      MRun r = MRun::plain(text_of(chars_, pos_, end));
      if (is_math_function_name(r.text))
        r.sty = MSty::Plain;
      pos_ = end;
      out.push_back(std::move(r));
      return out;
    }
    if (c == ' ' || in(stops, c) || is_closing(c))
      return out;
    out.push_back(run_of(chars_[pos_++]));
    return out;
  }

  MList operand(Stops stops) {
    Level level(depth_);
    MList out;
    if (exhausted(out) || at_end())
      return out;
    const char32_t c = peek();
    if (c == '(' || c == 0x3016) {
      out = bracket_group(c);
      suffixes(out, true, stops);
      return out;
    }
    if (sign_operand_follows())
      out.push_back(run_of(chars_[pos_++]));
    while (!at_end()) {
      const char32_t ch = peek();
      if (in(stops, ch) || is_linear_operator(ch))
        break;
      if (exhausted(out))
        return out;
      std::optional<MNode> p = primary(stops);
      if (!p)
        break;
      out.push_back(std::move(*p));
      suffixes(out, false, stops);
    }
    if (out.empty() && !at_end()) {
      const char32_t ch = peek();
      static constexpr std::u32string_view kNoOperand =
          U" #&)/@]}\u00A6\u2044\u2215\u2309\u230B\u2502\u2524\u2592\u27E7\u27E9\u3009\u3017";
      if (!in(kNoOperand, ch) && !in(stops, ch))
        out.push_back(run_of(chars_[pos_++]));
    }
    return out;
  }

  void suffixes(MList& list, bool group, Stops stops) {
    while (!at_end()) {
      const char32_t c = peek();
      const bool limit = (c == 0x252C || c == 0x2534) && group_char_depth_ == 0;
      if (!(c == '^' || c == '_' || is_combining(c) || limit))
        break;
      if (exhausted(list))
        break;
      ++pos_;
      const bool deep =
          group ? std::any_of(list.begin(), list.end(), [](const MNode& n) { return math_nests_too_deep(n); })
                : (!list.empty() && math_nests_too_deep(list.back()));
      if (deep) {
        list.push_back(run_of(c));
        if (!is_combining(c))
          for (MNode& n : script_arg(stops))
            list.push_back(std::move(n));
        continue;
      }
      std::optional<MNode> base;
      if (group) {
        if (list.size() == 1)
          base = std::move(list[0]);
        else if (!list.empty())
          base = bare_delim(std::move(list));
        list.clear();
      } else {
        base = take_last(list);
      }
      if (c == '^' || c == '_') {
        list.push_back(attach_script_basic(std::move(base), c == '^', script_arg(stops)));
      } else if (limit) {
        MNode::Lim l;
        l.upper = c == 0x2534;
        if (base)
          l.e.push_back(std::move(*base));
        l.lim = script_arg(stops);
        list.push_back(std::move(l));
      } else {
        MNode::Acc a;
        a.chr = c;
        if (base)
          a.e = unwrap_group(std::move(*base));
        list.push_back(std::move(a));
      }
    }
  }

  Chars chars_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
  std::size_t group_char_depth_ = 0;
  std::size_t& steps_;
};

bool top_run_has_mark(const MList& nodes) {
  return std::any_of(nodes.begin(), nodes.end(), [](const MNode& n) {
    const MRun* r = n.get_if<MRun>();
    return r && r->text.find('#') != std::string::npos;
  });
}

}  // namespace

bool is_linear_alnum(char32_t c) {
  if (c < 0x80)
    return (c >= '0' && c <= '9') || is_ascii_letter(c);
  const auto cp = static_cast<UChar32>(c);
  return (c >= 0xAA && u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) ||
         (c >= 0xB2 && u_getIntPropertyValue(cp, UCHAR_NUMERIC_TYPE) != U_NT_NONE);
}

std::u32string decode_math_text(std::string_view text) {
  std::u32string chars;
  for (std::size_t i = 0; i < text.size() && chars.size() < kMathTextLimit;) {
    std::size_t len = 0;
    chars.push_back(utf8::decode(text, i, len));
    i += len;
  }
  return chars;
}

MList as_numbered_equation(MList nodes) {
  MNode::EqArr arr;
  arr.rows.push_back(std::move(nodes));
  MList out;
  out.push_back(std::move(arr));
  return out;
}

MList parse_linear_math(std::string_view text) {
  std::size_t steps = 0;
  LinearParser parser(decode_math_text(text), 0, steps);
  MList nodes = strip_math_placeholders(parser.parse_all());
  if (top_run_has_mark(nodes))
    nodes = as_numbered_equation(std::move(nodes));
  fit_math_json_depth(nodes);
  return nodes;
}

}  // namespace scrivlane_doc
