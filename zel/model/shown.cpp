#include "zel/model/shown.h"

#include "lib/json/json.h"

using namespace zel_model;

bool shown::Node::operator==(const Node&) const = default;

template <>
const json::Record<DiffLine>& json::describe() {
  static const auto r =
      json::Record<DiffLine>("DiffLine").required("op", &DiffLine::op).required("text", &DiffLine::text);
  return r;
}

template <>
const json::Record<Plot>& json::describe() {
  static const auto r = json::Record<Plot>("Plot").required("xs", &Plot::xs).required("ys", &Plot::ys);
  return r;
}

template <>
const json::Record<Shown::Node>& json::describe() {
  static const auto r = json::Record<Shown::Node>("Node")
                            .expecting("struct variant Shown::Node")
                            .required("id", &Shown::Node::id)
                            .required("node", &Shown::Node::node)
                            .defaulted("children", &Shown::Node::children)
                            .defaulted("prose", &Shown::Node::prose)
                            .defaulted("diff", &Shown::Node::diff)
                            .defaulted("plot", &Shown::Node::plot);
  return r;
}

template <>
const json::Record<Shown::Pending>& json::describe() {
  static const auto r = json::Record<Shown::Pending>("Pending")
                            .expecting("struct variant Shown::Pending")
                            .required("id", &Shown::Pending::id);
  return r;
}

template <>
const json::Record<Shown::Rejected>& json::describe() {
  static const auto r = json::Record<Shown::Rejected>("Rejected")
                            .expecting("struct variant Shown::Rejected")
                            .required("id", &Shown::Rejected::id)
                            .required("reason", &Shown::Rejected::reason);
  return r;
}

template <>
const json::Union<Shown>& json::describe() {
  static const auto u = json::Union<Shown>("Shown", "shown")
                            .variant<Shown::Node>("node")
                            .variant<Shown::Pending>("pending")
                            .variant<Shown::Rejected>("rejected");
  return u;
}
