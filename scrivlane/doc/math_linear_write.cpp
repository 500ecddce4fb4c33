#include <algorithm>
#include <string>

#include "scrivlane/doc/equation_text.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_pos.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

void put(std::string& out, char32_t c) {
  utf8::append(out, c);
}

bool math_run_with_mark(const MNode& n) {
  const MRun* r = n.get_if<MRun>();
  return r && !r->nor && !r->lit && r->text.find('#') != std::string::npos;
}

bool all_chars(std::string_view text, auto pred) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    if (!pred(utf8::decode(text, i, len)))
      return false;
    i += len;
  }
  return true;
}

bool alnum_or_dot(char32_t c) {
  return is_linear_alnum(c) || c == '.';
}

bool reads_as_one_operand(const MList& nodes) {
  if (nodes.size() != 1)
    return false;
  if (nodes[0].get_if<MNode::Delim>())
    return true;
  const MRun* r = nodes[0].get_if<MRun>();
  if (!r)
    return false;
  if (char_count(r->text) == 1) {
    const char32_t c = utf8::decode_at(r->text, 0);
    return std::u32string_view(U"+-\u2212=/^_ ").find(c) == std::u32string_view::npos;
  }
  return all_chars(r->text, alnum_or_dot);
}

// Whether what an element writes first is a letter or digit, found down its first argument.
bool starts_alnum(const MNode* n) {
  for (std::size_t guard = 0; n && guard <= kMathDepthLimit; ++guard) {
    if (const MRun* r = n->get_if<MRun>())
      return !r->text.empty() && alnum_or_dot(utf8::decode_at(r->text, 0));
    const MList* first = nullptr;
    if (const auto* f = n->get_if<MNode::Frac>())
      first = &f->num;
    else if (const auto* fn = n->get_if<MNode::Func>())
      first = &fn->name;
    else if (const auto* l = n->get_if<MNode::Lim>())
      first = &l->e;
    else if (const auto* s = n->get_if<MNode::Script>(); s && s->kind != MNode::Script::Kind::Pre)
      first = &s->base;
    if (!first || first->empty())
      return false;
    n = &first->front();
  }
  return false;
}

bool ends_alnum(const std::string& out) {
  if (out.empty())
    return false;
  return alnum_or_dot(utf8::decode_at(out, utf8::prev_boundary(out, out.size())));
}

void write_delim(const MNode::Delim& d, std::string& out, std::size_t depth) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {'(', ')'},       {'[', ']'},       {'{', '}'},       {0x2308, 0x2309}, {0x230A, 0x230B},
      {0x27E6, 0x27E7}, {0x27E8, 0x27E9}, {0x3008, 0x3009}, {0x3016, 0x3017}};
  const bool paired =
      std::find(std::begin(kPairs), std::end(kPairs), std::pair{d.beg, d.end}) != std::end(kPairs);
  const bool bare = d.beg == kNoMathChar && d.end == kNoMathChar;
  if (paired)
    put(out, d.beg);
  else if (bare)
    put(out, 0x3016);
  else {
    put(out, 0x251C);
    if (d.beg != kNoMathChar)
      put(out, d.beg);
  }
  for (std::size_t i = 0; i < d.elems.size(); ++i) {
    if (i > 0)
      put(out, 0x2502);
    write_linear_math(d.elems[i], out, depth + 1);
  }
  if (paired)
    put(out, d.end);
  else if (bare)
    put(out, 0x3017);
  else {
    if (d.end != kNoMathChar)
      put(out, d.end);
    put(out, 0x2524);
  }
}

