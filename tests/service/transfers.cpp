#include "tests/service/transfers.h"

#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "lib/json/json.h"
#include "lib/json/value.h"

namespace test_service {

struct Transfers::State {
  struct Upload {
    std::string library;
    std::string document;
    std::vector<std::pair<std::string, std::uint64_t>> blocks;
  };
  mutable std::mutex mutex;
  std::map<std::string, std::map<std::string, std::string>> blocks;  // library, hash, bytes
  std::map<std::string, Upload> uploads;
  std::map<std::string, std::string> documents;
  std::vector<std::string> sent;
  std::vector<Opened> opened;
  std::vector<Done> done;
  std::vector<Whole> wholes;
  std::map<std::int64_t, std::string> files;
  std::string library = "lib-1";
  std::optional<std::size_t> cut_after;
  int next_upload = 1;
  int next_item = 1;
  std::int64_t next_thread = 900;
  std::int64_t seq = 0;
};

namespace {

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : digest) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

Response refuse(int status, std::string text) {
  return Response::text(std::move(text), status);
}

std::string text_of(const json::Value& object, std::string_view key) {
  const auto* value = object.find(key);
  return value && value->as_string() ? *value->as_string() : std::string();
}

}  // namespace

Transfers::Transfers() : state_(std::make_shared<State>()) {}

void Transfers::set_library(std::string library) {
  std::lock_guard lock(state_->mutex);
  state_->library = std::move(library);
}

void Transfers::cut_downloads_after(std::optional<std::size_t> bytes) {
  std::lock_guard lock(state_->mutex);
  state_->cut_after = bytes;
}

void Transfers::file(std::int64_t id, std::string bytes) {
  std::lock_guard lock(state_->mutex);
  state_->files[id] = std::move(bytes);
}

std::optional<std::string> Transfers::document(const std::string& id) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->documents.find(id);
  if (it == state_->documents.end())
    return std::nullopt;
  return it->second;
}

int Transfers::sends_of(const std::string& hash) const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(std::count(state_->sent.begin(), state_->sent.end(), hash));
}

std::vector<std::string> Transfers::sent_hashes() const {
  std::lock_guard lock(state_->mutex);
  return state_->sent;
}

std::vector<Transfers::Opened> Transfers::opened() const {
  std::lock_guard lock(state_->mutex);
  return state_->opened;
}

std::vector<Transfers::Done> Transfers::done() const {
  std::lock_guard lock(state_->mutex);
  return state_->done;
}

std::vector<Transfers::Whole> Transfers::wholes() const {
  std::lock_guard lock(state_->mutex);
  return state_->wholes;
}

std::string Transfers::begin_path(const std::string& library) {
  return "/files/libraries/" + library + "/sync/begin";
}
std::string Transfers::send_path(const std::string& library, int upload) {
  return "/files/libraries/" + library + "/sync/send/up-" + std::to_string(upload);
}
std::string Transfers::commit_path(const std::string& library, int upload) {
  return "/files/libraries/" + library + "/sync/commit/up-" + std::to_string(upload);
}

