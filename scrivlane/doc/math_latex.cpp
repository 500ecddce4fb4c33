#include "scrivlane/doc/math_latex.h"
#include "scrivlane/doc/math_json.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "scrivlane/doc/equation_text.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_pos.h"
#include "scrivlane/doc/math_symbols.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

using Kind = LatexToken::Kind;
constexpr std::size_t kDepthLimit = 64;

bool ascii_letter(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_space(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_text_command(std::string_view n) {
  return n == "text" || n == "textrm" || n == "textbf" || n == "textit" || n == "textnormal" || n == "mbox";
}

class Tokenizer {
 public:
  explicit Tokenizer(std::u32string chars) : chars_(std::move(chars)) {}

  std::vector<LatexToken> run() {
    while (i_ < chars_.size()) {
      const char32_t c = chars_[i_];
      if (text_)
        text_char(c);
      else
        math_char(c);
    }
    return std::move(out_);
  }

 private:
  void push(Kind k, char32_t ch = 0, std::string name = {}) { out_.push_back({k, ch, std::move(name)}); }

  // Shared by both modes: a backslash, "^", "_", "&" and "~".
  bool common(char32_t c) {
    switch (c) {
      case '\\':
        command();
        return true;
      case '^':
        push(Kind::Sup);
        break;
      case '_':
        push(Kind::Sub);
        break;
      case '&':
        push(Kind::Ampersand);
        break;
      case '~':
        push(Kind::Char, 0xA0);
        break;
      default:
        return false;
    }
    ++i_;
    return true;
  }

  void command() {
    ++i_;
    std::size_t end = i_;
    while (end < chars_.size() && ascii_letter(chars_[end]))
      ++end;
    if (end > i_) {
      std::string name(chars_.begin() + static_cast<std::ptrdiff_t>(i_),
                       chars_.begin() + static_cast<std::ptrdiff_t>(end));
      i_ = end;
      if (!text_ && is_text_command(name))
        pending_ = true;
      push(Kind::Command, 0, std::move(name));
      return;
    }
    if (i_ >= chars_.size())
      return;
    const char32_t next = chars_[i_++];
    if (next == '\\') {
      push(Kind::RowBreak);
      return;
    }
    std::string name;
    utf8::append(name, next);
    push(Kind::Command, 0, std::move(name));
  }

  void math_char(char32_t c) {
    if (is_space(c)) {
      ++i_;
      return;
    }
    if (c == '{') {
      ++i_;
      push(Kind::GroupOpen);
      depth_ = 0;
      if (pending_)
        text_ = true;
      pending_ = false;
      return;
    }
    pending_ = false;
    if (common(c))
      return;
    ++i_;
    if (c == '}') {
      push(Kind::GroupClose);
      if (depth_ > 0)
        --depth_;
      return;
    }
    push(Kind::Char, c);
  }

  void text_char(char32_t c) {
    if (is_space(c)) {
      while (i_ < chars_.size() && is_space(chars_[i_]))
        ++i_;
      if (out_.empty() || out_.back().kind != Kind::Char || out_.back().ch != ' ')
        push(Kind::Char, ' ');
      return;
    }
    if (common(c))
      return;
    ++i_;
    if (c == '{') {
      push(Kind::GroupOpen);
      ++depth_;
    } else if (c == '}') {
      push(Kind::GroupClose);
      if (depth_ == 0)
        text_ = false;
      else
        --depth_;
    } else {
      push(Kind::Char, c);
    }
  }

  std::u32string chars_;
  std::size_t i_ = 0;
  bool text_ = false, pending_ = false;
  std::size_t depth_ = 0;
  std::vector<LatexToken> out_;
};

MNode text_run(std::string text, MSty sty) {
  MRun r = MRun::plain(std::move(text));
  r.nor = true;
  r.sty = sty;
  return r;
}

MNode name_run(std::string name) {
  MRun r = MRun::plain(std::move(name));
  r.sty = MSty::Plain;
  return r;
}

MNode char_run(char32_t c) {
  std::string s;
  utf8::append(s, c);
  return MRun::plain(std::move(s));
}

MNode::Delim delim(char32_t beg, char32_t end, MList inside) {
  MNode::Delim d;
  d.beg = beg;
  d.end = end;
  d.sep = kNoMathChar;
  d.grow = true;
  d.shp_match = false;
  d.elems.push_back(std::move(inside));
  return d;
}

bool is_nary_char(char32_t c) {
  return (c >= 0x220F && c <= 0x2211) || (c >= 0x222B && c <= 0x2233) || (c >= 0x22C0 && c <= 0x22C3) ||
         c == 0x2A00 || c == 0x2A01 || c == 0x2A02 || c == 0x2A04 || c == 0x2A06 || c == 0x2A0C;
}

bool takes_limits(std::string_view n) {
  for (std::string_view l : {"Pr", "lim", "liminf", "limsup", "max", "min", "sup", "inf", "det", "gcd"})
    if (l == n)
      return true;
  return false;
}

// The commands that wrap their one argument in a node with a fixed character or style.
struct Wrapper {
  std::string_view name;
  enum class Make : std::uint8_t { Acc, Bar, Group, Sty, Scr } make;
  char32_t chr;  // accent or group character; for Bar 1 means on top
  bool top;      // group characters
  std::uint8_t style;
};

using M = Wrapper::Make;
constexpr Wrapper kWrappers[] = {
    {"hat", M::Acc, 0x302, false, 0},
    {"widehat", M::Acc, 0x302, false, 0},
    {"tilde", M::Acc, 0x303, false, 0},
    {"widetilde", M::Acc, 0x303, false, 0},
    {"bar", M::Acc, 0x305, false, 0},
    {"dot", M::Acc, 0x307, false, 0},
    {"ddot", M::Acc, 0x308, false, 0},
    {"dddot", M::Acc, 0x20DB, false, 0},
    {"check", M::Acc, 0x30C, false, 0},
    {"breve", M::Acc, 0x306, false, 0},
    {"acute", M::Acc, 0x301, false, 0},
    {"grave", M::Acc, 0x300, false, 0},
    {"mathring", M::Acc, 0x30A, false, 0},
    {"vec", M::Acc, 0x20D7, false, 0},
    {"overrightarrow", M::Acc, 0x20D7, false, 0},
    {"overleftarrow", M::Acc, 0x20D6, false, 0},
    {"overleftrightarrow", M::Acc, 0x20E1, false, 0},
    {"overline", M::Bar, 0, true, 0},
    {"underline", M::Bar, 0, false, 0},
    {"overbrace", M::Group, 0x23DE, true, 0},
    {"underbrace", M::Group, 0x23DF, false, 0},
    {"overparen", M::Group, 0x23DC, true, 0},
    {"underparen", M::Group, 0x23DD, false, 0},
    {"overbracket", M::Group, 0x23B4, true, 0},
    {"underbracket", M::Group, 0x23B5, false, 0},
    {"mathrm", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::Plain)},
    {"rm", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::Plain)},
    {"mathbf", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::Bold)},
    {"bf", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::Bold)},
    {"mathit", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::Italic)},
    {"boldsymbol", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::BoldItalic)},
    {"bm", M::Sty, 0, false, static_cast<std::uint8_t>(MSty::BoldItalic)},
    {"mathcal", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::Script)},
    {"mathscr", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::Script)},
    {"mathfrak", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::Fraktur)},
    {"mathbb", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::DoubleStruck)},
    {"mathsf", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::SansSerif)},
    {"mathtt", M::Scr, 0, false, static_cast<std::uint8_t>(MScr::Monospace)},
};

