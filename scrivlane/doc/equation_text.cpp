#include "scrivlane/doc/equation_text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kDepthLimit = 64;

constexpr MathKeyword kKeywords[] = {
    {"alpha", 0x03B1},
    {"beta", 0x03B2},
    {"gamma", 0x03B3},
    {"delta", 0x03B4},
    {"epsilon", 0x03F5},
    {"varepsilon", 0x03B5},
    {"zeta", 0x03B6},
    {"eta", 0x03B7},
    {"theta", 0x03B8},
    {"vartheta", 0x03D1},
    {"iota", 0x03B9},
    {"kappa", 0x03BA},
    {"varkappa", 0x03F0},
    {"lambda", 0x03BB},
    {"mu", 0x03BC},
    {"nu", 0x03BD},
    {"xi", 0x03BE},
    {"omicron", 0x03BF},
    {"pi", 0x03C0},
    {"varpi", 0x03D6},
    {"rho", 0x03C1},
    {"varrho", 0x03F1},
    {"sigma", 0x03C3},
    {"varsigma", 0x03C2},
    {"tau", 0x03C4},
    {"upsilon", 0x03C5},
    {"phi", 0x03D5},
    {"varphi", 0x03C6},
    {"chi", 0x03C7},
    {"psi", 0x03C8},
    {"omega", 0x03C9},
    {"Alpha", 0x0391},
    {"Beta", 0x0392},
    {"Gamma", 0x0393},
    {"Delta", 0x0394},
    {"Epsilon", 0x0395},
    {"Zeta", 0x0396},
    {"Eta", 0x0397},
    {"Theta", 0x0398},
    {"Iota", 0x0399},
    {"Kappa", 0x039A},
    {"Lambda", 0x039B},
    {"Mu", 0x039C},
    {"Nu", 0x039D},
    {"Xi", 0x039E},
    {"Omicron", 0x039F},
    {"Pi", 0x03A0},
    {"Rho", 0x03A1},
    {"Sigma", 0x03A3},
    {"Tau", 0x03A4},
    {"Upsilon", 0x03A5},
    {"Phi", 0x03A6},
    {"Chi", 0x03A7},
    {"Psi", 0x03A8},
    {"Omega", 0x03A9},
    {"digamma", 0x03DD},
    {"pm", 0x00B1},
    {"mp", 0x2213},
    {"times", 0x00D7},
    {"div", 0x00F7},
    {"cdot", 0x22C5},
    {"bullet", 0x2219},
    {"ast", 0x2217},
    {"star", 0x22C6},
    {"circ", 0x2218},
    {"oplus", 0x2295},
    {"ominus", 0x2296},
    {"otimes", 0x2297},
    {"oslash", 0x2298},
    {"odot", 0x2299},
    {"cup", 0x222A},
    {"cap", 0x2229},
    {"uplus", 0x228E},
    {"sqcup", 0x2294},
    {"sqcap", 0x2293},
    {"vee", 0x2228},
    {"wedge", 0x2227},
    {"setminus", 0x2216},
    {"backslash", 0x005C},
    {"wr", 0x2240},
    {"diamond", 0x22C4},
    {"dagger", 0x2020},
    {"ddagger", 0x2021},
    {"amalg", 0x2A3F},
    {"dotplus", 0x2214},
    {"ltimes", 0x22C9},
    {"rtimes", 0x22CA},
    {"le", 0x2264},
    {"leq", 0x2264},
    {"ge", 0x2265},
    {"geq", 0x2265},
    {"ne", 0x2260},
    {"neq", 0x2260},
    {"approx", 0x2248},
    {"equiv", 0x2261},
    {"sim", 0x223C},
    {"simeq", 0x2243},
    {"cong", 0x2245},
    {"propto", 0x221D},
    {"ll", 0x226A},
    {"gg", 0x226B},
    {"prec", 0x227A},
    {"succ", 0x227B},
    {"preceq", 0x227C},
    {"succeq", 0x227D},
    {"subset", 0x2282},
    {"supset", 0x2283},
    {"subseteq", 0x2286},
    {"supseteq", 0x2287},
    {"sqsubseteq", 0x2291},
    {"sqsupseteq", 0x2292},
    {"in", 0x2208},
    {"ni", 0x220B},
    {"notin", 0x2209},
    {"perp", 0x22A5},
    {"parallel", 0x2225},
    {"mid", 0x2223},
    {"nmid", 0x2224},
    {"asymp", 0x224D},
    {"doteq", 0x2250},
    {"models", 0x22A8},
    {"vdash", 0x22A2},
    {"dashv", 0x22A3},
    {"bowtie", 0x22C8},
    {"coloneq", 0x2254},
    {"defeq", 0x225D},
    {"triangleq", 0x225C},
    {"nless", 0x226E},
    {"ngtr", 0x226F},
    {"nleq", 0x2270},
    {"ngeq", 0x2271},
    {"nsim", 0x2241},
    {"ncong", 0x2247},
    {"nequiv", 0x2262},
    {"nsubset", 0x2284},
    {"nsupset", 0x2285},
    {"nsubseteq", 0x2288},
    {"nsupseteq", 0x2289},
    {"subsetneq", 0x228A},
    {"supsetneq", 0x228B},
    {"lesssim", 0x2272},
    {"gtrsim", 0x2273},
    {"therefore", 0x2234},
    {"because", 0x2235},
    {"rightarrow", 0x2192},
    {"to", 0x2192},
    {"leftarrow", 0x2190},
    {"gets", 0x2190},
    {"leftrightarrow", 0x2194},
    {"uparrow", 0x2191},
    {"downarrow", 0x2193},
    {"updownarrow", 0x2195},
    {"Rightarrow", 0x21D2},
    {"Leftarrow", 0x21D0},
    {"Leftrightarrow", 0x21D4},
    {"Uparrow", 0x21D1},
    {"Downarrow", 0x21D3},
    {"Updownarrow", 0x21D5},
    {"longrightarrow", 0x27F6},
    {"longleftarrow", 0x27F5},
    {"longleftrightarrow", 0x27F7},
    {"Longrightarrow", 0x27F9},
    {"Longleftarrow", 0x27F8},
    {"Longleftrightarrow", 0x27FA},
    {"implies", 0x27F9},
    {"iff", 0x27FA},
    {"mapsto", 0x21A6},
    {"longmapsto", 0x27FC},
    {"nearrow", 0x2197},
    {"searrow", 0x2198},
    {"swarrow", 0x2199},
    {"nwarrow", 0x2196},
    {"hookleftarrow", 0x21A9},
    {"hookrightarrow", 0x21AA},
    {"leftharpoonup", 0x21BC},
    {"leftharpoondown", 0x21BD},
    {"rightharpoonup", 0x21C0},
    {"rightharpoondown", 0x21C1},
    {"rightleftharpoons", 0x21CC},
    {"leftrightharpoons", 0x21CB},
    {"circlearrowleft", 0x21BA},
    {"circlearrowright", 0x21BB},
    {"sum", 0x2211},
    {"prod", 0x220F},
    {"coprod", 0x2210},
    {"int", 0x222B},
    {"iint", 0x222C},
    {"iiint", 0x222D},
    {"oint", 0x222E},
    {"oiint", 0x222F},
    {"oiiint", 0x2230},
    {"bigcup", 0x22C3},
    {"bigcap", 0x22C2},
    {"bigvee", 0x22C1},
    {"bigwedge", 0x22C0},
    {"bigoplus", 0x2A01},
    {"bigotimes", 0x2A02},
    {"bigodot", 0x2A00},
    {"biguplus", 0x2A04},
    {"bigsqcup", 0x2A06},
    {"langle", 0x27E8},
    {"rangle", 0x27E9},
    {"lceil", 0x2308},
    {"rceil", 0x2309},
    {"lfloor", 0x230A},
    {"rfloor", 0x230B},
    {"lbrack", 0x005B},
    {"rbrack", 0x005D},
    {"lbrace", 0x007B},
    {"rbrace", 0x007D},
    {"Vert", 0x2016},
    {"norm", 0x2016},
    {"vert", 0x007C},
    {"lbbrack", 0x27E6},
    {"rbbrack", 0x27E7},
    {"infty", 0x221E},
    {"partial", 0x2202},
    {"nabla", 0x2207},
    {"forall", 0x2200},
    {"exists", 0x2203},
    {"nexists", 0x2204},
    {"neg", 0x00AC},
    {"lnot", 0x00AC},
    {"emptyset", 0x2205},
    {"varnothing", 0x2205},
    {"hbar", 0x210F},
    {"ell", 0x2113},
    {"Re", 0x211C},
    {"Im", 0x2111},
    {"wp", 0x2118},
    {"aleph", 0x2135},
    {"beth", 0x2136},
    {"gimel", 0x2137},
    {"daleth", 0x2138},
    {"degree", 0x00B0},
    {"angle", 0x2220},
    {"measuredangle", 0x2221},
    {"sphericalangle", 0x2222},
    {"rightangle", 0x221F},
    {"triangle", 0x25B3},
    {"square", 0x25A1},
    {"blacksquare", 0x25A0},
    {"qed", 0x220E},
    {"top", 0x22A4},
    {"bot", 0x22A5},
    {"cdots", 0x22EF},
    {"ldots", 0x2026},
    {"dots", 0x2026},
    {"vdots", 0x22EE},
    {"ddots", 0x22F1},
    {"adots", 0x22F0},
    {"prime", 0x2032},
    {"dprime", 0x2033},
    {"trprime", 0x2034},
    {"dd", 0x2146},
    {"Dd", 0x2145},
    {"ee", 0x2147},
    {"ii", 0x2148},
    {"jj", 0x2149},
    {"imath", 0x0131},
    {"jmath", 0x0237},
    {"complement", 0x2201},
    {"Angstrom", 0x00C5},
    {"mho", 0x2127},
    {"eth", 0x00F0},
    {"flat", 0x266D},
    {"natural", 0x266E},
    {"sharp", 0x266F},
    {"clubsuit", 0x2663},
    {"diamondsuit", 0x2662},
    {"heartsuit", 0x2661},
    {"spadesuit", 0x2660},
    {"quad", 0x2003},
    {"emsp", 0x2003},
    {"ensp", 0x2002},
    {"thicksp", 0x2005},
    {"medsp", 0x205F},
    {"thinsp", 0x2009},
    {"hairsp", 0x200A},
    {"nbsp", 0x00A0},
    {"zwsp", 0x200B},
    {"sqrt", 0x221A},
    {"cbrt", 0x221B},
    {"qdrt", 0x221C},
    {"matrix", 0x25A0},
    {"eqarray", 0x2588},
    {"above", 0x2534},
    {"below", 0x252C},
    {"of", 0x2592},
    {"naryand", 0x2592},
    {"funcapply", 0x2061},
    {"box", 0x25A1},
    {"rect", 0x25AD},
    {"overbar", 0x00AF},
    {"underbar", 0x2581},
    {"phantom", 0x27E1},
    {"overbrace", 0x23DE},
    {"underbrace", 0x23DF},
    {"overparen", 0x23DC},
    {"underparen", 0x23DD},
    {"atop", 0x00A6},
    {"over", 0x002F},
    {"ldiv", 0x2215},
    {"sdiv", 0x2044},
    {"begin", 0x3016},
    {"end", 0x3017},
    {"left", 0x251C},
    {"right", 0x2524},
    {"eqno", 0x0023},
    {"placeholder", 0x2B1A},
    {"hat", 0x0302},
    {"check", 0x030C},
    {"tilde", 0x0303},
    {"acute", 0x0301},
    {"grave", 0x0300},
    {"dot", 0x0307},
    {"ddot", 0x0308},
    {"dddot", 0x20DB},
    {"breve", 0x0306},
    {"bar", 0x0305},
    {"Bar", 0x033F},
    {"vec", 0x20D7},
    {"tvec", 0x20E1},
    {"lhvec", 0x20D0},
    {"hvec", 0x20D1},
};

