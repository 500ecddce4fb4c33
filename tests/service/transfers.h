#pragma once

// The service's side of file transfers: a content-addressed block store
// behind "{library}/sync/begin|send|commit", the open and done steps of a
// file sent into a thread or a space with the single-request fallback, and
// downloads of message files. A test adds them and keeps the state:
//
//   auto transfers = test_service::add_transfers(service);
//   transfers->file(7, "report.pdf", bytes);       // GET /api/files/7
//   service.fault("POST", transfers->send_path("lib-1", 1), {.status = 503});
//   transfers->document("item-1");                  // what a commit assembled

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/service/service.h"

namespace test_service {

class Transfers {
 public:
  struct Opened {
    std::string path;  // the destination, such as "api/threads/5/attach"
    std::string name;
    std::string caption;
    std::string item;
  };
  struct Done {
    std::string path;
    std::string item;
    std::string caption;
    std::string mime;
  };
  struct Whole {  // a file sent in one request
    std::string path;
    std::string who;
    std::string name;
    std::string caption;
    std::string type;
    std::string bytes;
  };

  // The library that open steps name ("lib-1" at first).
  void set_library(std::string library);
  // The body of GET /api/files/{id} is cut off after this many bytes.
  void cut_downloads_after(std::optional<std::size_t> bytes);

  void file(std::int64_t id, std::string bytes);
  // The assembled content of a committed document.
  std::optional<std::string> document(const std::string& id) const;
  // How often a block with this hash was stored by a send; all sends in order.
  int sends_of(const std::string& hash) const;
  std::vector<std::string> sent_hashes() const;
  std::vector<Opened> opened() const;
  std::vector<Done> done() const;
  std::vector<Whole> wholes() const;
  // "/files/libraries/{library}/sync/send/up-{n}", the n-th upload's send path.
  static std::string send_path(const std::string& library, int upload);
  static std::string begin_path(const std::string& library);
  static std::string commit_path(const std::string& library, int upload);

  struct State;
  std::shared_ptr<State> state_;
  Transfers();
};

// Adds the transfer routes (later routes win over earlier ones) behind the
// given check; gives their state.
std::shared_ptr<Transfers> add_transfers(Service& service, Auth auth = Auth::Token);

}  // namespace test_service
