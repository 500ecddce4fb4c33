// Reads one generated conversation reply of 10,000 messages into records, and the same text with
// simdjson (DOM parse) and nlohmann-json (typed read), and prints the speed of each and the ratios.
//
//   records_bench [messages] [runs] [records]   (with "records", only the typed read runs: for a profiler)

#include <simdjson.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "bench/records/peer.h"
#include "bench/records/reply.h"
#include "bench/timing/timing.h"
#include "lib/json/json.h"
#include "zel/model/replies.h"

namespace {

std::size_t count(const std::vector<zel_model::Msg>& messages) {
  std::size_t n = messages.size();
  for (const auto& m : messages)
    n += count(m.tail);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t messages = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
  const bool records_only = argc > 3 && std::string_view(argv[3]) == "records";
  const std::string text = bench_records::conversation_reply(messages);

  auto ours = zel_model::read_conversation(text);
  if (!ours) {
    std::fprintf(stderr, "the reply does not read: %s\n", ours.error().text().c_str());
    return 1;
  }
  const std::size_t read_messages = count(ours->messages);
  const std::size_t peer_messages = bench_records::nlohmann_typed_read(text);
  if (peer_messages != read_messages) {
    std::fprintf(stderr, "nlohmann-json read %zu messages, the records %zu\n", peer_messages, read_messages);
    return 1;
  }
  simdjson::dom::parser parser;
  const simdjson::padded_string padded(text);
  if (parser.parse(padded).error()) {
    std::fprintf(stderr, "simdjson does not parse the reply\n");
    return 1;
  }

  std::size_t sink = 0;
  // The records are returned so that, like the parser's reused memory, their release is not timed;
  // the release is timed on its own beside it.
  const auto read_records = [&] {
    auto conversation = zel_model::read_conversation(text);
    sink += conversation->messages.size();
    return conversation;
  };
  const auto read_and_release = [&] { sink += zel_model::read_conversation(text)->messages.size(); };
  if (records_only) {
    const double records = bench::best_mb_per_s(text.size(), runs, read_records);
    std::printf("records (zel_model, typed)   %8.1f MB/s\n", records);
    return sink == 0 ? 1 : 0;
  }
  // The typed read and the DOM parse take turns, so that a change in the machine's load touches
  // both alike.
  double records = 0;
  double released = 0;
  double simdjson_dom = 0;
  for (int i = 0; i < runs; ++i) {
    records = std::max(records, bench::best_mb_per_s(text.size(), 1, read_records));
    released = std::max(released, bench::best_mb_per_s(text.size(), 1, read_and_release));
    simdjson_dom = std::max(simdjson_dom, bench::best_mb_per_s(text.size(), 1, [&] {
                              simdjson::dom::element root;
                              if (!parser.parse(padded).get(root))
                                sink += 1;
                            }));
  }
  const double nlohmann_typed =
      bench::best_mb_per_s(text.size(), runs, [&] { sink += bench_records::nlohmann_typed_read(text); });

  std::printf("reply: %zu messages at the top, %zu with their tails, %.1f MB\n", messages, read_messages,
              static_cast<double>(text.size()) / 1e6);
  std::printf("records (zel_model, typed)   %8.1f MB/s\n", records);
  std::printf("  with the records' release  %8.1f MB/s\n", released);
  std::printf("simdjson (DOM parse)         %8.1f MB/s\n", simdjson_dom);
  std::printf("nlohmann-json (typed read)   %8.1f MB/s\n", nlohmann_typed);
  std::printf("records / nlohmann-json      %8.2fx  (goal: at least 3x)\n", released / nlohmann_typed);
  std::printf("simdjson / records           %8.2fx  (goal: at most 1.5x; %.2fx with the release)\n",
              simdjson_dom / records, simdjson_dom / released);
  return sink == 0 ? 1 : 0;
}