constexpr std::string_view kFunctionNames[] = {
    "arccos", "arccot", "arccsc", "arcsec", "arcsin", "arctan", "arg", "cos",  "cosh", "cot",
    "coth",   "csc",    "csch",   "deg",    "det",    "dim",    "exp", "gcd",  "hom",  "inf",
    "ker",    "lg",     "lim",    "liminf", "limsup", "ln",     "log", "max",  "min",  "mod",
    "Pr",     "sec",    "sech",   "sin",    "sinh",   "sup",    "tan", "tanh",
};

bool is_letter(char32_t c) {
  return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) ||
         (c >= 0x80 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
}

void group(const MList& nodes, std::string& out, std::size_t depth) {
  write_latex_group(nodes, out, depth);
}

// The nodes of a list one level down, without braces.
void bare(const MList& nodes, std::string& out, std::size_t depth) {
  if (depth > kDepthLimit)
    return;
  for (const MNode& n : nodes)
    write_latex_node(n, out, depth + 1);
}

std::string_view accent_word(char32_t c) {
  switch (c) {
    case 0x300:
      return "grave";
    case 0x301:
      return "acute";
    case 0x302:
      return "hat";
    case 0x303:
      return "tilde";
    case 0x306:
      return "breve";
    case 0x307:
      return "dot";
    case 0x308:
      return "ddot";
    case 0x30C:
      return "check";
    case 0xAF:
    case 0x305:
      return "bar";
    case 0x20D6:
      return "overleftarrow";
    case 0x20DB:
      return "dddot";
    case 0x20E1:
      return "overleftrightarrow";
    default:
      return "vec";
  }
}

