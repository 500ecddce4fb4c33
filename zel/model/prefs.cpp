#include "zel/model/prefs.h"

using zel_model::Prefs;

template <>
const json::Record<Prefs>& json::describe<Prefs>() {
  static const auto record = json::Record<Prefs>("Prefs")
                                 .required("mentions", &Prefs::mentions)
                                 .required("replies", &Prefs::replies)
                                 .required("reactions", &Prefs::reactions)
                                 .required("chat", &Prefs::chat)
                                 .required("calls", &Prefs::calls);
  return record;
}
