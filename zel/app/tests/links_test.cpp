#include "zel/app/nit/links.h"

#include <gtest/gtest.h>

#include "zel/app/tests/fixture.h"

namespace zel_app_test {
namespace {

using namespace zel_app::nit;

TEST(OpenLinks, ReadOnlyTheFiveFormsWithPlainDecimalIds) {
  struct Case {
    std::string text;
    std::optional<OpenLink> link;
  };
  const Case cases[] = {
      {"  zel://space/42 \n", SpaceLink{42}},
      {"zel://team/7", TeamLink{7}},
      {"zel://thread/7/message/0012", MessageLink{7, 12}},
      {"zel://person/9223372036854775807", PersonLink{9223372036854775807}},
      {"zel://person/9223372036854775808", std::nullopt},
      {"zel://space/+42", std::nullopt},
      {"zel://space/-1", std::nullopt},
      {"zel://space/4 2", std::nullopt},
      {"zel://space/", std::nullopt},
      {"zel://Space/42", std::nullopt},
      {"ZEL://space/42", std::nullopt},
      {"zel://space/42/", std::nullopt},
      {"zel://thread/7/msg/12", std::nullopt},
      {"zel://thread/7/message", std::nullopt},
      {"zel:/", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_open_link(c.text), c.link);
  }
}

TEST_F(RootState, ALinkWaitsForTheListsAndThenOpens) {
  make();
  (void)queued();
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) { EXPECT_TRUE(zel.open_link(SpaceLink{200}, cx)); });
  EXPECT_TRUE(queued().empty());
  apply(ev::MeLoaded{std::make_shared<const zel_model::Me>(reply<zel_model::Me>("me.json"))});
  EXPECT_EQ(state().place.id, 200);
  // A chat with myself is nothing to open; an unknown space neither.
  root->update(app, [](Zel& zel, ui::Context<Zel>& cx) {
    EXPECT_FALSE(zel.open_link(PersonLink{1}, cx));
    EXPECT_FALSE(zel.open_link(SpaceLink{12}, cx));
    EXPECT_TRUE(zel.open_link(PersonLink{2}, cx));
  });
}

}  // namespace
}  // namespace zel_app_test
