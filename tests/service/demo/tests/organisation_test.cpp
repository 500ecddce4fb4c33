#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "tests/service/demo/organisation.h"
#include "zel/model/live.h"

namespace {

constexpr std::int64_t kNow = 1765900000;

zel_model::Conversation thread_of(const demo::Organisation& org, std::int64_t id) {
  auto text = org.thread(id);
  EXPECT_TRUE(text);
  auto read = json::read<zel_model::Conversation>(text ? *text : "");
  EXPECT_TRUE(read);
  return read ? *read : zel_model::Conversation{};
}

TEST(DemoForward, CopiesTheMessageQuotedUnderTheNoteAndAnnouncesIt) {
  demo::Organisation org(kNow);
  const auto chats = org.chat_spaces();
  ASSERT_GE(chats.size(), 2u);
  const std::int64_t from = chats[0] * 10, to = chats[1] * 10;
  ASSERT_TRUE(org.write(demo::Organisation::kMe, chats[0], std::nullopt, "Lunch?\nAt noon", kNow));
  ASSERT_TRUE(org.write(demo::Organisation::kMe, chats[1], std::nullopt, "hello", kNow));
  const std::int64_t original = thread_of(org, from).messages.back().id;

  struct Case {
    std::string note;
    std::string body_starts;
  };
  const Case cases[] = {
      {"", "> "},
      {"See this", "See this\n> "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    auto frames = org.forward(demo::Organisation::kMe, original, to, c.note, kNow + 5);
    ASSERT_TRUE(frames);
    ASSERT_FALSE(frames->empty());
    auto live = json::read<zel_model::Live>(frames->front());
    ASSERT_TRUE(live);
    const auto* message = std::get_if<zel_model::live::Message>(&*live);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->thread, to);
    EXPECT_TRUE(message->body.starts_with(c.body_starts)) << message->body;
    EXPECT_TRUE(message->body.ends_with(":\n> Lunch?\n> At noon")) << message->body;
    EXPECT_EQ(thread_of(org, to).messages.back().body, message->body);
  }
}

TEST(DemoForward, RefusesAnUnknownMessageOrThread) {
  demo::Organisation org(kNow);
  const auto chats = org.chat_spaces();
  ASSERT_TRUE(org.write(demo::Organisation::kMe, chats[0], std::nullopt, "x", kNow));
  const std::int64_t original = thread_of(org, chats[0] * 10).messages.back().id;
  EXPECT_FALSE(org.forward(demo::Organisation::kMe, 999999999, chats[0] * 10, "", kNow));
  EXPECT_FALSE(org.forward(demo::Organisation::kMe, original, 999999999, "", kNow));
}

}  // namespace
