#pragma once
// Recovery copies: the session hands a snapshot of its document to a worker thread, which
// encodes it and writes the copy whole through a temporary file and a rename, so that a crash
// or a kill at any moment leaves the previous copy intact.

#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "lib/base/channel.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {

struct SessionEvent;

class RecoveryWriter {
 public:
  using Encoder = std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&)>;
  // Called on the worker thread after each copy: the path on success, else the failure text.
  using Report = std::function<void(std::expected<std::string, std::string>)>;

  RecoveryWriter(std::string path, Encoder encoder, Report report);
  // Writes what is still queued, then ends the worker.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  void submit(scrivlane_doc::Document snapshot);
  // Blocks until everything submitted before is written or failed.
  void flush();
  const std::string& path() const { return path_; }

 private:
  struct Job {
    std::optional<scrivlane_doc::Document> document;
    std::shared_ptr<std::promise<void>> done;
  };
  void work(base::Channel<Job>::Receiver jobs);

  std::string path_;
  Encoder encoder_;
  Report report_;
  base::Channel<Job>::Sender jobs_;
  std::thread worker_;
};

}  // namespace scrivlane_engine
