#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"
#include "zel/app/ui/files_host.h"
#include "zel/app/ui/pane.h"
#include "zel/app/ui/view.h"

namespace zel_app_test {
namespace {

// The files page with the user's own library, the room's (300) and the team Product's (10).
struct FilesHost : PaneWindow {
  void SetUp() override {
    signed_in_with_room_open();
    root->update(app, [](Zel& zel, ui::Context<Zel>&) {
      zel.place = zel_app::ui::state::Place{zel_app::ui::state::PlaceKind::Files};
      zel.files_libraries = {{0, 0}, {1, 300}, {2, 10}, {1, 999}};
    });
    open_pane();
  }
  // Presses the last button the frame names so; false when there is none.
  bool press(std::string_view name) {
    const auto& nodes = window->accessible_tree().nodes();
    for (std::uint32_t i = static_cast<std::uint32_t>(nodes.size()); i-- > 0;) {
      if (nodes[i].info.role == ui::Role::Button && nodes[i].info.name == name) {
        window->press_accessible(i);
        window->draw(true);
        return true;
      }
    }
    return false;
  }
};

TEST_F(FilesHost, LibrariesAreNamedByTheirChannelOrTeamAndUnknownOnesAreLeftOut) {
  struct Case {
    zel_app::ui::state::LibraryKey library;
    std::string label;
  };
  const Case cases[] = {
      {{0, 0}, zel_app::ui::tr("Moje plikant")},  // "My files" where the catalogue is loaded
      {{2, 10}, "Product"},
      {{1, 999}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(zel_app::ui::library_label(state(), c.library), c.label);
  }
  EXPECT_FALSE(press(""));
  EXPECT_TRUE(press("Product"));
}

TEST_F(FilesHost, ARowChoosesTheSectionAndASectionForgetsTheLibrary) {
  EXPECT_EQ(state().files_section, 0);
  ASSERT_TRUE(press("Product"));
  EXPECT_EQ(state().files_section, 2);
  EXPECT_EQ(state().files_library, (zel_app::ui::state::LibraryKey{2, 10}));
  ASSERT_TRUE(press(zel_app::ui::tr("Moje plikant")));
  EXPECT_EQ(state().files_section, 1);
  EXPECT_FALSE(state().files_library);
  ASSERT_TRUE(press("From chats"));
  EXPECT_EQ(state().files_section, 3);
}

}  // namespace
}  // namespace zel_app_test
