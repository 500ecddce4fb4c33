// Office Math Markup read into the equation model: runs with their text and properties, every
// structure with its defaults, containers that only wrap math, all within 64 levels.

#include <charconv>
#include <cmath>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/symbols.h"
#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/omml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::size_t kMaxDepth = 64;

std::string_view trimmed(std::string_view v) {
  const auto first = v.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  return v.substr(first, v.find_last_not_of(" \t\r\n") - first + 1);
}

bool on_off(const XmlElement& e, std::string_view attr) {
  const auto v = e.attr(attr);
  if (!v)
    return true;
  const auto t = trimmed(*v);
  return !(t == "0" || t == "off" || t == "false" || t == "False" || t == "FALSE");
}

bool math_on_off(const XmlElement& e) {
  return on_off(e, "m:val");
}

bool math_flag_of(const XmlElement* parent, std::string_view name, bool fallback) {
  const XmlElement* c = parent ? parent->child(name) : nullptr;
  return c ? math_on_off(*c) : fallback;
}

// Missing: none; present without a value: the no-character value; else the first character.
std::optional<char32_t> math_char_of(const XmlElement* parent, std::string_view name) {
  const XmlElement* c = parent ? parent->child(name) : nullptr;
  if (!c)
    return std::nullopt;
  const auto v = c->attr("m:val");
  if (!v || v->empty())
    return doc::kNoMathChar;
  std::size_t len = 1;
  return doc::utf8::decode(*v, 0, len);
}

std::optional<std::string_view> math_val_of(const XmlElement* parent, std::string_view name) {
  const XmlElement* c = parent ? parent->child(name) : nullptr;
  return c ? c->attr("m:val") : std::nullopt;
}

std::optional<std::uint64_t> unsigned_number(std::string_view v, int base) {
  v = trimmed(v);
  if (v.starts_with('+'))
    v.remove_prefix(1);
  std::uint64_t n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n, base);
  if (v.empty() || ec != std::errc() || end != v.data() + v.size())
    return std::nullopt;
  return n;
}

void read_math_node(const XmlElement& e, std::size_t depth, doc::MList& out);

doc::MList read_math_children(const XmlElement& e, std::size_t depth) {
  doc::MList out;
  if (depth > kMaxDepth)
    return out;
  e.for_each_child([&](const XmlElement& c) { read_math_node(c, depth, out); });
  return out;
}

// An argument: the first child of that name, its children read two levels further down.
doc::MList read_math_arg(const XmlElement& e, std::string_view name, std::size_t depth) {
  const XmlElement* a = e.child(name);
  if (!a || depth + 2 > kMaxDepth)
    return {};
  return read_math_children(*a, depth + 2);
}

std::vector<doc::MList> read_math_args(const XmlElement& e, std::string_view name, std::size_t depth) {
  std::vector<doc::MList> out;
  e.for_each_child([&](const XmlElement& c) {
    if (c.name == name)
      out.push_back(depth + 1 > kMaxDepth ? doc::MList{} : read_math_children(c, depth + 1));
  });
  return out;
}

std::string run_text(const XmlElement& run) {
  std::optional<std::string> symbol_font;
  if (const XmlElement* rpr = run.child("w:rPr"))
    if (const XmlElement* fonts = rpr->child("w:rFonts")) {
      auto f = fonts->attr("w:ascii");
      if (!f)
        f = fonts->attr("w:hAnsi");
      if (f)
        symbol_font = std::string(*f);
    }
  std::string out;
  run.for_each_child([&](const XmlElement& c) {
    if (c.name == "m:t" || c.name == "w:t") {
      out += symbol_font ? doc::map_symbol_font_text(*symbol_font, c.text()) : c.text();
    } else if (c.name == "w:tab") {
      out += '\t';
    } else if (c.name == "w:noBreakHyphen") {
      out += "\xE2\x80\x91";
    } else if (c.name == "w:sym") {
      const auto v = c.attr("w:char");
      const auto code = v ? unsigned_number(*v, 16) : std::nullopt;
      if (!code || *code > 0x10FFFF || *code < 0x20 || (*code >= 0xD800 && *code <= 0xDFFF))
        return;
      const auto font =
          c.attr("w:font") ? std::optional<std::string>(std::string(*c.attr("w:font"))) : symbol_font;
      std::uint32_t mapped =
          font ? doc::symbol_font_char(*font, static_cast<std::uint32_t>(*code)) : 0xFFFFFFFF;
      doc::utf8::append(out, mapped != 0xFFFFFFFF && mapped != 0 ? mapped : static_cast<char32_t>(*code));
    }
  });
  return out;
}

