#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/client/access.h"
#include "core/client/files.h"
#include "zel/model/net/drive_places.h"
#include "zel/model/net/transfer.h"

namespace zel_model::net::transfer {

// The files service transport on the engine's authorised HTTP client: the
// files client's requests carry the client header and the files audience's
// authorisation, and fail with the engine's texts.
class EngineFilesTransport final : public core_client::files::FilesTransport {
 public:
  explicit EngineFilesTransport(NetContext context) : context_(std::move(context)) {}
  const NetContext& context() const { return context_; }

  core_client::files::Result<std::string> get(std::string_view url) override;
  core_client::files::Result<std::string> post_json(std::string_view url, const json::Value& body) override;
  core_client::files::PolicyReply post_json_policy(std::string_view url, const json::Value& body) override;
  core_client::files::Result<std::string> post_bytes(std::string_view url,
                                                     const std::vector<core_client::http::Header>& headers,
                                                     std::string_view body) override;
  core_client::files::Result<std::string> get_bytes(std::string_view url, std::uint64_t max_bytes) override;

 private:
  NetContext context_;
};

// The engine's transport for the app's own files views: one context of its
// own (own agent, own library cache) reached through the files client's
// interface, and the look-up of a scope's library and root folder on it.
struct AppTransport {
  std::shared_ptr<core_client::files::FilesTransport> files;
  std::function<std::expected<drive::Library, std::string>(DriveScope scope)> resolve;
};

AppTransport app_transport(std::string base, std::optional<core_client::access::Access> access);

}  // namespace zel_model::net::transfer
