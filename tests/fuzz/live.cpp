// Frames of the live socket: each reads as one push event or as none.

#include "zel/model/live.h"
#include "tests/fuzz/round_trip.h"

ZEL_FUZZ_TARGET(live) {
  fuzz::reads_and_writes<zel_model::Live>(input);
}
