// Equations as Office Math Markup: every structure with its property element and arguments, runs
// with their math and character properties; stored markup written back while it still fits.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/omml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::size_t kMaxDepth = 64;

void ctrl_pr(XmlWriter& out) {
  out.start("m:ctrlPr");
  out.start("w:rPr");
  out.empty("w:rFonts", {{"w:ascii", "Cambria Math"}, {"w:hAnsi", "Cambria Math"}});
  out.empty("w:i");
  out.end("w:rPr");
  out.end("m:ctrlPr");
}

void math_char(XmlWriter& out, std::string_view name, char32_t c) {
  std::string v;
  if (c != doc::kNoMathChar)
    doc::utf8::append(v, c);
  out.empty(name, {{"m:val", v}});
}

void flag(XmlWriter& out, std::string_view name, bool on) {
  if (on)
    out.empty(name, {{"m:val", "1"}});
}

void arg(XmlWriter& out, std::string_view name, const doc::MList& list, std::size_t depth) {
  if (list.empty()) {
    out.empty(name);
    return;
  }
  out.start(name);
  write_math_nodes(out, list, depth);
  out.end(name);
}

// The property element: its own children, then the control properties.
void props(XmlWriter& out, std::string_view name, const std::function<void()>& children = {}) {
  out.start(name);
  if (children)
    children();
  ctrl_pr(out);
  out.end(name);
}

void write_run(XmlWriter& out, const doc::MRun& r) {
  out.start("m:r");
  if (r.sty || r.scr != doc::MScr::Roman || r.nor || r.lit || r.brk) {
    out.start("m:rPr");
    if (r.lit)
      out.empty("m:lit");
    if (r.nor)
      out.empty("m:nor");
    if (r.scr != doc::MScr::Roman) {
      static constexpr std::string_view kNames[] = {"roman",         "script",     "fraktur",
                                                    "double-struck", "sans-serif", "monospace"};
      out.empty("m:scr", {{"m:val", std::string(kNames[static_cast<std::size_t>(r.scr) % 6])}});
    }
    if (r.sty) {
      static constexpr std::string_view kNames[] = {"p", "b", "i", "bi"};
      out.empty("m:sty", {{"m:val", std::string(kNames[static_cast<std::size_t>(*r.sty) % 4])}});
    }
    if (r.brk) {
      if (*r.brk != 0)
        out.empty("m:brk", {{"m:alnAt", std::to_string(*r.brk)}});
      else
        out.empty("m:brk");
    }
    out.end("m:rPr");
  }
  out.start("w:rPr");
  const std::string font = r.nor && r.font ? *r.font : std::string("Cambria Math");
  out.empty("w:rFonts", {{"w:ascii", font}, {"w:hAnsi", font}});
  if (r.color)
    out.val_element("w:color", fmt::format("{:02X}{:02X}{:02X}", r.color->r, r.color->g, r.color->b));
  if (r.size) {
    const double hp = std::isfinite(*r.size) ? std::clamp<double>(std::round(*r.size * 2.0), 2, 3276) : 0;
    const std::string v = std::to_string(static_cast<long>(hp));
    out.val_element("w:sz", v);
    out.val_element("w:szCs", v);
  }
  out.end("w:rPr");
  out.text_element("m:t", {{"xml:space", "preserve"}}, r.text);
  out.end("m:r");
}

