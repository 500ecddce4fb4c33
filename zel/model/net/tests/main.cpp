#include <gmock/gmock.h>

#include "core/client/http.h"
#include "zel/model/net/tests/recorder_hook.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  recorder_hook::install();
  // Some tests talk to the local service without TLS, which the client refuses elsewhere.
  core_client::http::allow_plain_addresses(true);
  return RUN_ALL_TESTS();
}
