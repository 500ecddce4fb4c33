#include "zel/model/me.h"

using zel_model::Me;

template <>
const json::Record<Me>& json::describe<Me>() {
  static const auto record = json::Record<Me>("Me")
                                 .required("id", &Me::id)
                                 .required("domains", &Me::domains)
                                 .defaulted("quiet_from", &Me::quiet_from)
                                 .defaulted("quiet_to", &Me::quiet_to)
                                 .defaulted("plemun", &Me::plemun)
                                 .defaulted("editor", &Me::editor)
                                 .defaulted("admin", &Me::admin)
                                 .defaulted("settings", &Me::settings);
  return record;
}
