#include <gmock/gmock.h>

#include "zel/model/net/tests/recorder_hook.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  recorder_hook::install();
  return RUN_ALL_TESTS();
}
