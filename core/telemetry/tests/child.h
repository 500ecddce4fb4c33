#pragma once

// Runs the telemetry child program with LOCALAPPDATA pointing at a folder.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace telemetry_test {

struct Child {
  pid_t pid = 0;
  int out = -1;  // the child's standard output
  int err = -1;  // its standard error
};

inline Child start_child(const std::filesystem::path& local,
                         const std::string& mode,
                         std::vector<std::string> extra_env = {}) {
  std::vector<std::string> env{"LOCALAPPDATA=" + local.string(), "HOME=" + local.string(),
                               "PATH=/usr/bin:/bin"};
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = TELEMETRY_CHILD;
  std::vector<char*> argv{program.data(), const_cast<char*>(mode.c_str()), nullptr};
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0)
    return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  Child child;
  ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  child.out = out[0];
  child.err = err[0];
  return child;
}

inline std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return text;
}

inline std::string read_line(int fd) {
  std::string text;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n')
    text += c;
  return text;
}

struct Ended {
  int status = 0;
  std::string out;
  std::string err;
};

inline Ended wait_child(Child child) {
  Ended ended;
  ended.out = read_all(child.out);
  ended.err = read_all(child.err);
  ::waitpid(child.pid, &ended.status, 0);
  return ended;
}

inline Ended run_child(const std::filesystem::path& local,
                       const std::string& mode,
                       std::vector<std::string> extra_env = {}) {
  return wait_child(start_child(local, mode, std::move(extra_env)));
}

}  // namespace telemetry_test