// Commands that stand for fixed text.
struct Fixed {
  std::string_view name;
  std::string_view text;  // empty: nothing
};
constexpr Fixed kFixed[] = {
    {" ", " "},
    {"!", ""},
    {",", "\u2009"},
    {"thinspace", "\u2009"},
    {":", "\u205F"},
    {">", "\u205F"},
    {"medspace", "\u205F"},
    {";", "\u2005"},
    {"thickspace", "\u2005"},
    {"qquad", "\u2003\u2003"},
    {"negthinspace", ""},
    {"$", "$"},
    {"%", "%"},
    {"&", "&"},
    {"_", "_"},
    {"{", "{"},
    {"}", "}"},
    {"|", "\u2016"},
};

// A unit of "genfrac"'s thickness reads as zero only in its written form "0pt", "-0pt", "0.0em"...
bool zero_thickness(const MList& arg) {
  std::string text;
  for (const MNode& n : arg) {
    const MRun* r = n.get_if<MRun>();
    if (!r)
      return false;
    text += r->text;
  }
  std::size_t cut = text.size();
  while (cut > 0 && ascii_letter(static_cast<unsigned char>(text[cut - 1])))
    --cut;
  const std::string_view unit = std::string_view(text).substr(cut);
  const std::string_view number = std::string_view(text).substr(0, cut);
  static constexpr std::string_view kUnits[] = {"pt", "em", "ex", "mm", "cm", "in", "bp", "pc", "sp", "mu"};
  if (number.empty() || std::find(std::begin(kUnits), std::end(kUnits), unit) == std::end(kUnits))
    return false;
  double value = 1;
  const char* first = number.data();
  if (*first == '+')
    ++first;
  auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
  return ec == std::errc() && end == number.data() + number.size() && value == 0;
}