void read_run_props(const XmlElement* rpr, doc::MRun& r) {
  if (!rpr)
    return;
  if (const XmlElement* sz = rpr->child("w:sz"))
    if (auto v = sz->attr("w:val")) {
      double d = 0;
      const auto t = trimmed(*v);
      if (std::from_chars(t.data(), t.data() + t.size(), d).ec == std::errc()) {
        const double points = d / 2;
        if (std::isfinite(points) && points >= 1 && points <= 1638)
          r.size = static_cast<float>(points);
      }
    }
  if (const XmlElement* color = rpr->child("w:color"))
    if (auto c = doc::parse_hex_colour(color->attr("w:val").value_or("")))
      r.color = c;
  if (!r.nor)
    return;
  if (const XmlElement* fonts = rpr->child("w:rFonts")) {
    auto f = fonts->attr("w:ascii");
    if (!f)
      f = fonts->attr("w:hAnsi");
    if (f && !doc::symbol_font_table(*f))
      r.font = std::string(*f);
  }
  const XmlElement* b = rpr->child("w:b");
  const XmlElement* i = rpr->child("w:i");
  if (b) {
    const bool bold = on_off(*b, "w:val");
    if (i) {
      const bool italic = on_off(*i, "w:val");
      if (bold && italic)
        r.sty = doc::MSty::BoldItalic;
      else if (bold)
        r.sty = doc::MSty::Bold;
      else if (italic)
        r.sty = doc::MSty::Italic;
    } else if (bold) {
      r.sty = doc::MSty::Bold;
    }
  } else if (i && on_off(*i, "w:val")) {
    r.sty = doc::MSty::Italic;
  }
}

void read_run(const XmlElement& e, bool math, doc::MList& out) {
  std::string text = run_text(e);
  if (text.empty())
    return;
  doc::MRun r = doc::MRun::plain(std::move(text));
  if (!math) {
    r.sty = doc::MSty::Plain;
    r.nor = true;
  } else if (const XmlElement* pr = e.child("m:rPr")) {
    const auto sty = math_val_of(pr, "m:sty");
    if (sty == "p")
      r.sty = doc::MSty::Plain;
    else if (sty == "b")
      r.sty = doc::MSty::Bold;
    else if (sty == "i")
      r.sty = doc::MSty::Italic;
    else if (sty == "bi")
      r.sty = doc::MSty::BoldItalic;
    const auto scr = math_val_of(pr, "m:scr");
    r.scr = scr == "script"          ? doc::MScr::Script
            : scr == "fraktur"       ? doc::MScr::Fraktur
            : scr == "double-struck" ? doc::MScr::DoubleStruck
            : scr == "sans-serif"    ? doc::MScr::SansSerif
            : scr == "monospace"     ? doc::MScr::Monospace
                                     : doc::MScr::Roman;
    r.nor = math_flag_of(pr, "m:nor", false);
    r.lit = math_flag_of(pr, "m:lit", false);
    if (const XmlElement* brk = pr->child("m:brk")) {
      const auto v = brk->attr("m:alnAt");
      const auto n = v ? unsigned_number(*v, 10) : std::nullopt;
      r.brk = static_cast<std::uint8_t>(n && *n <= 0xFFFFFFFF ? std::min<std::uint64_t>(*n, 255) : 0);
    }
  }
  read_run_props(e.child("w:rPr"), r);
  out.emplace_back(std::move(r));
}

void read_matrix(const XmlElement& e, std::size_t depth, doc::MList& out) {
  doc::MNode::Matrix m;
  if (const XmlElement* pr = e.child("m:mPr"))
    if (const XmlElement* mcs = pr->child("m:mcs"))
      mcs->for_each_child([&](const XmlElement& mc) {
        if (mc.name != "m:mc")
          return;
        const XmlElement* mcpr = mc.child("m:mcPr");
        const auto jc = math_val_of(mcpr, "m:mcJc");
        const std::uint8_t align = jc == "left" ? 1 : jc == "right" ? 2 : 0;
        std::uint64_t count = 1;
        if (auto v = math_val_of(mcpr, "m:count"))
          if (auto n = unsigned_number(*v, 10))
            count = *n == 0 ? 1 : std::min<std::uint64_t>(*n, 64);
        for (std::uint64_t k = 0; k < count && m.col_jc.size() < 64; ++k)
          m.col_jc.push_back(align);
      });
  e.for_each_child([&](const XmlElement& mr) {
    if (mr.name != "m:mr" || m.rows.size() >= 1000)
      return;
    std::vector<doc::MList> row;
    mr.for_each_child([&](const XmlElement& cell) {
      if (cell.name == "m:e" && row.size() < 64)
        row.push_back(depth + 1 > kMaxDepth ? doc::MList{} : read_math_children(cell, depth + 1));
    });
    m.rows.push_back(std::move(row));
  });
  out.emplace_back(std::move(m));
}

