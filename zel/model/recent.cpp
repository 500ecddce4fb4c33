#include "zel/model/recent.h"

using zel_model::Recent;
using zel_model::Registered;

template <>
const json::Record<Recent>& json::describe<Recent>() {
  static const auto record = json::Record<Recent>("Recent")
                                 .required("id", &Recent::id)
                                 .required("name", &Recent::name)
                                 .defaulted("at", &Recent::at)
                                 .required("by", &Recent::by)
                                 .defaulted("library", &Recent::library)
                                 .defaulted("space", &Recent::space)
                                 .required("folder", &Recent::folder)
                                 .required("place", &Recent::place)
                                 .defaulted("snippet", &Recent::snippet);
  return record;
}

template <>
const json::Record<Registered>& json::describe<Registered>() {
  static const auto record = json::Record<Registered>("Registered")
                                 .required("name", &Registered::name)
                                 .required("takes", &Registered::takes)
                                 .required("what", &Registered::what)
                                 .required("ready", &Registered::ready)
                                 .defaulted("why", &Registered::why);
  return record;
}
