// How the server shows one node of a screen: the node with what it prepared for it, or a node
// that is not ready yet, or one that it refused.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "zel/model/node.h"
#include "zel/model/prose.h"

namespace zel_model {

// One line of a diff: "added", "removed", or any other text for an unchanged line.
struct DiffLine {
  std::string op;
  std::string text;
  bool operator==(const DiffLine&) const = default;
};

// The data of a chart: labels along the axis and one array of values per series, with none
// marking a place without a value. The lengths are not compared.
struct Plot {
  std::vector<std::string> xs;
  std::vector<std::vector<std::optional<double>>> ys;
  bool operator==(const Plot&) const = default;
};

struct Shown;

namespace shown {

struct Node {
  std::string id;
  zel_model::Node node;
  std::vector<Shown> children;  // laid out by the container kinds
  std::vector<Prose> prose;     // what a Text node draws
  std::vector<DiffLine> diff;   // what a Diff node draws
  std::optional<Plot> plot;     // what a Chart node draws; without one it draws nothing
  bool operator==(const Node&) const;
};
struct Pending {
  std::string id;
  bool operator==(const Pending&) const = default;
};
struct Rejected {
  std::string id;
  std::string reason;
  bool operator==(const Rejected&) const = default;
};

}  // namespace shown

// Tagged by "shown". Nesting goes through "children" only, so the JSON nesting limit bounds it.
struct Shown : std::variant<shown::Node, shown::Pending, shown::Rejected> {
  using variant::variant;
  using Node = shown::Node;
  using Pending = shown::Pending;
  using Rejected = shown::Rejected;
};

}  // namespace zel_model

template <>
const json::Union<zel_model::Shown>& json::describe<zel_model::Shown>();
template <>
const json::Record<zel_model::DiffLine>& json::describe<zel_model::DiffLine>();
template <>
const json::Record<zel_model::Plot>& json::describe<zel_model::Plot>();
