#include "scrivlane/doc/math_json.h"

#include <array>

#include "scrivlane/doc/math_children.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/utf8.h"

namespace {

using namespace scrivlane_doc;

// A character as a one-character string; none as null.
struct MathChar {
  static constexpr std::string_view kExpected = "a character";
  static bool from(json::ValueReader& c, const json::Value& v, char32_t& out) {
    if (v.is_null()) {
      out = kNoMathChar;
      return true;
    }
    const std::string* s = v.as_string();
    if (!s)
      return c.invalid_type(v, kExpected);
    std::size_t len = 0;
    if (!s->empty())
      out = utf8::decode(*s, 0, len);
    if (s->empty() || len != s->size())
      return c.invalid_value(v, kExpected);
    return true;
  }
  static bool read(json::Reader& r, char32_t& out) {
    json::Value v;
    if (!r.read_value(v))
      return false;
    json::ValueReader c(json::ValueReader::Mode::Buffered);
    return from(c, v, out) || r.fail_here(c.error().message());
  }
  static bool read(json::ValueReader& c, const json::Value& v, char32_t& out) { return from(c, v, out); }
  static void write(json::Writer& w, char32_t c) {
    if (c == kNoMathChar) {
      w.null();
      return;
    }
    std::string s;
    utf8::append(s, c);
    w.string(s);
  }
};

// Four flags, an array of exactly four booleans.
struct Flags {
  static constexpr std::string_view kExpected = "an array of length 4";
  static bool from(json::ValueReader& c, const json::Value& v, std::array<bool, 4>& out) {
    const auto* a = v.as_array();
    if (!a)
      return c.invalid_type(v, kExpected);
    if (a->size() < 4)
      return c.fail(fmt::format("invalid length {}, expected {}", a->size(), kExpected));
    for (std::size_t i = 0; i < 4; ++i)
      if (!json::Codec<bool>::read(c, (*a)[i], out[i]))
        return false;
    if (a->size() > 4)
      return c.fail(fmt::format("invalid length {}, expected 4 elements in sequence", a->size()));
    return true;
  }
  static bool read(json::Reader& r, std::array<bool, 4>& out) {
    json::Value v;
    if (!r.read_value(v))
      return false;
    json::ValueReader c(json::ValueReader::Mode::Buffered);
    return from(c, v, out) || r.fail_here(c.error().message());
  }
  static bool read(json::ValueReader& c, const json::Value& v, std::array<bool, 4>& out) {
    return from(c, v, out);
  }
  static void write(json::Writer& w, const std::array<bool, 4>& f) {
    w.begin_array().boolean(f[0]).boolean(f[1]).boolean(f[2]).boolean(f[3]).end_array();
  }
};

// The justification of an equation and of a matrix column, held in one byte and named.
enum class MathJc : std::uint8_t { CenterGroup, Center, Left, Right };
enum class ColJc : std::uint8_t { Center, Left, Right };
template <class E>
struct Named {
  static bool read(json::Reader& r, std::uint8_t& out) {
    E e{};
    if (!json::Codec<E>::read(r, e))
      return false;
    out = static_cast<std::uint8_t>(e);
    return true;
  }
  static bool read(json::ValueReader& c, const json::Value& v, std::uint8_t& out) {
    E e{};
    if (!json::Codec<E>::read(c, v, e))
      return false;
    out = static_cast<std::uint8_t>(e);
    return true;
  }
  static void write(json::Writer& w, std::uint8_t v) { json::Codec<E>::write(w, static_cast<E>(v)); }
};
using ColJcList = json::ListOf<Named<ColJc>, std::uint8_t>;

// A run's colour: three numbers from 0 to 255, or six hexadecimal digits with or without "#".
struct RunColor {
  static constexpr std::string_view kExpected = "`[r, g, b]`, `RRGGBB` or `#RRGGBB`";
  static bool from(json::ValueReader& c, const json::Value& v, Rgb& out) {
    if (const auto* s = v.as_string()) {
      const auto rgb = parse_hex_colour(*s);
      if (!rgb)
        return c.invalid_value(v, kExpected);
      out = *rgb;
      return true;
    }
    const auto* a = v.as_array();
    if (!a)
      return c.invalid_type(v, kExpected);
    if (a->size() != 3)
      return c.fail(
          fmt::format("invalid length {}, expected {}", std::min<std::size_t>(a->size(), 4), kExpected));
    return json::Codec<std::uint8_t>::read(c, (*a)[0], out.r) &&
           json::Codec<std::uint8_t>::read(c, (*a)[1], out.g) &&
           json::Codec<std::uint8_t>::read(c, (*a)[2], out.b);
  }
  static bool read(json::Reader& r, Rgb& out) {
    json::Value v;
    if (!r.read_value(v))
      return false;
    json::ValueReader c(json::ValueReader::Mode::Buffered);
    return from(c, v, out) || r.fail_here(c.error().message());
  }
  static bool read(json::ValueReader& c, const json::Value& v, Rgb& out) { return from(c, v, out); }
  static void write(json::Writer& w, const Rgb& v) {
    w.begin_array().unsigned_integer(v.r).unsigned_integer(v.g).unsigned_integer(v.b).end_array();
  }
};
using RunColorCodec = json::OptionalOf<RunColor, Rgb>;

}  // namespace