std::optional<char32_t> one_char(const MList& arg) {
  if (arg.size() != 1)
    return std::nullopt;
  const MRun* r = arg[0].get_if<MRun>();
  if (!r || char_count(r->text) != 1)
    return std::nullopt;
  const char32_t c = utf8::decode_at(r->text, 0);
  if (c == '.')
    return std::nullopt;
  return c;
}

class LatexParser {
 public:
  LatexParser(const std::vector<LatexToken>& tokens, std::size_t depth) : t_(tokens), depth_(depth) {}

  MList parse_all() {
    MList out;
    while (pos_ < t_.size()) {
      for (MNode& n : list())
        out.push_back(std::move(n));
      if (pos_ >= t_.size())
        break;
      if (t_[pos_].kind == Kind::Ampersand)
        out.push_back(MRun::plain("&"));
      ++pos_;
    }
    return out;
  }

  MList list() {
    if (++depth_ > kDepthLimit) {
      pos_ = t_.size();
      --depth_;
      return {};
    }
    MList out;
    while (pos_ < t_.size()) {
      const LatexToken& tok = t_[pos_];
      if (tok.kind == Kind::GroupClose || tok.kind == Kind::Ampersand || tok.kind == Kind::RowBreak)
        break;
      if (is_command(tok, "end") || is_command(tok, "right") || is_command(tok, "middle"))
        break;
      if (is_command(tok, "limits") || is_command(tok, "nolimits")) {
        ++pos_;
        if (!out.empty())
          if (auto* n = out.back().get_if<MNode::Nary>())
            n->lim_loc = tok.name == "limits" ? MNode::Nary::LimLoc::UndOvr : MNode::Nary::LimLoc::SubSup;
        continue;
      }
      if (is_command(tok, "displaystyle") || is_command(tok, "textstyle")) {
        ++pos_;
        continue;
      }
      if (tok.kind == Kind::Sup || tok.kind == Kind::Sub) {
        const bool upper = tok.kind == Kind::Sup;
        ++pos_;
        MList operand = script_operand();
        if (!out.empty() && math_nests_too_deep(out.back())) {
          for (MNode& n : operand)
            out.push_back(std::move(n));
          continue;
        }
        std::optional<MNode> base;
        if (!out.empty()) {
          base = std::move(out.back());
          out.pop_back();
        }
        out.push_back(attach_script(std::move(base), upper, std::move(operand)));
        continue;
      }
      for (MNode& n : checked_atom())
        out.push_back(std::move(n));
    }
    out = absorb_nary_operands(std::move(out), depth_ - 1);
    --depth_;
    return out;
  }

 private:
  bool at_end() const { return pos_ >= t_.size(); }
  bool next_is(Kind k) const { return !at_end() && t_[pos_].kind == k; }
  static bool is_command(const LatexToken& t, std::string_view name) {
    return t.kind == Kind::Command && t.name == name;
  }
  bool next_char(char32_t c) const { return next_is(Kind::Char) && t_[pos_].ch == c; }

  MList group() {
    ++pos_;
    MList inside = list();
    if (next_is(Kind::GroupClose))
      ++pos_;
    return inside;
  }

  MList checked_atom() {
    if (depth_ > kDepthLimit) {
      pos_ = t_.size();
      return {};
    }
    ++depth_;
    MList out = atom();
    --depth_;
    return out;
  }

  MList script_operand() {
    if (at_end())
      return {};
    if (next_is(Kind::GroupOpen))
      return group();
    return checked_atom();
  }

  MList arg() { return script_operand(); }

