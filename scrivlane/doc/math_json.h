#pragma once
// The JSON form of equations: nodes are objects tagged by "t" ("run", "frac", ... "phant"), a
// missing character is null, positions are {"path": [[node, slot], ...], "off": n}. The document's
// equation settings are {"brkBin", "brkBinSub", "wrapIndent", "wrapRight"}, each key optional.

#include "lib/json/json.h"
#include "scrivlane/doc/math.h"
#include "scrivlane/doc/math_pos.h"

namespace scrivlane_doc {
using MNodeKinds = decltype(MNode::kind);

// The deepest JSON form an equation's node list may take: the JSON reader's limit of 127 levels
// less room for the equation's record and the document around it.
inline constexpr std::size_t kMathJsonDepthLimit = 100;

// The JSON depth of the node list's form (an empty list is one level).
std::size_t math_json_depth(const MList& nodes);
// Makes the list's form fit the limit: a node that would nest deeper becomes a plain run of its
// linear text, so every equation the readers accept saves and reopens.
void fit_math_json_depth(MList& nodes);
}  // namespace scrivlane_doc

namespace json {

// A node reads and writes as the tagged union of its kinds.
template <>
struct Codec<scrivlane_doc::MNode, void> {
  static bool read(Reader& r, scrivlane_doc::MNode& out);
  static bool read(ValueReader& c, const Value& v, scrivlane_doc::MNode& out);
  static void write(Writer& w, const scrivlane_doc::MNode& v);
};

template <>
const Union<scrivlane_doc::MNodeKinds>& describe();
template <>
const Record<scrivlane_doc::Math>& describe();
template <>
const Record<scrivlane_doc::MathPos>& describe();
template <>
const Enum<scrivlane_doc::BrkBin>& describe();
template <>
const Enum<scrivlane_doc::BrkBinSub>& describe();
template <>
const Record<scrivlane_doc::MathProps>& describe();

}  // namespace json
