#pragma once

// One fuzz harness: a body that takes any bytes and must neither crash, hang nor break the
// property it checks. Written once with ZEL_FUZZ_TARGET, a harness builds two ways: as a libFuzzer
// entry point (with ZEL_LIBFUZZER, in the clang build of run.sh) and as an entry in the table of
// the plain program fuzz_seeds, which the normal test run uses over the committed seeds.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

using Body = void (*)(std::string_view input);

// Registers a harness of the plain program; returns true so it can initialise a static.
bool add(const char* name, Body body);

// A broken property: prints what broke and aborts, so that libFuzzer keeps the input and the
// test run fails.
[[noreturn]] void broken(const char* harness, const char* what);

}  // namespace fuzz

#define ZEL_FUZZ_REQUIRE(condition, what) \
  do {                                    \
    if (!(condition))                     \
      ::fuzz::broken(__FILE__, what);     \
  } while (false)

#ifdef ZEL_LIBFUZZER
#define ZEL_FUZZ_TARGET(name)                                                         \
  static void zel_fuzz_body(std::string_view input);                                  \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    zel_fuzz_body(std::string_view(reinterpret_cast<const char*>(data), size));       \
    return 0;                                                                         \
  }                                                                                   \
  static void zel_fuzz_body(std::string_view input)
#else
#define ZEL_FUZZ_TARGET(name)                                                            \
  static void zel_fuzz_body(std::string_view input);                                     \
  [[maybe_unused]] static const bool zel_fuzz_added = ::fuzz::add(#name, zel_fuzz_body); \
  static void zel_fuzz_body(std::string_view input)
#endif
