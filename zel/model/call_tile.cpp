#include "zel/model/call_tile.h"

using zel_model::CallTile;

// The array form needs the first five elements; the rest may be left off the end.
template <>
const json::Record<CallTile>& json::describe<CallTile>() {
  static const auto record = json::Record<CallTile>("CallTile")
                                 .required("id", &CallTile::id)
                                 .required("kind", &CallTile::kind)
                                 .required("state", &CallTile::state)
                                 .required("started_by", &CallTile::started_by)
                                 .required("started_at", &CallTile::started_at)
                                 .defaulted("ended_at", &CallTile::ended_at)
                                 .defaulted("here", &CallTile::here)
                                 .defaulted("joined", &CallTile::joined)
                                 .defaulted("url", &CallTile::url);
  return record;
}