namespace json {

template <>
const Enum<MSty>& describe() {
  static const auto e = Enum<MSty>("MSty")
                            .value(MSty::Plain, "plain")
                            .value(MSty::Bold, "bold")
                            .value(MSty::Italic, "italic")
                            .value(MSty::BoldItalic, "boldItalic");
  return e;
}

template <>
const Enum<MScr>& describe() {
  static const auto e = Enum<MScr>("MScr")
                            .value(MScr::Roman, "roman")
                            .value(MScr::Script, "script")
                            .value(MScr::Fraktur, "fraktur")
                            .value(MScr::DoubleStruck, "doubleStruck")
                            .value(MScr::SansSerif, "sansSerif")
                            .value(MScr::Monospace, "monospace");
  return e;
}

template <>
const Enum<MathJc>& describe() {
  static const auto e = Enum<MathJc>("MathJc")
                            .value(MathJc::CenterGroup, "centerGroup")
                            .value(MathJc::Center, "center")
                            .value(MathJc::Left, "left")
                            .value(MathJc::Right, "right");
  return e;
}

template <>
const Enum<ColJc>& describe() {
  static const auto e = Enum<ColJc>("ColJc")
                            .value(ColJc::Center, "center")
                            .value(ColJc::Left, "left")
                            .value(ColJc::Right, "right");
  return e;
}

template <>
const Enum<MNode::Frac::Kind>& describe() {
  using K = MNode::Frac::Kind;
  static const auto e = Enum<K>("FracKind")
                            .value(K::Bar, "bar")
                            .value(K::Skewed, "skewed")
                            .value(K::Linear, "linear")
                            .value(K::NoBar, "noBar");
  return e;
}

template <>
const Enum<MNode::Script::Kind>& describe() {
  using K = MNode::Script::Kind;
  static const auto e = Enum<K>("ScriptKind")
                            .value(K::Sup, "sup")
                            .value(K::Sub, "sub")
                            .value(K::SubSup, "subSup")
                            .value(K::Pre, "pre");
  return e;
}

template <>
const Enum<MNode::Nary::LimLoc>& describe() {
  using L = MNode::Nary::LimLoc;
  static const auto e = Enum<L>("LimLoc").value(L::UndOvr, "undOvr").value(L::SubSup, "subSup");
  return e;
}

template <>
const Record<MRun>& describe() {
  static const auto r = Record<MRun>("MRun")
                            .required("text", &MRun::text)
                            .omittable("sty", &MRun::sty)
                            .omittable("scr", &MRun::scr)
                            .omittable("nor", &MRun::nor)
                            .omittable("lit", &MRun::lit)
                            .omittable("size", &MRun::size)
                            .omittable<RunColorCodec>("color", &MRun::color)
                            .omittable("font", &MRun::font)
                            .omittable("brk", &MRun::brk);
  return r;
}

template <>
const Record<MNode::Frac>& describe() {
  using F = MNode::Frac;
  static const auto r = Record<F>("Frac")
                            .defaulted("kind", &F::kind)
                            .required("num", &F::num)
                            .required("den", &F::den)
                            .expecting("struct variant MNode::Frac");
  return r;
}

template <>
const Record<MNode::Script>& describe() {
  using S = MNode::Script;
  static const auto r = Record<S>("Script")
                            .required("kind", &S::kind)
                            .required("base", &S::base)
                            .defaulted("sub", &S::sub)
                            .defaulted("sup", &S::sup)
                            .expecting("struct variant MNode::Script");
  return r;
}

template <>
const Record<MNode::Rad>& describe() {
  using R = MNode::Rad;
  static const auto r = Record<R>("Rad")
                            .defaulted("deg", &R::deg)
                            .defaulted("deg_hide", &R::deg_hide)
                            .required("e", &R::e)
                            .expecting("struct variant MNode::Rad");
  return r;
}

template <>
const Record<MNode::Nary>& describe() {
  using N = MNode::Nary;
  static const auto r = Record<N>("Nary")
                            .required<MathChar>("chr", &N::chr)
                            .defaulted("lim_loc", &N::lim_loc)
                            .defaulted("grow", &N::grow)
                            .defaulted("sub_hide", &N::sub_hide)
                            .defaulted("sup_hide", &N::sup_hide)
                            .defaulted("sub", &N::sub)
                            .defaulted("sup", &N::sup)
                            .required("e", &N::e)
                            .expecting("struct variant MNode::Nary");
  return r;
}

template <>
const Record<MNode::Delim>& describe() {
  using D = MNode::Delim;
  // Left out, a delimiter is none: the model's own brackets are only what a new delimiter starts with.
  static const auto r = Record<D>("Delim")
                            .defaulted<MathChar>("beg", &D::beg, kNoMathChar)
                            .defaulted<MathChar>("end", &D::end, kNoMathChar)
                            .defaulted<MathChar>("sep", &D::sep, kNoMathChar)
                            .defaulted("grow", &D::grow, true)
                            .defaulted("shp_match", &D::shp_match)
                            .required("elems", &D::elems)
                            .expecting("struct variant MNode::Delim");
  return r;
}

template <>
const Record<MNode::Func>& describe() {
  using F = MNode::Func;
  static const auto r = Record<F>("Func")
                            .required("name", &F::name)
                            .required("e", &F::e)
                            .expecting("struct variant MNode::Func");
  return r;
}

template <>
const Record<MNode::Lim>& describe() {
  using L = MNode::Lim;
  static const auto r = Record<L>("Lim")
                            .required("upper", &L::upper)
                            .required("e", &L::e)
                            .required("lim", &L::lim)
                            .expecting("struct variant MNode::Lim");
  return r;
}

template <>
const Record<MNode::Acc>& describe() {
  using A = MNode::Acc;
  static const auto r = Record<A>("Acc")
                            .required<MathChar>("chr", &A::chr)
                            .required("e", &A::e)
                            .expecting("struct variant MNode::Acc");
  return r;
}

template <>
const Record<MNode::Bar>& describe() {
  using B = MNode::Bar;
  static const auto r =
      Record<B>("Bar").required("top", &B::top).required("e", &B::e).expecting("struct variant MNode::Bar");
  return r;
}

template <>
const Record<MNode::BorderBox>& describe() {
  using B = MNode::BorderBox;
  static const auto r = Record<B>("BorderBox")
                            .defaulted<Flags>("hide", &B::hide)
                            .defaulted<Flags>("strike", &B::strike)
                            .required("e", &B::e)
                            .expecting("struct variant MNode::BorderBox");
  return r;
}

template <>
const Record<MNode::Boxed>& describe() {
  static const auto r =
      Record<MNode::Boxed>("Boxed").required("e", &MNode::Boxed::e).expecting("struct variant MNode::Boxed");
  return r;
}

template <>
const Record<MNode::GroupChr>& describe() {
  using G = MNode::GroupChr;
  static const auto r = Record<G>("GroupChr")
                            .required<MathChar>("chr", &G::chr)
                            .required("top", &G::top)
                            .required("e", &G::e)
                            .expecting("struct variant MNode::GroupChr");
  return r;
}

template <>
const Record<MNode::EqArr>& describe() {
  static const auto r = Record<MNode::EqArr>("EqArr")
                            .required("rows", &MNode::EqArr::rows)
                            .expecting("struct variant MNode::EqArr");
  return r;
}

template <>
const Record<MNode::Matrix>& describe() {
  using M = MNode::Matrix;
  static const auto r = Record<M>("Matrix")
                            .required("rows", &M::rows)
                            .defaulted<ColJcList>("col_jc", &M::col_jc)
                            .expecting("struct variant MNode::Matrix");
  return r;
}

template <>
const Record<MNode::Phant>& describe() {
  using P = MNode::Phant;
  static const auto r = Record<P>("Phant")
                            .defaulted("show", &P::show, true)
                            .defaulted("zero_wid", &P::zero_wid)
                            .defaulted("zero_asc", &P::zero_asc)
                            .defaulted("zero_desc", &P::zero_desc)
                            .required("e", &P::e)
                            .expecting("struct variant MNode::Phant");
  return r;
}

template <>
const Union<MNodeKinds>& describe() {
  static const auto u = Union<MNodeKinds>("MNode", "t")
                            .variant<MRun>("run")
                            .variant<MNode::Frac>("frac")
                            .variant<MNode::Script>("script")
                            .variant<MNode::Rad>("rad")
                            .variant<MNode::Nary>("nary")
                            .variant<MNode::Delim>("delim")
                            .variant<MNode::Func>("func")
                            .variant<MNode::Lim>("lim")
                            .variant<MNode::Acc>("acc")
                            .variant<MNode::Bar>("bar")
                            .variant<MNode::BorderBox>("borderBox")
                            .variant<MNode::Boxed>("boxed")
                            .variant<MNode::GroupChr>("groupChr")
                            .variant<MNode::EqArr>("eqArr")
                            .variant<MNode::Matrix>("matrix")
                            .variant<MNode::Phant>("phant")
                            .direct()
                            .index_tags();
  return u;
}

bool Codec<MNode, void>::read(Reader& r, MNode& out) {
  return Codec<MNodeKinds>::read(r, out.kind);
}
bool Codec<MNode, void>::read(ValueReader& c, const Value& v, MNode& out) {
  return Codec<MNodeKinds>::read(c, v, out.kind);
}
void Codec<MNode, void>::write(Writer& w, const MNode& v) {
  Codec<MNodeKinds>::write(w, v.kind);
}

template <>
const Record<Math>& describe() {
  static const auto r = Record<Math>("Math")
                            .omittable("nodes", &Math::nodes)
                            .omittable("omml", &Math::omml)
                            .omittable<Named<MathJc>>("jc", &Math::jc)
                            .omittable("linear", &Math::linear);
  return r;
}

template <>
const Record<MathPos>& describe() {
  static const auto r =
      Record<MathPos>("MathPos").defaulted("path", &MathPos::path).required("off", &MathPos::off);
  return r;
}

template <>
const Enum<BrkBin>& describe() {
  static const auto e = Enum<BrkBin>("BrkBin")
                            .value(BrkBin::Before, "before")
                            .value(BrkBin::After, "after")
                            .value(BrkBin::Repeat, "repeat");
  return e;
}

template <>
const Enum<BrkBinSub>& describe() {
  static const auto e = Enum<BrkBinSub>("BrkBinSub")
                            .value(BrkBinSub::MinusMinus, "minusMinus")
                            .value(BrkBinSub::MinusPlus, "minusPlus")
                            .value(BrkBinSub::PlusMinus, "plusMinus");
  return e;
}

template <>
const Record<MathProps>& describe() {
  static const auto r = Record<MathProps>("MathProps")
                            .defaulted("brkBin", &MathProps::brkBin)
                            .defaulted("brkBinSub", &MathProps::brkBinSub)
                            .defaulted("wrapIndent", &MathProps::wrapIndent)
                            .defaulted("wrapRight", &MathProps::wrapRight);
  return r;
}

}  // namespace json

