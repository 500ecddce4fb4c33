// convert IN OUT: opens IN and saves OUT through the engine's open and save entry points, each
// format from its file name as the engine decides (a ".txt" OUT saves plain text). Prints the
// milliseconds of each step and the peak resident memory; a file the engine cannot open or save
// ends with its error and a non-zero exit.

#include <cstdio>
#include <string>

#include "bench/timing/timing.h"
#include "scrivlane/engine/document_io.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: convert IN OUT\n");
    return 2;
  }
  bench::Stopwatch open_watch;
  auto opened = scrivlane_engine::cmd::load_document_file(argv[1], std::nullopt);
  const double open_ms = open_watch.ms();
  if (!opened) {
    std::fprintf(stderr, "%s\n", opened.error().text.c_str());
    return 1;
  }
  std::printf("open %s: %.1f ms\n", argv[1], open_ms);
  bench::Stopwatch save_watch;
  auto saved = scrivlane_engine::cmd::save_document_as(argv[2], opened->document, std::nullopt, {});
  const double save_ms = save_watch.ms();
  if (!saved) {
    std::fprintf(stderr, "%s\n", saved.error().c_str());
    return 1;
  }
  std::printf("save %s: %.1f ms\n", argv[2], save_ms);
  std::printf("peak resident memory: %.1f MiB\n", bench::peak_rss_mib());
  return 0;
}
