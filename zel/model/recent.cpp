#include "zel/model/recent.h"

using zel_model::Registered;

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
