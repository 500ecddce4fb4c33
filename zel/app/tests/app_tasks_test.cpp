// The app's tasks and the updates they run on the root state, the search and
// list helpers of the views, the sibling sync lines and diagnostics.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/kit/ui/looks.h"
#include "lib/logging/logging.h"
#include "lib/widgets/window_root.h"
#include "zel/app/commands/menu_entries.h"
#include "zel/app/tasks/desktop.h"
#include "zel/app/tasks/diagnostics.h"
#include "zel/app/tasks/download.h"
#include "zel/app/tasks/report.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/main_view.h"
#include "zel/app/ui/state/clicks.h"
#include "zel/app/ui/state/helpers.h"
#include "zel/app/ui/state/lists.h"
#include "zel/app/ui/state/search.h"
#include "zel/app/ui/state/shortcuts.h"
#include "zel/app/ui/state/sync_app.h"
#include "zel/app/ui/state/tasks.h"

namespace zel_app_test {
namespace {

namespace st = zel_app::ui::state;
using Names = std::vector<std::string>;

zel_model::Msg message(std::int64_t id,
                       std::string body,
                       bool deleted = false,
                       std::vector<zel_model::Msg> tail = {}) {
  zel_model::Msg m;
  m.id = id;
  m.body = std::move(body);
  m.deleted = deleted;
  m.tail = std::move(tail);
  return m;
}

TEST(FindHits, MatchesWithoutDiacriticsButWithCaseAndTakesRepliesAfterTheirMessage) {
  const std::vector<zel_model::Msg> messages = {
      message(1, "Schůzka v deset"),
      message(2, "nic", true, {message(21, "schuzka zrušena"), message(22, "SCHŮZKA")}),
      message(3, "Zpráva o schůzce", true),
      message(4, "Kde je schůzka?", false, {message(41, "tady, ve schůzce")}),
  };
  struct Case {
    std::string query;
    std::vector<std::int64_t> hits;
  };
  const Case cases[] = {
      {"schůzka", {21, 4}}, {"  schuzka ", {21, 4}},
      {"Schuzka", {1}},     {"schůzce", {41}},
      {"   ", {}},          {"", {}},
      {"nic", {}},  // only in a deleted message
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(st::find_hits(messages, c.query), c.hits);
  }
}

TEST(ResultSpaceTitle, NamesTheChatOrTheChannelWithItsHeadline) {
  zel_model::Hit hit;
  hit.space_name = "Launch crew";
  hit.chat = true;
  hit.subject = "ignored in a chat";
  EXPECT_EQ(st::result_space_title(hit), "Launch crew");
  hit.chat = false;
  EXPECT_EQ(st::result_space_title(hit), "# Launch crew, ignored in a chat");
  hit.subject.reset();
  EXPECT_EQ(st::result_space_title(hit), "# Launch crew");
}

TEST(SearchStart, IsTheStartOfTheDayWeekOrMonthInTheUsersZone) {
  // Wednesday 2025-12-17 00:30 UTC is 01:30 in a zone one hour ahead and still Tuesday 19:30 five hours
  // behind.
  const std::int64_t now = 1765931400;
  struct Case {
    std::uint8_t when;
    std::int64_t offset;
    std::optional<std::int64_t> start;
  };
  const Case cases[] = {
      {0, 60, std::nullopt}, {1, 60, 1765926000},  // 2025-12-17 00:00 +01:00
      {1, -300, 1765861200},                       // 2025-12-16 00:00 -05:00
      {2, 60, 1765753200},                         // Monday 2025-12-15 00:00 +01:00
      {2, 0, 1765756800},                          // Monday 2025-12-15 00:00 UTC
      {3, 60, 1764543600},                         // 2025-12-01 00:00 +01:00
      {4, 60, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.when) << " " << c.offset);
    EXPECT_EQ(st::search_start(c.when, now, c.offset), c.start);
  }
}

TEST(Helpers, LogoAddressesAndNamesLookedUpInLowerCase) {
  EXPECT_EQ(st::branding_logo_url("https://zel.test", "7 b"), "https://zel.test/core/branding/logo?v=7 b");
  EXPECT_EQ(st::branding_logo_url("https://zel.test/", "3"), "https://zel.test//core/branding/logo?v=3");
  const std::map<std::string, std::string> table = {{"éma nová", "1"}, {"οδος", "2"}};
  EXPECT_EQ(st::lookup_lowercase(table, "ÉMA NOVÁ"), "1");
  EXPECT_EQ(st::lookup_lowercase(table, "ΟΔΟΣ"), "2");
  EXPECT_EQ(st::lookup_lowercase(table, "Ema Nova"), std::nullopt);
  EXPECT_EQ(st::lookup_lowercase({}, "x"), std::nullopt);
}

TEST(Shortcuts, MotionThenComposeWithTheSendKeysTheUserChose) {
  for (bool ctrl_enter : {false, true}) {
    SCOPED_TRACE(ctrl_enter);
    const auto sections = st::shortcut_sections(ctrl_enter);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].title, "Motion");
    ASSERT_EQ(sections[0].rows.size(), 22u);
    EXPECT_EQ(sections[0].rows[0].keys, "Ctrl+P");
    EXPECT_EQ(sections[0].rows[7].keys, "Ctrl+1\u20265");
    EXPECT_EQ(sections[0].rows[19].description, "in a call: raise, lower the hand");
    EXPECT_EQ(sections[0].rows[20].keys, ctrl_enter ? "Ctrl+Enter" : "Enter");
    EXPECT_EQ(sections[0].rows[20].description, "send");
    EXPECT_EQ(sections[0].rows[21].keys, ctrl_enter ? "Enter" : "Shift+Enter");
    EXPECT_EQ(sections[0].rows[21].description, "new line");
    EXPECT_EQ(sections[1].title, "Compose");
    std::string compose;
    for (const auto& row : sections[1].rows)
      compose += row.keys + " " + row.description + "|";
    EXPECT_EQ(compose,
              "Ctrl+B bold|Ctrl+I italic|Ctrl+D strikethrough|Ctrl+Shift+E code block|Ctrl+K link|"
              "Ctrl+Shift+. quote|Ctrl+Shift+8 bullets|Ctrl+Shift+7 numbered list|");
  }
}