void write_node(XmlWriter& out, const doc::MNode& node, std::size_t depth) {
  const std::size_t inner = depth + 1;
  std::visit(
      [&](const auto& n) {
        using N = std::decay_t<decltype(n)>;
        using M = doc::MNode;
        if constexpr (std::is_same_v<N, doc::MRun>) {
          write_run(out, n);
        } else if constexpr (std::is_same_v<N, M::Frac>) {
          out.start("m:f");
          props(out, "m:fPr", [&] {
            if (n.kind == M::Frac::Kind::Skewed)
              out.empty("m:type", {{"m:val", "skw"}});
            else if (n.kind == M::Frac::Kind::Linear)
              out.empty("m:type", {{"m:val", "lin"}});
            else if (n.kind == M::Frac::Kind::NoBar)
              out.empty("m:type", {{"m:val", "noBar"}});
          });
          arg(out, "m:num", n.num, inner);
          arg(out, "m:den", n.den, inner);
          out.end("m:f");
        } else if constexpr (std::is_same_v<N, M::Script>) {
          switch (n.kind) {
            case M::Script::Kind::Sup:
              out.start("m:sSup");
              props(out, "m:sSupPr");
              arg(out, "m:e", n.base, inner);
              arg(out, "m:sup", n.sup, inner);
              out.end("m:sSup");
              break;
            case M::Script::Kind::Sub:
              out.start("m:sSub");
              props(out, "m:sSubPr");
              arg(out, "m:e", n.base, inner);
              arg(out, "m:sub", n.sub, inner);
              out.end("m:sSub");
              break;
            case M::Script::Kind::SubSup:
              out.start("m:sSubSup");
              props(out, "m:sSubSupPr");
              arg(out, "m:e", n.base, inner);
              arg(out, "m:sub", n.sub, inner);
              arg(out, "m:sup", n.sup, inner);
              out.end("m:sSubSup");
              break;
            case M::Script::Kind::Pre:
              out.start("m:sPre");
              props(out, "m:sPrePr");
              arg(out, "m:sub", n.sub, inner);
              arg(out, "m:sup", n.sup, inner);
              arg(out, "m:e", n.base, inner);
              out.end("m:sPre");
              break;
          }
        } else if constexpr (std::is_same_v<N, M::Rad>) {
          out.start("m:rad");
          props(out, "m:radPr", [&] { flag(out, "m:degHide", n.deg_hide); });
          arg(out, "m:deg", n.deg, inner);
          arg(out, "m:e", n.e, inner);
          out.end("m:rad");
        } else if constexpr (std::is_same_v<N, M::Nary>) {
          out.start("m:nary");
          props(out, "m:naryPr", [&] {
            if (n.chr != 0x222B)
              math_char(out, "m:chr", n.chr);
            if (n.lim_loc)
              out.empty("m:limLoc", {{"m:val", *n.lim_loc == M::Nary::LimLoc::UndOvr ? "undOvr" : "subSup"}});
            flag(out, "m:grow", n.grow);
            flag(out, "m:subHide", n.sub_hide);
            flag(out, "m:supHide", n.sup_hide);
          });
          arg(out, "m:sub", n.sub, inner);
          arg(out, "m:sup", n.sup, inner);
          arg(out, "m:e", n.e, inner);
          out.end("m:nary");
        } else if constexpr (std::is_same_v<N, M::Delim>) {
          out.start("m:d");
          props(out, "m:dPr", [&] {
            if (n.beg != '(')
              math_char(out, "m:begChr", n.beg);
            if (n.sep != '|')
              math_char(out, "m:sepChr", n.sep);
            if (n.end != ')')
              math_char(out, "m:endChr", n.end);
            if (!n.grow)
              out.empty("m:grow", {{"m:val", "0"}});
            if (n.shp_match)
              out.empty("m:shp", {{"m:val", "match"}});
          });
          for (const auto& e : n.elems)
            arg(out, "m:e", e, inner);
          out.end("m:d");
        } else if constexpr (std::is_same_v<N, M::Func>) {
          out.start("m:func");
          props(out, "m:funcPr");
          arg(out, "m:fName", n.name, inner);
          arg(out, "m:e", n.e, inner);
          out.end("m:func");
        } else if constexpr (std::is_same_v<N, M::Lim>) {
          const std::string_view name = n.upper ? "m:limUpp" : "m:limLow";
          out.start(name);
          props(out, n.upper ? "m:limUppPr" : "m:limLowPr");
          arg(out, "m:e", n.e, inner);
          arg(out, "m:lim", n.lim, inner);
          out.end(name);
        } else if constexpr (std::is_same_v<N, M::Acc>) {
          out.start("m:acc");
          props(out, "m:accPr", [&] { math_char(out, "m:chr", n.chr); });
          arg(out, "m:e", n.e, inner);
          out.end("m:acc");
        } else if constexpr (std::is_same_v<N, M::Bar>) {
          out.start("m:bar");
          props(out, "m:barPr", [&] { out.empty("m:pos", {{"m:val", n.top ? "top" : "bot"}}); });
          arg(out, "m:e", n.e, inner);
          out.end("m:bar");
        } else if constexpr (std::is_same_v<N, M::BorderBox>) {
          out.start("m:borderBox");
          props(out, "m:borderBoxPr", [&] {
            static constexpr std::string_view kHide[] = {"m:hideTop", "m:hideBot", "m:hideLeft",
                                                         "m:hideRight"};
            static constexpr std::string_view kStrike[] = {"m:strikeH", "m:strikeV", "m:strikeBLTR",
                                                           "m:strikeTLBR"};
            for (std::size_t i = 0; i < 4; ++i)
              flag(out, kHide[i], n.hide[i]);
            for (std::size_t i = 0; i < 4; ++i)
              flag(out, kStrike[i], n.strike[i]);
          });
          arg(out, "m:e", n.e, inner);
          out.end("m:borderBox");
        } else if constexpr (std::is_same_v<N, M::Boxed>) {
          out.start("m:box");
          props(out, "m:boxPr");
          arg(out, "m:e", n.e, inner);
          out.end("m:box");
        } else if constexpr (std::is_same_v<N, M::GroupChr>) {
          out.start("m:groupChr");
          props(out, "m:groupChrPr", [&] {
            math_char(out, "m:chr", n.chr);
            out.empty("m:pos", {{"m:val", n.top ? "top" : "bot"}});
            out.empty("m:vertJc", {{"m:val", n.top ? "bot" : "top"}});
          });
          arg(out, "m:e", n.e, inner);
          out.end("m:groupChr");
        } else if constexpr (std::is_same_v<N, M::EqArr>) {
          out.start("m:eqArr");
          const bool numbered = std::any_of(n.rows.begin(), n.rows.end(), [](const doc::MList& row) {
            return doc::math_has_number_mark(row);
          });
          props(out, "m:eqArrPr", [&] {
            if (numbered)
              out.empty("m:maxDist", {{"m:val", "1"}});
          });
          for (const auto& row : n.rows)
            arg(out, "m:e", row, inner);
          out.end("m:eqArr");
        } else if constexpr (std::is_same_v<N, M::Matrix>) {
          std::size_t columns = 0;
          for (const auto& row : n.rows)
            columns = std::max(columns, row.size());
          columns = std::max<std::size_t>(columns, 1);
          out.start("m:m");
          out.start("m:mPr");
          out.start("m:mcs");
          for (std::size_t j = 0; j < columns; ++j) {
            static constexpr std::string_view kJc[] = {"center", "left", "right"};
            out.start("m:mc");
            out.start("m:mcPr");
            out.empty("m:count", {{"m:val", "1"}});
            out.empty("m:mcJc",
                      {{"m:val", std::string(j < n.col_jc.size() ? kJc[n.col_jc[j] % 3] : "center")}});
            out.end("m:mcPr");
            out.end("m:mc");
          }
          out.end("m:mcs");
          ctrl_pr(out);
          out.end("m:mPr");
          static const doc::MList kEmpty;
          for (const auto& row : n.rows) {
            out.start("m:mr");
            for (std::size_t k = 0; k < columns; ++k)
              arg(out, "m:e", k < row.size() ? row[k] : kEmpty, inner);
            out.end("m:mr");
          }
          out.end("m:m");
        } else if constexpr (std::is_same_v<N, M::Phant>) {
          out.start("m:phant");
          props(out, "m:phantPr", [&] {
            out.empty("m:show", {{"m:val", n.show ? "1" : "0"}});
            flag(out, "m:zeroWid", n.zero_wid);
            flag(out, "m:zeroAsc", n.zero_asc);
            flag(out, "m:zeroDesc", n.zero_desc);
          });
          arg(out, "m:e", n.e, inner);
          out.end("m:phant");
        }
      },
      node.kind);
}