std::string_view group_command(const MNode::GroupChr& g) {
  switch (g.chr) {
    case 0x23DC:
      return "\\overparen";
    case 0x23DD:
      return "\\underparen";
    case 0x23B4:
      return "\\overbracket";
    case 0x23B5:
      return "\\underbracket";
    default:
      return g.top ? "\\overbrace" : "\\underbrace";
  }
}

void write_run(const MRun& run, std::string& out) {
  std::string_view wrapper;
  bool text_mode = false;
  if (run.nor) {
    wrapper = "\\text{";
    text_mode = true;
  } else if (run.scr != MScr::Roman) {
    static constexpr std::string_view scripts[] = {"",          "\\mathcal{", "\\mathfrak{",
                                                   "\\mathbb{", "\\mathsf{",  "\\mathtt{"};
    wrapper = scripts[static_cast<int>(run.scr)];
  } else if (run.sty == MSty::Plain) {
    bool has_letter = false;
    for (std::size_t i = 0; i < run.text.size();) {
      std::size_t len = 0;
      const char32_t c = utf8::decode(run.text, i, len);
      has_letter = has_letter || is_letter(c);
      i += len;
    }
    if (has_letter) {
      if (is_math_function_name(run.text)) {
        out += "\\" + run.text + " ";
        return;
      }
      wrapper = "\\mathrm{";
    }
  } else if (run.sty == MSty::Bold) {
    wrapper = "\\mathbf{";
  } else if (run.sty == MSty::BoldItalic) {
    wrapper = "\\boldsymbol{";
  }
  out += wrapper;
  for (std::size_t i = 0; i < run.text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(run.text, i, len);
    const std::string_view ch = std::string_view(run.text).substr(i, len);
    i += len;
    if (text_mode) {
      if (c == '\\')
        out += "\\backslash{}";
      else if (std::string_view("#$%&_{}~").find(static_cast<char>(c)) != std::string_view::npos && c < 0x80)
        out += "\\" + std::string(ch);
      else
        out += ch;
      continue;
    }
    if (c < 0x80 && std::string_view("#$%&_{}").find(static_cast<char>(c)) != std::string_view::npos) {
      out += "\\" + std::string(ch);
    } else if (c == '\\') {
      out += "\\backslash ";
    } else if (c == 0x2212) {
      out += '-';
    } else if (c < 0x80) {
      out += ch;
    } else {
      static constexpr std::string_view kept_as_chars[] = {"of",    "box",   "sqrt",  "rect",
                                                           "above", "below", "matrix"};
      auto word = math_keyword_for(c);
      if (word &&
          std::find(std::begin(kept_as_chars), std::end(kept_as_chars), *word) == std::end(kept_as_chars))
        out += "\\" + std::string(*word) + " ";
      else
        out += ch;
    }
  }
  if (!wrapper.empty())
    out += '}';
}