TEST(FindMessageIn, WalksEachListWithRepliesRightAfterTheirMessage) {
  const std::vector<zel_model::Msg> thread = {message(1, "a", false, {message(5, "reply in the thread")}),
                                              message(5, "later message")};
  const std::vector<zel_model::Msg> post = {message(5, "in the post thread"), message(6, "b")};
  const std::vector<zel_model::Msg>* both[] = {&thread, &post};
  ASSERT_NE(st::find_message_in(both, 5), nullptr);
  EXPECT_EQ(st::find_message_in(both, 5)->body, "reply in the thread");
  EXPECT_EQ(st::find_message_in(both, 6)->body, "b");
  EXPECT_EQ(st::find_message_in(both, 7), nullptr);
  const std::vector<zel_model::Msg>* none[] = {nullptr, &post};
  EXPECT_EQ(st::find_message_in(none, 5)->body, "in the post thread");
}

TEST(Lists, InviteeAnswersGamesLinesAndPaletteKeys) {
  std::vector<zel_model::Invitee> invitees(4);
  const char* answers[] = {"none", "None", "none ", ""};
  for (int i = 0; i < 4; ++i) {
    invitees[i].email = "p" + std::to_string(i) + "@marvask.test";
    invitees[i].name = "P" + std::to_string(i);
    invitees[i].answer = answers[i];
  }
  const auto triples = st::invitee_triples(invitees);
  ASSERT_EQ(triples.size(), 4u);
  EXPECT_EQ(triples[0], (st::InviteeTriple{"p0@marvask.test", "P0", "needs-action"}));
  EXPECT_EQ(triples[1].answer, "None");
  EXPECT_EQ(triples[2].answer, "none ");
  EXPECT_EQ(triples[3].answer, "");

  const std::vector<std::string> lines = {"a b&c", "ž*-._~"};
  EXPECT_EQ(st::game_lines(lines, 3), (Names{"m3=a%20b%26c", "m4=%C5%BE*-._%7E"}));

  const st::PaletteRow rows[] = {{"Příliš Žluťoučký", "Kůň", true}};
  const auto entries = st::palette_entries(rows);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].label, "Příliš Žluťoučký");
  EXPECT_EQ(entries[0].label_key, "Prilis Zlutoucky");
  EXPECT_EQ(entries[0].detail_key, "Kun");
  EXPECT_TRUE(entries[0].flag);
}

TEST(TeamSummary, ListsTheTeamsOwnSpacesInRailOrderAndCountsMarkedCalls) {
  auto space = [](std::int64_t id, std::string kind, std::optional<std::int64_t> team, bool general = false,
                  bool pinned = false) {
    zel_model::Space s;
    s.id = id;
    s.kind = std::move(kind);
    s.team = team;
    s.general = general;
    s.pinned = pinned;
    return s;
  };
  const std::vector<zel_model::Space> spaces = {
      space(1, "room", 10),
      space(2, "channel", 10),
      space(3, "channel", 10, true),
      space(4, "channel", 10),
      space(5, "channel", 10, false, true),
      space(6, "direct", 10),
      space(7, "channel", 11),
      space(8, "channel", std::nullopt),
  };
  auto row = [](std::int64_t space, std::string reason, bool counts) {
    zel_model::Row r;
    r.space = space;
    r.reason = std::move(reason);
    r.counts = counts;
    return r;
  };
  std::vector<zel_model::Row> inbox = {row(4, "mentioned", true), row(4, "mentioned", false),
                                       row(1, "blocking", true),  row(2, "draft", true),
                                       row(5, "mentioned", true), row(7, "mentioned", true)};
  auto summary = st::team_summary(spaces, 10, inbox, 0);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->spaces, (std::vector<std::int64_t>{3, 4, 2, 1}));
  EXPECT_EQ(summary->count, 4u);
  EXPECT_EQ(summary->attention, 2);
  EXPECT_TRUE(summary->has_rows);

  inbox = {row(2, "draft", true), row(4, "resolved", true)};
  summary = st::team_summary(spaces, 10, inbox, 0);
  EXPECT_EQ(summary->attention, 0);
  EXPECT_TRUE(summary->has_rows) << "a resolved row does not count but is a row";
  inbox.pop_back();
  EXPECT_FALSE(st::team_summary(spaces, 10, inbox, 0)->has_rows);

  const std::vector<zel_model::Space> only_pinned = {space(5, "channel", 12, false, true),
                                                     space(6, "direct", 12)};
  EXPECT_FALSE(st::team_summary(only_pinned, 12, inbox, 0));
  auto empty = st::team_summary(only_pinned, 12, inbox, st::kRailShowsAll);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->count, 0u);
}

