#pragma once
// The argument lists a math node holds, for walks that treat every kind alike.

#include <type_traits>
#include <variant>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {

// Visits each child list of a node in the fixed order of its kind.
template <class Node, class F>
void for_each_child_list(Node& node, F&& f) {
  std::visit(
      [&](auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MNode::Frac>) {
          f(k.num);
          f(k.den);
        } else if constexpr (std::is_same_v<K, MNode::Script>) {
          f(k.base);
          f(k.sub);
          f(k.sup);
        } else if constexpr (std::is_same_v<K, MNode::Rad>) {
          f(k.deg);
          f(k.e);
        } else if constexpr (std::is_same_v<K, MNode::Nary>) {
          f(k.sub);
          f(k.sup);
          f(k.e);
        } else if constexpr (std::is_same_v<K, MNode::Delim>) {
          for (auto& l : k.elems)
            f(l);
        } else if constexpr (std::is_same_v<K, MNode::Func>) {
          f(k.name);
          f(k.e);
        } else if constexpr (std::is_same_v<K, MNode::Lim>) {
          f(k.e);
          f(k.lim);
        } else if constexpr (std::is_same_v<K, MNode::EqArr>) {
          for (auto& l : k.rows)
            f(l);
        } else if constexpr (std::is_same_v<K, MNode::Matrix>) {
          for (auto& row : k.rows)
            for (auto& cell : row)
              f(cell);
        } else if constexpr (!std::is_same_v<K, MRun>) {
          f(k.e);
        }
      },
      node.kind);
}

// How many JSON levels a node's form puts around each of its lists: the node's object, then the
// arrays that hold lists (a delimiter's and an equation array's elements, a matrix's rows and cells).
template <class Node>
std::size_t json_levels_around_lists(const Node& node) {
  return std::visit(
      [](const auto& k) -> std::size_t {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MNode::Matrix>)
          return 3;
        if constexpr (std::is_same_v<K, MNode::Delim> || std::is_same_v<K, MNode::EqArr>)
          return 2;
        return 1;
      },
      node.kind);
}

}  // namespace scrivlane_doc
