#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "zel/model/call_tile.h"
#include "zel/model/delivery.h"
#include "zel/model/guest.h"
#include "zel/model/library_place.h"
#include "zel/model/tests/reading.h"

namespace {

using namespace zel_model;
using zel_model::testing::failure_of;

constexpr std::string_view kTileHead =
    R"("id":5,"kind":"video","state":"ringing","started_by":{"id":1,"name":"Ema"},"started_at":-1)";

std::string tile(std::string_view more) {
  return fmt::format("{{{}{}}}", kTileHead, more);
}

TEST(ReadCallTile, LeavesOptionalAndListFieldsEmptyWhenMissing) {
  const CallTile expected{5, "video", "ringing", Who{1, "Ema"}, -1, std::nullopt, {}, {}, std::nullopt};
  for (const std::string& text :
       {tile(""), tile(R"(,"ended_at":null,"url":null)"), tile(R"(,"room":{"a":[1,2]})"),
        std::string(R"([5,"video","ringing",[1,"Ema"],-1])")}) {
    SCOPED_TRACE(text);
    auto read = json::read<CallTile>(text);
    ASSERT_TRUE(read) << read.error().text();
    EXPECT_EQ(*read, expected);
  }
}

TEST(ReadCallTile, ReadsEveryField) {
  auto read = json::read<CallTile>(tile(
      R"(,"ended_at":65,"here":[{"id":2,"name":"Jan"}],"joined":[[2,"Jan"],[3,"Ota"]],"url":"https://r/1")"));
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->ended_at, 65);
  EXPECT_EQ(read->here, (std::vector<Who>{{2, "Jan"}}));
  EXPECT_EQ(read->joined.size(), 2u);
  EXPECT_EQ(read->url, "https://r/1");
  EXPECT_FALSE(read->is_over());
}

TEST(ReadCallTile, RefusesBrokenTiles) {
  struct Case {
    std::string text;
    std::string_view message;
  };
  const Case cases[] = {
      {R"({"id":5,"kind":"audio","state":"live","started_by":[1,"E"]})", "missing field `started_at`"},
      {R"({"state":"live"})", "missing field `id`"},
      {tile(R"(,"here":null)"), "invalid type: null, expected a sequence"},
      {tile(R"(,"ended_at":5.0)"), "invalid type: floating point `5.0`, expected i64"},
      {R"({"id":"5"})", "invalid type: string \"5\", expected i64"},
      {tile(R"(,"ended_at":null,"ended_at":5)"), "duplicate field `ended_at`"},
      {tile(R"(,"here":[],"here":[])"), "duplicate field `here`"},
      {R"([5,"video","ringing",[1,"Ema"]])", "invalid length 4, expected struct CallTile with 9 elements"},
      {R"([5,"video","ringing",[1,"Ema"],1,null,[],[],null,0])", "trailing characters"},
      {"7", "invalid type: integer `7`, expected struct CallTile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_of<CallTile>(c.text), c.message);
  }
}

TEST(ReadCallTile, FromABufferedCopyCountsTheWholeArray) {
  auto copy = json::parse_buffered(R"([5,"video","ringing",[1,"Ema"],1,null,[],[],null,0,0])");
  ASSERT_TRUE(copy);
  auto read = json::from_buffered<CallTile>(*copy);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().text(), "invalid length 11, expected 9 elements in sequence");
}

TEST(ReadCallTile, TakesStateAndKindTextsUnchanged) {
  auto read =
      json::read<CallTile>(R"({"id":1,"kind":"meeting","state":"Live","started_by":[1,"E"],"started_at":0})");
  ASSERT_TRUE(read) << read.error().text();
  EXPECT_EQ(read->state, "Live");
  EXPECT_FALSE(read->is_over());
}

TEST(ReadGuestPlaceAndReach, ReadsWithDefaults) {
  EXPECT_EQ(json::read<Guest>(R"({"email":"x"})").value(), (Guest{"x", "", ""}));
  EXPECT_EQ(json::read<Guest>(R"(["x","A","accepted"])").value(), (Guest{"x", "A", "accepted"}));
  EXPECT_EQ(json::read<Placed>(R"({"library":"L"} )").value(), (Placed{"L", ""}));
  EXPECT_EQ(json::read<Reach>(R"({"space":1,"name":"n","private":false,"domain":"d","library":"L"})").value(),
            (Reach{1, std::nullopt, "n", false, "d", "L"}));
  EXPECT_EQ(json::read<Reach>(R"([1, null, "n", false, "d", "L"])").value(),
            (Reach{1, std::nullopt, "n", false, "d", "L"}));
  EXPECT_EQ(json::read<Reached>(R"({"libraries":[[1,4,"n",true,"d","L"]]})").value().libraries,
            (std::vector<Reach>{{1, 4, "n", true, "d", "L"}}));
  EXPECT_TRUE(json::read<Reached>(R"({"libraries":[]})").value().libraries.empty());
}

TEST(ReadGuestPlaceAndReach, RefusesBrokenRecords) {
  struct Case {
    std::string (*reader)(std::string_view);
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {failure_of<Guest>, R"({"name":"A"})", "missing field `email`"},
      {failure_of<Guest>, R"({"email":"x","name":null})", "invalid type: null, expected a string"},
      {failure_of<Guest>, R"([])", "invalid length 0, expected struct Guest with 3 elements"},
      {failure_of<Placed>, R"({"library":"L"} x)", "trailing characters"},
      {failure_of<Reach>, R"([1,"n",false,"d","L"])", "invalid type: string \"n\", expected i64"},
      {failure_of<Reach>, R"([1,null,"n",false,"d"])",
       "invalid length 5, expected struct Reach with 6 elements"},
      {failure_of<Reach>, R"({"space":1,"name":"n","private":0,"domain":"d","library":"L"})",
       "invalid type: integer `0`, expected a boolean"},
      {failure_of<Reached>, R"({})", "missing field `libraries`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.reader(c.text), c.message);
  }
}

TEST(ReadDelivery, ReadsNamesAndOneKeyObjects) {
  EXPECT_EQ(json::read<Delivery>(R"("banner")").value(), Delivery::Banner);
  EXPECT_EQ(json::read<Delivery>(R"("feed")").value(), Delivery::Feed);
  EXPECT_EQ(json::read<Delivery>(R"( {"off": null} )").value(), Delivery::Off);
  EXPECT_EQ(json::read<Delivery>(R"({"feed":null})").value(), Delivery::Feed);
}

TEST(ReadDelivery, RefusesOtherValues) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {R"("Banner")", "unknown variant `Banner`, expected one of `banner`, `feed`, `off`"},
      {R"({"off": 1})", "invalid type: integer `1`, expected unit"},
      {R"({"off": null, "feed": null})", "expected value"},
      {R"({})", "expected value"},
      {R"(null)", "expected value"},
      {R"(3)", "expected value"},
      {R"({"loud": null})", "unknown variant `loud`, expected one of `banner`, `feed`, `off`"},
      {R"({1: null})", "key must be a string"},
      {R"({)", "EOF while parsing an object"},
      {R"({"off": null)", "EOF while parsing an object"},
      {R"({"off" null})", "expected `:`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(failure_of<Delivery>(c.text), c.message);
  }
}

}  // namespace
