#include "bench/records/reply.h"

#include <cstdint>
#include <string_view>

namespace bench_records {
namespace {

constexpr std::string_view kNames[] = {"Ema Nováková", "Petr Dvořák",       "Jana Svobodová",
                                       "Tomáš Černý",  "Lucie Procházková", "Martin Kučera",
                                       "Eva Veselá",   "Ondřej Horák"};
constexpr std::string_view kBodies[] = {
    "Dobrý den, posílám podklady k zítřejší schůzce. Prosím o kontrolu do pátku.",
    "Díky! Mrknu na to odpoledne a dám vědět, jestli je potřeba něco změnit.",
    "Build na větvi \\\"release\\\" spadl na testech:\\n  - parser\\n  - layout\\nMůže se na to někdo "
    "podívat?",
    "Souhlasím 👍",
    "Přidal jsem odkaz na dokumentaci: https://example.org/docs/records?section=msg&v=2",
    "Kdy se sejdeme? Navrhuji úterý v 10:00, případně středu odpoledne. Dejte vědět v anketě níže.",
    "Tabulka s výsledky je v příloze; čísla za listopad jsou o 12 % vyšší než v říjnu.",
    "ok",
};
constexpr std::string_view kEmoji[] = {"👍", "🎉", "❤️", "😄", "👀"};

// A tiny deterministic generator, so every run measures the same text.
struct Rng {
  std::uint64_t state;
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }
};

struct Writer {
  std::string& out;
  Rng& rng;

  void text(std::string_view s) {
    out += '"';
    out += s;
    out += '"';
  }
  void num(std::int64_t n) { out += std::to_string(n); }
  void key(std::string_view k) {
    text(k);
    out += ':';
  }
  void who(std::int64_t id) {
    out += "{\"id\":";
    num(id);
    out += ",\"name\":";
    text(kNames[static_cast<std::size_t>(id) % std::size(kNames)]);
    out += '}';
  }
  void who_list(std::size_t count) {
    out += '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i)
        out += ',';
      who(static_cast<std::int64_t>(100 + rng.below(8)));
    }
    out += ']';
  }

  void screen(std::int64_t id) {
    out += "{\"root\":{\"shown\":\"node\",\"id\":\"card-";
    num(id);
    out += "\",\"node\":{\"kind\":\"Heading\",\"text\":\"Nasazení ";
    num(id);
    out += "\",\"level\":2},\"children\":[";
    out +=
        "{\"shown\":\"node\",\"id\":\"cpu\",\"node\":{\"kind\":\"Status\",\"label\":\"CPU\","
        "\"state\":{\"@\":\"metric:cpu/15m\"}}},";
    out +=
        "{\"shown\":\"node\",\"id\":\"notes\",\"node\":{\"kind\":\"Text\",\"body\":\"\"},\"prose\":["
        "{\"block\":\"paragraph\",\"runs\":[{\"text\":\"Stav: \",\"style\":\"bold\"},"
        "{\"text\":\"běží\",\"style\":\"plain\"}]}]},";
    out += "{\"shown\":\"pending\",\"id\":\"logs\"}]},";
    out += "\"facts\":{\"metric:cpu/15m\":{\"value\":";
    num(static_cast<std::int64_t>(rng.below(100)));
    out +=
        ",\"read_at\":\"2026-12-17T10:00:00Z\",\"tone\":\"busy\"},"
        "\"metric:mem/24h\":{\"value\":[1,2.5,null],\"read_at\":\"2026-12-17T10:00:00Z\"}},"
        "\"problems\":[]}";
  }

