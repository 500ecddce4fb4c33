// Reads a stream of generated live frames, as the live socket hands them over one by one, and
// prints frames per second and MB/s. Message frames carry a screen, so the buffered copies of
// the tagged unions are part of what is measured.
//   live_bench [frames]   (default: 200000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "zel/model/live.h"

namespace {

std::string message_frame(int i) {
  return fmt::format(
      R"({{"t":"message","thread":{0},"id":{1},"author":{{"id":{2},"name":"Person {2}"}},"mentions":[1,2,3],)"
      R"("body":"Deploy {1} finished with a few warnings worth a look","at":1700000000,)"
      R"("files":[{{"id":{1},"name":"build-{1}.log","bytes":52311}}],"machine":true,"notify":"quietly",)"
      R"("screen":{{"root":{{"shown":"node","id":"top","node":{{"kind":"Panel","title":"Build","children":["s","t"]}},)"
      R"("children":[{{"shown":"node","id":"s","node":["Status","CPU",{{"@":"metric:cpu/15m"}}]}},)"
      R"({{"shown":"node","id":"t","node":{{"kind":"Text","body":""}},"prose":[{{"block":"paragraph",)"
      R"("runs":[{{"text":"All ","style":"plain"}},{{"text":"green","style":"bold"}}]}}]}}]}},)"
      R"("facts":{{"metric:cpu/15m":{{"value":{3},"read_at":"12:00","tone":"normal"}}}}}}}})",
      i % 97, i, i % 13, i % 100);
}

std::string small_frame(int i) {
  switch (i % 3) {
    case 0:
      return fmt::format(R"({{"t":"presence","who":{{"id":{},"name":"P"}},"online":true}})", i);
    case 1:
      return fmt::format(R"({{"t":"typing","thread":{},"who":[{},"P"]}})", i % 50, i);
    default:
      return fmt::format(R"({{"t":"reacted","message":{},"emoji":"+1","who":[1,"P"],"on":true}})", i);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 200000;
  std::vector<std::string> frames;
  frames.reserve(static_cast<std::size_t>(count));
  std::size_t bytes = 0;
  for (int i = 0; i < count; ++i) {
    frames.push_back(i % 4 == 0 ? message_frame(i) : small_frame(i));
    bytes += frames.back().size();
  }

  const auto start = std::chrono::steady_clock::now();
  std::size_t read = 0;
  for (const auto& frame : frames)
    read += zel_model::Live::deserialize(frame).has_value();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (read != frames.size()) {
    std::fprintf(stderr, "only %zu of %zu frames read\n", read, frames.size());
    return 1;
  }
  std::printf("%d frames, %.1f MB: %.0f frames/s, %.1f MB/s\n", count, bytes / 1e6, count / seconds,
              bytes / 1e6 / seconds);
  return 0;
}
