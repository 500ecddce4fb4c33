#pragma once

// Stops the process on a programming error: a broken invariant is a bug to fix, not a
// condition to handle, so it is reported where it happened and never unwinds or continues.
//
//   BASE_CHECK(index < size) << "index " << index << " past " << size;
//   BASE_DCHECK(sorted(list));            // only in debug and sanitizer builds
//   BASE_CHECK_ON_THREAD(ui_thread_);     // a base::ThreadId taken on the owning thread
//   BASE_FATAL("a thread for the log");   // no condition to state, only what was needed

#include <sstream>
#include <string_view>
#include <thread>

namespace base {

// Reports the failed check with its place and message, then aborts.
[[noreturn]] void check_failed(std::string_view condition,
                               const char* file,
                               int line,
                               std::string_view message);

namespace detail {

// Collects the message of a failed check; its end reports it and stops.
class CheckFailure {
 public:
  CheckFailure(const char* condition, const char* file, int line)
      : condition_(condition), file_(file), line_(line) {}
  CheckFailure(const CheckFailure&) = delete;
  CheckFailure& operator=(const CheckFailure&) = delete;
  [[noreturn]] ~CheckFailure() { check_failed(condition_, file_, line_, message_.str()); }
  template <class T>
  CheckFailure& operator<<(const T& part) {
    message_ << part;
    return *this;
  }

 private:
  const char* condition_;
  const char* file_;
  int line_;
  std::ostringstream message_;
};

// Lets `BASE_CHECK(x) << ...` be one expression whose two arms have the type void.
struct Voidify {
  void operator&(CheckFailure&) {}
};

}  // namespace detail

// The thread that made it; checks compare it with the calling thread.
class ThreadId {
 public:
  ThreadId() : id_(std::this_thread::get_id()) {}
  bool current() const { return id_ == std::this_thread::get_id(); }
  // Moves the owner to the calling thread (an object built on one thread and handed over).
  void rebind() { id_ = std::this_thread::get_id(); }

 private:
  std::thread::id id_;
};

}  // namespace base

#define BASE_CHECK(condition)        \
  (condition) ? static_cast<void>(0) \
              : ::base::detail::Voidify() & ::base::detail::CheckFailure(#condition, __FILE__, __LINE__)

// A check too costly for release builds: on in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(ZEL_SANITIZE) || defined(__SANITIZE_ADDRESS__)
#define BASE_DCHECK(condition) BASE_CHECK(condition)
#else
#define BASE_DCHECK(condition) \
  true ? static_cast<void>(0)  \
       : ::base::detail::Voidify() & ::base::detail::CheckFailure(#condition, __FILE__, __LINE__)
#endif

// States in code which thread may call: `thread_id` is a base::ThreadId made on that thread.
#define BASE_CHECK_ON_THREAD(thread_id) BASE_DCHECK((thread_id).current()) << "called on the wrong thread"

// Marks a place the program cannot reach.
#define BASE_UNREACHABLE() ::base::check_failed("unreachable", __FILE__, __LINE__, {})

// Stops on a failure the program cannot go on without (a thread that cannot start, a compiled-in
// resource that does not load); `message` says what was needed.
#define BASE_FATAL(message) ::base::check_failed("fatal", __FILE__, __LINE__, (message))
