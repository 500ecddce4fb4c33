#pragma once

#include <cstdint>

namespace platform {

// The Windows version values that the client reports to the service (major,
// minor, build, update revision). Linux has no such registry; the stand-in
// reports the Windows release the client is made for.
struct WindowsVersion {
  std::uint32_t major = 10;
  std::uint32_t minor = 0;
  std::uint32_t build = 26100;
  std::uint32_t revision = 0;
};

WindowsVersion windows_version();

}  // namespace platform
