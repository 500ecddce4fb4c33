#include "zel/model/recent.h"

#include <gtest/gtest.h>

#include "zel/model/channel.h"
#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_reads;
using testing::expect_refusals;
using testing::failure_of;

// The search's files tab and the files service read one record, so nothing is copied between two.
static_assert(std::is_same_v<Recent, core_client::files::Recent>);

TEST(ReadRecentAndRegistered, TakeTheirDefaults) {
  const Recent bare{.id = "f1", .name = "plan.docx", .by = "Ema", .folder = "/", .place = "Knihovna"};
  expect_reads<Recent>({
      {R"({"id":"f1","name":"plan.docx","by":"Ema","folder":"/","place":"Knihovna"})", bare},
      {R"(["f1","plan.docx",null,"Ema","",null,"/","Knihovna"])", bare},
  });
  expect_reads<Registered>({
      {R"({"name":"poll","takes":"otázka","what":"Anketa","ready":true})",
       Registered{.name = "poll", .takes = "otázka", .what = "Anketa", .ready = true}},
      {R"(["poll","","",false,"Jen v kanálech"])",
       Registered{.name = "poll", .ready = false, .why = "Jen v kanálech"}},
  });
  EXPECT_TRUE(json::read<std::vector<Registered>>("[]").value().empty());
}

TEST(ReadChannelsAndHooks, TakeTheirDefaults) {
  expect_reads<Channel>({
      {R"({"id":1,"name":"c","inside":true,"members":4})",
       Channel{.id = 1, .name = "c", .inside = true, .members = 4}},
      {R"([1,"c","t",false,4,true,9])",
       Channel{.id = 1, .name = "c", .topic = "t", .members = 4, .private_ = true, .team = 9}},
  });
  expect_reads<Hook>({{R"({"id":1,"name":"CI","note":"x"})", Hook{1, "CI"}}, {R"([1,"CI"])", Hook{1, "CI"}}});
  expect_reads<OutHook>({{R"({"url":"https://x","id":2})", OutHook{2, "https://x"}}});
  EXPECT_TRUE(json::read<std::vector<Hook>>("[]").value().empty());
}

TEST(ReadRecentChannelAndHookRecords, RefuseBrokenInput) {
  expect_refusals({
      {failure_of<Recent>, R"({"id":1,"name":"n","by":"b","folder":"f","place":"p"})",
       "invalid type: integer `1`, expected a string"},
      {failure_of<Recent>, R"(["f1","n"])", "invalid length 3, expected struct Recent with 9 elements"},
      {failure_of<Recent>, R"({"id":"f","name":"n","by":"b","place":"p"})", "missing field `folder`"},
      {failure_of<Registered>, R"({"name":"n","takes":"","what":""})", "missing field `ready`"},
      {failure_of<std::vector<Registered>>, R"({})", "invalid type: map, expected a sequence"},
      {failure_of<Channel>, R"({"id":1,"name":"c","inside":true})", "missing field `members`"},
      {failure_of<Channel>, R"({"id":1,"name":"c"})", "missing field `inside`"},
      {failure_of<Channel>, R"([1,"c"])", "invalid length 3, expected struct Channel with 7 elements"},
      {failure_of<Hook>, R"({"id":"1","name":"CI"})", "invalid type: string \"1\", expected i64"},
      {failure_of<OutHook>, R"({"id":1})", "missing field `url`"},
      {failure_of<std::vector<Hook>>, R"({"id":1,"name":"CI"})", "invalid type: map, expected a sequence"},
  });
}

}  // namespace
}  // namespace zel_model
