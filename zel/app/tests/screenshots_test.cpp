#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/looks.h"
#include "lib/widgets/theme.h"
#include "zel/app/tests/fixture.h"
#include "zel/app/ui/palette_sheet.h"
#include "zel/app/ui/pane.h"

namespace zel_app_test {
namespace {

enum class Look { Light, Dark, HighContrast };

// The process-wide look for one picture, put back afterwards.
struct LookScope {
  explicit LookScope(Look look) {
    auto& s = core_ui::looks::look_state();
    s.dark = look == Look::Dark;
    s.high_contrast = look == Look::HighContrast;
  }
  ~LookScope() {
    auto& s = core_ui::looks::look_state();
    s.dark = false;
    s.high_contrast = false;
  }
};

// Compares with the reviewed picture (ZEL_UPDATE_SCREENSHOTS=1 rewrites it): at most 0.5 % of the
// pixels may differ by more than 40 in a channel (font rendering differs slightly between machines).
void compare(const std::vector<std::uint8_t>& png, const std::string& name) {
  QImage actual;
  actual.loadFromData(png.data(), static_cast<int>(png.size()));
  actual = actual.convertToFormat(QImage::Format_ARGB32);
  const std::filesystem::path reference = std::filesystem::path("tests/screenshots") / name;
  if (std::getenv("ZEL_UPDATE_SCREENSHOTS")) {
    actual.save(QString::fromStdString(reference.string()));
    return;
  }
  QImage expected(QString::fromStdString(reference.string()));
  ASSERT_FALSE(expected.isNull()) << "missing " << reference;
  expected = expected.convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(actual.size(), expected.size()) << reference;
  int differing = 0;
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
      const int d = std::max(
          {std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)), std::abs(qBlue(a) - qBlue(e))});
      differing += d > 40;
    }
  }
  const int allowed = actual.width() * actual.height() / 200;
  if (differing > allowed) {
    const auto out = std::filesystem::temp_directory_path() / name;
    actual.save(QString::fromStdString(out.string()));
    FAIL() << reference << ": " << differing << " pixels differ (allowed " << allowed << "); actual in "
           << out;
  }
}

// The main window with the room's thread open, people and receipts loaded.
struct MainWindow : RootState {
  ui::Window* window = nullptr;

  void open(Look look) {
    LookScope scope(look);
    signed_in_with_room_open();
    widgets::init(app);
    core_ui::looks::look_state().zoom = 101;  // the theme is rebuilt only when the look's key changes
    core_ui::looks::apply_looks(app);
    core_ui::looks::look_state().zoom = 100;
    core_ui::looks::apply_looks(app);
    apply(ev::DomainPeople{
        {zel_model::Person{.id = 1, .name = "Ema Nová", .status = "available", .label = "Available"},
         zel_model::Person{.id = 2,
                           .name = "Jakub Dvořák",
                           .status = "away",
                           .label = "Away",
                           .note = "Back after lunch",
                           .job = "Backend developer",
                           .place = "Brno",
                           .email = "jakub@marvask.cz"},
         zel_model::Person{.id = 3, .name = "Lucie Horáková", .status = "busy", .label = "Busy"}},
        1});
    apply(ev::Connection{true});
    root->update(app, [](Zel& zel, ui::Context<Zel>&) {
      auto& thread = *zel.open_thread;
      thread.read_by = {zel_model::Who{1, "Ema Nová"}, zel_model::Who{2, "Jakub Dvořák"}};
      thread.unread_by = {zel_model::Who{3, "Lucie Horáková"}};
      thread.people = {zel_model::Who{1, "Ema Nová"}, zel_model::Who{2, "Jakub Dvořák"},
                       zel_model::Who{3, "Lucie Horáková"}};
      auto& mine = thread.messages[1];
      mine.seen = {zel_model::Who{2, "Jakub Dvořák"}};
      mine.reactions = {zel_model::Reaction{"👍", 2, true, {}}};
      mine.pinned_by = zel_model::Who{2, "Jakub Dvořák"};
      zel.typing_by_thread[thread.id] = {"Lucie Horáková", {}};
      zel.reply_target = Zel::ReplyTarget{7, "Morning!"};
    });
    live(R"({"t":"presence","who":{"id":2,"name":"Jakub Dvořák"},"online":true})");
    ui::WindowOptions options;
    options.headless = true;
    options.size = {1340, 880};
    window = app.window(ui::open_window(
        app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
    window->draw(true);
    window->draw(true);
  }
};

TEST_F(MainWindow, ChatOpenInEachLook) {
  for (auto [look, name] : {std::pair{Look::Light, "chat-light.png"}, std::pair{Look::Dark, "chat-dark.png"},
                            std::pair{Look::HighContrast, "chat-high-contrast.png"}}) {
    SCOPED_TRACE(name);
    LookScope scope(look);
    if (!root)
      open(look);
    core_ui::looks::look_state().zoom = 101;
    core_ui::looks::apply_looks(app);
    core_ui::looks::look_state().zoom = 100;
    core_ui::looks::apply_looks(app);
    window->refresh();
    window->draw(true);
    compare(window->screenshot_png(), name);
  }
}

TEST_F(MainWindow, GoToPalette) {
  open(Look::Light);
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { zel_app::ui::open_palette(zel, cx); });
  window->draw(true);
  window->draw(true);
  compare(window->screenshot_png(), "palette-light.png");
}

TEST_F(MainWindow, PersonCard) {
  open(Look::Light);
  apply(ev::PersonCard{zel_model::Card{.id = 2, .email = "jakub@marvask.cz", .tz_offset = 120}});
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    zel.last_pointer = {420, 120};
    zel.open_person_card(zel_model::Who{2, "Jakub Dvořák"}, cx);
  });
  window->draw(true);
  compare(window->screenshot_png(), "person-card-light.png");
}

TEST_F(MainWindow, ClicksOnTheStripAndTheRailGoWhereTheySay) {
  open(Look::Light);
  const auto click = [&](float x, float y) {
    window->dispatch_mouse_move({{x, y}});
    window->dispatch_mouse_down({ui::MouseButton::Left, {x, y}});
    window->dispatch_mouse_up({ui::MouseButton::Left, {x, y}});
    window->draw(true);
  };
  click(32, 100);  // the strip's Activity
  EXPECT_EQ(state().place, (zel_app::ui::state::Place{zel_app::ui::state::PlaceKind::Activity}));
  click(160, 174);  // the rail's General channel
  EXPECT_EQ(state().place, (zel_app::ui::state::Place{zel_app::ui::state::PlaceKind::Space, 100}));
}

}  // namespace
}  // namespace zel_app_test