void read_math_node(const XmlElement& e, std::size_t depth, doc::MList& out) {
  using M = doc::MNode;
  const std::string_view n = e.name;
  if (n == "m:r" || n == "w:r") {
    read_run(e, n == "m:r", out);
  } else if (n == "m:f") {
    M::Frac f;
    const auto type = math_val_of(e.child("m:fPr"), "m:type");
    f.kind = type == "skw"     ? M::Frac::Kind::Skewed
             : type == "lin"   ? M::Frac::Kind::Linear
             : type == "noBar" ? M::Frac::Kind::NoBar
                               : M::Frac::Kind::Bar;
    f.num = read_math_arg(e, "m:num", depth);
    f.den = read_math_arg(e, "m:den", depth);
    out.emplace_back(std::move(f));
  } else if (n == "m:sSup" || n == "m:sSub" || n == "m:sSubSup" || n == "m:sPre") {
    M::Script s;
    s.kind = n == "m:sSup"      ? M::Script::Kind::Sup
             : n == "m:sSub"    ? M::Script::Kind::Sub
             : n == "m:sSubSup" ? M::Script::Kind::SubSup
                                : M::Script::Kind::Pre;
    s.base = read_math_arg(e, "m:e", depth);
    if (s.kind != M::Script::Kind::Sup)
      s.sub = read_math_arg(e, "m:sub", depth);
    if (s.kind != M::Script::Kind::Sub)
      s.sup = read_math_arg(e, "m:sup", depth);
    out.emplace_back(std::move(s));
  } else if (n == "m:rad") {
    M::Rad r;
    r.deg_hide = math_flag_of(e.child("m:radPr"), "m:degHide", false);
    r.deg = read_math_arg(e, "m:deg", depth);
    r.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(r));
  } else if (n == "m:nary") {
    M::Nary a;
    const XmlElement* pr = e.child("m:naryPr");
    const auto chr = math_char_of(pr, "m:chr");
    a.chr = !chr || *chr == doc::kNoMathChar ? 0x222B : *chr;
    const auto loc = math_val_of(pr, "m:limLoc");
    if (loc == "undOvr")
      a.lim_loc = M::Nary::LimLoc::UndOvr;
    else if (loc == "subSup")
      a.lim_loc = M::Nary::LimLoc::SubSup;
    a.grow = math_flag_of(pr, "m:grow", false);
    a.sub_hide = math_flag_of(pr, "m:subHide", false);
    a.sup_hide = math_flag_of(pr, "m:supHide", false);
    a.sub = read_math_arg(e, "m:sub", depth);
    a.sup = read_math_arg(e, "m:sup", depth);
    a.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(a));
  } else if (n == "m:d") {
    M::Delim d;
    const XmlElement* pr = e.child("m:dPr");
    d.beg = math_char_of(pr, "m:begChr").value_or('(');
    d.end = math_char_of(pr, "m:endChr").value_or(')');
    d.sep = math_char_of(pr, "m:sepChr").value_or('|');
    d.grow = math_flag_of(pr, "m:grow", true);
    d.shp_match = math_val_of(pr, "m:shp") == "match";
    d.elems = read_math_args(e, "m:e", depth);
    if (d.elems.empty())
      d.elems.emplace_back();
    out.emplace_back(std::move(d));
  } else if (n == "m:func") {
    M::Func f;
    f.name = read_math_arg(e, "m:fName", depth);
    f.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(f));
  } else if (n == "m:limLow" || n == "m:limUpp") {
    M::Lim l;
    l.upper = n == "m:limUpp";
    l.e = read_math_arg(e, "m:e", depth);
    l.lim = read_math_arg(e, "m:lim", depth);
    out.emplace_back(std::move(l));
  } else if (n == "m:acc") {
    M::Acc a;
    const auto chr = math_char_of(e.child("m:accPr"), "m:chr");
    a.chr = !chr || *chr == doc::kNoMathChar ? 0x0302 : *chr;
    a.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(a));
  } else if (n == "m:bar") {
    M::Bar b;
    b.top = math_val_of(e.child("m:barPr"), "m:pos") == "top";
    b.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(b));
  } else if (n == "m:borderBox") {
    M::BorderBox b;
    const XmlElement* pr = e.child("m:borderBoxPr");
    static constexpr std::string_view kHide[] = {"m:hideTop", "m:hideBot", "m:hideLeft", "m:hideRight"};
    static constexpr std::string_view kStrike[] = {"m:strikeH", "m:strikeV", "m:strikeBLTR", "m:strikeTLBR"};
    for (std::size_t i = 0; i < 4; ++i) {
      b.hide[i] = math_flag_of(pr, kHide[i], false);
      b.strike[i] = math_flag_of(pr, kStrike[i], false);
    }
    b.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(b));
  } else if (n == "m:box") {
    M::Boxed b;
    b.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(b));
  } else if (n == "m:groupChr") {
    M::GroupChr g;
    const XmlElement* pr = e.child("m:groupChrPr");
    const auto chr = math_char_of(pr, "m:chr");
    g.chr = !chr || *chr == doc::kNoMathChar ? 0x23DF : *chr;
    g.top = math_val_of(pr, "m:pos") == "top";
    g.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(g));
  } else if (n == "m:eqArr") {
    M::EqArr a;
    a.rows = read_math_args(e, "m:e", depth);
    out.emplace_back(std::move(a));
  } else if (n == "m:m") {
    read_matrix(e, depth, out);
  } else if (n == "m:phant") {
    M::Phant p;
    const XmlElement* pr = e.child("m:phantPr");
    p.show = math_flag_of(pr, "m:show", true);
    p.zero_wid = math_flag_of(pr, "m:zeroWid", false);
    p.zero_asc = math_flag_of(pr, "m:zeroAsc", false);
    p.zero_desc = math_flag_of(pr, "m:zeroDesc", false);
    p.e = read_math_arg(e, "m:e", depth);
    out.emplace_back(std::move(p));
  } else if (n == "w:ins" || n == "w:dir" || n == "w:bdo" || n == "w:customXml" || n == "w:hyperlink" ||
             n == "w:smartTag" || n == "w:fldSimple" || n == "w:moveTo" || n == "m:oMath") {
    if (depth <= kMaxDepth)
      e.for_each_child([&](const XmlElement& c) { read_math_node(c, depth + 1, out); });
  } else if (n == "w:sdt") {
    if (const XmlElement* content = e.child("w:sdtContent"))
      content->for_each_child([&](const XmlElement& c) { read_math_node(c, depth + 1, out); });
  } else if (n == "mc:AlternateContent") {
    if (depth > kMaxDepth)
      return;
    const XmlElement* branch = e.child("mc:Choice");
    if (!branch)
      branch = e.child("mc:Fallback");
    if (branch)
      branch->for_each_child([&](const XmlElement& c) { read_math_node(c, depth + 1, out); });
  }
}

}  // namespace