void write_nary(const MNode::Nary& n, std::string& out, std::size_t depth) {
  if (auto word = math_keyword_for(n.chr))
    out += "\\" + std::string(*word);
  else
    utf8::append(out, n.chr);
  if (n.lim_loc == MNode::Nary::LimLoc::UndOvr) {
    out += "\\limits";
  } else if (n.lim_loc == MNode::Nary::LimLoc::SubSup) {
    const bool integral = (n.chr >= 0x222B && n.chr <= 0x2233) || n.chr == 0x2A0C;
    if (!integral)
      out += "\\nolimits";
  }
  if (!n.sub_hide && !n.sub.empty()) {
    out += '_';
    group(n.sub, out, depth);
  }
  if (!n.sup_hide && !n.sup.empty()) {
    out += '^';
    group(n.sup, out, depth);
  }
  out += ' ';
  group(n.e, out, depth);
}

void write_delim(const MNode::Delim& d, std::string& out, std::size_t depth) {
  out += "\\left" + latex_delimiter(d.beg);
  const std::string separator =
      d.sep == kNoMathChar ? std::string("\\middle|") : "\\middle" + latex_delimiter(d.sep);
  for (std::size_t i = 0; i < d.elems.size(); ++i) {
    if (i > 0)
      out += separator;
    bare(d.elems[i], out, depth);
  }
  out += "\\right" + latex_delimiter(d.end);
}

