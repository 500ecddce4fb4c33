#pragma once
// The equation records that paragraphs and the document settings hold: the node tree of an
// equation and the document-wide equation settings. The document model stores, copies and
// compares them and provides the tree helpers; the equation model reads, writes and lays them out.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scrivlane/doc/props.h"

namespace scrivlane_doc {

struct MNode;
using MList = std::vector<MNode>;

enum class MSty : std::uint8_t { Plain, Bold, Italic, BoldItalic };
enum class MScr : std::uint8_t { Roman, Script, Fraktur, DoubleStruck, SansSerif, Monospace };

// A run of math text.
struct MRun {
  std::string text;
  std::optional<std::string> font;
  std::optional<float> size;
  std::optional<Rgb> color;
  std::optional<std::uint8_t> brk;
  bool nor = false, lit = false;
  std::optional<MSty> sty;
  MScr scr = MScr::Roman;
  // A run of the text with every other property unset, as the equation readers make them.
  static MRun plain(std::string text);
  bool operator==(const MRun&) const = default;
};

inline constexpr char32_t kNoMathChar = 0xFFFFFFFF;

// One equation node: a tagged union of sixteen kinds.
struct MNode {
  struct Frac {
    enum class Kind : std::uint8_t { Bar, Skewed, Linear, NoBar } kind = Kind::Bar;
    MList num, den;
    bool operator==(const Frac&) const = default;
  };
  struct Script {
    enum class Kind : std::uint8_t { Sup, Sub, SubSup, Pre } kind = Kind::Sup;
    MList base, sub, sup;
    bool operator==(const Script&) const = default;
  };
  struct Rad {
    MList deg;
    bool deg_hide = false;
    MList e;
    bool operator==(const Rad&) const = default;
  };
  struct Nary {
    enum class LimLoc : std::uint8_t { UndOvr, SubSup };
    char32_t chr = 0x222B;
    std::optional<LimLoc> lim_loc;
    bool grow = false, sub_hide = false, sup_hide = false;
    MList sub, sup, e;
    bool operator==(const Nary&) const = default;
  };
  struct Delim {
    char32_t beg = '(', end = ')', sep = '|';
    bool grow = true, shp_match = false;
    std::vector<MList> elems;
    bool operator==(const Delim&) const = default;
  };
  struct Func {
    MList name, e;
    bool operator==(const Func&) const = default;
  };
  struct Lim {
    bool upper = false;
    MList e, lim;
    bool operator==(const Lim&) const = default;
  };
  struct Acc {
    char32_t chr = 0x0302;
    MList e;
    bool operator==(const Acc&) const = default;
  };
  struct Bar {
    bool top = true;
    MList e;
    bool operator==(const Bar&) const = default;
  };
  struct BorderBox {
    // Hidden sides: top, bottom, left, right. Strikes: horizontal, vertical, bottom-left to
    // top-right, top-left to bottom-right.
    std::array<bool, 4> hide{}, strike{};
    MList e;
    bool operator==(const BorderBox&) const = default;
  };
  struct Boxed {
    MList e;
    bool operator==(const Boxed&) const = default;
  };
  struct GroupChr {
    char32_t chr = 0x23DF;
    bool top = false;
    MList e;
    bool operator==(const GroupChr&) const = default;
  };
  struct EqArr {
    std::vector<MList> rows;
    bool operator==(const EqArr&) const = default;
  };
  struct Matrix {
    std::vector<std::vector<MList>> rows;
    std::vector<std::uint8_t> col_jc;
    bool operator==(const Matrix&) const = default;
  };
  struct Phant {
    bool show = true, zero_wid = false, zero_asc = false, zero_desc = false;
    MList e;
    bool operator==(const Phant&) const = default;
  };

  std::variant<MRun,
               Frac,
               Script,
               Rad,
               Nary,
               Delim,
               Func,
               Lim,
               Acc,
               Bar,
               BorderBox,
               Boxed,
               GroupChr,
               EqArr,
               Matrix,
               Phant>
      kind;

  MNode() = default;
  template <class K>
  MNode(K k) : kind(std::move(k)) {}  // NOLINT: every kind is a node

  template <class K>
  const K* get_if() const {
    return std::get_if<K>(&kind);
  }
  template <class K>
  K* get_if() {
    return std::get_if<K>(&kind);
  }

  // The argument list in a slot, or null when the node has no such slot.
  const MList* arg(std::size_t slot) const;
  MList* arg(std::size_t slot);

  // The node with f applied to each of its child lists; a run comes back unchanged.
  static MNode map_children(MNode node, const std::function<MList(MList)>& f);
  bool operator==(const MNode&) const = default;
};

// The equation tree held by an `Equation` inline object.
struct Math {
  MList nodes;
  std::string omml;
  std::uint8_t jc = 0;
  bool linear = false;
  bool operator==(const Math&) const = default;
};

// Where a wrapped display equation breaks at a binary operator: before it, after it, or after it
// with the operator repeated at the start of the next line.
enum class BrkBin : std::uint8_t { Before, After, Repeat };
// The signs a break at a minus shows at the end of the line and at the start of the next.
enum class BrkBinSub : std::uint8_t { MinusMinus, MinusPlus, PlusMinus };

// Document-wide equation settings (a document holds none or one).
struct MathProps {
  BrkBin brkBin = BrkBin::Before;
  BrkBinSub brkBinSub = BrkBinSub::MinusMinus;
  float wrapIndent = 72;   // points; indent of the continuation lines
  bool wrapRight = false;  // continuation lines right-aligned instead of indented
  bool operator==(const MathProps&) const = default;
};

// Tree helpers the equation readers build trees with.
MNode attach_script(std::optional<MNode> base, bool upper, MList script);
MNode attach_script_basic(std::optional<MNode> base, bool upper, MList script);
MList absorb_nary_operands(MList nodes, std::size_t depth);
bool math_nests_too_deep(const MNode& node);
MNode build_math_array(MList nodes, bool matrix);
MList strip_math_placeholders(MList nodes);
MList merge_math_runs(MList nodes);
MList join_math_cells(std::vector<MList> cells);
MList restyle_math_nodes(MList nodes, std::optional<MSty> style, MScr script, bool normal);
MList restyle_math_runs(MList nodes, std::optional<MSty> style, MScr script, bool normal);
// Whether a character ends an operand of the linear format.
bool is_linear_operator(char32_t c);

}  // namespace scrivlane_doc
