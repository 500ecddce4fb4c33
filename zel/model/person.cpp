#include "zel/model/person.h"

using zel_model::Card;
using zel_model::Person;

template <>
const json::Record<Person>& json::describe<Person>() {
  static const auto record = json::Record<Person>("Person")
                                 .defaulted("id", &Person::id)
                                 .required("name", &Person::name)
                                 .required("status", &Person::status)
                                 .required("label", &Person::label)
                                 .required("note", &Person::note)
                                 .required("is_bot", &Person::is_bot)
                                 .defaulted("job", &Person::job)
                                 .defaulted("place", &Person::place)
                                 .defaulted("ooo", &Person::ooo)
                                 .defaulted("guest", &Person::guest)
                                 .defaulted("email", &Person::email)
                                 .defaulted("account", &Person::account);
  return record;
}

template <>
const json::Record<Card>& json::describe<Card>() {
  static const auto record = json::Record<Card>("Card")
                                 .required("id", &Card::id)
                                 .defaulted("email", &Card::email)
                                 .defaulted("tz_offset", &Card::tz_offset);
  return record;
}