void write_lim(const MNode::Lim& l, std::string& out, std::size_t depth) {
  if (l.e.size() == 1) {
    if (const auto* g = l.e[0].get_if<MNode::GroupChr>()) {
      out += group_command(*g);
      group(depth <= kDepthLimit ? g->e : MList{}, out, depth + 1);
      out += l.upper ? '^' : '_';
      group(l.lim, out, depth);
      return;
    }
    if (const auto* r = l.e[0].get_if<MRun>();
        r && r->sty == MSty::Plain && is_math_function_name(r->text) && !l.upper) {
      if (depth <= kDepthLimit)
        write_latex_node(l.e[0], out, depth + 1);
      out += '_';
      group(l.lim, out, depth);
      return;
    }
  }
  out += l.upper ? "\\overset" : "\\underset";
  group(l.lim, out, depth);
  group(l.e, out, depth);
}

void write_eqarr(const MNode::EqArr& a, std::string& out, std::size_t depth) {
  auto has_number_mark = [](const MList& row) {
    return std::any_of(row.begin(), row.end(), [](const MNode& n) {
      const MRun* r = n.get_if<MRun>();
      return r && !r->nor && !r->lit && r->text.find('#') != std::string::npos;
    });
  };
  if (a.rows.size() == 1 && has_number_mark(a.rows[0])) {
    bare(a.rows[0], out, depth);
    return;
  }
  out += "\\begin{aligned}";
  for (std::size_t i = 0; i < a.rows.size(); ++i) {
    if (i > 0)
      out += "\\\\";
    if (depth > kDepthLimit)
      continue;
    for (const MNode& n : a.rows[i]) {
      const MRun* r = n.get_if<MRun>();
      if (!r || r->lit || r->text.find('&') == std::string::npos) {
        write_latex_node(n, out, depth + 1);
        continue;
      }
      std::size_t from = 0;
      while (true) {
        const std::size_t amp = r->text.find('&', from);
        MRun piece = *r;
        piece.text = r->text.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        write_run(piece, out);
        if (amp == std::string::npos)
          break;
        out += '&';
        from = amp + 1;
      }
    }
  }
  out += "\\end{aligned}";
}

}  // namespace