  MList atom() {
    if (at_end())
      return {};
    const LatexToken& tok = t_[pos_];
    switch (tok.kind) {
      case Kind::GroupOpen:
        return group();
      case Kind::Char:
        ++pos_;
        return {char_run(tok.ch)};
      case Kind::Command:
        ++pos_;
        return command(tok.name);
      default:
        ++pos_;
        return {};
    }
  }

  std::optional<MList> optional_arg() {
    if (!next_char('['))
      return std::nullopt;
    ++pos_;
    std::vector<LatexToken> inside;
    std::size_t braces = 0;
    while (!at_end()) {
      const LatexToken& tok = t_[pos_++];
      if (tok.kind == Kind::Char && tok.ch == ']' && braces == 0)
        break;
      if (tok.kind == Kind::GroupOpen)
        ++braces;
      if (tok.kind == Kind::GroupClose && braces > 0)
        --braces;
      inside.push_back(tok);
    }
    LatexParser sub(inside, depth_);
    return sub.list();
  }

  std::string text_arg() {
    if (next_is(Kind::Char)) {
      std::string s;
      utf8::append(s, t_[pos_++].ch);
      return s;
    }
    if (!next_is(Kind::GroupOpen))
      return {};
    ++pos_;
    std::string s;
    std::size_t nested = 0;
    while (!at_end()) {
      const LatexToken& tok = t_[pos_++];
      switch (tok.kind) {
        case Kind::GroupOpen: {
          const bool after_word = pos_ >= 2 && t_[pos_ - 2].kind == Kind::Command &&
                                  !t_[pos_ - 2].name.empty() &&
                                  ascii_letter(static_cast<unsigned char>(t_[pos_ - 2].name[0]));
          if (after_word && next_is(Kind::GroupClose)) {
            ++pos_;
            break;
          }
          s += '{';
          ++nested;
          break;
        }
        case Kind::GroupClose:
          if (nested == 0)
            return s;
          s += '}';
          --nested;
          break;
        case Kind::Sup:
          s += '^';
          break;
        case Kind::Sub:
          s += '_';
          break;
        case Kind::Ampersand:
          s += '&';
          break;
        case Kind::RowBreak:
          s += '\n';
          break;
        case Kind::Char:
          utf8::append(s, tok.ch);
          break;
        case Kind::Command:
          if (tok.name == " ") {
            s += "  ";
          } else if (!has_non_alnum_char(tok.name) && ascii_letter(static_cast<unsigned char>(tok.name[0]))) {
            if (std::optional<char32_t> sym = math_symbol_by_name(tok.name))
              utf8::append(s, *sym);
            else
              s += tok.name;
          } else {
            s += tok.name;
          }
          break;
      }
    }
    return s;
  }

  char32_t delimiter() {
    if (at_end())
      return kNoMathChar;
    const LatexToken& tok = t_[pos_++];
    if (tok.kind == Kind::Char)
      return tok.ch == '.' ? kNoMathChar : tok.ch;
    if (tok.kind != Kind::Command)
      return kNoMathChar;
    if (tok.name == "{")
      return '{';
    if (tok.name == "|")
      return 0x2016;
    if (tok.name == "}")
      return '}';
    return math_symbol_by_name(tok.name).value_or(kNoMathChar);
  }

  MList func(MList name) {
    MList argument = checked_atom();
    while (next_is(Kind::Sup) || next_is(Kind::Sub)) {
      const bool upper = t_[pos_++].kind == Kind::Sup;
      MList operand = script_operand();
      if (std::any_of(argument.begin(), argument.end(),
                      [](const MNode& n) { return math_nests_too_deep(n); })) {
        for (MNode& n : operand)
          argument.push_back(std::move(n));
        continue;
      }
      MNode base = argument.size() == 1 ? std::move(argument[0])
                                        : MNode(delim(kNoMathChar, kNoMathChar, std::move(argument)));
      argument.clear();
      argument.push_back(attach_script(std::move(base), upper, std::move(operand)));
    }
    if (argument.empty())
      return name;
    MNode::Func f;
    f.name = std::move(name);
    f.e = std::move(argument);
    return {f};
  }

  MList function_name(const std::string& name) {
    MNode head = name_run(name);
    if (takes_limits(name) && next_is(Kind::Sub)) {
      ++pos_;
      MNode::Lim l;
      l.upper = false;
      l.e.push_back(std::move(head));
      l.lim = arg();
      return func({l});
    }
    if (next_is(Kind::Sup) || next_is(Kind::Sub)) {
      const bool upper = t_[pos_++].kind == Kind::Sup;
      return func({attach_script(std::move(head), upper, arg())});
    }
    return func({head});
  }

