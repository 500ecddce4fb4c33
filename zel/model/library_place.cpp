#include "zel/model/library_place.h"

using zel_model::Placed;
using zel_model::Reach;
using zel_model::Reached;

template <>
const json::Record<Placed>& json::describe<Placed>() {
  static const auto record = json::Record<Placed>("Placed")
                                 .required("library", &Placed::library)
                                 .defaulted("folder", &Placed::folder);
  return record;
}

// "team" may be missing from an object, but the array form always holds it (null for none).
template <>
const json::Record<Reach>& json::describe<Reach>() {
  static const auto record = json::Record<Reach>("Reach")
                                 .required("space", &Reach::space)
                                 .optional("team", &Reach::team)
                                 .required("name", &Reach::name)
                                 .required("private", &Reach::private_)
                                 .required("domain", &Reach::domain)
                                 .required("library", &Reach::library);
  return record;
}

template <>
const json::Record<Reached>& json::describe<Reached>() {
  static const auto record = json::Record<Reached>("Reached").required("libraries", &Reached::libraries);
  return record;
}
