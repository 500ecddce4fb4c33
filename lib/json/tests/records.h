#pragma once

// Small records shaped like the server's, for the reader's tests.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lib/json/json.h"

namespace fixture {

struct Who {
  std::int64_t id = 0;
  std::string name;
};

enum class Tone { Normal, Done, Attention, Alarm, Busy, Off };
enum class Delivery { Banner, Feed, Off };
enum class Pair { Left, Right };
enum class Single { Only };

// Nine fields; two defaulted flags stand before the required author.
struct Poll {
  std::int64_t id = 0;
  std::string question;
  bool multiple = false;
  bool closed = false;
  Who author;
  bool may_close = false;
  std::vector<std::string> options;
  std::vector<Who> voters;
  std::vector<std::uint64_t> chosen;
};

struct Fact {
  std::string read_at;
  std::optional<Tone> tone;
};

struct Kinds {
  std::int64_t i = 0;
  std::uint64_t count = 0;
  std::uint8_t small = 0;
  std::uint32_t minutes = 0;
  double number = 0;
  bool flag = false;
  std::string text;
  std::optional<std::int64_t> maybe;
  std::vector<std::int64_t> list;
  std::map<std::string, std::int64_t> map;
  Delivery delivery = Delivery::Banner;
  std::optional<Who> who;
};

struct Settings {
  std::string status;
  bool receipts = true;
  std::int64_t work_days = 31;
  std::string posting;
};

struct Me {
  std::int64_t id = 0;
  Settings settings;
};

struct Empty {};

struct Message {
  std::int64_t thread = 0;
  std::int64_t id = 0;
  Who author;
  std::vector<std::int64_t> mentions;
  std::string body;
  std::int64_t at = 0;
};
struct Deleted {
  std::int64_t id = 0;
};
struct Pinned {
  std::int64_t message = 0;
  std::optional<Who> who;
};
struct SpacesChanged {};

using Live = std::variant<Message, Deleted, Pinned, SpacesChanged>;

}  // namespace fixture

namespace fixture {

// An event inside a record, to see where a union's failure is placed.
struct Envelope {
  std::int64_t n = 0;
  Live event;
};

// A member read by a codec of its own: a time stored as seconds, and a value that refuses objects.
struct Time {
  std::int64_t seconds = 0;
  friend bool operator==(const Time&, const Time&) = default;
};
struct Stamp {
  static bool read(json::Reader& r, Time& out);
  static bool read(json::ValueReader& c, const json::Value& v, Time& out);
  static void write(json::Writer& w, const Time& v);
};
struct Literal {
  static bool read(json::Reader& r, json::Value& out);
  static bool read(json::ValueReader& c, const json::Value& v, json::Value& out);
  static void write(json::Writer& w, const json::Value& v);
};
struct Stamped {
  Time at;
  std::vector<Time> seen;
  json::Value value;
};

}  // namespace fixture
