#pragma once

// The demo organisation's seed: who works there, its teams and places, the
// lines people write and the week's meetings.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

struct SeedPerson {
  std::int64_t id;
  std::string name;
  std::string job;
  std::string email;
  std::string status;
  bool bot = false;
};

struct SeedTeam {
  std::int64_t id;
  std::string name;
  std::string description;
};

struct SeedSpace {
  std::int64_t id;
  std::string name;
  std::string kind;  // "channel", "direct", "room"
  std::int64_t team = 0;
  std::int64_t with = 0;  // the other person of a direct chat
  std::string topic;
  int messages = 0;
  std::vector<std::int64_t> speakers;
  bool general = false;
  bool pinned = false;
};

// A message with more than text: a poll or a server-driven screen.
struct SeedExtra {
  std::int64_t space;
  std::int64_t author;
  std::int64_t ago;  // seconds before now
  std::string title;
  std::string body;
  std::string poll_question;
  std::vector<std::string> poll_options;
  std::string screen;  // the screen's JSON
};

struct SeedMeeting {
  std::string title;
  std::string body;
  int day;     // days after today's start (negative: before)
  int minute;  // minutes after midnight, UTC
  int minutes;
  std::int64_t organizer;
  std::int64_t space = 0;
  std::string repeat = "none";
};

struct Seed {
  std::string domain;
  std::vector<SeedPerson> people;
  std::vector<SeedTeam> teams;
  std::vector<SeedSpace> spaces;
  std::vector<std::string> lines;
  std::vector<std::string> titles;
  std::vector<std::string> emoji;
  std::vector<std::string> files;
  std::vector<SeedExtra> extras;
  std::vector<SeedMeeting> meetings;
  std::string_view name_of(std::int64_t id) const;
};

const Seed& demo_seed();

}  // namespace demo
