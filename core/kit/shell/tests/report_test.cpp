#include "core/kit/shell/report/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "lib/json/json.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace report = core_shell::report;
using report::Kind;

struct ReportPage : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  ReportPage() {
    widgets::init(app);
    logs = std::filesystem::temp_directory_path() / ("shell-report-" + std::to_string(::getpid()));
    std::filesystem::create_directories(logs);
  }
  ~ReportPage() override { std::filesystem::remove_all(logs); }

  ui::Entity<report::Page> open(Kind kind) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = {900, 700};
    window = ui::open_window(app, options, [this](ui::Window& w, ui::App& a) {
      return page ? report::render_report(*page, w, a) : ui::AnyElement(ui::div());
    });
    app.window(window)->draw(true);
    report::ReportContext context{
        "https://zel.test", "1 screen", logs, "stable", {"zel", "0.1.139", "c935208", ""}, true};
    auto on_send =
        std::make_shared<std::function<void(json::Value, ui::Entity<report::Page>, ui::Window&, ui::App&)>>(
            [this](json::Value r, ui::Entity<report::Page>, ui::Window&, ui::App&) {
              sent.push_back(std::move(r));
            });
    auto opened = app.update_window(window, [&](ui::Window& w, ui::App& a) {
      return report::Page::open(w, a, context, kind, on_send, std::chrono::system_clock::now());
    });
    page = *opened;
    closed =
        app.subscribe<report::Closed>(*page, [this](auto, const report::Closed&, ui::App&) { ++closes; });
    app.window(window)->draw(true);
    return *page;
  }
  template <class F>
  void with_page(F f) {
    (void)app.update_window(window, [&](ui::Window& w, ui::App& a) {
      page->update(a, [&](report::Page& p, ui::Context<report::Page>& cx) { f(p, w, cx); });
    });
    dispatcher->run_until_parked();
  }
  void write(std::string text) {
    page->read(app).text.update(app, [&](widgets::InputState& s, auto&) { s.set_value(std::move(text)); });
  }
  const report::Page& state() { return page->read(app); }

  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::WindowHandle window;
  std::optional<ui::Entity<report::Page>> page;
  ui::Subscription closed;
  std::vector<json::Value> sent;
  int closes = 0;
  std::filesystem::path logs;
};

TEST_F(ReportPage, AttachFollowsTheKindAndNeedsAPicture) {
  open(Kind::Feedback);
  ASSERT_TRUE(state().screenshot);
  EXPECT_FALSE(state().attach);
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.choose_kind(Kind::Problem, cx); });
  EXPECT_TRUE(state().attach);
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.set_attach(false, cx); });
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.choose_kind(Kind::Feedback, cx); });
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.choose_kind(Kind::Problem, cx); });
  EXPECT_TRUE(state().attach);

  // Without a picture nothing can be attached.
  with_page([](report::Page& p, ui::Window&, auto& cx) {
    p.screenshot.reset();
    p.set_attach(true, cx);
  });
  EXPECT_FALSE(state().attach);
  EXPECT_EQ(state().sent_sections()[0].summary, "none on this system");
}

TEST_F(ReportPage, SectionsCountWhatIsSent) {
  open(Kind::Problem);
  struct Case {
    std::size_t bytes;
    const char* summary;
  };
  for (const Case& c : {Case{1, "1 KB"}, Case{1024, "1 KB"}, Case{1025, "2 KB"}}) {
    with_page(
        [&](report::Page& p, ui::Window&, auto&) { p.screenshot = std::vector<std::uint8_t>(c.bytes); });
    EXPECT_EQ(state().sent_sections()[0].summary, c.summary);
  }
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.set_attach(false, cx); });
  EXPECT_EQ(state().sent_sections()[0].summary, "not attached");
  for (const char* errors : {"a\nb", "a\nb\n"}) {
    with_page([&](report::Page& p, ui::Window&, auto&) { p.diagnostics.errors = errors; });
    EXPECT_EQ(state().sent_sections()[2].summary, "2 lines");
  }
  with_page([](report::Page& p, ui::Window&, auto&) { p.diagnostics.errors.clear(); });
  EXPECT_EQ(state().sent_sections()[2].summary, "0 lines");
  EXPECT_EQ(state().sent_sections()[2].detail, "");

  const auto facts = state().sent_sections()[1];
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.set_connection("online", cx); });
  const auto after = state().sent_sections()[1];
  EXPECT_EQ(after.summary, facts.summary);  // the fact keeps its place
  EXPECT_NE(after.detail.find("connection: online"), std::string::npos) << after.detail;
}

TEST_F(ReportPage, SendingHandsOneReportOverAndTheOutcomeDecidesWhatFollows) {
  open(Kind::Problem);
  write("  \n ");
  with_page([](report::Page& p, ui::Window& w, auto& cx) { p.send(w, cx); });
  EXPECT_TRUE(sent.empty());

  write("  It broke \n");
  with_page([](report::Page& p, ui::Window& w, auto& cx) {
    p.send(w, cx);
    p.send(w, cx);
  });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(*sent[0].find("kind")->as_string(), "problem");
  EXPECT_EQ(*sent[0].find("text")->as_string(), "It broke");
  EXPECT_TRUE(sent[0].find("screenshot")->is_string());
  EXPECT_TRUE(state().sending);

  with_page([](report::Page& p, ui::Window&, auto& cx) { p.outcome(std::string("čas vypršel"), cx); });
  EXPECT_FALSE(state().sending);
  EXPECT_EQ(state().status, "Čas vypršel");
  EXPECT_EQ(closes, 0);
  with_page([](report::Page& p, ui::Window& w, auto& cx) { p.send(w, cx); });
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_FALSE(state().status);
  with_page([](report::Page& p, ui::Window&, auto& cx) { p.outcome(std::nullopt, cx); });
  EXPECT_EQ(closes, 1);
}

TEST_F(ReportPage, AWindowClosedBeforeTheHandOverSendsNothing) {
  open(Kind::Feedback);
  write("idea");
  ui::Window* w = app.window(window);
  page->update(app, [&](report::Page& p, ui::Context<report::Page>& cx) {
    // The close is already on its way when the send runs.
    app.remove_window(window);
    p.send(*w, cx);
  });
  dispatcher->run_until_parked();
  EXPECT_TRUE(sent.empty());
}

TEST_F(ReportPage, ThePageShowsItsKindAndSections) {
  open(Kind::Feedback);
  auto* w = app.window(window);
  w->draw(true);
  std::string texts;
  for (const auto& c : w->display_list().cmds)
    if (auto* run = std::get_if<ui::TextCmd>(&c))
      texts += run->text->text() + "|";
  EXPECT_NE(texts.find("Give feedback|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Recent errors|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("not attached|"), std::string::npos) << texts;
}

}  // namespace