TEST(SyncLines, OneLineForEachLibraryTheSiblingAppKeepsInSync) {
  st::SyncAppState app;
  app.config = st::SyncConfig{{{"me", "Moje", "/home/ema/Zel", false},
                               {"team-42", "Product", "/home/ema/Product", true},
                               {"300", "Launch", "/home/ema/Launch", false},
                               {"TEAM-7", "Other", "/x", false}}};
  st::SyncStatus status;
  status.agent_running = true;
  status.state = st::SyncState::Error;
  status.libraries = {{"me", std::nullopt, 14 * 3600 + 5 * 60}, {"team-42", "disk full", 100}};
  app.status = status;
  const std::set<st::LibraryKey> libraries = {{0, 0}, {2, 42}, {1, 300}, {2, 7}, {1, 999}};
  auto minutes = [](std::int64_t at) { return (at / 60) % (24 * 60); };

  auto lines = st::sync_lines_of(libraries, app, minutes);
  ASSERT_EQ(lines.size(), 3u) << "a library it does not keep, or a key in other letters, has no line";
  auto at = [&](std::int64_t kind, std::int64_t id) { return lines[st::LibraryKey(kind, id)]; };
  EXPECT_EQ(at(0, 0), (st::SyncLine{"Synced 14:05", false, "/home/ema/Zel", false}));
  EXPECT_EQ(at(2, 42), (st::SyncLine{"Synchronizace selhala: disk full", true, "/home/ema/Product", true}));
  EXPECT_EQ(at(1, 300).text, "Syncing");

  struct Case {
    st::SyncState state;
    bool running;
    std::string text;
    bool warning;
  };
  const Case cases[] = {
      {st::SyncState::Paused, true, "Sync is paused", false},
      {st::SyncState::SignedOut, true, "Plikant: not signed in", true},
      {st::SyncState::Paused, false, "Plikant is not running", true},
  };
  for (const auto& c : cases) {
    app.status->state = c.state;
    app.status->agent_running = c.running;
    auto line = st::sync_lines_of(libraries, app, minutes)[st::LibraryKey(2, 42)];
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.warning, c.warning);
  }
  app.status.reset();
  EXPECT_EQ(st::sync_lines_of(libraries, app, minutes)[st::LibraryKey(0, 0)].text, "Plikant is not running");
  app.config.reset();
  EXPECT_TRUE(st::sync_lines_of(libraries, app, minutes).empty());
}

// A desktop that records what it is asked.
struct FakeDesktop final : zel_app::tasks::Desktop {
  std::optional<std::uint32_t> idle;
  bool contrast = false;
  std::vector<std::filesystem::path> revealed, opened;
  std::optional<std::uint32_t> idle_seconds(const ui::App&) override { return idle; }
  bool high_contrast() override { return contrast; }
  void reveal_file(const std::filesystem::path& file) override { revealed.push_back(file); }
  void open_file(const std::filesystem::path& file) override { opened.push_back(file); }
};

struct AppTasks : RootState {
  FakeDesktop* desktop = nullptr;
  std::unique_ptr<zel_app::tasks::Desktop> previous;
  void SetUp() override {
    auto fake = std::make_unique<FakeDesktop>();
    desktop = fake.get();
    previous = zel_app::tasks::set_desktop(std::move(fake));
  }
  void TearDown() override { (void)zel_app::tasks::set_desktop(std::move(previous)); }

  template <class F>
  void update(F f) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { f(zel, cx); });
  }
  Names frames() {
    Names out;
    while (auto frame = live_frames.try_recv())
      out.push_back(*frame);
    return out;
  }
};

TEST_F(AppTasks, PresenceIsAnnouncedOnlyWhenItChanges) {
  make();
  struct Step {
    std::optional<std::uint32_t> seconds;
    Names frames;
  };
  const Step steps[] = {
      {299, {}},
      {300, {R"({"t":"idle"})"}},
      {3600, {}},
      {3, {R"({"t":"active"})"}},
      {12, {}},
      {400, {R"({"t":"idle"})"}},
      {std::nullopt, {R"({"t":"active"})"}},  // an unknown last input counts as present
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.seconds.value_or(0));
    update([&](Zel& zel, ui::Context<Zel>&) { zel.apply_idle(step.seconds); });
    EXPECT_EQ(frames(), step.frames);
  }
  // With the socket gone the state still follows.
  live_frames = {};
  update([&](Zel& zel, ui::Context<Zel>&) { zel.apply_idle(500); });
  EXPECT_TRUE(state().idle);
}

TEST_F(AppTasks, TheBrandingVersionBecomesTheLogoAddress) {
  make();
  apply(ev::Branding{"42"});
  EXPECT_EQ(state().branding_logo, "https://zel.test/core/branding/logo?v=42");
  EXPECT_TRUE(state().pictures_asked.contains("https://zel.test/core/branding/logo?v=42"));
  apply(ev::Branding{std::nullopt});
  EXPECT_EQ(state().branding_logo, std::nullopt);
}

TEST_F(AppTasks, TheAgendaTakesTheWorkingHoursOnceTheAccountHasLoaded) {
  make();
  EXPECT_EQ(state().agenda_inputs(), (Zel::AgendaInputs{31, 480, 1020, false}));
  for (const char* text : {"OK", "ok ", "none"}) {
    apply(ev::Agenda{zel_model::Agenda{text, {}, "", ""}});
    EXPECT_FALSE(state().agenda_inputs().agenda_ready) << text;
  }
  apply(ev::Agenda{zel_model::Agenda{"ok", {}, "", ""}});
  EXPECT_TRUE(state().agenda_inputs().agenda_ready);
  auto me = reply<zel_model::Me>("me.json");
  me.settings.work_days = 15;
  me.settings.work_from = 0;
  me.settings.work_to = 600;
  apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(me)});
  EXPECT_EQ(state().agenda_inputs(), (Zel::AgendaInputs{15, 0, 600, true}));
}

