#include "zel/model/replies.h"

#include <gtest/gtest.h>

#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_refusals;

template <auto Read>
std::string failure_via(std::string_view body) {
  auto read = Read(body);
  return read ? std::string("read") : read.error().text();
}

TEST(ReadReplies, ReadEachReplyWholeWithItsRecord) {
  expect_refusals({
      {failure_via<read_me>, R"({"id":1,"domains":[]} )", "read"},
      {failure_via<read_me>, R"({"id":1,"domains":[]} x)", "trailing characters at line 1 column 23"},
      {failure_via<read_settings>, "{}\n", "read"},
      {failure_via<read_settings>, "null", "invalid type: null, expected struct Settings at line 1 column 4"},
      {failure_via<read_rows>, "[]", "read"},
      {failure_via<read_rows>, "{}", "invalid type: map, expected a sequence at line 1 column 0"},
      {failure_via<read_conversation>, "[]",
       "invalid length 1, expected struct Conversation with 17 elements at line 1 column 2"},
      {failure_via<read_chat>, R"({"space":1,"messages":[]})", "read"},
      {failure_via<read_feed>, R"({"space":1,"name":"n","items":[]})", "read"},
      {failure_via<read_places>, R"([["team",1,"n","",2,true]])", "read"},
      {failure_via<read_file_hits>, R"({"library":[],"attached":[]})", "read"},
      {failure_via<read_people>, R"([[0,"Ema","offline","Offline","",false]])", "read"},
      {failure_via<read_hits>, "[]", "read"},
      {failure_via<read_activity>, R"({"unread":0,"items":[]})", "read"},
      {failure_via<read_call_records>, "[]", "read"},
      {failure_via<read_pinned>, "[]", "read"},
      {failure_via<read_card>, "[4]", "read"},
      {failure_via<read_agenda>, R"(["ok"])", "read"},
      {failure_via<read_free_busy>, R"([[1,[]]])", "read"},
      {failure_via<read_occurrences>, "[]", "read"},
      {failure_via<read_game>, R"([1,"k","t","invited",[1,"A"],[2,"B"]])", "read"},
      {failure_via<read_filed>, "[]", "read"},
      {failure_via<read_devices>, R"({"devices":[]})", "read"},
      {failure_via<read_versions>, "[]", "read"},
      {failure_via<read_commands>, "[]", "read"},
      {failure_via<read_commands>, "{}", "invalid type: map, expected a sequence at line 1 column 0"},
      {failure_via<read_members>, "[[false,1,\"Ema\"]]", "read"},
      {failure_via<read_team_listings>, "[]", "read"},
      {failure_via<read_team_channels>, "[]", "read"},
      {failure_via<read_deleted_channels>, "[]", "read"},
      {failure_via<read_channel_weeks>, R"([["c",[1,2]]])", "read"},
      {failure_via<read_tabs>, "[]", "read"},
      {failure_via<read_channels>, "[]", "read"},
      {failure_via<read_hooks>, "[] ", "read"},
      {failure_via<read_hooks>, "[],", "trailing characters at line 1 column 3"},
      {failure_via<read_out_hooks>, "[]", "read"},
  });
}

}  // namespace
}  // namespace zel_model