void for_each_run(doc::MList& nodes, std::size_t depth, const std::function<void(doc::MRun&)>& f) {
  if (depth > kMaxDepth)
    return;
  for (auto& node : nodes) {
    if (auto* r = node.get_if<doc::MRun>()) {
      f(*r);
      continue;
    }
    for (std::size_t slot = 0;; ++slot) {
      doc::MList* list = node.arg(slot);
      if (!list)
        break;
      for_each_run(*list, depth + 1, f);
    }
  }
}

std::string omml_wrapper(std::string_view stored) {
  std::string out = "<w:x";
  for (const auto& [name, value] : root_namespaces())
    if (name.size() > 5 && name.starts_with("xmlns:"))
      out += fmt::format(" {}=\"{}\"", name, value);
  out += ">";
  out += stored;
  out += "</w:x>";
  return out;
}

// The stored markup's root equation, when it is usable.
std::optional<XmlElement> stored_equation(std::string_view stored) {
  if (stored.size() < 8 || !stored.starts_with("<m:oMath"))
    return std::nullopt;
  auto root = parse_xml_tree(omml_wrapper(stored));
  if (!root)
    return std::nullopt;
  if (const XmlElement* e = root->child("m:oMath"))
    return *e;
  return std::nullopt;
}

}  // namespace

