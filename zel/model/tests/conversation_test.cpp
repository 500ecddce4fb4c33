#include "zel/model/conversation.h"

#include <gtest/gtest.h>

#include "zel/model/feed.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

constexpr std::string_view kMsg = R"({"id":9,"author":[2,"Ema"],"body":"ahoj","at":100,"deleted":false})";

std::string with_msg(std::string_view before, std::string_view after) {
  return std::string(before) + std::string(kMsg) + std::string(after);
}

const Msg& msg() {
  static const Msg m{.id = 9, .author = {2, "Ema"}, .body = "ahoj", .at = 100};
  return m;
}

TEST(ReadConversation, TakesTheDefaultsOfItsTable) {
  const Conversation bare{.id = 1,
                          .title = "t",
                          .state = "open",
                          .space = 2,
                          .space_name = "s",
                          .domain = 3,
                          .domain_name = "d",
                          .messages = {msg()}};
  Conversation full = bare;
  full.more = true;
  full.waiting_on = Who{4, "Jana"};
  full.first_unread = 9;
  full.call = Call{.url = "https://c"};
  expect_reads<Conversation>({
      {with_msg(R"({"id":1,"title":"t","state":"open","space":2,"space_name":"s","domain":3,"domain_name":"d",
                   "people":[],"messages":[)",
                "]}"),
       bare},
      {with_msg(R"({"waiting_on":null,"id":1,"title":"t","state":"open","space":2,"space_name":"s","domain":3,
                   "domain_name":"d","people":[],"first_unread":null,"call":null,"messages":[)",
                "]}"),
       bare},
      {with_msg(R"([true,1,"t","open",[4,"Jana"],2,"s",3,"d",[],[],[],9,"","",{"url":"https://c"},[)", "]]"),
       full},
  });
}

TEST(ReadChatAndRows, TakeTheirDefaults) {
  expect_reads<Chat>({
      {with_msg(R"({"space":5,"messages":[)", "]}"), Chat{.space = 5, .messages = {msg()}}},
      {R"([5,true,[[2,"Ema"]],77,"koncept",[]])",
       Chat{.space = 5, .more = true, .seen_by = {Who{2, "Ema"}}, .thread = 77, .draft = "koncept"}},
  });
  const Row row{.thread = 1,
                .reason = "Mentioned",
                .title = "t",
                .preview = "p",
                .domain = 2,
                .domain_name = "d",
                .space = 3,
                .space_name = "s",
                .last_at = 4};
  expect_reads<Row>({
      {R"({"thread":1,"reason":"Mentioned","title":"t","preview":"p","domain":2,"domain_name":"d","space":3,
           "space_name":"s","last_at":4})",
       row},
      {R"([1,"Mentioned","t","p",2,"d",3,"s",4])", row},
  });
}

TEST(ReadFeed, TakesTheDefaultsOfItsTable) {
  const FeedItem item{.thread = 7, .replies = 0, .head = msg()};
  expect_reads<Feed>({
      {with_msg(R"({"space":1,"name":"Obecné","items":[{"thread":7,"replies":0,"head":)", "}]}"),
       Feed{.space = 1, .name = "Obecné", .items = {item}}},
      {R"([1,"Obecné","",false,[]])", Feed{.space = 1, .name = "Obecné"}},
  });
  expect_reads<Hit>({
      {R"({"id":1,"thread":2,"space_name":"s","author":[3,"P"],"excerpt":"e","at":4,"files":true,"chat":false})",
       Hit{.id = 1,
           .thread = 2,
           .space_name = "s",
           .author = {3, "P"},
           .excerpt = "e",
           .at = 4,
           .files = true}},
  });
  expect_reads<Place>({
      {R"({"kind":"channel","id":1,"name":"n","domain":2,"inside":false})",
       Place{.kind = "channel", .id = 1, .name = "n", .domain = 2}},
  });
}

TEST(ReadConversationAndFeedRecords, RefuseBrokenInput) {
  const std::string messages_failing = with_msg(
      R"({"id":1,"title":"t","state":"o","space":2,"space_name":"s","domain":3,"domain_name":"d","people":[],
          "messages":[)",
      R"(,{"id":10,"author":{"id":2},"body":"","at":1,"deleted":false}]})");
  expect_refusals({
      {failure_of<Conversation>, R"({"id":1,"title":"t","state":"o","space":2,"space_name":"s","domain":3,
           "domain_name":"d","messages":[]})",
       "missing field `people`"},
      {failure_of<Conversation>, R"({"id":1,"title":"t","state":"o","space":2,"space_name":"s","domain":3,
           "domain_name":"d","people":[],"read_by":null,"messages":[]})",
       "invalid type: null, expected a sequence"},
      {failure_of<Conversation>, R"([])", "invalid length 1, expected struct Conversation with 17 elements"},
      {failure_of<Conversation>, R"([false,1,"t","o",null,2,"s",3,"d",[],[],[],null,"","",null])",
       "invalid length 16, expected struct Conversation with 17 elements"},
      {failure_of<Conversation>, R"([false,1,"t","o"])",
       "invalid length 4, expected struct Conversation with 17 elements"},
      {failure_of<Conversation>, messages_failing, "missing field `name`"},
      {failure_of<Conversation>, R"(1)", "invalid type: integer `1`, expected struct Conversation"},
      {failure_of<Chat>, R"({"space":5})", "missing field `messages`"},
      {failure_of<Chat>, R"([5,false,[],null,""])", "invalid length 5, expected struct Chat with 6 elements"},
      {failure_of<Row>, R"([1,"r","t","p",2,"d",3,"s"])",
       "invalid length 8, expected struct Row with 12 elements"},
      {failure_of<Row>,
       R"({"thread":1,"reason":"r","title":"t","preview":"p","domain":2,"domain_name":"d","space":3,
           "space_name":"s","last_at":4,"draft":"yes"})",
       "invalid type: string \"yes\", expected a boolean"},
      {failure_of<std::vector<Row>>, R"({"thread":1})", "invalid type: map, expected a sequence"},
      {failure_of<FeedItem>, with_msg(R"({"thread":7,"replies":0,"tail":null,"head":)", "}"),
       "invalid type: null, expected a sequence"},
      {failure_of<FeedItem>, R"({"thread":7,"replies":0})", "missing field `head`"},
      {failure_of<FeedItem>, R"({"thread":7,"replies":0,"head":{"id":1}})", "missing field `author`"},
      {failure_of<Feed>, R"([1,"n"])", "invalid length 4, expected struct Feed with 5 elements"},
      {failure_of<Feed>, R"({"space":1,"name":"n","topic":null,"items":[]})",
       "invalid type: null, expected a string"},
      {failure_of<Hit>,
       R"({"id":1,"thread":2,"space_name":"s","author":[3,"P"],"excerpt":"e","at":4,"chat":false})",
       "missing field `files`"},
      {failure_of<Place>, R"(["team",1,"n"])", "invalid length 4, expected struct Place with 6 elements"},
  });
}

}  // namespace
}  // namespace zel_model
