// The plain program of the harnesses: runs one harness over its seed corpus (every file of a
// folder, or the files named), then over seeded mutations of each seed, so the normal test run
// repeats a small, always identical fuzzing pass without libFuzzer.
//
//   fuzz_seeds <harness> <folder or file>... [--mutations N]
//   fuzz_seeds --list
// An input that crashes or breaks a property is written to fuzz-<harness>-failed in the working
// folder, so that it can be replayed alone and kept as a seed.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz.h"

// Set by the sanitizers' runtime when it is linked in: called before a sanitizer ends the process.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace fuzz {
namespace {

// The input being run and where it goes if the process dies on it; written by a signal handler,
// so only with calls safe there.
std::string current;
std::string failed_path;

void keep_current() {
  const int fd = ::open(failed_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return;
  for (std::size_t done = 0; done < current.size();) {
    const ssize_t n = ::write(fd, current.data() + done, current.size() - done);
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  constexpr char kSaid[] = "the failing input is in ";
  (void)!::write(2, kSaid, sizeof kSaid - 1);
  (void)!::write(2, failed_path.data(), failed_path.size());
  (void)!::write(2, "\n", 1);
}

void on_fatal_signal(int signal) {
  keep_current();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void watch_for_failures(const char* harness) {
  failed_path = std::string("fuzz-") + harness + "-failed";
  for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL})
    std::signal(signal, on_fatal_signal);
  if (__sanitizer_set_death_callback)
    __sanitizer_set_death_callback(keep_current);
}

void run_one(Body body, std::string input) {
  current = std::move(input);
  body(current);
}

std::map<std::string, Body>& table() {
  static std::map<std::string, Body> harnesses;
  return harnesses;
}

std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Byte sequences that often matter to the readers: a mutation may splice one in.
constexpr std::string_view kTokens[] = {"{",
                                        "}",
                                        "[",
                                        "]",
                                        "\"",
                                        ":",
                                        ",",
                                        "\\",
                                        "\\u",
                                        "null",
                                        "0",
                                        "-1",
                                        "1e999",
                                        "\n",
                                        "\r\n",
                                        "<",
                                        ">",
                                        "/>",
                                        "=",
                                        "&amp;",
                                        "*",
                                        "_",
                                        "~",
                                        "`",
                                        "[a](",
                                        "\\frac{",
                                        "^",
                                        "(",
                                        ")",
                                        "/",
                                        "\xC0\xAF",
                                        "\xED\xA0\x80",
                                        "\xF4\x90\x80\x80",
                                        "\xFF",
                                        std::string_view("\0", 1),
                                        "msgid ",
                                        "msgstr ",
                                        "PK\x03\x04",
                                        "\t"};

std::string mutate(std::string text, std::mt19937_64& rng) {
  auto below = [&](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const int steps = 1 + static_cast<int>(below(4));
  for (int s = 0; s < steps; ++s) {
    switch (below(6)) {
      case 0:  // cut
        text.resize(below(text.size() + 1));
        break;
      case 1:  // one byte changed
        if (!text.empty())
          text[below(text.size())] = static_cast<char>(rng());
        break;
      case 2:  // a token put in
        text.insert(below(text.size() + 1), kTokens[below(std::size(kTokens))]);
        break;
      case 3: {  // a slice removed
        const std::size_t at = below(text.size() + 1);
        text.erase(at, below(text.size() - at + 1));
        break;
      }
      case 4: {  // a slice repeated, which deepens nesting and lengthens runs
        const std::size_t at = below(text.size() + 1);
        const std::string slice = text.substr(at, 1 + below(32));
        const std::size_t times = 1 + below(64);
        std::string repeated;
        for (std::size_t k = 0; k < times && repeated.size() < (1u << 16); ++k)
          repeated += slice;
        text.insert(at, repeated);
        break;
      }
      default:  // two bytes swapped
        if (text.size() > 1)
          std::swap(text[below(text.size())], text[below(text.size())]);
        break;
    }
  }
  return text;
}

int run(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    for (const auto& [name, body] : table())
      std::printf("%s\n", name.c_str());
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_seeds <harness> <folder or file>... [--mutations N]\n");
    return 2;
  }
  const auto found = table().find(argv[1]);
  if (found == table().end()) {
    std::fprintf(stderr, "no harness named %s\n", argv[1]);
    return 2;
  }
  long mutations = 0;
  std::vector<std::filesystem::path> seeds;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::strtol(argv[++i], nullptr, 10);
      continue;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(arg, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file())
          seeds.push_back(entry.path());
    } else {
      seeds.emplace_back(arg);
    }
  }
  std::sort(seeds.begin(), seeds.end());
  if (seeds.empty()) {
    std::fprintf(stderr, "%s: no seeds\n", argv[1]);
    return 1;
  }
  watch_for_failures(argv[1]);
  std::size_t runs = 0;
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    const std::string seed = slurp(seeds[i]);
    run_one(found->second, seed);
    ++runs;
    // The same mutations every run: a failure here is reproducible from the seed's name and index.
    std::mt19937_64 rng(i * 7919 + seed.size());
    for (long m = 0; m < mutations; ++m) {
      run_one(found->second, mutate(seed, rng));
      ++runs;
    }
  }
  std::printf("%s: %zu seeds, %zu inputs\n", argv[1], seeds.size(), runs);
  return 0;
}

}  // namespace

bool add(const char* name, Body body) {
  table().emplace(name, body);
  return true;
}

}  // namespace fuzz

int main(int argc, char** argv) {
  return fuzz::run(argc, argv);
}
