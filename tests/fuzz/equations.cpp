// The equation readers (LaTeX and the linear form; the first byte picks one): whatever they
// accept fits the JSON form's depth, saves and reopens, and writes a linear text that reads.

#include "scrivlane/doc/math_json.h"
#include "scrivlane/doc/math_latex.h"
#include "scrivlane/doc/math_linear.h"
#include "tests/fuzz/round_trip.h"

ZEL_FUZZ_TARGET(equations) {
  if (input.empty())
    return;
  const std::string_view text = input.substr(1);
  scrivlane_doc::Math math;
  math.nodes =
      input.front() & 1 ? scrivlane_doc::parse_linear_math(text) : scrivlane_doc::parse_latex_math(text);
  ZEL_FUZZ_REQUIRE(scrivlane_doc::math_json_depth(math.nodes) <= scrivlane_doc::kMathJsonDepthLimit,
                   "a read equation is deeper than its JSON form may be");
  fuzz::written_reads_again(math);
  (void)scrivlane_doc::parse_linear_math(scrivlane_doc::math_to_linear(math.nodes));
}