TEST_F(AppTasks, WorkingHoursMoveByHalfAnHourWithinTheDay) {
  auto steps = [](std::int64_t start, std::int64_t end) {
    std::string out;
    for (const auto& step : Zel::hours_steps(start, end)) {
      out +=
          std::string(step.id) + "=" +
          (step.allowed ? std::to_string(step.start) + "-" + std::to_string(step.end) : std::string("off")) +
          " ";
    }
    return out;
  };
  EXPECT_EQ(steps(480, 510), "work-from-down=450-510 work-from-up=off work-to-down=off work-to-up=480-540 ");
  EXPECT_EQ(steps(30, 1410),
            "work-from-down=0-1410 work-from-up=60-1410 work-to-down=30-1380 work-to-up=30-1440 ");
  EXPECT_EQ(steps(0, 1440), "work-from-down=off work-from-up=30-1440 work-to-down=0-1410 work-to-up=off ");

  make();
  (void)queued();
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.hours_step(31, 450, 1020, false, cx);
    zel.hours_step(31, 450, 1020, true, cx);  // before the account: the service is told all the same
  });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(std::get<cmd::SetWorkTime>(commands[0]), (cmd::SetWorkTime{31, 450, 1020}));
  apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(reply<zel_model::Me>("me.json"))});
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.hours_step(15, 420, 960, true, cx); });
  EXPECT_EQ(state().agenda_inputs(), (Zel::AgendaInputs{15, 420, 960, false}));
}

TEST_F(AppTasks, ZoomIsClampedAndTheLookChoiceRereadsHighContrast) {
  make();
  auto& look = core_ui::looks::look_state();
  const struct {
    int asked;
    std::uint32_t kept;
  } zooms[] = {{200, 150}, {50, 80}, {110, 110}};
  for (const auto& z : zooms) {
    update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_zoom(z.asked, cx); });
    EXPECT_EQ(look.zoom.load(), z.kept);
  }
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_zoom(100, cx); });
  // The look section's callbacks reach the same updates, and nothing once the state is gone.
  zel_app::commands::text_size_listener(root->downgrade(), 125, app);
  EXPECT_EQ(look.zoom.load(), 125u);
  zel_app::commands::text_size_listener(ui::WeakEntity<Zel>{}, 90, app);
  EXPECT_EQ(look.zoom.load(), 125u);
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_zoom(100, cx); });

  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_look_choice(1, cx); });
  EXPECT_TRUE(look.dark.load());
  EXPECT_FALSE(look.high_contrast.load());
  desktop->contrast = true;
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_look_choice(2, cx); });
  EXPECT_TRUE(look.dark.load()) << "following the system leaves the dark flag as it was";
  EXPECT_TRUE(look.high_contrast.load());
  EXPECT_TRUE(state().follow_system);
  desktop->contrast = false;
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel.set_look_choice(0, cx); });
  EXPECT_FALSE(look.dark.load());
  EXPECT_FALSE(look.high_contrast.load());
  EXPECT_FALSE(state().follow_system);
}

TEST_F(AppTasks, ADownloadOpensTheFileOrShowsWhyItFailed) {
  make();
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.finish_download(std::unexpected(std::string("the disk is full")), cx);
  });
  EXPECT_EQ(state().notice, "the disk is full");
  EXPECT_TRUE(desktop->opened.empty());
  update(
      [&](Zel& zel, ui::Context<Zel>& cx) { zel.finish_download(std::filesystem::path("/tmp/a.pdf"), cx); });
  EXPECT_EQ(desktop->opened, std::vector<std::filesystem::path>{"/tmp/a.pdf"});
  // An attachment fetched to be opened goes to its program too.
  apply(ev::FileReadyToOpen{"/tmp/b.png"});
  EXPECT_EQ(desktop->opened.back(), "/tmp/b.png");
}

TEST_F(AppTasks, TheDownloadTaskSavesOffTheUiThreadAndOpensTheFile) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("zel-downloads-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  make();
  update([&](Zel&, ui::Context<Zel>& cx) {
    zel_app::tasks::save_to_downloads("reports/plan.txt", "the plan", folder, cx);
    zel_app::tasks::save_to_downloads("plan.txt", "again", folder, cx);
  });
  // The jobs run on the background executor; the UI loop takes their answers when they come.
  for (int turn = 0; turn < 2000 && desktop->opened.size() < 2; ++turn) {
    dispatcher->run_until_parked();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(desktop->opened.size(), 2u);
  std::set<std::string> names;
  for (const auto& path : desktop->opened) {
    EXPECT_EQ(path.parent_path(), folder);
    names.insert(path.filename().string());
  }
  EXPECT_EQ(names.size(), 2u) << "a taken name gets another";
  EXPECT_TRUE(names.contains("plan.txt"));

  // A folder that cannot take the file: the notice says why.
  std::ofstream(folder / "blocked") << "x";
  update([&](Zel&, ui::Context<Zel>& cx) {
    zel_app::tasks::save_to_downloads("a.txt", "x", folder / "blocked", cx);
  });
  for (int turn = 0; turn < 2000 && !state().notice; ++turn) {
    dispatcher->run_until_parked();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(state().notice);
  EXPECT_EQ(desktop->opened.size(), 2u);
  std::filesystem::remove_all(folder);
}

TEST_F(AppTasks, SmallStoresChangeOnlyWhatTheyAreGiven) {
  make();
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.toggle_section(10, 1, true, cx);
    zel.toggle_section(10, 2, true, cx);
    zel.toggle_section(10, 1, false, cx);
    zel.toggle_section(11, 1, false, cx);
    zel.store_core_me(R"({"id":1})", cx);
    zel.store_recorder_state(true, cx);
  });
  EXPECT_EQ(state().toggled_sections, (std::set<std::pair<std::int64_t, std::uint8_t>>{{10, 2}}));
  EXPECT_EQ(state().core_me, R"({"id":1})");
  EXPECT_TRUE(state().recorder_on);

  // The sibling app's state brings the files page's libraries their lines.
  st::SyncAppState sync;
  sync.config = st::SyncConfig{{{"me", "Moje", "/home/ema/Zel", false}}};
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.files_libraries = {{0, 0}, {2, 10}};
    zel.store_sync_app_state(sync, cx);
  });
  ASSERT_EQ(state().sync_lines.size(), 1u);
  EXPECT_EQ(state().sync_lines.at(st::LibraryKey(0, 0)).text, "Plikant is not running");
}

