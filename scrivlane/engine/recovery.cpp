#include "scrivlane/engine/recovery.h"

#include "lib/base/file.h"
#include "lib/base/thread.h"

namespace scrivlane_engine {

RecoveryWriter::RecoveryWriter(std::string path, Encoder encoder, Report report)
    : path_(std::move(path)), encoder_(std::move(encoder)), report_(std::move(report)) {
  // A copy killed half-way left its temporary beside the recovery file.
  const auto folder = std::filesystem::path(path_).parent_path();
  base::remove_stale_temporaries(folder.empty() ? std::filesystem::path(".") : folder);
  auto [sender, receiver] = base::channel<Job>();
  jobs_ = std::move(sender);
  worker_ = base::spawn_named("scrivlane-recov",
                              [this, r = std::make_shared<base::Channel<Job>::Receiver>(
                                         std::move(receiver))]() mutable { work(std::move(*r)); });
}

RecoveryWriter::~RecoveryWriter() {
  jobs_ = {};
  if (worker_.joinable())
    worker_.join();
}

void RecoveryWriter::submit(scrivlane_doc::Document snapshot) {
  jobs_.send(Job{std::move(snapshot), nullptr});
}

void RecoveryWriter::flush() {
  auto done = std::make_shared<std::promise<void>>();
  auto future = done->get_future();
  if (jobs_.send(Job{std::nullopt, done}))
    future.wait();
}

void RecoveryWriter::work(base::Channel<Job>::Receiver jobs) {
  while (auto job = jobs.recv()) {
    // Only the newest snapshot matters: older ones still queued are skipped.
    std::vector<std::shared_ptr<std::promise<void>>> waiting;
    std::optional<scrivlane_doc::Document> latest = std::move(job->document);
    if (job->done)
      waiting.push_back(job->done);
    while (auto more = jobs.try_recv()) {
      if (more->document)
        latest = std::move(more->document);
      if (more->done)
        waiting.push_back(more->done);
    }
    if (latest) {
      auto bytes = encoder_(*latest);
      latest.reset();
      std::expected<std::string, std::string> result = path_;
      if (!bytes) {
        result = std::unexpected(bytes.error());
      } else if (auto written = base::write_file_atomic(path_, *bytes, 0600); !written) {
        result = std::unexpected(written.error());
      }
      if (report_)
        report_(std::move(result));
    }
    for (auto& w : waiting)
      w->set_value();
  }
}

}  // namespace scrivlane_engine
