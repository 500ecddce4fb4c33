#include "zel/model/guest.h"

using zel_model::Guest;

template <>
const json::Record<Guest>& json::describe<Guest>() {
  static const auto record = json::Record<Guest>("Guest")
                                 .required("email", &Guest::email)
                                 .defaulted("name", &Guest::name)
                                 .defaulted("partstat", &Guest::partstat);
  return record;
}