  MList left() {
    const char32_t beg = delimiter();
    MNode::Delim d = delim(beg, kNoMathChar, list());
    while (next_is(Kind::Command)) {
      const std::string name = t_[pos_++].name;
      if (name == "middle") {
        const char32_t m = delimiter();
        d.elems.push_back(list());
        d.sep = m == kNoMathChar ? U'|' : m;
        continue;
      }
      if (name == "right")
        d.end = delimiter();
      break;
    }
    return {d};
  }

  MList wrapped(const Wrapper& w) {
    MList e = arg();
    switch (w.make) {
      case M::Acc: {
        MNode::Acc a;
        a.chr = w.chr;
        a.e = std::move(e);
        return {a};
      }
      case M::Bar: {
        MNode::Bar b;
        b.top = w.top;
        b.e = std::move(e);
        return {b};
      }
      case M::Group: {
        MNode::GroupChr g;
        g.chr = w.chr;
        g.top = w.top;
        g.e = std::move(e);
        const Kind label = w.top ? Kind::Sup : Kind::Sub;
        if (!next_is(label))
          return {g};
        ++pos_;
        MNode::Lim l;
        l.upper = w.top;
        l.e.push_back(std::move(g));
        l.lim = arg();
        return {l};
      }
      case M::Sty:
        return apply_math_run_style(std::move(e), {static_cast<MSty>(w.style), MScr::Roman, false});
      case M::Scr:
        return apply_math_run_style(std::move(e), {std::nullopt, static_cast<MScr>(w.style), false});
    }
    return e;
  }

  MList command(const std::string& name) {
    if (name == "frac" || name == "dfrac" || name == "tfrac" || name == "cfrac") {
      MList num = arg();
      return {MNode::Frac{MNode::Frac::Kind::Bar, std::move(num), arg()}};
    }
    if (name == "binom" || name == "dbinom" || name == "tbinom") {
      MList num = arg();
      MList inside{MNode::Frac{MNode::Frac::Kind::NoBar, std::move(num), arg()}};
      return {delim('(', ')', std::move(inside))};
    }
    if (name == "genfrac") {
      MList l = arg(), r = arg(), thickness = arg();
      arg();
      MList num = arg();
      MNode f = MNode::Frac{zero_thickness(thickness) ? MNode::Frac::Kind::NoBar : MNode::Frac::Kind::Bar,
                            std::move(num), arg()};
      const std::optional<char32_t> beg = one_char(l), end = one_char(r);
      if (!beg && !end)
        return {f};
      return {delim(beg.value_or(kNoMathChar), end.value_or(kNoMathChar), {std::move(f)})};
    }
    if (name == "sqrt") {
      MNode::Rad r;
      r.deg = optional_arg().value_or(MList{});
      r.deg_hide = r.deg.empty();
      r.e = arg();
      return {r};
    }
    if (name == "left")
      return left();
    static constexpr std::string_view kBig[] = {"big",  "Big",  "bigl",  "Bigl",  "bigr",  "Bigr",
                                                "bigg", "Bigg", "biggl", "Biggl", "biggr", "Biggr"};
    if (std::find(std::begin(kBig), std::end(kBig), name) != std::end(kBig)) {
      const char32_t c = delimiter();
      if (c == kNoMathChar)
        return {};
      return {char_run(c)};
    }
    for (const Wrapper& w : kWrappers)
      if (w.name == name)
        return wrapped(w);
    if (name == "overset" || name == "stackrel" || name == "underset") {
      MNode::Lim l;
      l.upper = name != "underset";
      l.lim = arg();
      l.e = arg();
      return {l};
    }
    if (name == "boxed" || name == "fbox") {
      MNode::BorderBox b;
      b.e = arg();
      return {b};
    }
    if (name == "phantom") {
      MNode::Phant p;
      p.show = p.zero_wid = p.zero_asc = p.zero_desc = false;
      p.e = arg();
      return {p};
    }
    if (name == "text" || name == "mbox" || name == "textrm" || name == "textnormal")
      return {text_run(text_arg(), MSty::Plain)};
    if (name == "textbf")
      return {text_run(text_arg(), MSty::Bold)};
    if (name == "textit")
      return {text_run(text_arg(), MSty::Italic)};
    if (name == "operatorname") {
      const bool star = next_char('*');
      if (star)
        ++pos_;
      MNode head = name_run(text_arg());
      if (star && next_is(Kind::Sub)) {
        ++pos_;
        MNode::Lim l;
        l.upper = false;
        l.e.push_back(std::move(head));
        l.lim = arg();
        return {l};
      }
      return func({head});
    }
    if (name == "tag") {
      const bool star = next_char('*');
      if (star)
        ++pos_;
      const std::string text = text_arg();
      return {MRun::plain(star ? "#" + text : "# (" + text + ")")};
    }
    if (name == "begin")
      return environment(std::string(utf8::trim_white_space(text_arg())));
    if (name == "#") {
      MRun r = MRun::plain("#");
      r.lit = true;
      return {r};
    }
    for (const Fixed& f : kFixed)
      if (f.name == name)
        return f.text.empty() ? MList{} : MList{MRun::plain(std::string(f.text))};
    if (is_math_function_name(name))
      return function_name(name);
    if (std::optional<char32_t> sym = math_symbol_by_name(name)) {
      if (!is_nary_char(*sym))
        return {char_run(*sym)};
      MNode::Nary n;
      n.chr = *sym;
      n.grow = false;
      n.sub_hide = n.sup_hide = true;
      return {n};
    }
    return {MRun::plain("\\" + name)};
  }

