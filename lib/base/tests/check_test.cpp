#include "lib/base/check.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CheckDeathTest, AFailedCheckStopsWithItsPlaceAndMessage) {
  const int index = 3;
  EXPECT_DEATH(BASE_CHECK(index < 2) << "index " << index,
               "check_test.cpp:[0-9]+: check failed: index < 2: index 3");
  BASE_CHECK(index == 3) << "never evaluated";
}

TEST(CheckDeathTest, ThreadChecksCatchACallFromAnotherThread) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  const base::ThreadId owner;
  BASE_CHECK_ON_THREAD(owner);
  EXPECT_DEATH(std::thread([&] { BASE_CHECK_ON_THREAD(owner); }).join(), "called on the wrong thread");
#else
  GTEST_SKIP() << "thread checks are on in debug and sanitizer builds";
#endif
}

}  // namespace
