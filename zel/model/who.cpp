#include "zel/model/who.h"

using zel_model::Who;

template <>
const json::Record<Who>& json::describe<Who>() {
  static const auto record = json::Record<Who>("Who").required("id", &Who::id).required("name", &Who::name);
  return record;
}
