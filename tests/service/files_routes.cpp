#include "tests/service/files.h"
#include "tests/service/service.h"

namespace test_service {

FilesState::Library& FilesState::library(const std::string& id) {
  auto& found = libraries[id];
  if (found.id.empty()) {
    found.id = id;
    found.top = "top-" + id;
  }
  return found;
}

void register_files_routes(Service&) {}

}  // namespace test_service
