#include "scrivlane/doc/math_json.h"

#include <array>

#include "scrivlane/doc/utf8.h"

namespace {

using namespace scrivlane_doc;

// A field held in one form and written in another, converted through a json::Value.
template <class T, class Form>
struct Converted {
  static bool read(json::Reader& r, T& out) {
    json::Value v;
    if (!r.read_value(v)) return false;
    if (!Form::from(v, out)) return r.fail_here(std::string("invalid value, expected ") + Form::kExpected);
    return true;
  }
  static bool read(json::ValueReader& c, const json::Value& v, T& out) {
    if (!Form::from(v, out)) return c.fail(std::string("invalid value, expected ") + Form::kExpected);
    return true;
  }
  static void write(json::Writer& w, const T& v) { w.value(Form::to(v)); }
};

// A character as a one-character string; none as null.
struct CharForm {
  static constexpr const char* kExpected = "a single character or null";
  static bool from(const json::Value& v, char32_t& out) {
    if (v.is_null()) {
      out = kNoMathChar;
      return true;
    }
    const std::string* s = v.as_string();
    if (!s || s->empty()) return false;
    std::size_t len = 0;
    out = utf8::decode(*s, 0, len);
    return len == s->size();
  }
  static json::Value to(char32_t c) {
    if (c == kNoMathChar) return json::Value(nullptr);
    std::string s;
    utf8::append(s, c);
    return json::Value(std::move(s));
  }
};
using MathChar = Converted<char32_t, CharForm>;

struct FlagsForm {
  static constexpr const char* kExpected = "an array of four booleans";
  static bool from(const json::Value& v, std::array<bool, 4>& out) {
    const auto* a = v.as_array();
    if (!a || a->size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
      const bool* b = (*a)[i].as_bool();
      if (!b) return false;
      out[i] = *b;
    }
    return true;
  }
  static json::Value to(const std::array<bool, 4>& f) { return json::Value(json::Value::Array{f[0], f[1], f[2], f[3]}); }
};

// A small number written as one of a fixed list of names.
template <const auto& kNames>
struct NamedForm {
  static constexpr const char* kExpected = "one of the known names";
  static bool from(const json::Value& v, std::uint8_t& out) {
    const std::string* s = v.as_string();
    for (std::size_t i = 0; s && i < kNames.size(); ++i)
      if (*s == kNames[i]) {
        out = static_cast<std::uint8_t>(i);
        return true;
      }
    return false;
  }
  static json::Value to(std::uint8_t i) { return json::Value(i < kNames.size() ? kNames[i] : kNames[0]); }
};

constexpr std::array<const char*, 4> kJc = {"centerGroup", "center", "left", "right"};
constexpr std::array<const char*, 3> kColJc = {"center", "left", "right"};
using JcCodec = Converted<std::uint8_t, NamedForm<kJc>>;
using ColJcCodec = json::ListOf<Converted<std::uint8_t, NamedForm<kColJc>>, std::uint8_t>;

struct RgbForm {
  static constexpr const char* kExpected = "an array of three numbers from 0 to 255";
  static bool from(const json::Value& v, Rgb& out) {
    const auto* a = v.as_array();
    if (!a || a->size() != 3) return false;
    std::uint8_t parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
      const auto n = (*a)[i].as_u64();
      if (!n || *n > 255) return false;
      parts[i] = static_cast<std::uint8_t>(*n);
    }
    out = {parts[0], parts[1], parts[2]};
    return true;
  }
  static json::Value to(const Rgb& c) { return json::Value(json::Value::Array{unsigned{c.r}, unsigned{c.g}, unsigned{c.b}}); }
};
using RgbCodec = json::OptionalOf<Converted<Rgb, RgbForm>, Rgb>;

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
const Enum<MNode::Frac::Kind>& describe() {
  using K = MNode::Frac::Kind;
  static const auto e =
      Enum<K>("FracKind").value(K::Bar, "bar").value(K::Skewed, "skewed").value(K::Linear, "linear").value(K::NoBar, "noBar");
  return e;
}

template <>
const Enum<MNode::Script::Kind>& describe() {
  using K = MNode::Script::Kind;
  static const auto e =
      Enum<K>("ScriptKind").value(K::Sup, "sup").value(K::Sub, "sub").value(K::SubSup, "subSup").value(K::Pre, "pre");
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
                            .optional("sty", &MRun::sty)
                            .defaulted("scr", &MRun::scr)
                            .defaulted("nor", &MRun::nor)
                            .defaulted("lit", &MRun::lit)
                            .optional("size", &MRun::size)
                            .defaulted<RgbCodec>("color", &MRun::color)
                            .optional("font", &MRun::font)
                            .optional("brk", &MRun::brk);
  return r;
}

template <>
const Record<MNode::Frac>& describe() {
  using F = MNode::Frac;
  static const auto r =
      Record<F>("Frac").defaulted("kind", &F::kind).defaulted("num", &F::num).defaulted("den", &F::den);
  return r;
}

template <>
const Record<MNode::Script>& describe() {
  using S = MNode::Script;
  static const auto r = Record<S>("Script")
                            .defaulted("kind", &S::kind)
                            .defaulted("base", &S::base)
                            .defaulted("sub", &S::sub)
                            .defaulted("sup", &S::sup);
  return r;
}