std::span<const MathKeyword> math_keywords() {
  return kKeywords;
}
std::span<const std::string_view> math_function_names() {
  return kFunctionNames;
}

bool is_math_function_name(std::string_view text) {
  return std::find(std::begin(kFunctionNames), std::end(kFunctionNames), text) != std::end(kFunctionNames);
}

std::optional<std::string_view> math_keyword_for(char32_t c) {
  for (const MathKeyword& k : kKeywords)
    if (k.ch == c)
      return k.word;
  return std::nullopt;
}

std::string latex_delimiter(char32_t c) {
  if (c == '{')
    return "\\{";
  if (c == '}')
    return "\\}";
  if (c == 0x2016)
    return "\\|";
  if (c == kNoMathChar)
    return ".";
  std::string out;
  if (c < 0x80) {
    utf8::append(out, c);
    return out;
  }
  if (auto word = math_keyword_for(c))
    return "\\" + std::string(*word) + " ";
  utf8::append(out, c);
  return out;
}

void write_latex_group(const MList& nodes, std::string& out, std::size_t depth) {
  out += '{';
  bare(nodes, out, depth);
  out += '}';
}

void write_latex_node(const MNode& node, std::string& out, std::size_t depth) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MRun>) {
          write_run(k, out);
        } else if constexpr (std::is_same_v<K, MNode::Frac>) {
          if (k.kind == MNode::Frac::Kind::Bar || k.kind == MNode::Frac::Kind::NoBar) {
            out += k.kind == MNode::Frac::Kind::Bar ? "\\frac" : "\\genfrac{}{}{0pt}{}";
            group(k.num, out, depth);
            group(k.den, out, depth);
          } else {
            group(k.num, out, depth);
            out += '/';
            group(k.den, out, depth);
          }
        } else if constexpr (std::is_same_v<K, MNode::Script>) {
          using S = MNode::Script::Kind;
          if (k.kind == S::Pre) {
            out += "{}_";
            group(k.sub, out, depth);
            out += '^';
            group(k.sup, out, depth);
            group(k.base, out, depth);
            return;
          }
          group(k.base, out, depth);
          if (k.kind == S::Sub || k.kind == S::SubSup) {
            out += '_';
            group(k.sub, out, depth);
          }
          if (k.kind == S::Sup || k.kind == S::SubSup) {
            out += '^';
            group(k.sup, out, depth);
          }
        } else if constexpr (std::is_same_v<K, MNode::Rad>) {
          out += "\\sqrt";
          if (!k.deg_hide && !k.deg.empty()) {
            out += '[';
            bare(k.deg, out, depth);
            out += ']';
          }
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Nary>) {
          write_nary(k, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Delim>) {
          write_delim(k, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Func>) {
          bare(k.name, out, depth);
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Lim>) {
          write_lim(k, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Acc>) {
          out += "\\" + std::string(accent_word(k.chr));
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Bar>) {
          out += k.top ? "\\overline" : "\\underline";
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::BorderBox>) {
          out += "\\boxed";
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Boxed>) {
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::GroupChr>) {
          out += group_command(k);
          group(k.e, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::EqArr>) {
          write_eqarr(k, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Matrix>) {
          out += "\\begin{matrix}";
          for (std::size_t r = 0; r < k.rows.size(); ++r) {
            if (r > 0)
              out += "\\\\";
            for (std::size_t c = 0; c < k.rows[r].size(); ++c) {
              if (c > 0)
                out += '&';
              bare(k.rows[r][c], out, depth);
            }
          }
          out += "\\end{matrix}";
        } else if constexpr (std::is_same_v<K, MNode::Phant>) {
          out += "\\phantom";
          group(k.e, out, depth);
        }
      },
      node.kind);
}

std::string math_to_latex(const MList& nodes) {
  std::string out;
  for (const MNode& n : nodes)
    write_latex_node(n, out, 1);
  return std::string(utf8::trim_white_space(out));
}

}  // namespace scrivlane_doc
