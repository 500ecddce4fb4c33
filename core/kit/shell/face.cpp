#include "core/kit/shell/face.h"

#include "core/client/json_text.h"
#include "core/client/sign_in.h"
#include "core/kit/ui/pictures.h"
#include "core/kit/ui/runtime.h"

namespace core_shell::face {
namespace {

using core_client::http::Request;

// A signed GET and its reply; nothing when it could not be signed or sent.
std::optional<core_client::http::Response> signed_get(std::string url,
                                                      core_client::device::Device& device,
                                                      core_client::http::Client& client) {
  Request request;
  request.url = std::move(url);
  request.timeout = std::chrono::seconds(10);
  auto signed_request = core_client::device::sign_request(device, request, false);
  if (!signed_request)
    return std::nullopt;
  auto reply = client.send(*signed_request);
  if (!reply)
    return std::nullopt;
  return std::move(*reply);
}

std::string trimmed(std::string base) {
  while (base.ends_with('/'))
    base.pop_back();
  return base;
}

}  // namespace

std::optional<AccountProfile> fetch_profile(std::string_view url,
                                            core_client::device::Device& device,
                                            core_client::http::Client& client) {
  auto reply = signed_get(std::string(url), device, client);
  if (!reply || reply->body_error)
    return std::nullopt;
  auto value = core_client::parse_value(reply->body);
  if (!value)
    return std::nullopt;
  AccountProfile profile;
  if (const json::Value* account = value->find("account"); account && account->is_object()) {
    profile.id = core_client::text_member(*account, "id");
    profile.email = core_client::text_member(*account, "email");
    profile.language = core_client::text_member(*account, "language");
  }
  return profile;
}

PictureFetcher fetch_picture(std::string base,
                             std::shared_ptr<core_client::device::Device> device,
                             std::shared_ptr<core_client::http::Client> client) {
  base = trimmed(std::move(base));
  return [base = std::move(base), device = std::move(device), client = std::move(client)](
             std::string_view key, std::uint32_t size) -> std::optional<std::string> {
    auto reply = signed_get(base + "/people/" + std::string(key) + "/photo?size=" + std::to_string(size),
                            *device, *client);
    if (!reply || reply->status < 200 || reply->status > 299 || reply->body_error)
      return std::nullopt;
    return std::move(reply->body);
  };
}

std::uint32_t photo_size_bucket(std::uint32_t wanted) {
  for (const std::uint32_t size : {32u, 64u, 128u, 256u}) {
    if (wanted <= size)
      return size;
  }
  return 512;
}

void install_face_source(ui::App& app,
                         std::shared_ptr<core_client::http::Client> client,
                         std::string_view base,
                         std::shared_ptr<core_client::device::Device> device) {
  auto fetch = fetch_picture(std::string(base), std::move(device), std::move(client));
  core_ui::face::FaceCache::install(app, photo_size_bucket, fetch);
  app.set_global(FaceSource{std::move(fetch), photo_size_bucket});
}

const FaceSource* face_source(const ui::App& app) {
  return app.has_global<FaceSource>() ? &app.global<FaceSource>() : nullptr;
}

ui::Task<std::optional<AccountProfile>> start_faces(ui::App& app,
                                                    std::shared_ptr<core_client::http::Client> client,
                                                    std::string_view base,
                                                    std::shared_ptr<core_client::device::Device> device) {
  install_face_source(app, client, base, device);
  const std::string url = trimmed(std::string(base)) + "/me";
  return core_ui::runtime::Runtime::of(app).spawn(
      [url, client = std::move(client), device = std::move(device)] {
        return fetch_profile(url, *device, *client);
      });
}

}  // namespace core_shell::face