std::shared_ptr<Transfers> add_transfers(Service& service, Auth auth) {
  auto transfers = std::make_shared<Transfers>();
  auto state = transfers->state_;

  service.route("POST", "/files/libraries/{}/sync/begin", auth, [state](Call& call) {
    auto body = json::parse(call.request.body);
    if (!body || !body->is_object())
      return refuse(400, "not JSON");
    const auto* blocks = body->find("blocks");
    if (!blocks || !blocks->as_array())
      return refuse(400, "no blocks");
    Transfers::State::Upload upload{call.params[0], text_of(*body, "document"), {}};
    json::Value missing = json::Value::array();
    std::lock_guard lock(state->mutex);
    auto& held = state->blocks[upload.library];
    std::set<std::string> listed;
    for (const auto& block : *blocks->as_array()) {
      const auto* pair = block.as_array();
      if (!pair || pair->size() != 2 || !(*pair)[0].as_string() || !(*pair)[1].as_u64()) {
        return refuse(400, "a block is not [hash, size]");
      }
      const auto& hash = *(*pair)[0].as_string();
      upload.blocks.emplace_back(hash, *(*pair)[1].as_u64());
      if (!held.contains(hash) && listed.insert(hash).second)
        missing.push_back(hash);
    }
    auto id = "up-" + std::to_string(state->next_upload++);
    state->uploads[id] = std::move(upload);
    json::Value reply = json::Value::object();
    reply["upload"] = id;
    reply["missing"] = std::move(missing);
    return Response::json(json::write(reply));
  });

  service.route("POST", "/files/libraries/{}/sync/send/{}", auth, [state](Call& call) {
    // Blocks sent at once are hashed at once; only the books are shared.
    auto hash = sha256_hex(call.request.body);
    std::lock_guard lock(state->mutex);
    auto upload = state->uploads.find(call.params[1]);
    if (upload == state->uploads.end() || upload->second.library != call.params[0]) {
      return refuse(404, "no such upload");
    }
    bool listed = std::any_of(upload->second.blocks.begin(), upload->second.blocks.end(), [&](const auto& b) {
      return b.first == hash && b.second == call.request.body.size();
    });
    if (!listed)
      return refuse(400, "this block is not part of the upload");
    state->blocks[call.params[0]][hash] = call.request.body;
    state->sent.push_back(hash);
    return Response::empty(204);
  });

  service.route("POST", "/files/libraries/{}/sync/commit/{}", auth, [state](Call& call) {
    std::lock_guard lock(state->mutex);
    auto upload = state->uploads.find(call.params[1]);
    if (upload == state->uploads.end() || upload->second.library != call.params[0]) {
      return refuse(404, "no such upload");
    }
    const auto& held = state->blocks[call.params[0]];
    std::string whole;
    std::size_t total = 0;
    for (const auto& [hash, size] : upload->second.blocks)
      total += size;
    whole.reserve(total);
    for (const auto& [hash, size] : upload->second.blocks) {
      auto block = held.find(hash);
      if (block == held.end())
        return refuse(409, "a block is missing");
      whole += block->second;
    }
    state->documents[upload->second.document] = std::move(whole);
    json::Value reply = json::Value::object();
    reply["seq"] = ++state->seq;
    return Response::json(json::write(reply));
  });

  // The open and done steps and the single request, for a thread and for a space.
  for (std::string kind : {"threads", "spaces"}) {
    std::string leaf = kind == "threads" ? "attach" : "files";
    auto destination = [kind, leaf](const Call& call) {
      return "api/" + kind + "/" + call.params[0] + "/" + leaf;
    };

    service.route("POST", "/api/" + kind + "/{}/" + leaf + "/open", auth, [state, destination](Call& call) {
      auto body = json::parse(call.request.body);
      if (!body || !body->is_object())
        return refuse(400, "not JSON");
      std::lock_guard lock(state->mutex);
      auto item = "item-" + std::to_string(state->next_item++);
      state->opened.push_back({destination(call), text_of(*body, "name"), text_of(*body, "caption"), item});
      json::Value reply = json::Value::object();
      reply["library"] = state->library;
      reply["item"] = item;
      return Response::json(json::write(reply));
    });

    service.route(
        "POST", "/api/" + kind + "/{}/" + leaf + "/done", auth, [state, kind, destination](Call& call) {
          auto body = json::parse(call.request.body);
          if (!body || !body->is_object())
            return refuse(400, "not JSON");
          std::lock_guard lock(state->mutex);
          state->done.push_back(
              {destination(call), text_of(*body, "item"), text_of(*body, "caption"), text_of(*body, "mime")});
          json::Value reply = json::Value::object();
          reply["id"] = kind == "spaces" ? state->next_thread++ : state->seq;
          return Response::json(json::write(reply));
        });

    service.route("POST", "/api/" + kind + "/{}/" + leaf, auth, [state, kind, destination](Call& call) {
      auto header = [&](std::string_view name) {
        auto value = call.request.header(name);
        return value ? percent_decode(*value) : std::string();
      };
      std::lock_guard lock(state->mutex);
      state->wholes.push_back(
          {destination(call), header("x-zel-who"), header("x-zel-name"), header("x-zel-body"),
           std::string(call.request.header("content-type").value_or("")), call.request.body});
      json::Value reply = json::Value::object();
      reply["id"] = kind == "spaces" ? state->next_thread++ : 1;
      return Response::json(json::write(reply));
    });
  }

  service.route("GET", "/api/files/{}", auth, [state](Call& call) {
    std::int64_t id = 0;
    const auto& text = call.params[0];
    if (std::from_chars(text.data(), text.data() + text.size(), id).ptr != text.data() + text.size()) {
      return refuse(404, "no such file");
    }
    std::lock_guard lock(state->mutex);
    auto file = state->files.find(id);
    if (file == state->files.end())
      return refuse(404, "no such file");
    Response reply{200, file->second, {{"content-type", "application/octet-stream"}}};
    reply.cut_after = state->cut_after;
    return reply;
  });

  return transfers;
}

}  // namespace test_service
