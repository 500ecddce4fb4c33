// Opening and saving the generated 300-page document: milliseconds for open + save in this process,
// and for the whole `convert IN OUT.docx` process from its start to the saved file, side by side
// with LibreOffice headless converting the same file docx to docx, and the peak resident memory of
// both. Goals: the whole process under 300 ms, at least 14 times faster than the peer, and under a
// quarter of its memory.
//
// docx_save_bench [FILE.docx]: without a file, the document is generated with pandoc.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/timing/timing.h"
#include "long_document.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/writer.h"

namespace {

struct Measured {
  double ms = -1;
  double peak_mib = 0;
};

// Runs a shell command in a process of its own, so that the peak resident memory of its process
// tree is not mixed with that of earlier commands: wall time and that peak.
Measured run_measured(const std::string& command) {
  int fds[2];
  if (pipe(fds) != 0)
    return {};
  bench::Stopwatch w;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int rc = std::system(command.c_str());
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    const long kib = rc == 0 ? u.ru_maxrss : -1;
    (void)!write(fds[1], &kib, sizeof kib);
    _exit(0);
  }
  close(fds[1]);
  long kib = -1;
  const bool got = pid > 0 && read(fds[0], &kib, sizeof kib) == static_cast<ssize_t>(sizeof kib);
  close(fds[0]);
  if (pid > 0)
    waitpid(pid, nullptr, 0);
  if (!got || kib < 0)
    return {};
  return {w.ms(), static_cast<double>(kib) / 1024.0};
}

}  // namespace

int main(int argc, char** argv) {
  const auto doc = bench::long_document("docx_save_bench", argc, argv);
  if (!doc)
    return 0;
  const std::filesystem::path& dir = doc->dir;
  const std::string& file = doc->file;
  const std::string& bytes = doc->bytes;

  std::vector<double> open_save;
  std::size_t saved_size = 0;
  for (int i = 0; i < 7; ++i) {
    bench::Stopwatch w;
    auto read = scrivlane_docx::read_docx_package(bytes);
    if (!read) {
      std::fprintf(stderr, "%s\n", read.error().text().c_str());
      return 1;
    }
    auto saved = scrivlane_docx::write_docx_package(*read, scrivlane_docx::PackageKind::Document);
    open_save.push_back(w.ms());
    if (!saved) {
      std::fprintf(stderr, "%s\n", saved.error().text().c_str());
      return 1;
    }
    saved_size = saved->size();
  }
  std::printf("%s: %zu bytes, saved as %zu bytes\n", file.c_str(), bytes.size(), saved_size);
  std::printf("scrivlane open + save in process: %.1f ms (median of %zu)\n", bench::median(open_save),
              open_save.size());

  // The whole process: the convert program beside this one, from its start to the saved file.
  const std::string convert = (std::filesystem::path(argv[0]).parent_path() / "convert").string();
  const std::string ours_cmd =
      "'" + convert + "' '" + file + "' '" + (dir / "ours.docx").string() + "' >/dev/null 2>&1";
  std::vector<double> whole;
  double ours_rss = 0;
  for (int i = 0; i < 5; ++i) {
    const Measured m = run_measured(ours_cmd);
    if (m.ms < 0) {
      std::printf("the convert program failed or is missing beside this one\n");
      return 1;
    }
    whole.push_back(m.ms);
    ours_rss = std::max(ours_rss, m.peak_mib);
  }
  const double ours = bench::median(whole);
  std::printf("scrivlane whole process (convert): %.1f ms (median of %zu), peak resident memory %.1f MiB\n",
              ours, whole.size(), ours_rss);

  if (const auto peer = bench::peer_command(*doc, "docx")) {
    run_measured(*peer);  // the first run sets up the profile
    const Measured m = run_measured(*peer);
    if (m.ms < 0)
      std::printf("LibreOffice failed to convert the file\n");
    else
      std::printf(
          "LibreOffice headless docx to docx: %.1f ms, peak resident memory %.1f MiB; ratio %.1fx, memory "
          "%.2f of the peer's (goals: under 300 ms, 14x, under 0.25)\n",
          m.ms, m.peak_mib, m.ms / ours, ours_rss / m.peak_mib);
  }
  return 0;
}
