// The JSON form of equations and of their settings and positions.

#include "scrivlane/doc/math_json.h"
#include "tests/fuzz/round_trip.h"

ZEL_FUZZ_TARGET(equation_json) {
  fuzz::reads_and_writes<scrivlane_doc::Math>(input);
  fuzz::reads_and_writes<scrivlane_doc::MathProps>(input);
  fuzz::reads_and_writes<scrivlane_doc::MathPos>(input);
}