  void msg(std::int64_t id, int depth) {
    const auto author = static_cast<std::int64_t>(100 + rng.below(8));
    out += "{\"id\":";
    num(id);
    out += ",\"author\":";
    who(author);
    out += ",\"body\":";
    text(kBodies[rng.below(std::size(kBodies))]);
    out += ",\"at\":";
    num(1765000000 + id * 37);
    out += ",\"edited_at\":";
    if (id % 4 == 0)
      num(1765000100 + id * 37);
    else
      out += "null";
    out += ",\"deleted\":false";
    if (id % 3 != 0) {
      out += ",\"reactions\":[";
      const auto count = 1 + rng.below(3);
      for (std::uint64_t i = 0; i < count; ++i) {
        if (i)
          out += ',';
        out += "{\"emoji\":";
        text(kEmoji[(id + static_cast<std::int64_t>(i)) % 5]);
        const auto people = 1 + rng.below(4);
        out += ",\"count\":";
        num(static_cast<std::int64_t>(people));
        out += ",\"mine\":";
        out += i == 0 ? "true" : "false";
        out += ",\"who\":";
        who_list(people);
        out += '}';
      }
      out += ']';
    }
    if (id % 6 == 0) {
      out += ",\"reply_to\":{\"author\":";
      who(author + 1);
      out += ",\"excerpt\":";
      text(kBodies[(id / 6) % std::size(kBodies)]);
      out += '}';
    }
    if (id % 5 == 0) {
      out += ",\"files\":[{\"id\":";
      num(9000 + id);
      out += ",\"name\":\"zápis-";
      num(id);
      out += ".docx\",\"bytes\":";
      num(static_cast<std::int64_t>(10000 + rng.below(5000000)));
      out += "},{\"id\":";
      num(19000 + id);
      out += ",\"name\":\"graf.png\",\"bytes\":48213}]";
    }
    if (id % 7 == 0)
      out +=
          ",\"links\":[{\"url\":\"https://example.org/docs/records\",\"title\":\"Záznamy\","
          "\"blurb\":\"Jak klient čte odpovědi služby.\",\"site\":\"example.org\"}]";
    if (id % 11 == 0)
      out += ",\"saved\":true,\"mentions_me\":true";
    if (id % 13 == 0) {
      out += ",\"pinned_by\":";
      who(author);
    }
    if (id % 25 == 0) {
      out += ",\"machine\":true,\"screen\":";
      screen(id);
    }
    if (id % 50 == 0) {
      out += ",\"call\":{\"id\":";
      num(id);
      out += ",\"kind\":\"video\",\"state\":\"ended\",\"started_by\":";
      who(author);
      out += ",\"started_at\":";
      num(1765000000 + id * 37);
      out += ",\"ended_at\":";
      num(1765000900 + id * 37);
      out += ",\"here\":[],\"joined\":";
      who_list(3);
      out += ",\"url\":\"https://calls.example.org/r/abc\"}";
    }
    if (id % 40 == 0) {
      out += ",\"poll\":{\"id\":";
      num(id);
      out += ",\"question\":\"Kdy se sejdeme?\",\"multiple\":true,\"author\":";
      who(author);
      out += ",\"options\":[{\"text\":\"úterý\",\"count\":2,\"who\":";
      who_list(2);
      out += "},{\"text\":\"středa\",\"count\":1,\"who\":";
      who_list(1);
      out += "}],\"voters\":3,\"chosen\":[0]}";
    }
    if (depth == 0 && id % 10 == 0) {
      out += ",\"replies\":2,\"repliers\":";
      who_list(2);
      out += ",\"tail\":[";
      msg(id * 1000 + 1, depth + 1);
      out += ',';
      msg(id * 1000 + 2, depth + 1);
      out += ']';
    } else if (depth == 1 && id % 2 == 0) {
      out += ",\"tail\":[";
      msg(id * 10 + 1, depth + 1);
      out += ']';
    }
    if (id % 17 == 0)
      out += ",\"priority\":\"important\",\"title\":\"Důležité\"";
    if (id % 9 == 0) {
      out += ",\"seen\":";
      who_list(3);
    }
    out += '}';
  }
};

}  // namespace

std::string conversation_reply(std::size_t messages) {
  std::string out;
  out.reserve(messages * 900);
  Rng rng{0x9E3779B97F4A7C15ull};
  Writer w{out, rng};
  out +=
      "{\"more\":true,\"id\":4242,\"title\":\"Příprava vydání\",\"state\":\"open\",\"waiting_on\":null,"
      "\"space\":77,\"space_name\":\"Vývoj\",\"domain\":1,\"domain_name\":\"Firma\",\"people\":";
  w.who_list(8);
  out += ",\"read_by\":";
  w.who_list(3);
  out += ",\"first_unread\":";
  w.num(static_cast<std::int64_t>(messages / 2));
  out += ",\"topic\":\"Vydání 2.0\",\"messages\":[";
  for (std::size_t i = 1; i <= messages; ++i) {
    if (i > 1)
      out += ',';
    w.msg(static_cast<std::int64_t>(i), 0);
  }
  out += "]}";
  return out;
}

}  // namespace bench_records
