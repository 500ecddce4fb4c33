// Reads a large generated JSON text of nested records and prints the reading speed in MB/s.
//   json_bench [megabytes] [read|parse|skip|write]   (default: 32 MB, every phase)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/timing/timing.h"
#include "lib/json/json.h"

namespace {

struct Who {
  std::int64_t id = 0;
  std::string name;
};
struct Reaction {
  std::string emoji;
  std::int64_t count = 0;
  bool mine = false;
  std::vector<Who> who;
};
struct File {
  std::int64_t id = 0;
  std::string name;
  std::int64_t bytes = 0;
};
enum class Tone { Normal, Done, Alarm };
struct Msg {
  std::int64_t id = 0;
  Who author;
  std::string body;
  std::int64_t at = 0;
  std::optional<std::int64_t> edited_at;
  bool deleted = false;
  std::vector<Reaction> reactions;
  std::optional<Who> reply_to;
  std::vector<File> files;
  bool saved = false;
  Tone tone = Tone::Normal;
  std::map<std::string, std::int64_t> counts;
  double score = 0;
  std::vector<Msg> tail;
};

}  // namespace

template <>
const json::Record<Who>& json::describe() {
  static const auto r = json::Record<Who>("Who").required("id", &Who::id).required("name", &Who::name);
  return r;
}
template <>
const json::Record<Reaction>& json::describe() {
  static const auto r = json::Record<Reaction>("Reaction")
                            .required("emoji", &Reaction::emoji)
                            .required("count", &Reaction::count)
                            .defaulted("mine", &Reaction::mine)
                            .defaulted("who", &Reaction::who);
  return r;
}
template <>
const json::Record<File>& json::describe() {
  static const auto r = json::Record<File>("File")
                            .required("id", &File::id)
                            .required("name", &File::name)
                            .required("bytes", &File::bytes);
  return r;
}
template <>
const json::Enum<Tone>& json::describe() {
  static const auto e = json::Enum<Tone>("Tone")
                            .value(Tone::Normal, "normal")
                            .value(Tone::Done, "done")
                            .value(Tone::Alarm, "alarm");
  return e;
}
template <>
const json::Record<Msg>& json::describe() {
  static const auto r = json::Record<Msg>("Msg")
                            .required("id", &Msg::id)
                            .required("author", &Msg::author)
                            .required("body", &Msg::body)
                            .required("at", &Msg::at)
                            .defaulted("edited_at", &Msg::edited_at)
                            .defaulted("deleted", &Msg::deleted)
                            .defaulted("reactions", &Msg::reactions)
                            .defaulted("reply_to", &Msg::reply_to)
                            .defaulted("files", &Msg::files)
                            .defaulted("saved", &Msg::saved)
                            .defaulted("tone", &Msg::tone)
                            .defaulted("counts", &Msg::counts)
                            .defaulted("score", &Msg::score)
                            .defaulted("tail", &Msg::tail);
  return r;
}

namespace {

const char* const kWords[] = {"ahoj",        "zpráva", "meeting", "tomorrow", "\"quoted\"",
                              "line\nbreak", "😀",      "release", "notes",    "přehled",
                              "the",         "build",  "is",      "green",    "tab\there"};

Msg make_message(std::mt19937& rng, std::int64_t id, int depth) {
  Msg m;
  m.id = id;
  m.author = {static_cast<std::int64_t>(rng() % 100000), "Ema Nováková"};
  const int words = 5 + static_cast<int>(rng() % 40);
  for (int i = 0; i < words; ++i) {
    if (i)
      m.body += ' ';
    m.body += kWords[rng() % std::size(kWords)];
  }
  m.at = 1700000000 + static_cast<std::int64_t>(rng() % 10000000);
  if (rng() % 4 == 0)
    m.edited_at = m.at + 60;
  for (int i = 0, n = static_cast<int>(rng() % 4); i < n; ++i) {
    m.reactions.push_back({"thumbs_up", 2, i == 0, {{1, "Jan"}, {2, "Petra"}}});
  }
  if (rng() % 3 == 0)
    m.reply_to = Who{7, "Karel"};
  if (rng() % 5 == 0)
    m.files.push_back({static_cast<std::int64_t>(rng()), "report-2026.pdf", 1234567});
  m.tone = static_cast<Tone>(rng() % 3);
  m.counts = {{"seen", static_cast<std::int64_t>(rng() % 50)}, {"replies", 3}};
  m.score = static_cast<double>(rng() % 100000) / 1000.0;
  if (depth < 2 && rng() % 3 == 0) {
    for (int i = 0; i < 3; ++i)
      m.tail.push_back(make_message(rng, id * 10 + i, depth + 1));
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 32;
  const std::string only = argc > 2 ? argv[2] : "";
  const auto wanted = [&](const char* phase) { return only.empty() || only == phase; };
  std::mt19937 rng(2026);
  std::vector<Msg> messages;
  json::Writer writer;
  std::size_t written = 0;
  std::int64_t id = 1;
  // Build the list through the writer until the text is large enough.
  writer.begin_array();
  while (written < static_cast<std::size_t>(megabytes * 1e6)) {
    Msg m = make_message(rng, id++, 0);
    writer.value(m);
    written = writer.text().size();
  }
  writer.end_array();
  const std::string text = writer.take();
  const double mb = static_cast<double>(text.size()) / 1e6;
  fmt::print("text: {:.1f} MB, {} messages\n", mb, id - 1);

  std::size_t count = 0;
  if (wanted("read")) {
    const double read_s = bench::best_seconds(5, [&] {
      auto list = json::read<std::vector<Msg>>(text);
      if (!list) {
        fmt::print(stderr, "read failed: {}\n", list.error().text());
        std::exit(1);
      }
      count = list->size();
      return list;
    });
    fmt::print("read records:   {:8.1f} MB/s ({} records)\n", mb / read_s, count);
  }
  if (wanted("parse")) {
    const double parse_s = bench::best_seconds(3, [&] {
      auto v = json::parse(text);
      if (!v)
        std::exit(1);
      return v;
    });
    fmt::print("parse to value: {:8.1f} MB/s\n", mb / parse_s);
  }

  // Every key unknown: the skipping path of records that ignore most of a reply.
  struct Nothing {};
  static const auto nothing = json::Record<Nothing>("Nothing");
  if (wanted("skip")) {
    const std::string wrapped = "{\"list\":" + text + "}";
    const double skip_s = bench::best_seconds(5, [&] {
      json::Reader r(wrapped);
      Nothing n;
      if (!nothing.read(r, n) || !r.finish())
        std::exit(1);
      return n;
    });
    fmt::print("skip unknown:   {:8.1f} MB/s\n", mb / skip_s);
  }
  if (wanted("write")) {
    auto list = json::read<std::vector<Msg>>(text);
    const double write_s = bench::best_seconds(3, [&] {
      const auto out = json::write(*list);
      if (out.size() != text.size())
        std::exit(1);
      return out;
    });
    fmt::print("write records:  {:8.1f} MB/s\n", mb / write_s);
  }
  return 0;
}
