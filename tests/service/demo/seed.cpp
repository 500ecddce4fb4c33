#include "tests/service/demo/seed.h"

namespace demo {

std::string_view Seed::name_of(std::int64_t id) const {
  for (const auto& p : people) {
    if (p.id == id)
      return p.name;
  }
  return "Someone";
}

const Seed& demo_seed() {
  static const Seed seed = [] {
    Seed s;
    s.domain = "Marvask";
    s.people = {
        {1, "Ema Nov\xC3\xA1", "Product lead", "ema@marvask.example", "available"},
        {2, "Jakub Dvo\xC5\x99\xC3\xA1k", "Backend engineer", "jakub@marvask.example", "busy"},
        {3, "Lucie Hor\xC3\xA1kov\xC3\xA1", "Designer", "lucie@marvask.example", "available"},
        {4, "Tom\xC3\xA1\xC5\xA1 Kr\xC3\xA1l", "Release manager", "tomas@marvask.example", "away"},
        {5, "Petra Svobodov\xC3\xA1", "Support", "petra@marvask.example", "available"},
        {6, "Martin Bene\xC5\xA1", "Frontend engineer", "martin@marvask.example", "do-not-disturb"},
        {7,
         "Zuzana \xC4\x8C"
         "ern\xC3\xA1",
         "Data analyst", "zuzana@marvask.example", "available"},
        {8, "Build Bot", "Automation", "bot@marvask.example", "available", true},
    };
    s.teams = {
        {10, "Product", "Everything the customers see"},
        {11, "Engineering", "Builds, releases and the backend"},
    };
    s.spaces = {
        {100,
         "General",
         "channel",
         10,
         0,
         "Announcements and everyday questions",
         30,
         {1, 2, 3, 4, 5, 6, 7},
         true,
         true},
        {101, "Design", "channel", 10, 0, "Sketches, reviews and the style guide", 24, {1, 3, 6}},
        {102, "Releases", "channel", 11, 0, "What ships when", 20, {4, 2, 8}},
        {103, "Backend", "channel", 11, 0, "APIs, storage and the queue", 24, {2, 6, 7}},
        {104, "Random", "channel", 10, 0, "Lunch, links and cats", 16, {1, 2, 3, 4, 5, 6, 7}},
        {200, "Jakub Dvo\xC5\x99\xC3\xA1k", "direct", 0, 2, "", 60, {1, 2}},
        {201, "Lucie Hor\xC3\xA1kov\xC3\xA1", "direct", 0, 3, "", 50, {1, 3}},
        {202, "Tom\xC3\xA1\xC5\xA1 Kr\xC3\xA1l", "direct", 0, 4, "", 30, {1, 4}},
        {203, "Petra Svobodov\xC3\xA1", "direct", 0, 5, "", 24, {1, 5}},
        {300, "Launch crew", "room", 0, 0, "The spring launch", 70, {1, 2, 3, 4, 6}},
        {301, "Lunch", "room", 0, 0, "", 26, {1, 3, 5, 7}},
    };
    s.lines = {
        "Morning! Is everyone joining the stand-up at ten?",
        "The staging build is green again.",
        "Could you have a look at the new onboarding screens?",
        "I moved the review to Thursday, it clashed with the customer call.",
        "Numbers for last week are in the sheet.",
        "Deploying the API change after lunch.",
        "Thanks, that fixed it for me.",
        "Who has the keys to the meeting room?",
        "The export takes twice as long since Monday, looking into it.",
        "Lovely work on the icons!",
        "Can we ship the calendar fix in this release?",
        "I'll write the release notes tonight.",
        "Let's keep the old endpoint for one more month.",
        "The customer from Brno asked about single sign-on again.",
        "Pizza or the Vietnamese place?",
        "Merged. Please pull before you rebase.",
        "The dark theme contrast looks much better now.",
        "Reminder: the retro is tomorrow at three.",
        "Queue latency is back under 50 ms.",
        "Sure, send me the link and I'll review it.",
        "We hit 10,000 active teams this morning!",
        "Found the cause: the cache key ignored the language.",
        "I'm off on Friday, Petra covers support.",
        "Draft of the announcement is ready for comments.",
    };
    s.titles = {"Weekly update",     "Onboarding review", "Release 0.1.139", "Storage migration",
                "Customer feedback", "Style guide",       "Retro notes",     "Roadmap question",
                "On-call handover",  "Launch checklist"};
    s.emoji = {"\xF0\x9F\x91\x8D", "\xF0\x9F\x8E\x89", "\xE2\x9D\xA4\xEF\xB8\x8F",
               "\xF0\x9F\x98\x82", "\xF0\x9F\x91\x80", "\xE2\x9C\x85"};
    s.files = {"roadmap.pdf", "onboarding-v3.fig", "release-notes.docx",
               "latency.png", "budget.xlsx",       "customer-call.m4a"};
    s.extras = {
        {100,
         3,
         5400,
         "Team lunch",
         "Where shall we go for the team lunch on Friday?",
         "Where shall we go on Friday?",
         {"Pizza Nuova", "B\xC3\xA1nh m\xC3\xAC", "The canteen"},
         ""},
        {102,
         8,
         3600,
         "Build 142",
         "Build 142 finished.",
         "",
         {},
         R"({"root":{"shown":"node","id":"build","node":{"kind":"Text","body":"Build 142 passed: 1,204 tests, 0 failures"}},"facts":{}})"},
    };
    s.meetings = {
        {"Stand-up", "Daily fifteen minutes", 0, 8 * 60, 15, 1, 100, "weekdays"},
        {"Design review", "The onboarding screens", 1, 12 * 60, 60, 3, 101},
        {"Release planning", "What goes into 0.1.140", 2, 9 * 60, 45, 4, 102},
        {"Customer call", "Single sign-on questions", 2, 13 * 60 + 30, 30, 5},
        {"Retro", "How did the sprint go", 3, 13 * 60, 60, 1, 100},
        {"Backend sync", "Queue and storage", -1, 10 * 60, 30, 2, 103},
    };
    return s;
  }();
  return seed;
}

}  // namespace demo