namespace scrivlane_doc {
namespace {

// A run is an object, with its colour an array inside it.
constexpr std::size_t kRunDepth = 2;

std::size_t node_depth(const MNode& node) {
  if (node.get_if<MRun>())
    return kRunDepth;
  const std::size_t around = json_levels_around_lists(node);
  std::size_t deepest = around + 1;
  for_each_child_list(
      node, [&](const MList& list) { deepest = std::max(deepest, around + math_json_depth(list)); });
  return deepest;
}

// Fits the node into `budget` levels; gives the depth it takes.
std::size_t fit_node(MNode& node, std::size_t budget);

std::size_t fit_list(MList& list, std::size_t budget) {
  std::size_t deepest = 0;
  for (MNode& node : list)
    deepest = std::max(deepest, fit_node(node, budget - 1));
  return 1 + deepest;
}

std::size_t fit_node(MNode& node, std::size_t budget) {
  if (node.get_if<MRun>() && budget >= kRunDepth)
    return kRunDepth;
  const std::size_t around = json_levels_around_lists(node);
  if (node.get_if<MRun>() || budget < around + 1 + kRunDepth) {
    node = MNode(MRun::plain(math_to_linear({node})));
    return 1;
  }
  std::size_t deepest = around + 1;
  for_each_child_list(
      node, [&](MList& list) { deepest = std::max(deepest, around + fit_list(list, budget - around)); });
  return deepest;
}

}  // namespace

std::size_t math_json_depth(const MList& nodes) {
  std::size_t deepest = 0;
  for (const MNode& node : nodes)
    deepest = std::max(deepest, node_depth(node));
  return 1 + deepest;
}

void fit_math_json_depth(MList& nodes) {
  if (math_json_depth(nodes) > kMathJsonDepthLimit)
    fit_list(nodes, kMathJsonDepthLimit);
}

}  // namespace scrivlane_doc
