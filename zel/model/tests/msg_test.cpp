#include "zel/model/msg.h"

#include <gtest/gtest.h>

#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

constexpr std::string_view kBare =
    R"({"id":1,"author":{"id":2,"name":"Ema"},"body":"ahoj","at":100,"deleted":false})";

const Msg& bare() {
  static const Msg msg{.id = 1, .author = {2, "Ema"}, .body = "ahoj", .at = 100};
  return msg;
}

TEST(ReadMsg, TakesTheDefaultsOfItsTable) {
  Msg edited = bare();
  edited.edited_at = 150;
  expect_reads<Msg>({
      {kBare, bare()},
      {R"([1,[2,"Ema"],"ahoj",100,null,false])", bare()},
      {R"({"id":1,"author":[2,"Ema"],"body":"ahoj","at":100,"deleted":false,"edited_at":null,"reply_to":null,
           "pinned_by":null,"about":null,"screen":null,"call":null,"thread":null,"subject":null,"meeting":null,
           "game":null,"poll":null,"Id":5,"AT":6})",
       bare()},
      {R"([1,[2,"Ema"],"ahoj",100,150,false])", edited},
  });
  const Msg& m = bare();
  EXPECT_FALSE(m.saved || m.mentions_me || m.announced || m.machine || m.action);
  EXPECT_TRUE(m.event.empty() && m.title.empty() && m.priority.empty());
  EXPECT_EQ(m.replies, 0);
  EXPECT_EQ(m.unread, 0);
}

TEST(ReadMsg, ReadsEveryNestedRecord) {
  auto msg = json::read<Msg>(R"({"id":1,"author":[2,"Ema"],"body":"b","at":1,"deleted":false,
      "reactions":[["👍",1,true]],"reply_to":[[3,"Petr"],"citát"],"pinned_by":[3,"Petr"],"files":[[9,"a.txt",12]],
      "saved":true,"mentions_me":true,"links":[["u","t","","s"]],"announced":true,"machine":true,"action":true,
      "event":"renamed","about":[4,"Jana"],
      "screen":{"root":["pending","p"],"facts":{}},
      "call":[5,"audio","live",[2,"Ema"],10],
      "thread":77,"replies":2,"repliers":[[3,"Petr"]],"unread":1,"title":"T","subject":"S",
      "tail":[[2,[3,"Petr"],"odpověď",2,null,false]],"priority":"urgent","seen":[[4,"Jana"]],
      "meeting":[8,"Porada",1,2,false,"none",true,false,[2,"Ema"],true,"accepted",[1,0,0,0]],
      "game":[6,"chess","Šachy","invited",[2,"Ema"],[3,"Petr"],2],
      "poll":[7,"Kdy?",false,false,[2,"Ema"],false,[]]})");
  ASSERT_TRUE(msg) << msg.error().text();
  EXPECT_EQ(msg->reactions.at(0).emoji, "👍");
  EXPECT_EQ(msg->reply_to->excerpt, "citát");
  EXPECT_EQ(msg->files.at(0).bytes, 12);
  EXPECT_EQ(msg->links.at(0).site, "s");
  EXPECT_EQ(msg->about, (Who{4, "Jana"}));
  EXPECT_EQ(msg->screen->root, Shown(Shown::Pending{"p"}));
  EXPECT_EQ(msg->call->state, "live");
  EXPECT_EQ(msg->thread, 77);
  EXPECT_EQ(msg->tail.at(0).body, "odpověď");
  EXPECT_EQ(msg->meeting->tally.accepted, 1u);
  EXPECT_EQ(msg->game->seat, 2);
  EXPECT_EQ(msg->poll->question, "Kdy?");
  EXPECT_EQ(msg->priority, "urgent");
}

TEST(ReadMsg, KeepsCardsApartInCopies) {
  auto msg = json::read<Msg>(R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,
      "game":[6,"chess","Šachy","invited",[2,"Ema"],[3,"Petr"]],"poll":null})");
  ASSERT_TRUE(msg) << msg.error().text();
  EXPECT_TRUE(msg->game);
  EXPECT_FALSE(msg->poll);
  EXPECT_TRUE(msg->poll == std::nullopt);
  Msg copy = *msg;
  EXPECT_EQ(copy, *msg);
  copy.game->status = "playing";
  EXPECT_EQ(msg->game->status, "invited");
  EXPECT_NE(copy, *msg);
  copy.game.reset();
  EXPECT_NE(copy, *msg);
  EXPECT_EQ(json::write(*msg), json::write(*json::read<Msg>(json::write(*msg))));
}

