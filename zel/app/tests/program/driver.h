#pragma once

// Drives the real zel program and the demo service from a test or a
// benchmark: child processes with an environment of their own, an X server
// that picks its display, and a connection to the control channel.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lib/json/json.h"

extern char** environ;

namespace zel_driver {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A child process with an environment of its own; stopped and reaped when dropped.
class Process {
 public:
  bool start(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env,
             const fs::path& output = "/dev/null") {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (!env.contains(entry.substr(0, entry.find('='))))
        entries.push_back(entry);
    }
    for (const auto& [name, value] : env)
      entries.push_back(name + "=" + value);
    std::vector<char*> envp, argv;
    for (auto& e : entries)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> copy = args;
    for (auto& a : copy)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const bool spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
      pid_ = 0;
    return spawned;
  }
  // The exit code, once the process has ended within `limit`.
  std::optional<int> wait(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }
  void stop() {
    if (pid_ <= 0)
      return;
    kill(pid_, SIGTERM);
    if (!wait(5s)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  ~Process() { stop(); }
  // Takes over a process started elsewhere.
  void adopt(pid_t pid) { pid_ = pid; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = 0;
};

// Xvfb picks a free display and names it on a pipe.
inline std::optional<std::string> start_xvfb(Process& server) {
  const fs::path binary = "/usr/bin/Xvfb";
  if (!fs::exists(binary))
    return std::nullopt;
  int fds[2];
  if (pipe(fds) != 0)
    return std::nullopt;
  std::vector<std::string> args = {
      binary, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
  close(fds[1]);
  if (!spawned) {
    close(fds[0]);
    return std::nullopt;
  }
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  server.adopt(pid);
  if (number.empty())
    return std::nullopt;
  return ":" + number;
}

inline int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

template <class F>
bool wait_until(F done, std::chrono::milliseconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(5ms);
  }
  return done();
}

// A connection to the control channel.
class Control {
 public:
  bool connect(int port, std::string key) {
    key_ = std::move(key);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Control() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  json::Value call(const std::string& method, json::Value params = json::Value::object()) {
    json::Value request = json::Value::object();
    request["id"] = ++id_;
    request["key"] = key_;
    request["method"] = method;
    request["params"] = std::move(params);
    const std::string line = json::write(request) + "\n";
    if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
      return {};
    std::string reply;
    char c = 0;
    while (::recv(fd_, &c, 1, 0) == 1 && c != '\n')
      reply += c;
    auto value = json::parse(reply);
    return value ? *value : json::Value();
  }
  // The result of a call that must succeed.
  json::Value result(const std::string& method, json::Value params = json::Value::object()) {
    json::Value reply = call(method, std::move(params));
    const json::Value* ok = reply.find("ok");
    if (!(ok && ok->as_bool() && *ok->as_bool()))
      failures.push_back(method + ": " + json::write(reply));
    const json::Value* result = reply.find("result");
    return result ? *result : json::Value();
  }

 private:
  int fd_ = -1;
  int id_ = 0;
  std::string key_;

 public:
  // Calls whose answer was not ok, with the answer.
  std::vector<std::string> failures;
};

}  // namespace zel_driver
