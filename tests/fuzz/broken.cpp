#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/fuzz.h"

namespace fuzz {

void broken(const char* harness, const char* what) {
  std::fprintf(stderr, "%s: %s\n", harness, what);
  std::abort();
}

}  // namespace fuzz
