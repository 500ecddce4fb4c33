#include "tests/service/service.h"

namespace test_service {

void register_rest_routes(Service&) {}

}  // namespace test_service