doc::Math read_omml_math(const XmlElement& omath, std::uint8_t jc) {
  doc::Math m;
  doc::MList nodes;
  omath.for_each_child([&](const XmlElement& c) { read_math_node(c, 0, nodes); });
  m.nodes = doc::merge_math_runs(std::move(nodes));
  m.omml = omath.to_xml();
  m.jc = jc;
  return m;
}

std::uint8_t math_para_jc(const XmlElement& para) {
  const XmlElement* pr = para.child("m:oMathParaPr");
  const auto v = math_val_of(pr, "m:jc");
  if (v == "left")
    return 2;
  if (v == "right")
    return 3;
  if (v == "center")
    return 1;
  return 0;
}

doc::MathProps read_math_props(const XmlElement& math_pr) {
  doc::MathProps p;
  const auto brk = math_val_of(&math_pr, "m:brkBin");
  p.brkBin = brk == "repeat"  ? doc::BrkBin::Repeat
             : brk == "after" ? doc::BrkBin::After
                              : doc::BrkBin::Before;
  const auto sub = math_val_of(&math_pr, "m:brkBinSub");
  p.brkBinSub = sub == "-+"   ? doc::BrkBinSub::MinusPlus
                : sub == "+-" ? doc::BrkBinSub::PlusMinus
                              : doc::BrkBinSub::MinusMinus;
  p.wrapIndent = 72;
  if (auto v = math_val_of(&math_pr, "m:wrapIndent")) {
    const auto t = trimmed(*v);
    double d = 0;
    if (std::from_chars(t.data(), t.data() + t.size(), d).ec == std::errc() && std::isfinite(d) && d >= 0)
      p.wrapIndent = static_cast<float>(std::min(d / 20.0, 1584.0));
  }
  if (const XmlElement* w = math_pr.child("m:wrapRight"))
    p.wrapRight = math_on_off(*w);
  return p;
}

}  // namespace scrivlane_docx
