#include "lib/platform/system.h"

namespace platform {

WindowsVersion windows_version() { return WindowsVersion{}; }

}  // namespace platform
