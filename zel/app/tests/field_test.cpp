// The app's text fields: their own copy of the text, when they say it changed,
// and what the editor gets at the next render.

#include <gtest/gtest.h>

#include "zel/app/input/field.h"
#include "zel/app/tests/fixture.h"

namespace zel_app_test {
namespace {

using zel_app::input::Field;
using zel_app::input::FieldChanged;

struct Fields : ::testing::Test {
  static void SetUpTestSuite() { gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  std::optional<ui::Entity<Field>> field;
  int changes = 0;
  ui::Subscription counting;

  void make(std::string_view name = "PlanTitle", std::string placeholder = "Add a name") {
    field = Field::make(app, name, std::move(placeholder));
    counting = app.subscribe<FieldChanged>(
        *field, [this](ui::Entity<Field>, const FieldChanged&, ui::App&) { ++changes; });
  }
  void set_text(const std::string& text) {
    field->update(app, [&](Field& f, ui::Context<Field>& cx) { f.set_text(text, cx); });
    dispatcher->run_until_parked();
  }
  void render() {
    field->update(app, [](Field& f, ui::Context<Field>& cx) { (void)f.render(cx); });
    dispatcher->run_until_parked();
  }
  const widgets::InputState& editor() { return field->read(app).editor.read(app); }
  // What the user's edit does: the editor's text changes and it says so.
  void edit(const std::function<void(widgets::InputState&)>& change) {
    field->read(app).editor.update(app, [&](widgets::InputState& s, ui::Context<widgets::InputState>& cx) {
      change(s);
      cx.emit(widgets::InputChanged{s.value()});
    });
    dispatcher->run_until_parked();
  }
};

TEST_F(Fields, TextSetByCodeIsReadAtOnceAndReachesTheEditorAtTheNextRender) {
  make();
  set_text("Planning");
  EXPECT_EQ(field->read(app).text, "Planning");
  EXPECT_EQ(changes, 1);
  set_text("Planning");
  EXPECT_EQ(changes, 2) << "the same text still says it changed";
  set_text("Retro");
  EXPECT_EQ(editor().value(), "") << "nothing reaches the editor before a render";
  const auto revision = editor().revision();
  render();
  EXPECT_EQ(editor().value(), "Retro");
  EXPECT_EQ(editor().revision(), revision + 1) << "only the last of the texts set is pushed";
  EXPECT_FALSE(field->read(app).pending);
  render();
  EXPECT_EQ(editor().revision(), revision + 1);
}

TEST_F(Fields, TakingTheTextLeavesTheFieldEmpty) {
  make();
  set_text("Launch plan");
  render();
  std::string taken;
  field->update(app, [&](Field& f, ui::Context<Field>& cx) { taken = f.take(cx); });
  EXPECT_EQ(taken, "Launch plan");
  EXPECT_EQ(field->read(app).text, "");
  render();
  EXPECT_EQ(editor().value(), "");
}

TEST_F(Fields, EditsThatLeaveTheTextAsItWasSayNothing) {
  make();
  set_text("abc");
  render();
  changes = 0;
  edit([](widgets::InputState& s) {
    s.select(0, 1);
    s.replace(std::nullopt, "a");
  });
  EXPECT_EQ(changes, 0);
  edit([](widgets::InputState& s) { s.type("d"); });
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(field->read(app).text, "adbc");
}

TEST_F(Fields, APlaceholderIsHandedOverWithoutAChange) {
  make("Finder", "");
  EXPECT_EQ(editor().placeholder(), "");
  field->update(app, [](Field& f, ui::Context<Field>& cx) { f.set_placeholder("Search", cx); });
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(field->read(app).placeholder_changed);
  render();
  EXPECT_EQ(editor().placeholder(), "Search");
  EXPECT_FALSE(field->read(app).placeholder_changed);
}

TEST_F(Fields, ThePlannerHasSevenFieldsTheStartAndEndSharingNames) {
  auto fields = zel_app::input::make_plan_fields(app);
  const struct {
    std::string_view name, placeholder;
    bool multi_line;
  } expected[] = {
      {"PlanTitle", "Add a name", false},
      {"PlanWho", "Name or email", false},
      {"PlanDay", "d. m. rrrr", false},
      {"PlanTime", "hh:mm", false},
      {"PlanDay", "d. m. rrrr", false},
      {"PlanTime", "hh:mm", false},
      {"PlanBody", "", true},
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    const Field& f = fields[i].read(app);
    EXPECT_EQ(f.name, expected[i].name);
    EXPECT_EQ(*f.placeholder, expected[i].placeholder);
    EXPECT_EQ(f.multi_line, expected[i].multi_line);
    EXPECT_EQ(f.editor.read(app).is_multi_line(), expected[i].multi_line);
    EXPECT_TRUE(f.text.empty());
  }
}

}  // namespace
}  // namespace zel_app_test