template <>
const Record<MNode::Rad>& describe() {
  using R = MNode::Rad;
  static const auto r =
      Record<R>("Rad").defaulted("deg", &R::deg).defaulted("deg_hide", &R::deg_hide).defaulted("e", &R::e);
  return r;
}

template <>
const Record<MNode::Nary>& describe() {
  using N = MNode::Nary;
  static const auto r = Record<N>("Nary")
                            .defaulted<MathChar>("chr", &N::chr)
                            .optional("lim_loc", &N::lim_loc)
                            .defaulted("grow", &N::grow)
                            .defaulted("sub_hide", &N::sub_hide)
                            .defaulted("sup_hide", &N::sup_hide)
                            .defaulted("sub", &N::sub)
                            .defaulted("sup", &N::sup)
                            .defaulted("e", &N::e);
  return r;
}

template <>
const Record<MNode::Delim>& describe() {
  using D = MNode::Delim;
  static const auto r = Record<D>("Delim")
                            .defaulted<MathChar>("beg", &D::beg)
                            .defaulted<MathChar>("end", &D::end)
                            .defaulted<MathChar>("sep", &D::sep)
                            .defaulted("grow", &D::grow)
                            .defaulted("shp_match", &D::shp_match)
                            .defaulted("elems", &D::elems);
  return r;
}

template <>
const Record<MNode::Func>& describe() {
  using F = MNode::Func;
  static const auto r = Record<F>("Func").defaulted("name", &F::name).defaulted("e", &F::e);
  return r;
}

template <>
const Record<MNode::Lim>& describe() {
  using L = MNode::Lim;
  static const auto r = Record<L>("Lim").defaulted("upper", &L::upper).defaulted("e", &L::e).defaulted("lim", &L::lim);
  return r;
}

template <>
const Record<MNode::Acc>& describe() {
  using A = MNode::Acc;
  static const auto r = Record<A>("Acc").defaulted<MathChar>("chr", &A::chr).defaulted("e", &A::e);
  return r;
}

template <>
const Record<MNode::Bar>& describe() {
  using B = MNode::Bar;
  static const auto r = Record<B>("Bar").defaulted("top", &B::top).defaulted("e", &B::e);
  return r;
}

template <>
const Record<MNode::BorderBox>& describe() {
  using B = MNode::BorderBox;
  using Flags = Converted<std::array<bool, 4>, FlagsForm>;
  static const auto r = Record<B>("BorderBox")
                            .defaulted<Flags>("hide", &B::hide)
                            .defaulted<Flags>("strike", &B::strike)
                            .defaulted("e", &B::e);
  return r;
}

template <>
const Record<MNode::Boxed>& describe() {
  static const auto r = Record<MNode::Boxed>("Boxed").defaulted("e", &MNode::Boxed::e);
  return r;
}

template <>
const Record<MNode::GroupChr>& describe() {
  using G = MNode::GroupChr;
  static const auto r =
      Record<G>("GroupChr").defaulted<MathChar>("chr", &G::chr).defaulted("top", &G::top).defaulted("e", &G::e);
  return r;
}

template <>
const Record<MNode::EqArr>& describe() {
  static const auto r = Record<MNode::EqArr>("EqArr").defaulted("rows", &MNode::EqArr::rows);
  return r;
}

template <>
const Record<MNode::Matrix>& describe() {
  using M = MNode::Matrix;
  static const auto r = Record<M>("Matrix").defaulted("rows", &M::rows).defaulted<ColJcCodec>("col_jc", &M::col_jc);
  return r;
}

template <>
const Record<MNode::Phant>& describe() {
  using P = MNode::Phant;
  static const auto r = Record<P>("Phant")
                            .defaulted("show", &P::show)
                            .defaulted("zero_wid", &P::zero_wid)
                            .defaulted("zero_asc", &P::zero_asc)
                            .defaulted("zero_desc", &P::zero_desc)
                            .defaulted("e", &P::e);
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
                            .variant<MNode::Phant>("phant");
  return u;
}

bool Codec<MNode, void>::read(Reader& r, MNode& out) { return Codec<MNodeKinds>::read(r, out.kind); }
bool Codec<MNode, void>::read(ValueReader& c, const Value& v, MNode& out) { return Codec<MNodeKinds>::read(c, v, out.kind); }
void Codec<MNode, void>::write(Writer& w, const MNode& v) { Codec<MNodeKinds>::write(w, v.kind); }

template <>
const Record<Math>& describe() {
  static const auto r = Record<Math>("Math")
                            .defaulted("nodes", &Math::nodes)
                            .defaulted("omml", &Math::omml)
                            .defaulted<JcCodec>("jc", &Math::jc)
                            .defaulted("linear", &Math::linear);
  return r;
}

template <>
const Record<MathPos>& describe() {
  static const auto r = Record<MathPos>("MathPos").defaulted("path", &MathPos::path).required("off", &MathPos::off);
  return r;
}

template <>
const Enum<BrkBin>& describe() {
  static const auto e =
      Enum<BrkBin>("BrkBin").value(BrkBin::Before, "before").value(BrkBin::After, "after").value(BrkBin::Repeat, "repeat");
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
