// Screens: the node tree with its facts and problems, read whole.

#include "tests/fuzz/round_trip.h"
#include "zel/model/screen.h"

ZEL_FUZZ_TARGET(screens) {
  fuzz::reads_and_writes<zel_model::Screen>(input);
}
