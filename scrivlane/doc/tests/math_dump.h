#pragma once
// A compact text form of equation trees, so tests can state whole trees in one line.

#include <string>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc::test {

std::string dump(const MList& list);

inline std::string chr(char32_t c) {
  if (c == kNoMathChar)
    return ".";
  std::string s;
  utf8::append(s, c);
  return s;
}

inline std::string dump_node(const MNode& node) {
  auto lists = [](std::initializer_list<const MList*> ls) {
    std::string s = "(";
    bool first = true;
    for (const MList* l : ls) {
      if (!first)
        s += ';';
      first = false;
      s += dump(*l);
    }
    return s + ")";
  };
  if (const MRun* r = node.get_if<MRun>()) {
    std::string s = "'" + r->text + "'";
    if (r->sty)
      s += "spbiI"[static_cast<int>(*r->sty) + 1];
    if (r->scr != MScr::Roman)
      s += "r" + std::to_string(static_cast<int>(r->scr));
    if (r->nor)
      s += 'n';
    if (r->lit)
      s += 'l';
    return s;
  }
  if (const auto* f = node.get_if<MNode::Frac>()) {
    static const char* kinds[] = {"frac", "skewed", "linear", "nobar"};
    return kinds[static_cast<int>(f->kind)] + lists({&f->num, &f->den});
  }
  if (const auto* s = node.get_if<MNode::Script>()) {
    switch (s->kind) {
      case MNode::Script::Kind::Sup:
        return "sup" + lists({&s->base, &s->sup});
      case MNode::Script::Kind::Sub:
        return "sub" + lists({&s->base, &s->sub});
      case MNode::Script::Kind::SubSup:
        return "subsup" + lists({&s->base, &s->sub, &s->sup});
      case MNode::Script::Kind::Pre:
        return "pre" + lists({&s->sub, &s->sup, &s->base});
    }
  }
  if (const auto* r = node.get_if<MNode::Rad>())
    return r->deg_hide ? (r->deg.empty() ? "sqrt" + lists({&r->e}) : "hidden" + lists({&r->deg, &r->e}))
                       : "root" + lists({&r->deg, &r->e});
  if (const auto* n = node.get_if<MNode::Nary>()) {
    std::string s = "nary" + chr(n->chr);
    if (n->lim_loc)
      s += *n->lim_loc == MNode::Nary::LimLoc::UndOvr ? "^" : "_";
    if (n->sub_hide)
      s += "-sub";
    if (n->sup_hide)
      s += "-sup";
    return s + lists({&n->sub, &n->sup, &n->e});
  }
  if (const auto* d = node.get_if<MNode::Delim>()) {
    std::string s = "delim[" + chr(d->beg) + chr(d->end);
    if (d->sep != kNoMathChar)
      s += chr(d->sep);
    s += "](";
    for (std::size_t i = 0; i < d->elems.size(); ++i)
      s += (i ? ";" : "") + dump(d->elems[i]);
    return s + ")";
  }
  if (const auto* f = node.get_if<MNode::Func>())
    return "func" + lists({&f->name, &f->e});
  if (const auto* l = node.get_if<MNode::Lim>())
    return (l->upper ? "limup" : "limlow") + lists({&l->e, &l->lim});
  if (const auto* a = node.get_if<MNode::Acc>())
    return "acc" + chr(a->chr) + lists({&a->e});
  if (const auto* b = node.get_if<MNode::Bar>())
    return (b->top ? "overbar" : "underbar") + lists({&b->e});
  if (const auto* b = node.get_if<MNode::BorderBox>())
    return "borderbox" + lists({&b->e});
  if (const auto* b = node.get_if<MNode::Boxed>())
    return "boxed" + lists({&b->e});
  if (const auto* g = node.get_if<MNode::GroupChr>())
    return "group" + chr(g->chr) + (g->top ? "top" : "bot") + lists({&g->e});
  if (const auto* p = node.get_if<MNode::Phant>())
    return "phant" + lists({&p->e});
  if (const auto* a = node.get_if<MNode::EqArr>()) {
    std::string s = "eqarr(";
    for (std::size_t i = 0; i < a->rows.size(); ++i)
      s += (i ? ";" : "") + dump(a->rows[i]);
    return s + ")";
  }
  if (const auto* m = node.get_if<MNode::Matrix>()) {
    std::string s = "matrix(";
    for (std::size_t i = 0; i < m->rows.size(); ++i) {
      if (i)
        s += ";";
      for (std::size_t j = 0; j < m->rows[i].size(); ++j)
        s += (j ? "&" : "") + dump(m->rows[i][j]);
    }
    if (!m->col_jc.empty()) {
      s += "|";
      for (auto jc : m->col_jc)
        s += "clr"[jc % 3];
    }
    return s + ")";
  }
  return "?";
}

inline std::string dump(const MList& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size(); ++i)
    s += (i ? " " : "") + dump_node(list[i]);
  return s;
}

inline MNode run(std::string text) {
  return MRun::plain(std::move(text));
}
inline MNode frac(MList num, MList den) {
  return MNode::Frac{MNode::Frac::Kind::Bar, std::move(num), std::move(den)};
}

}  // namespace scrivlane_doc::test