TEST_F(AppTasks, SearchNarrowingRunsTheSearchWithItsFilters) {
  make();
  (void)queued();
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.last_search = "  launch  ";
    zel.search_space = -5;
    zel.search_from = "Ema";
    zel.search_when = 1;
    zel.run_search(cx);
  });
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 1u);
  const auto& query = std::get<cmd::SearchTabbed>(commands[0]).query;
  EXPECT_EQ(query.tab, "messages");
  EXPECT_EQ(query.text, "launch");
  EXPECT_EQ(query.space, -5);
  EXPECT_EQ(query.from, "Ema");
  EXPECT_EQ(query.after, st::search_start(1, now, utc_offset));

  // Only the answer to the search last run is kept.
  auto stale = query;
  stale.text = "lunch";
  auto hits = [](int id) {
    return json::parse(R"([{"id": )" + std::to_string(id) +
                       R"(, "thread": 3000, "space_name": "General", "author": {"id": 2, "name": "Jakub"},
                            "excerpt": "launch", "at": 1765900000, "files": false, "chat": false}])")
        .value();
  };
  apply(ev::SearchPageResults{stale, hits(1)});
  EXPECT_FALSE(state().search_hits);
  apply(ev::SearchPageResults{query, hits(2)});
  ASSERT_TRUE(state().search_hits);
  ASSERT_EQ(state().search_hits->size(), 1u);
  EXPECT_EQ(state().search_hits->front().id, 2);
}

TEST_F(AppTasks, APersonIsPickedWhileTheAddMembersSheetPicksFromTheirDomainElseChattedWith) {
  namespace clicks = st::clicks;
  make();
  (void)queued();
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    clicks::person_row(zel, "Jakub", 2, 1, cx);  // no sheet open: the direct chat
    zel.add_members.emplace();
    zel.add_members_domain = 1;
    clicks::person_row(zel, "Jakub", 2, 1, cx);
    clicks::person_row(zel, "Lucie", 3, 1, cx);
    clicks::person_row(zel, "Petr", 4, 1, cx);
    clicks::person_row(zel, "Lucie", 3, 1, cx);  // picked twice: out again
    clicks::person_row(zel, "Host", 9, 7, cx);   // another domain: the direct chat
  });
  using Picked = std::vector<std::pair<std::string, std::int64_t>>;
  EXPECT_EQ(*state().add_members, (Picked{{"Jakub", 2}, {"Petr", 4}}));
  auto commands = queued_commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(std::get<cmd::OpenDirectChat>(commands[0]), (cmd::OpenDirectChat{2, 1}));
  EXPECT_EQ(std::get<cmd::OpenDirectChat>(commands[1]), (cmd::OpenDirectChat{9, 7}));
}

struct Clicks : CommandWindow {};

TEST_F(Clicks, SheetAndDialogClicksChangeOnlyWhatIsOpen) {
  namespace clicks = st::clicks;
  make();
  open_window();
  auto& root_app = app;
  auto& host = *this;
  auto run = [&](auto f) { root->update(root_app, [&](Zel& zel, ui::Context<Zel>& cx) { f(zel, cx); }); };

  // The new-room handlers make no state while the sheet is closed.
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    clicks::room_team(zel, 10, cx);
    clicks::room_person(zel, 2, cx);
    clicks::room_whole_team(zel, true, cx);
  });
  EXPECT_FALSE(host.state().new_room);
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.new_room.emplace();
    clicks::room_team(zel, 10, cx);
    clicks::room_person(zel, 2, cx);
    clicks::room_person(zel, 3, cx);
    clicks::room_person(zel, 2, cx);
    clicks::room_whole_team(zel, true, cx);
  });
  EXPECT_EQ(*host.state().new_room, (Zel::NewRoom{10, {3}, true}));

  // Cancel: the room, the report's text and the sheet go.
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.sheet = st::Sheet{st::SheetKind::NewRoom, 10};
    zel.report_field->update(root_app, [](zel_app::input::Field& f, ui::Context<zel_app::input::Field>& fcx) {
      f.set_text("It crashed", fcx);
      f.set_placeholder("other", fcx);
    });
    clicks::dialog_cancel(zel, *host.window, cx);
  });
  EXPECT_FALSE(host.state().new_room);
  EXPECT_FALSE(host.state().sheet);
  const auto& report = host.state().report_field->read(root_app);
  EXPECT_EQ(report.text, "");
  EXPECT_EQ(*report.placeholder, "What is this about?");
  EXPECT_TRUE(host.state().focus.is_focused(*host.window));

  // The add-to-team dialog's picks.
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.team_add_picked = {{"A", 1}, {"B", 2}, {"A again", 1}, {"C", 3}};
    clicks::team_picked_off(zel, 1, cx);
  });
  using Picked = std::vector<std::pair<std::string, std::int64_t>>;
  EXPECT_EQ(host.state().team_add_picked, (Picked{{"B", 2}, {"C", 3}}));
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.sheet = st::Sheet{st::SheetKind::AddMember, 10};
    clicks::team_add_close(zel, cx);
  });
  EXPECT_TRUE(host.state().team_add_picked.empty());
  EXPECT_FALSE(host.state().sheet);

  // Restoring a channel asks the server also when the team keeps no list.
  (void)host.queued();
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.deleted_channels[10] = {{.id = 5}, {.id = 6}, {.id = 5}};
    clicks::restore_channel(zel, 5, 10, cx);
    clicks::restore_channel(zel, 8, 11, cx);
  });
  EXPECT_EQ(host.state().deleted_channels.at(10).size(), 1u);
  EXPECT_EQ(host.state().deleted_channels.at(10)[0].id, 6);
  EXPECT_FALSE(host.state().deleted_channels.contains(11));
  EXPECT_EQ(host.queued(), (Names{"RestoreSpace", "RestoreSpace"}));

  // Declining with no ring only redraws; a ring is declined once.
  run([&](Zel& zel, ui::Context<Zel>& cx) { clicks::ring_decline(zel, cx); });
  EXPECT_TRUE(host.queued().empty());
  run([&](Zel& zel, ui::Context<Zel>& cx) {
    zel.pending_ring = st::Ring{{}, "Launch crew", "audio", 77, 3000};
    zel.made_hook = std::pair<std::string, std::string>{"Build bot", "https://zel.test/hook/1"};
    clicks::ring_decline(zel, cx);
    clicks::hook_made_done(zel, cx);
    clicks::hidden_channels(zel, 10, cx);
  });
  auto commands = host.queued_commands();
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(std::get<cmd::DeclineCall>(commands[0]).call, 77);
  EXPECT_FALSE(host.state().pending_ring);
  EXPECT_FALSE(host.state().made_hook);
  EXPECT_EQ(host.state().place, (st::Place{st::PlaceKind::Team, 10}));
  EXPECT_EQ(host.state().team_tab, 1);
}

