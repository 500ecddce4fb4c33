// Uploads one 200 MB file over loopback to the local service, once through the
// engine's block upload (open, content-defined blocks, done) and once whole
// with the curl program, in the same run; prints both throughputs and their
// ratio. Each way runs three times against fresh server state; the best run counts.
//
//   upload_bench [megabytes]

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "core/client/http.h"
#include "tests/service/service.h"
#include "tests/service/transfers.h"
#include "zel/model/net/sync.h"
#include "zel/model/net/upload.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const std::size_t size = megabytes << 20;
  auto folder = std::filesystem::temp_directory_path() / ("zel-upload-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto file = folder / "upload.bin";
  {
    std::mt19937_64 rng(42);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
      auto word = rng();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    std::ofstream(file, std::ios::binary) << bytes;
  }

  test_service::Service service;
  ::setenv("SSL_CERT_FILE", service.ca().ca_file.c_str(), 1);
  const std::string base = service.base();

  zel_model::net::NetContext context;
  context.http = core_client::http::Client::make();
  context.base = base;
  auto ignore = [](zel_model::net::NetEvent) { return true; };

  double ours = 1e9;
  zel_model::net::sync::Split split;
  double theirs = 1e9;
  for (int round = 0; round < 3; ++round) {
    // Fresh routes each round, so no block is already held.
    auto transfers = test_service::add_transfers(service, test_service::Auth::None);
    auto start = Clock::now();
    auto sent = zel_model::net::transfer::send_file(context, base, "api/threads/5/attach", "bench", file, "",
                                                    {0, 5}, ignore);
    double took = seconds_since(start);
    if (!sent) {
      std::cerr << "engine upload failed: " << sent.error() << "\n";
      return 1;
    }
    if (transfers->document("item-1").value_or("").size() != size) {
      std::cerr << "engine upload stored the wrong size\n";
      return 1;
    }
    if (took < ours)
      split = zel_model::net::sync::last_split();
    ours = std::min(ours, took);

    transfers = test_service::add_transfers(service, test_service::Auth::None);
    std::string command = "curl -s -S -o /dev/null --cacert '" + service.ca().ca_file.string() +
                          "' -H 'Expect:' -H 'content-type: application/octet-stream' --data-binary '@" +
                          file.string() + "' '" + base + "/api/threads/5/attach'";
    start = Clock::now();
    int status = std::system(command.c_str());
    took = seconds_since(start);
    if (status != 0 || transfers->wholes().empty() || transfers->wholes().front().bytes.size() != size) {
      std::cerr << "curl upload failed\n";
      return 1;
    }
    theirs = std::min(theirs, took);
  }

  const double mb = static_cast<double>(size) / (1 << 20);
  std::printf("file: %zu MB over %s\n", megabytes, base.c_str());
  std::printf("engine block upload: %.3f s, %.1f MB/s\n", ours, mb / ours);
  std::printf("curl whole upload:   %.3f s, %.1f MB/s\n", theirs, mb / theirs);
  std::printf("ratio (engine / curl throughput): %.2f  (goal: at least 1.0)\n", theirs / ours);
  std::printf(
      "engine split (s; hashing and sending summed over their threads): cutting %.3f, hashing %.3f, "
      "sending %.3f, waiting on begin and commit %.3f\n",
      split.cutting, split.hashing, split.sending, split.waiting);
  std::filesystem::remove_all(folder);
  return 0;
}
