#pragma once

// Sending local files into a thread or a space: an upload opened at the
// server, the content moved as deduplicated blocks into the library it names
// (retried through dropped connections for up to ten minutes), then closed.
// Servers without the upload protocol get the whole file in one request.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zel/model/net/event.h"
#include "zel/model/net/stop.h"
#include "zel/model/net/sync.h"
#include "zel/model/net/transfer.h"

namespace zel_model::net::transfer {

// Hands an event to the UI; false when the UI is gone.
using Emit = std::function<bool(NetEvent)>;

// Where a send goes; carried in every progress event.
struct SendTarget {
  int kind = 0;  // 0 a thread, 1 a space
  std::int64_t id = 0;
};

struct SendRecord {
  std::string name;
  std::optional<std::string> status;  // a line the UI shows instead of the percentage
  std::uint64_t send_id = 0;
  std::uint64_t sent = 0;
  std::uint64_t size = 0;
};

// A block sink that says whether its last failure is worth another try.
class RetrySink : public sync::BlockSink {
 public:
  std::atomic<bool> retryable = false;
};

// The block calls against one library: "{prefix}/sync/begin|send|commit".
class LibrarySink final : public RetrySink {
 public:
  LibrarySink(std::string prefix, const NetContext& context)
      : prefix_(std::move(prefix)), context_(context) {}
  std::expected<sync::Begun, std::string> begin(std::string_view document,
                                                std::span<const sync::Block> blocks) override;
  std::expected<void, std::string> send(std::string_view upload, std::string_view bytes) override;
  std::expected<std::int64_t, std::string> commit(std::string_view upload) override;
  // Blocks go over a few connections at once, so that the service takes in one while
  // the next is on its way.
  int parallel_sends() const override { return 3; }

 private:
  std::expected<std::string, std::string> post(std::string url, std::string body, bool json);
  std::string prefix_;
  const NetContext& context_;
};

// The wall clock and the sleep of the retry schedule; tests pass their own.
struct RetryClock {
  std::function<std::chrono::steady_clock::time_point()> now = [] {
    return std::chrono::steady_clock::now();
  };
  // An engine thread's wait ends early when its engine stops.
  std::function<void(std::chrono::seconds)> sleep = [](std::chrono::seconds d) { pause_for(d); };
};

// Retryable: a transport failure, or a status of 408, 429 or 500 and above.
bool retryable_status(int status);

// The upload under the retry schedule: waits of 1, 2, 4, 8, 16, 30, 30 ... s,
// given up when the next wait would end more than 600 s after the first try.
std::expected<std::int64_t, std::string> upload_blocks(RetrySink& sink,
                                                       std::string_view document,
                                                       const std::filesystem::path& path,
                                                       SendRecord& record,
                                                       SendTarget target,
                                                       const Emit& emit,
                                                       const RetryClock& clock = {});

// A progress report: sent only for the first report, a change of the whole
// percentage, the last one, or when a retry status is cleared.
void report_progress(SendRecord& record,
                     std::uint64_t sent,
                     std::uint64_t size,
                     SendTarget target,
                     const Emit& emit);
bool announce_send(const Emit& emit, SendTarget target, const SendRecord& record);

// One file into "{base}/{path}" ("api/threads/{}/attach" or "api/spaces/{}/files"):
// the closing request's reply text, or the user's failure text.
std::expected<std::string, std::string> send_file(const NetContext& context,
                                                  std::string_view base,
                                                  std::string_view path,
                                                  std::string_view who,
                                                  const std::filesystem::path& local,
                                                  std::string_view caption,
                                                  SendTarget target,
                                                  const Emit& emit,
                                                  const RetryClock& clock = {});

// The closing request, under the same retry schedule.
std::expected<std::string, std::string> finish_send(const NetContext& context,
                                                    std::string_view base,
                                                    std::string_view path,
                                                    std::string_view item,
                                                    std::string_view caption,
                                                    std::string_view file_name,
                                                    const RetryClock& clock = {});

// The first file opens a new thread in the space, the others are attached to
// it; the event for the space, nothing for no files, or the failure text.
std::expected<std::optional<NetEvent>, std::string> post_files_to_space(
    const NetContext& context,
    std::string_view base,
    std::string_view who,
    std::int64_t space,
    std::string_view caption,
    const std::vector<std::filesystem::path>& files,
    const Emit& emit);

// The MIME type of a file name by its extension.
std::string_view mime_type(std::string_view name);

}  // namespace zel_model::net::transfer