  MList environment(std::string name) {
    while (!name.empty() && name.back() == '*')
      name.pop_back();
    std::vector<std::uint8_t> col_jc;
    if (name == "array" || name == "tabular") {
      optional_arg();
      for (char c : text_arg()) {
        if (c == 'c' || c == 'C')
          col_jc.push_back(0);
        else if (c == 'l' || c == 'L')
          col_jc.push_back(1);
        else if (c == 'r' || c == 'R')
          col_jc.push_back(2);
      }
    } else if (name == "aligned") {
      optional_arg();
    }
    std::vector<std::vector<MList>> rows(1);
    while (true) {
      rows.back().push_back(list());
      if (at_end())
        break;
      const LatexToken& tok = t_[pos_++];
      if (is_command(tok, "end")) {
        text_arg();
        break;
      }
      if (tok.kind == Kind::RowBreak)
        rows.emplace_back();
    }
    if (rows.size() > 1 &&
        std::all_of(rows.back().begin(), rows.back().end(), [](const MList& cell) { return cell.empty(); }))
      rows.pop_back();
    const auto eqarr = [&] {
      MNode::EqArr a;
      for (auto& row : rows)
        a.rows.push_back(join_math_cells(std::move(row)));
      return a;
    };
    if (name == "matrix" || name == "smallmatrix" || name == "array" || name == "tabular")
      return {MNode::Matrix{std::move(rows), std::move(col_jc)}};
    struct Fence {
      std::string_view name;
      char32_t beg, end;
    };
    static constexpr Fence kFences[] = {{"pmatrix", '(', ')'},
                                        {"bmatrix", '[', ']'},
                                        {"Bmatrix", '{', '}'},
                                        {"vmatrix", '|', '|'},
                                        {"Vmatrix", 0x2016, 0x2016}};
    for (const Fence& f : kFences)
      if (f.name == name)
        return {delim(f.beg, f.end, {MNode::Matrix{std::move(rows), {}}})};
    if (name == "cases" || name == "dcases")
      return {delim('{', kNoMathChar, {eqarr()})};
    if (name == "rcases")
      return {delim(kNoMathChar, '}', {eqarr()})};
    return {eqarr()};
  }

  const std::vector<LatexToken>& t_;
  std::size_t pos_ = 0;
  std::size_t depth_ = 0;
};

}  // namespace

std::vector<LatexToken> tokenize_latex(std::string_view text) {
  return Tokenizer(decode_math_text(text)).run();
}

MList parse_latex_math(std::string_view text) {
  const std::vector<LatexToken> tokens = tokenize_latex(text);
  LatexParser parser(tokens, 0);
  MList nodes = merge_math_runs(parser.parse_all());
  if (math_has_number_mark(nodes))
    nodes = as_numbered_equation(std::move(nodes));
  fit_math_json_depth(nodes);
  return nodes;
}

bool math_text_has_letter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    i += len;
    if (ascii_letter(c) || (c >= 0xAA && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC)))
      return true;
  }
  return false;
}

}  // namespace scrivlane_doc
