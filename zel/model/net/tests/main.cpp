#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>

// The engine's socket threads may still be unwinding when the last test ends;
// leaving without running static destructors keeps them from meeting torn-down globals.
int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  std::fflush(nullptr);
  std::_Exit(rc);
}