TEST_F(Clicks, MenuEntriesTakeTheRowsLabelAndRunTheirCommand) {
  namespace menu = core_ui::popup::menu;
  namespace commands = zel_app::commands;
  signed_in_with_room_open();
  open_window();
  const auto owner = root->downgrade();
  auto filled = menu::popup_menu(app);
  filled = commands::push_menu_entry(std::move(filled),
                                     commands::menu_entry(owner, "no.such", json::Value::object()), app);
  filled = commands::push_menu_entry(
      std::move(filled),
      commands::menu_entry(owner, "message.pin", json::parse(R"({"msg": 424242})").value()), app);
  auto checked = commands::menu_entry(owner, "message.pin", json::parse(R"({"msg": "x"})").value());
  checked.label = "Pin it";
  checked.icon = "icons/pin.svg";
  checked.checked = true;
  filled = commands::push_menu_entry(std::move(filled), std::move(checked), app);
  auto off = commands::menu_entry(owner, "message.pin", json::Value::object());
  off.enabled = false;
  filled = commands::push_menu_entry(std::move(filled), std::move(off), app);

  ASSERT_EQ(filled.entries.size(), 4u);
  const auto& unknown = std::get<menu::Item>(filled.entries[0]);
  EXPECT_EQ(unknown.label, "no.such");
  EXPECT_TRUE(unknown.disabled);
  const auto& pin = std::get<menu::Item>(filled.entries[1]);
  EXPECT_EQ(pin.label, commands::registry().find("message.pin")->label);
  EXPECT_FALSE(pin.disabled);
  EXPECT_FALSE(pin.icon);
  const auto& mine = std::get<menu::Item>(filled.entries[2]);
  EXPECT_EQ(mine.label, "Pin it");
  EXPECT_EQ(mine.icon, "icons/check.svg") << "a checked entry shows its check where the icon stands";
  EXPECT_FALSE(mine.disabled) << "parameters are checked only when the entry runs";
  EXPECT_TRUE(std::get<menu::Item>(filled.entries[3]).disabled);

  ASSERT_TRUE(pin.on_click);
  pin.on_click(ui::ClickEvent{}, *window, app);
  dispatcher->run_until_parked();
  EXPECT_EQ(queued(), Names{"PinMessage"});

  auto selection = commands::selection_menu_entries(menu::popup_menu(app), *window, app);
  ASSERT_FALSE(selection.entries.empty());
  EXPECT_TRUE(std::holds_alternative<menu::Separator>(selection.entries.back()));
  EXPECT_FALSE(std::holds_alternative<menu::Separator>(selection.entries[selection.entries.size() - 2]));
}

TEST_F(Clicks, EntriesWithAnIdAndTheCalendarEventMenu) {
  namespace menu = core_ui::popup::menu;
  namespace commands = zel_app::commands;
  make();
  open_window();
  const auto owner = root->downgrade();
  EXPECT_EQ(json::write(commands::space_entry(owner, 0, "space.hide", "icons/eye.svg").params),
            R"({"space":0})");
  EXPECT_EQ(json::write(commands::team_entry(owner, -4, "team.hide", "icons/eye.svg").params),
            R"({"team":-4})");
  auto narrow = commands::search_filter_entry(owner, "from", json::Value());
  EXPECT_EQ(narrow.id, "search.narrow");
  EXPECT_EQ(json::write(narrow.params), R"({"from":null})");
  auto pin = commands::message_entry(owner, 8, "message.pin");
  EXPECT_EQ(json::write(pin.params), R"({"msg":8})");
  EXPECT_FALSE(pin.icon);

  auto occurrence = [](std::int64_t id) {
    zel_model::Occurrence o;
    o.occurrence = id;
    o.meeting = id * 10;
    return o;
  };
  std::vector<zel_model::Occurrence> meetings;
  auto online = occurrence(1);
  online.online = true;
  online.thread = 3000;
  online.link = "https://meet.zel.test/1";
  online.answer = "tentative";
  meetings.push_back(online);
  auto cancelled = online;
  cancelled.occurrence = 2;
  cancelled.cancelled = true;
  meetings.push_back(cancelled);
  auto no_thread = occurrence(3);
  no_thread.online = true;
  no_thread.answer = "maybe";
  meetings.push_back(no_thread);
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.meetings = meetings; });

  struct Row {
    std::string label;
    bool disabled;
    bool checked;
  };
  auto rows_of = [&](std::int64_t event) {
    std::optional<menu::MenuBuilder> builder;
    root->update(app, [&](Zel&, ui::Context<Zel>& cx) { builder = commands::event_menu_builder(event, cx); });
    auto built = menu::build_popup_menu(*builder, *window, app);
    std::vector<Row> rows;
    for (const auto& entry : built.read(app).entries) {
      if (std::holds_alternative<menu::Separator>(entry))
        rows.push_back({"-", false, false});
      else if (const auto* item = std::get_if<menu::Item>(&entry))
        rows.push_back({item->label, item->disabled, item->checked});
    }
    return rows;
  };
  auto labels = [](const std::vector<Row>& rows) {
    std::string out;
    for (const auto& row : rows)
      out +=
          (out.empty() ? "" : "|") + row.label + (row.disabled ? "(off)" : "") + (row.checked ? "(on)" : "");
    return out;
  };
  EXPECT_EQ(labels(rows_of(99)), "Open");
  EXPECT_EQ(labels(rows_of(1)), "Open|Join|Copy link|Chat|-|Accept|Tentative(on)|Decline");
  EXPECT_EQ(labels(rows_of(2)), "Open|Join(off)|Copy link|Chat");
  EXPECT_EQ(labels(rows_of(3)), "Open|Join(off)|Copy link(off)|Chat(off)|-|Accept|Tentative|Decline");
}