void write_node(const MNode& node, std::string& out, std::size_t depth) {
  const std::size_t inner = depth + 1;
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MRun>) {
          out += k.text;
        } else if constexpr (std::is_same_v<K, MNode::Frac>) {
          static constexpr char32_t kBars[] = {'/', 0x2044, 0x2215, 0xA6};
          write_linear_operand(k.num, out, inner);
          put(out, kBars[static_cast<int>(k.kind) & 3]);
          write_linear_operand(k.den, out, inner);
        } else if constexpr (std::is_same_v<K, MNode::Script>) {
          using Kind = MNode::Script::Kind;
          if (k.kind == Kind::Pre) {
            out += '_';
            write_linear_script_arg(k.sub, out, inner);
            out += '^';
            write_linear_script_arg(k.sup, out, inner);
            put(out, 0x2592);
            write_linear_operand(k.base, out, inner);
            return;
          }
          write_linear_operand(k.base, out, inner);
          if (k.kind != Kind::Sup) {
            out += '_';
            write_linear_script_arg(k.sub, out, inner);
          }
          if (k.kind != Kind::Sub) {
            out += '^';
            write_linear_script_arg(k.sup, out, inner);
          }
        } else if constexpr (std::is_same_v<K, MNode::Rad>) {
          put(out, 0x221A);
          if (k.deg_hide || k.deg.empty()) {
            write_linear_operand(k.e, out, inner);
            return;
          }
          out += '(';
          write_linear_math(k.deg, out, inner);
          out += '&';
          write_linear_math(k.e, out, inner);
          out += ')';
        } else if constexpr (std::is_same_v<K, MNode::Nary>) {
          put(out, k.chr);
          if (!k.sub_hide && !k.sub.empty()) {
            out += '_';
            write_linear_script_arg(k.sub, out, inner);
          }
          if (!k.sup_hide && !k.sup.empty()) {
            out += '^';
            write_linear_script_arg(k.sup, out, inner);
          }
          put(out, 0x2592);
          write_linear_operand(k.e, out, inner);
        } else if constexpr (std::is_same_v<K, MNode::Delim>) {
          write_delim(k, out, depth);
        } else if constexpr (std::is_same_v<K, MNode::Func>) {
          write_linear_math(k.name, out, inner);
          put(out, 0x2061);
          write_linear_operand(k.e, out, inner);
        } else if constexpr (std::is_same_v<K, MNode::Lim>) {
          write_linear_operand(k.e, out, inner);
          put(out, k.upper ? 0x2534 : 0x252C);
          write_linear_script_arg(k.lim, out, inner);
        } else if constexpr (std::is_same_v<K, MNode::Acc>) {
          write_linear_operand(k.e, out, inner);
          put(out, k.chr);
        } else if constexpr (std::is_same_v<K, MNode::Bar>) {
          put(out, k.top ? 0xAF : 0x2581);
          write_linear_operand(k.e, out, inner);
        } else if constexpr (std::is_same_v<K, MNode::EqArr>) {
          if (k.rows.size() == 1 && std::any_of(k.rows[0].begin(), k.rows[0].end(), math_run_with_mark)) {
            write_linear_math(k.rows[0], out, inner);
            return;
          }
          put(out, 0x2588);
          out += '(';
          for (std::size_t i = 0; i < k.rows.size(); ++i) {
            if (i > 0)
              out += '@';
            write_linear_math(k.rows[i], out, inner);
          }
          out += ')';
        } else if constexpr (std::is_same_v<K, MNode::Matrix>) {
          put(out, 0x25A0);
          out += '(';
          for (std::size_t i = 0; i < k.rows.size(); ++i) {
            if (i > 0)
              out += '@';
            for (std::size_t j = 0; j < k.rows[i].size(); ++j) {
              if (j > 0)
                out += '&';
              write_linear_math(k.rows[i][j], out, inner);
            }
          }
          out += ')';
        } else {
          if constexpr (std::is_same_v<K, MNode::BorderBox>)
            put(out, 0x25AD);
          else if constexpr (std::is_same_v<K, MNode::Boxed>)
            put(out, 0x25A1);
          else if constexpr (std::is_same_v<K, MNode::Phant>)
            put(out, 0x27E1);
          else
            put(out, k.chr);
          write_linear_operand(k.e, out, inner);
        }
      },
      node.kind);
}

bool spaced_after(const MNode& n) {
  if (n.get_if<MNode::Lim>())
    return true;
  const auto* s = n.get_if<MNode::Script>();
  return s && s->kind != MNode::Script::Kind::Pre;
}

}  // namespace

void write_linear_math(const MList& nodes, std::string& out, std::size_t depth) {
  if (depth > kMathDepthLimit)
    return;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    write_node(nodes[i], out, depth);
    // Without the space the reader would take the following letters into the script.
    if (spaced_after(nodes[i]) && i + 1 < nodes.size() && ends_alnum(out) && starts_alnum(&nodes[i + 1]))
      out += ' ';
  }
}

void write_linear_operand(const MList& nodes, std::string& out, std::size_t depth) {
  if (nodes.empty() || depth > kMathDepthLimit) {
    out += "()";
    return;
  }
  const bool wrap = !reads_as_one_operand(nodes);
  if (wrap)
    out += '(';
  write_linear_math(nodes, out, depth);
  if (wrap)
    out += ')';
}

void write_linear_script_arg(const MList& nodes, std::string& out, std::size_t depth) {
  const MRun* r = nodes.size() == 1 ? nodes[0].get_if<MRun>() : nullptr;
  if (!r || char_count(r->text) <= 1) {
    write_linear_operand(nodes, out, depth);
    return;
  }
  const char32_t first = utf8::decode_at(r->text, 0);
  const bool number = first >= '0' && first <= '9' && all_chars(r->text, alnum_or_dot);
  const bool word =
      is_linear_alnum(first) && !(first >= '0' && first <= '9') && all_chars(r->text, is_linear_alnum);
  const bool bare = (number || word) && (r->sty != MSty::Plain || is_math_function_name(r->text));
  if (bare) {
    write_linear_operand(nodes, out, depth);
    return;
  }
  out += '(';
  out += r->text;
  out += ')';
}

std::string math_to_linear(const MList& nodes) {
  std::string out;
  write_linear_math(nodes, out, 0);
  return out;
}

bool math_has_number_mark(const MList& nodes) {
  return std::any_of(nodes.begin(), nodes.end(), math_run_with_mark);
}

}  // namespace scrivlane_doc