TEST(ReadMsg, ReadsTailsRecursivelyEachWithItsDefaults) {
  auto msg =
      json::read<Msg>(R"([1,[2,"E"],"a",1,null,false,[],null,null,[],false,false,[],false,false,false,"",
      null,null,null,null,1,[],0,"",null,[[2,[2,"E"],"b",2,null,false,[],null,null,[],false,false,[],false,false,
      false,"",null,null,null,null,0,[],0,"",null,[{"id":3,"author":[2,"E"],"body":"c","at":3,"deleted":true}]]]])");
  ASSERT_TRUE(msg) << msg.error().text();
  ASSERT_EQ(msg->tail.size(), 1u);
  ASSERT_EQ(msg->tail[0].tail.size(), 1u);
  const Msg& innermost = msg->tail[0].tail[0];
  EXPECT_TRUE(innermost.deleted);
  EXPECT_TRUE(innermost.tail.empty());
  EXPECT_EQ(innermost.replies, 0);
}

TEST(ReadMsg, StopsATailChainAtTheNestingLimit) {
  const auto chain = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
      text += R"({"id":1,"author":[2,"E"],"body":"","at":0,"deleted":false,"tail":[)";
    text += R"({"id":1,"author":[2,"E"],"body":"","at":0,"deleted":false})";
    for (int i = 0; i < depth; ++i)
      text += "]}";
    return text;
  };
  // Each tail costs two levels, and the author of the innermost message one more.
  EXPECT_EQ(failure_of<Msg>(chain(62)), "read");
  EXPECT_EQ(failure_of<Msg>(chain(63)), "recursion limit exceeded");
}

TEST(ReadMsg, ShowsSystemLinesByItsDisplayRule) {
  struct Case {
    bool deleted;
    bool action;
    std::string_view event;
    bool system_line;
  };
  const Case cases[] = {
      {false, false, "", false},      {false, true, "", true},       {false, false, "joined", true},
      {true, false, "joined", false}, {false, false, "bowed", true}, {true, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + (c.deleted ? " deleted" : "") + (c.action ? " action" : ""));
    Msg m = bare();
    m.deleted = c.deleted;
    m.action = c.action;
    m.event = c.event;
    EXPECT_EQ(m.is_system_line(), c.system_line);
  }
}

TEST(ReadMsg, RefusesBrokenInput) {
  expect_refusals({
      {failure_of<Msg>, R"({"id":1,"at":1,"deleted":false})", "missing field `author`"},
      {failure_of<Msg>, R"({"Id":1,"author":[2,"E"],"body":"","AT":1,"deleted":false})",
       "missing field `id`"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1})", "missing field `deleted`"},
      {failure_of<Msg>, R"({"id":1,"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false})",
       "duplicate field `id`"},
      {failure_of<Msg>, R"([1,[2,"E"],"",1,null])", "invalid length 5, expected struct Msg with 32 elements"},
      {failure_of<Msg>, R"([1,[2,"E"],"",1])", "invalid length 4, expected struct Msg with 32 elements"},
      {failure_of<Msg>, R"("zpráva")", "invalid type: string \"zpráva\", expected struct Msg"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,"reactions":null})",
       "invalid type: null, expected a sequence"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,"title":null})",
       "invalid type: null, expected a string"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,"saved":null})",
       "invalid type: null, expected a boolean"},
      {failure_of<Msg>,
       R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,"call":[1,"a","s",[2,"E"]]})",
       "invalid length 4, expected struct CallTile with 9 elements"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,
           "screen":{"root":["pending","p"],"facts":{"f":{"value":1,"read_at":"t","unit":"%"}}}})",
       "unknown field `unit`, expected one of `value`, `read_at`, `tone`"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,
           "tail":[{"id":2,"author":[2,"E"],"body":"","at":1,"deleted":false,"reactions":[["x",-1,true]]}]})",
       "invalid value: integer `-1`, expected usize"},
      {failure_of<Msg>, R"({"id":1,"author":[2,"E"],"body":"","at":1,"deleted":false,"poll":{"id":1}})",
       "missing field `question`"},
  });
  const std::string full =
      R"([1,[2,"E"],"",1,null,false,[],null,null,[],false,false,[],false,false,false,"",null,
      null,null,null,0,[],0,"",null,[],"",[],null,null,null)";
  EXPECT_EQ(failure_of<Msg>(full + "]"), "read");
  EXPECT_EQ(failure_of<Msg>(full + ",1]"), "trailing characters");
  EXPECT_EQ(failure_of<Msg>(full + ",]"), "trailing comma");
}

}  // namespace
}  // namespace zel_model
