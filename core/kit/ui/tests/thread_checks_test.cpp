#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/kit/ui/log_view.h"
#include "core/kit/ui/long_list.h"
#include "lib/widgets/text_selection.h"

namespace {

// The kit's UI-thread classes stop a call from another thread (debug and sanitizer builds).
TEST(ThreadChecksDeathTest, UiThreadClassesStopCallsFromAnotherThread) {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  core_ui::log::LogView log;
  auto list = core_ui::long_list::LongList::same();
  widgets::SelectableTextState text(nullptr, nullptr);
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"log view", [&] { log.set_keys({}); }},
      {"log view jump", [&] { log.jump_to_newest(); }},
      {"long list", [&] { list.set_keys({}); }},
      {"selectable text", [&] { text.set_text("x"); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    call();  // on its own thread
    EXPECT_DEATH(std::thread(call).join(), "called on the wrong thread");
  }
#else
  GTEST_SKIP() << "thread checks are on in debug and sanitizer builds";
#endif
}

}  // namespace