TEST_F(Clicks, TheReportPageOpensAMomentLaterAndClosesWhenSent) {
  using namespace std::chrono_literals;
  namespace report = core_shell::report;
  make();
  open_window();
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    zel_app::tasks::start_report(zel, report::Kind::Problem, window->handle(), cx);
  });
  dispatcher->run_until_parked();
  EXPECT_FALSE(state().report_page)
      << "the page waits a moment, so the picture shows the window as it is then";
  dispatcher->advance_clock(200ms);
  ASSERT_TRUE(state().report_page);
  EXPECT_TRUE(widgets::has_open_dialog(*window, app));
  const auto first = state().report_page->id();
  EXPECT_EQ(state().report_page->read(app).context.server, "https://zel.test");

  // A second request replaces the page.
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    zel_app::tasks::start_report(zel, report::Kind::Feedback, window->handle(), cx);
  });
  dispatcher->advance_clock(200ms);
  ASSERT_TRUE(state().report_page);
  EXPECT_NE(state().report_page->id(), first);
  EXPECT_EQ(state().report_page->read(app).kind, report::Kind::Feedback);

  // The service's refusal stays on the page; its acceptance closes it.
  apply(ev::ReportSent{"the service is down"});
  dispatcher->run_until_parked();
  ASSERT_TRUE(state().report_page);
  EXPECT_EQ(state().report_page->read(app).status, "The service is down");
  apply(ev::ReportSent{std::nullopt});
  dispatcher->run_until_parked();
  EXPECT_FALSE(state().report_page);
  EXPECT_FALSE(widgets::has_open_dialog(*window, app));

  // A window closed within the moment takes the request with it.
  root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
    zel_app::tasks::start_report(zel, report::Kind::Problem, window->handle(), cx);
  });
  app.remove_window(window->handle());
  dispatcher->run_until_parked();
  dispatcher->advance_clock(200ms);
  EXPECT_FALSE(state().report_page);
}

TEST_F(Clicks, TheStatusResetSectionChecksTheChoiceInForce) {
  namespace menu = core_ui::popup::menu;
  namespace commands = zel_app::commands;
  make();
  auto shown = [&](const commands::ProfileState& profile, bool with_head) {
    auto m = menu::popup_menu(app);
    if (with_head)
      m.entries.emplace_back(menu::Item{.label = "Available"});
    m = commands::status_reset_section(std::move(m), profile, app);
    std::string out;
    for (const auto& entry : m.entries) {
      out += out.empty() ? "" : "|";
      if (std::holds_alternative<menu::Separator>(entry))
        out += "-";
      else if (const auto* label = std::get_if<menu::Label>(&entry))
        out += "[" + label->text + "]";
      else if (const auto* item = std::get_if<menu::Item>(&entry))
        out += item->label + (item->checked ? "(on)" : "");
      else if (std::holds_alternative<menu::ElementItem>(entry))
        out += "element";
    }
    return out;
  };
  commands::ProfileState profile;
  profile.owner = root->downgrade();
  EXPECT_EQ(shown(profile, false),
            "[Reset status after]|30 minutes|1 hour|2 hours|Today|This week|Never|-|Out of office");
  profile.reset_set = true;
  profile.reset_index = 3;
  profile.out_of_office = true;
  EXPECT_EQ(shown(profile, true),
            "Available|-|[Reset status after]|30 minutes|1 hour|2 hours|Today(on)|This week|Never|-|element");

  // What the root state keeps: "Never" checks nothing.
  root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.status_reset_after = 5; });
  auto never = commands::profile_state(state(), root->downgrade());
  EXPECT_FALSE(never.reset_set);
  EXPECT_EQ(shown(never, false).find("(on)"), std::string::npos);
}

// Warnings of the event bridge, as the journal would get them.
struct Warnings final : logging::Layer {
  std::mutex mutex;
  Names lines;
  void on_event(const logging::Event& event, std::span<const logging::SpanId>) override {
    if (event.target != "zel_app::ui::net_bridge" || event.fields.empty())
      return;
    if (const auto* text = std::get_if<std::string>(&event.fields[0].value)) {
      std::lock_guard lock(mutex);
      lines.push_back(*text);
    }
  }
  Names take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
};

std::shared_ptr<Warnings> warnings() {
  static std::shared_ptr<Warnings> layer = [] {
    auto made = std::make_shared<Warnings>();
    auto filter = logging::Filter::parse("warn");
    (void)logging::set_default(
        std::make_shared<logging::Dispatch>(*filter, std::vector<std::shared_ptr<logging::Layer>>{made}));
    return made;
  }();
  return layer;
}