std::optional<doc::Rgb> take_common_math_colour(doc::MList& nodes) {
  bool any = false, same = true;
  std::optional<doc::Rgb> candidate;
  for_each_run(nodes, 0, [&](doc::MRun& r) {
    if (!any) {
      any = true;
      candidate = r.color;
    } else if (r.color != candidate) {
      same = false;
    }
  });
  if (!any || !same || !candidate)
    return std::nullopt;
  for_each_run(nodes, 0, [](doc::MRun& r) { r.color.reset(); });
  return candidate;
}

void write_math_nodes(XmlWriter& out, const doc::MList& nodes, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  for (const auto& node : nodes)
    write_node(out, node, depth);
}

void write_math(XmlWriter& out,
                std::string_view linear,
                bool display,
                const doc::Math& math,
                const std::optional<doc::Rgb>& colour) {
  std::optional<doc::Rgb> stored_colour;
  const auto stored = math.omml.empty() ? std::nullopt : stored_equation(math.omml);
  if (stored) {
    doc::Math read = read_omml_math(*stored, 0);
    stored_colour = take_common_math_colour(read.nodes);
  }
  doc::Math copy;
  const doc::Math* chosen = &math;
  if (stored_colour != colour) {
    copy.nodes = math.nodes.empty() ? doc::parse_linear_math(linear) : math.nodes;
    if (colour)
      for_each_run(copy.nodes, 0, [&](doc::MRun& r) {
        if (!r.color)
          r.color = colour;
      });
    copy.jc = math.jc;
    copy.linear = math.linear;
    chosen = &copy;
  }
  if (display) {
    out.start("m:oMathPara");
    static constexpr std::string_view kJc[] = {"centerGroup", "center", "left", "right"};
    if (chosen->jc >= 1 && chosen->jc <= 3) {
      out.start("m:oMathParaPr");
      out.empty("m:jc", {{"m:val", std::string(kJc[chosen->jc])}});
      out.end("m:oMathParaPr");
    }
  }
  if (!chosen->omml.empty() && stored_equation(chosen->omml)) {
    out.push_str(chosen->omml);
  } else {
    out.start("m:oMath");
    if (!chosen->nodes.empty())
      write_math_nodes(out, chosen->nodes, 0);
    else
      write_math_nodes(out, doc::parse_linear_math(linear), 0);
    out.end("m:oMath");
  }
  if (display)
    out.end("m:oMathPara");
}

}  // namespace scrivlane_docx
