#include "zel/app/main/launch.h"

#include <cstdlib>

#include "core/client/failure.h"

#ifndef ZEL_SERVER_BASE
#define ZEL_SERVER_BASE "https://zel.marvask.cz"
#endif

namespace zel_app::main {

namespace {

std::string without_trailing_slashes(std::string base) {
  while (!base.empty() && base.back() == '/')
    base.pop_back();
  return base;
}

}  // namespace

std::optional<std::string> join_link(const std::vector<std::string>& args) {
  std::optional<std::string> link;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] != "--join")
      continue;
    if (i + 1 < args.size()) {
      link = args[++i];
    } else {
      link.reset();
    }
  }
  return link;
}

std::optional<std::string> open_link(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--open")
      return args[i + 1];
  }
  return std::nullopt;
}

std::string server_base(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--server")
      return without_trailing_slashes(args[i + 1]);
  }
  if (const char* env = std::getenv("ZEL_SERVER"); env && *env)
    return without_trailing_slashes(env);
  return without_trailing_slashes(ZEL_SERVER_BASE);
}

std::expected<std::shared_ptr<core_client::device::Device>, std::string> open_device(std::string_view base) {
  auto client = core_client::http::Client::make();
  if (!client)
    return std::unexpected(std::string("no HTTP client"));
  auto device = core_client::device::Device::open(client, std::string(base) + "/core", base, kProduct);
  if (!device)
    return std::unexpected(device.error());
  return *device;
}

std::optional<std::string> stored_session(std::string_view base) {
  auto device = open_device(base);
  if (!device)
    return std::nullopt;
  return (*device)->stored_session_name();
}

}  // namespace zel_app::main