struct SlashCommands : CommandWindow {};

TEST_F(SlashCommands, ARefusedCommandIsOnlyLoggedAndAnAcceptedOneRuns) {
  auto log = warnings();
  if (logging::current() && logging::current()->layers().front() != log)
    GTEST_SKIP() << "another logger was installed first";
  signed_in_with_room_open();
  open_window();
  root->update(app, [&](Zel& zel, ui::Context<Zel>&) { zel.main_window = window->handle(); });
  (void)log->take();

  apply(ev::RunCommand{"no.such", json::Value::object()});
  dispatcher->run_until_parked();
  EXPECT_EQ(log->take(), Names{"slash command: unknown command: no.such"});

  apply(ev::RunCommand{"message.pin", json::parse(R"({"msg": 424242})").value()});
  dispatcher->run_until_parked();
  EXPECT_TRUE(log->take().empty());
  EXPECT_EQ(queued(), Names{"PinMessage"});

  apply(ev::RunCommand{"message.pin", json::parse(R"({"msg": "x"})").value()});
  dispatcher->run_until_parked();
  EXPECT_EQ(log->take(), Names{R"(slash command: needs {"msg": a number})"});
}

// Sets an environment variable for the scope and puts the old value back.
struct ScopedEnv {
  std::string name;
  std::optional<std::string> old;
  ScopedEnv(std::string n, const std::filesystem::path& value) : name(std::move(n)) {
    if (const char* was = std::getenv(name.c_str()))
      old = was;
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old)
      ::setenv(name.c_str(), old->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
};

TEST_F(AppTasks, DiagnosticsArePackedShownAndRecorded) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("zel-diagnostics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "config");
  ScopedEnv data("XDG_DATA_HOME", folder / "data");
  ScopedEnv config("XDG_CONFIG_HOME", folder / "config");
  ScopedEnv local("LOCALAPPDATA", folder / "local");
  make();

  // Without devices.txt the bundle is made all the same.
  update([&](Zel& zel, ui::Context<Zel>& cx) {
    zel_app::tasks::collect_diagnostics_clicked(zel, cx,
                                                std::chrono::sys_days{std::chrono::year{2026} / 12 / 18} +
                                                    std::chrono::hours{1} + std::chrono::seconds{2});
  });
  ASSERT_TRUE(state().diagnostics_outcome);
  EXPECT_TRUE(state().diagnostics_outcome->ok) << state().diagnostics_outcome->text;
  const std::filesystem::path zip = state().diagnostics_outcome->text;
  EXPECT_EQ(zip.filename(), "zel-diagnostics-20261218-010002.zip");
  EXPECT_EQ(zip.parent_path(), folder / "data" / "zel" / "diagnostics");
  EXPECT_TRUE(std::filesystem::exists(zip));
  EXPECT_EQ(desktop->revealed, std::vector<std::filesystem::path>{zip});

  const auto request = zel_app::tasks::diagnostics_request(state());
  ASSERT_EQ(request.settings.size(), 2u);
  EXPECT_EQ(request.settings[0].first, "okno.txt");
  EXPECT_EQ(request.settings[1].first, "zarizeni.txt");
  EXPECT_EQ(request.settings[1].second, folder / "config" / "zel" / "devices.txt");
  EXPECT_EQ(request.days, 7);

  // A bundle that cannot be written is a failure on the page and nothing else.
  std::filesystem::remove_all(folder / "data");
  std::ofstream(folder / "data") << "a file where the folder should be";
  update([&](Zel& zel, ui::Context<Zel>& cx) { zel_app::tasks::collect_diagnostics_clicked(zel, cx); });
  EXPECT_FALSE(state().diagnostics_outcome->ok);
  EXPECT_EQ(desktop->revealed.size(), 1u);

  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zel_app_test

namespace zel_app_test {
namespace {

// The main window shows the recording mark exactly while the assistant records.
TEST_F(CommandWindow, TheRecordingMarkShowsWhileTheAssistantRecords) {
  make();
  ui::WindowOptions options;
  options.headless = true;
  options.size = {1000, 700};
  window = app.window(ui::open_window(app, options, [this](ui::Window& w, ui::App& a) {
    return zel_app::ui::main_window_view(*root, w, a);
  }));
  const auto shows_mark = [&] {
    window->draw(true);
    for (const auto& command : window->display_list().cmds) {
      if (const auto* text = std::get_if<ui::TextCmd>(&command); text && text->text->text() == "Recording")
        return true;
    }
    return false;
  };
  EXPECT_FALSE(shows_mark());
  for (const bool on : {true, false, true}) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) { zel.store_recorder_state(on, cx); });
    EXPECT_EQ(shows_mark(), on);
  }
}

}  // namespace
}  // namespace zel_app_test

namespace zel_app_test {
namespace {

// The start-up question about the user: the answer is stored; a failure stores nothing.
TEST_F(RootState, TheStartUpFetchStoresOnlyAnAnswer) {
  make();
  for (const bool answers : {false, true}) {
    auto asked = std::make_shared<std::atomic<bool>>(false);
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.core_me.reset();
      zel_app::ui::state::start_core_me_fetch(
          [asked, answers]() -> std::optional<std::string> {
            asked->store(true);
            return answers ? std::optional<std::string>(R"({"id":1})") : std::nullopt;
          },
          cx);
    });
    for (int turn = 0; turn < 2000 && !(asked->load() && (state().core_me || !answers)); ++turn) {
      dispatcher->run_until_parked();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int turn = 0; turn < 5; ++turn) {
      dispatcher->run_until_parked();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(asked->load());
    EXPECT_EQ(state().core_me, answers ? std::optional<std::string>(R"({"id":1})") : std::nullopt);
  }
}

}  // namespace
}  // namespace zel_app_test
