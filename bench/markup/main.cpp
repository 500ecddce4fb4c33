// Inline markup parsing speed on ordinary chat messages and on 128 KB lines made to defeat a
// parser that searches from every opener to the end of the line. Prints MB/s of each and the
// ratio of each adversarial line to ordinary text per byte (the goal: within 3x).

#include <cstdio>
#include <string>
#include <vector>

#include "bench/timing/timing.h"
#include "core/markup/markup.h"

namespace {

std::string repeat_to(std::string_view part, std::size_t bytes) {
  std::string out;
  while (out.size() + part.size() <= bytes)
    out += part;
  return out;
}

std::size_t parse_all(const std::vector<std::string>& lines) {
  std::size_t spans = 0;
  for (const auto& line : lines)
    spans += core_markup::parse_inline(line).size();
  return spans;
}

}  // namespace

int main() {
  constexpr std::size_t kLine = 128 * 1024;
  const std::vector<std::string> messages = {
      "Morning all! The *release notes* are up: https://example.com/notes/4.2 have a look :tada:",
      "@ana can you check _the second table_ before ~Friday~ Thursday? It's in [the "
      "plan](https://example.com/p)",
      "Build is green again, `ninja -C build` takes 4 minutes now. Thanks <https://ci.example.com/run/88>",
      "lunch? (12:30, the usual place) :fork_and_knife: or www.example.org/menu if you want to order",
  };
  std::vector<std::string> ordinary;
  std::size_t ordinary_bytes = 0;
  while (ordinary_bytes < 4 * kLine) {
    for (const auto& m : messages) {
      ordinary.push_back(m);
      ordinary_bytes += m.size();
    }
  }
  const double base = bench::best_mb_per_s(ordinary_bytes, 5, [&] { return parse_all(ordinary); });
  std::printf("%-28s %10.1f MB/s\n", "ordinary messages", base);

  const struct {
    const char* name;
    std::string line;
  } adversarial[] = {
      {"' *a' repeated", repeat_to(" *a", kLine)},
      {"' _a' repeated", repeat_to(" _a", kLine)},
      {"' ~a' repeated", repeat_to(" ~a", kLine)},
      {"'`a ' repeated", repeat_to("`a ", kLine)},
      {"'[a](' repeated", repeat_to("[a](", kLine)},
      {"'< ' repeated", repeat_to("< ", kLine)},
      {"'<http://a(' then ' >'", repeat_to("<http://a(", kLine - 2) + " >"},
      {"'[@a](mention:' repeated", repeat_to("[@a](mention:", kLine - 2) + " )"},
  };
  double worst = 0;
  for (const auto& a : adversarial) {
    const std::vector<std::string> one{a.line};
    const double rate = bench::best_mb_per_s(a.line.size(), 3, [&] { return parse_all(one); });
    worst = std::max(worst, base / rate);
    std::printf("%-28s %10.1f MB/s  %5.2fx slower per byte than ordinary text\n", a.name, rate, base / rate);
  }
  std::printf("worst adversarial line: %.2fx ordinary text per byte (goal: at most 3x)\n", worst);
  return 0;
}
