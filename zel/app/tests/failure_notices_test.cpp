#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/pane.h"

namespace zel_app_test {
namespace {

// The chats page with a conversation open, wide enough for the list column and the main side together.
struct FailureNotices : RootState {
  ui::Window* window = nullptr;

  void SetUp() override {
    signed_in_with_room_open();
    root->update(app, [](Zel& zel, ui::Context<Zel>&) { zel.place = zel_app::ui::state::Place{}; });
    ui::WindowOptions options;
    options.headless = true;
    options.size = {1300, 800};
    window = app.window(ui::open_window(
        app, options, [this](ui::Window& w, ui::App& a) { return zel_app::ui::main_pane(*root, w, a); }));
    window->draw(true);
  }
  void fail(zel_model::net::NetCommand command, std::string text) {
    apply(ev::LoadFailed{std::move(text),
                         std::make_shared<const zel_model::net::NetCommand>(std::move(command))});
    window->draw(true);
  }
  bool shows(std::string_view part) {
    for (const auto& command : window->display_list().cmds) {
      if (const auto* text = std::get_if<ui::TextCmd>(&command);
          text && text->text->text().find(part) != std::string::npos)
        return true;
    }
    return false;
  }
  void retry() {
    const auto& nodes = window->accessible_tree().nodes();
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i].info.role == ui::Role::Button && nodes[i].info.name == "Try again") {
        EXPECT_TRUE(window->press_accessible(i));
        window->draw(true);
        return;
      }
    }
    ADD_FAILURE() << "no retry button";
  }
};

TEST_F(FailureNotices, AFailedLoadReplacesOnlyItsOwnSideAndTryAgainAsksOnce) {
  struct Case {
    zel_model::net::NetCommand command;
    std::string text;
  };
  const Case cases[] = {
      {cmd::LoadInbox{}, "The chats did not load"},
      {cmd::LoadThread{3000}, "The thread did not load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    (void)queued();
    fail(c.command, c.text);
    EXPECT_TRUE(shows(c.text));
    EXPECT_TRUE(shows("Try again"));
    retry();
    EXPECT_FALSE(shows(c.text));
    EXPECT_EQ(queued(), std::vector<std::string>{std::string(zel_model::net::kind_name(c.command))});
    EXPECT_TRUE(state().failure_slots.empty());
  }
}

}  // namespace
}  // namespace zel_app_test
