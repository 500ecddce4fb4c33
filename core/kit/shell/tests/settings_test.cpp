#include "core/kit/shell/settings/settings.h"

#include <gtest/gtest.h>

#include "core/kit/ui/looks.h"
#include "lib/ui/accessibility.h"
#include "lib/ui/tests/gui.h"
#include "lib/ui/window.h"
#include "lib/widgets/theme.h"

namespace {

namespace settings = core_shell::settings;
namespace looks = core_ui::looks;

struct Settings : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  Settings() { widgets::init(app); }
  ~Settings() override {
    looks::look_state().zoom = 100;
    looks::look_state().high_contrast = false;
    looks::look_state().system_transparency = true;
  }

  void open(std::function<ui::AnyElement(ui::Window&, ui::App&)> make, ui::Size size = {900, 600}) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = size;
    window = app.window(ui::open_window(app, options, [make](ui::Window& w, ui::App& a) {
      return ui::AnyElement(ui::div().size_full().child(make(w, a)));
    }));
    window->draw(true);
  }
  const ui::AccessibleNode* node(std::string_view name) {
    window->draw(true);
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.name == name)
        return &n;
    return nullptr;
  }
  void click(std::string_view name) {
    const auto* n = node(name);
    ASSERT_TRUE(n) << name;
    const ui::Point p{n->bounds.origin.x + n->bounds.size.width / 2,
                      n->bounds.origin.y + n->bounds.size.height / 2};
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    window->draw(true);
  }
  bool shows(std::string_view text) {
    window->draw(true);
    for (const auto& c : window->display_list().cmds)
      if (auto* run = std::get_if<ui::TextCmd>(&c); run && run->text->text() == text)
        return true;
    return false;
  }

  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
};

TEST_F(Settings, AnOptionWithATipCannotBePickedAndTheOthersCallTheHandler) {
  std::vector<std::size_t> picked;
  open([&](ui::Window&, ui::App&) {
    settings::Options options{0,
                              {"One", "Two", "Three"},
                              {{"Not here", 1}},
                              "opts",
                              std::make_shared<std::function<void(std::size_t, ui::Window&, ui::App&)>>(
                                  [&](std::size_t i, ui::Window&, ui::App&) { picked.push_back(i); })};
    return std::move(options).render();
  });
  click("Two");
  click("Three");
  click("One");
  EXPECT_EQ(picked, (std::vector<std::size_t>{2, 0}));
}

TEST_F(Settings, AFlipRowAsksForTheOppositeAndShowsWhatTheCallerGives) {
  std::vector<bool> asked;
  open([&](ui::Window&, ui::App&) {
    return settings::Row::flip("receipts", "Read receipts", true,
                               [&](bool on, ui::Window&, ui::App&) { asked.push_back(on); })
        .render();
  });
  const auto* row = node("Read receipts");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->info.role, ui::Role::Switch);
  EXPECT_EQ(row->info.toggled, true);
  click("Read receipts");
  EXPECT_EQ(asked, (std::vector<bool>{false}));
  EXPECT_EQ(node("Read receipts")->info.toggled, true);  // until the caller draws it off
}

TEST_F(Settings, LookRowsMapTheirChoicesAndLeaveTextSizeToTheCaller) {
  std::vector<int> themes, sizes;
  auto handlers = [&](bool with_size) {
    settings::LookHandlers h;
    h.theme = 7;
    h.on_theme = std::make_shared<std::function<void(std::uint8_t, ui::Window&, ui::App&)>>(
        [&](std::uint8_t t, ui::Window&, ui::App&) { themes.push_back(t); });
    if (with_size) {
      h.on_text_size = std::make_shared<std::function<void(std::uint32_t, ui::Window&, ui::App&)>>(
          [&](std::uint32_t z, ui::Window&, ui::App&) { sizes.push_back(static_cast<int>(z)); });
    }
    return h;
  };
  EXPECT_EQ(settings::look_rows(handlers(false)).size(), 2u);
  looks::look_state().zoom = 105;
  open([&](ui::Window&, ui::App&) {
    auto column = ui::div().flex().flex_col();
    for (auto& row : settings::look_rows(handlers(true)))
      column = ui::Div(std::move(column).child(std::move(row).render()));
    return column;
  });
  EXPECT_TRUE(shows("Theme"));
  EXPECT_TRUE(shows("Transparency"));
  EXPECT_TRUE(shows("Text size"));
  click("System");
  click("Light");
  click("125 %");
  EXPECT_EQ(themes, (std::vector<int>{2, 0}));
  EXPECT_EQ(sizes, (std::vector<int>{125}));
}

