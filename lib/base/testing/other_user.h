#pragma once

// Tests that try what a second local account can do: the body runs in a child process under
// the unprivileged user "nobody" (uid and gid 65534). Only root can switch users, so elsewhere
// the helper gives nothing and the test skips with a message.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace base::testing {

inline constexpr uid_t kOtherUser = 65534;

// The child's exit code (its body's result), or nothing when the caller is not root.
inline std::optional<int> as_other_user(const std::function<int()>& body) {
  if (::geteuid() != 0)
    return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0)
    return std::nullopt;
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
      ::_exit(120);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 121;
}

inline constexpr const char* kNotRoot = "two local users can only be tried as root";

}  // namespace base::testing