TEST_F(Settings, TheTransparencySlideIsEnabledWithoutANote) {
  open([&](ui::Window&, ui::App&) {
    settings::LookHandlers h;
    h.on_theme = std::make_shared<std::function<void(std::uint8_t, ui::Window&, ui::App&)>>(
        [](std::uint8_t, ui::Window&, ui::App&) {});
    return std::move(settings::look_rows(h)[1]).render();
  });
  const auto* slide = node("Transparency");
  ASSERT_TRUE(slide);
  EXPECT_EQ(slide->info.role, ui::Role::Slider);
  EXPECT_FALSE(slide->info.disabled);
}

TEST_F(Settings, HighContrastOrTheDesktopsTransparencyOffDisablesTheSlide) {
  for (const auto& [high_contrast, system_transparency] : {std::pair{true, false}, {false, false}}) {
    looks::look_state().high_contrast = high_contrast;
    looks::look_state().system_transparency = system_transparency;
    open([&](ui::Window&, ui::App&) {
      settings::LookHandlers h;
      h.on_theme = std::make_shared<std::function<void(std::uint8_t, ui::Window&, ui::App&)>>(
          [](std::uint8_t, ui::Window&, ui::App&) {});
      return std::move(settings::look_rows(h)[1]).render();
    });
    const auto* slide = node("Transparency");
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->info.disabled);
  }
}

settings::Group group(std::string key, std::string title, std::string row_label) {
  std::vector<settings::Row> rows;
  rows.push_back(settings::Row::control_row(row_label, ui::div()));
  return settings::Group{ui::div(), std::move(rows), std::move(key), std::move(title)};
}

TEST_F(Settings, ThePageShowsTheSelectedGroupOrTheFirstAndReportsAPick) {
  std::vector<std::string> picked;
  std::string selected = "nowhere";
  std::optional<float> height;
  open([&](ui::Window& w, ui::App& a) {
    std::vector<settings::Group> groups;
    groups.push_back(group("General", "Obecné", "Row of general"));
    groups.push_back(group("Look", "Vzhled", "Row of look"));
    groups.push_back(group("Look", "Vzhled 2", "Row of the second look"));
    auto page = settings::Page::make(
        "settings", std::move(groups), selected,
        std::make_shared<std::function<void(const std::string&, ui::Window&, ui::App&)>>(
            [&](const std::string& key, ui::Window&, ui::App&) { picked.push_back(key); }));
    page.height = height;
    return std::move(page).render(w, a);
  });
  // A key of no group: the first is marked and shown.
  EXPECT_TRUE(node("Obecné")->info.selected);
  EXPECT_TRUE(shows("Row of general"));
  EXPECT_FALSE(shows("Row of look"));
  EXPECT_FALSE(node("Close"));
  click("Vzhled 2");
  EXPECT_EQ(picked, (std::vector<std::string>{"Look"}));
  // Two groups of one key: the first of them is the selected one.
  selected = "Look";
  EXPECT_TRUE(node("Vzhled")->info.selected);
  EXPECT_FALSE(node("Vzhled 2")->info.selected);
  EXPECT_TRUE(shows("Row of look"));
  EXPECT_FALSE(shows("Row of the second look"));
}

TEST_F(Settings, AnEmptyPageDrawsNothingButItsFrame) {
  open([&](ui::Window& w, ui::App& a) {
    return settings::Page::make(
               "settings", {}, "x",
               std::make_shared<std::function<void(const std::string&, ui::Window&, ui::App&)>>())
        .render(w, a);
  });
  EXPECT_EQ(settings::Page::make("s", {}, "", nullptr).selected_index(), 0u);
}

}  // namespace
