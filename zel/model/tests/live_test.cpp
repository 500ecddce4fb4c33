#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <span>

#include "lib/json/json.h"
#include "zel/model/live.h"

namespace {

using namespace zel_model;

std::string failure_of(std::string_view frame) {
  auto live = Live::deserialize(frame);
  return live ? std::string("read") : live.error().text();
}

const Who kEma{1, "Ema"};
constexpr std::string_view kEmaJson = R"({"id":1,"name":"Ema"})";

struct Reading {
  std::string frame;
  Live expected;
};

// Reads each frame of a table; gives the kinds read, so a table can show that it covers them all.
std::set<std::size_t> expect_reads(std::span<const Reading> cases) {
  std::set<std::size_t> kinds;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    auto live = Live::deserialize(c.frame);
    EXPECT_TRUE(live) << live.error().text();
    if (!live)
      continue;
    EXPECT_TRUE(*live == c.expected);
    kinds.insert(live->index());
  }
  return kinds;
}

TEST(ReadLiveFrame, ReadsEveryKind) {
  Live::Message message{7,
                        8,
                        kEma,
                        {UserId{2}, UserId{-3}},
                        "hi",
                        100,
                        {File{4, "a.txt", 12}},
                        std::nullopt,
                        true,
                        true,
                        "added",
                        Who{2, "Jan"},
                        Notify::Interrupt};
  const Reading cases[] = {
      {fmt::format(
           R"({{"t":"message","thread":7,"id":8,"author":{},"mentions":[2,-3],"body":"hi","at":100,)"
           R"("files":[{{"id":4,"name":"a.txt","bytes":12}}],"screen":null,"machine":true,"action":true,)"
           R"("event":"added","about":[2,"Jan"],"notify":"interrupt"}})",
           kEmaJson),
       message},
      {R"({"t":"thread-state","thread":1,"state":"closed","who":null})",
       Live::ThreadState{1, "closed", std::nullopt}},
      {fmt::format(R"({{"online":true,"who":{},"t":"presence"}})", kEmaJson), Live::Presence{kEma, true}},
      {fmt::format(R"({{"t":"typing","thread":3,"who":{}}})", kEmaJson), Live::Typing{3, kEma}},
      {R"({"t":"message-edited","id":1,"body":"b","edited_at":5})", Live::MessageEdited{1, "b", 5}},
      {R"({"t":"message-deleted","id":-42})", Live::MessageDeleted{-42}},
      {R"({"t":"view-changed","id":1,"screen":{"root":["pending","r"],"facts":{}}})",
       Live::ViewChanged{1, Screen{Shown::Pending{"r"}, {}, {}}}},
      {fmt::format(R"({{"t":"reacted","message":1,"emoji":"+1","who":{},"on":false}})", kEmaJson),
       Live::Reacted{1, "+1", kEma, false, Notify::Nothing}},
      {R"({"t":"spaces-changed","anything":[1,{"x":null}]})", Live::SpacesChanged{}},
      {R"({"t":"pinned","message":9})", Live::Pinned{9, std::nullopt}},
      {fmt::format(R"({{"t":"status-changed","who":{},"status":"away","ooo":""}})", kEmaJson),
       Live::StatusChanged{kEma, "away", "", ""}},
      {R"({"t":"topic-changed","space":-1,"topic":""})", Live::TopicChanged{-1, ""}},
      {R"({"t":"call-changed","thread":2,"tile":{"id":5,"kind":"audio","state":"live","started_by":[1,"Ema"],"started_at":9}})",
       Live::CallChanged{2, CallTile{5, "audio", "live", kEma, 9, std::nullopt, {}, {}, std::nullopt}}},
      {fmt::format(R"({{"t":"seen","space":4,"who":{}}})", kEmaJson), Live::Seen{4, kEma}},
      {R"({"t":"tabs-changed","space":12})", Live::TabsChanged{12}},
      {fmt::format(R"({{"t":"call-ringing","thread":1,"call":5,"from":{},"kind":"hologram","url":"u"}})",
                   kEmaJson),
       Live::CallRinging{1, 5, kEma, "hologram", "u"}},
      {fmt::format(R"({{"t":"nudge","thread":1,"author":{},"body":"psst","notify":{{"quietly":null}}}})",
                   kEmaJson),
       Live::Nudge{1, kEma, "psst", Notify::Quietly}},
      {fmt::format(R"({{"t":"meeting-invited","meeting":1,"title":"T","start":60,"from":{}}})", kEmaJson),
       Live::MeetingInvited{1, "T", 60, kEma, Notify::Nothing}},
      {R"({"t":"meeting-changed","meeting":3})", Live::MeetingChanged{3}},
      {R"({"t":"game-changed","space":3})", Live::GameChanged{3}},
      {R"(["poll-changed",5,7])", Live::PollChanged{5, 7}},
      {R"( ["files-changed"] )", Live::FilesChanged{}},
      {fmt::format(R"({{"t":"chat-last","space":3,"last":{{"id":1,"author":{},"text":"x","at":2}}}})",
                   kEmaJson),
       Live::ChatLast{3, Last{1, kEma, "x", 2, false}}},
  };
  EXPECT_EQ(expect_reads(cases).size(), std::variant_size_v<Live::variant>);
}

TEST(ReadLiveFrame, FillsDefaultsAndNoneInBothForms) {
  const Live::Message bare{7,     8,     kEma, {},           "hi",           100, {}, std::nullopt,
                           false, false, "",   std::nullopt, Notify::Nothing};
  const Reading cases[] = {
      {fmt::format(R"({{"t":"message","thread":7,"id":8,"author":{},"body":"hi","at":100}})", kEmaJson),
       bare},
      {fmt::format(
           R"({{"t":"message","thread":7,"id":8,"author":{},"body":"hi","at":100,"about":null,"screen":null}})",
           kEmaJson),
       bare},
      {R"(["message",7,8,[1,"Ema"],[],"hi",100])", bare},
      {R"(["message-deleted",42])", Live::MessageDeleted{42}},
      {R"(["pinned",9,null])", Live::Pinned{9, std::nullopt}},
      {R"(["chat-last",3])", Live::ChatLast{3, std::nullopt}},
      {R"(["thread-state",1,"open",[2,"Jan"]])", Live::ThreadState{1, "open", Who{2, "Jan"}}},
      {fmt::format(R"({{"t":"reacted","message":1,"emoji":"+1","who":{},"on":true,"notify":"quietly"}})",
                   kEmaJson),
       Live::Reacted{1, "+1", kEma, true, Notify::Quietly}},
      {fmt::format(R"({{"t":"status-changed","who":{},"status":"x"}})", kEmaJson),
       Live::StatusChanged{kEma, "x", "", std::nullopt}},
      {fmt::format(R"({{"t":"status-changed","who":{},"status":"x","ooo":null}})", kEmaJson),
       Live::StatusChanged{kEma, "x", "", std::nullopt}},
      {R"(["status-changed",[1,"Ema"],"busy","in a call"])",
       Live::StatusChanged{kEma, "busy", "in a call", std::nullopt}},
      {R"({"t":"call-changed","thread":2,"tile":null})", Live::CallChanged{2, std::nullopt}},
      {R"(["call-changed",2])", Live::CallChanged{2, std::nullopt}},
      {R"(["meeting-invited",1,"T",60,[1,"Ema"]])", Live::MeetingInvited{1, "T", 60, kEma, Notify::Nothing}},
      {R"(["meeting-invited",1,"T",60,[1,"Ema"],{"interrupt":{}}])",
       Live::MeetingInvited{1, "T", 60, kEma, Notify::Interrupt}},
      {R"({"t":"tabs-changed","space":9223372036854775807})", Live::TabsChanged{9223372036854775807}},
      {R"({"t":"tabs-changed","space":-9223372036854775808})",
       Live::TabsChanged{std::numeric_limits<std::int64_t>::min()}},
      {R"({"space":12,"t":"tabs-changed","space2":{"a":[{"b":[]}]}})", Live::TabsChanged{12}},
      {"\t\r\n {\"t\":\"spaces-changed\"} \n", Live::SpacesChanged{}},
  };
  expect_reads(cases);
}

constexpr std::string_view kAllTags =
    "one of `message`, `thread-state`, `presence`, `typing`, `message-edited`, `message-deleted`, "
    "`view-changed`, "
    "`reacted`, `spaces-changed`, `pinned`, `status-changed`, `topic-changed`, `call-changed`, `seen`, "
    "`tabs-changed`, `call-ringing`, `nudge`, `meeting-invited`, `meeting-changed`, `game-changed`, "
    "`poll-changed`, `files-changed`, `chat-last`";

// Frames the socket drops, with the reason each one gives.
TEST(ReadLiveFrame, RefusesFramesThatDoNotRead) {
  struct Case {
    std::string frame;
    std::string message;
  };
  const Case cases[] = {
      // The envelope.
      {R"({"t":"Typing"})",
       fmt::format("unknown variant `Typing`, expected {} at line 1 column 13", kAllTags)},
      {R"({"t":"typing "})",
       fmt::format("unknown variant `typing `, expected {} at line 1 column 14", kAllTags)},
      {R"(["hologram-changed",1])",
       fmt::format("unknown variant `hologram-changed`, expected {} at line 1 column 19", kAllTags)},
      {"{}", "missing field `t` at line 1 column 2"},
      {"[]", "missing field `t` at line 1 column 2"},
      {R"({"space":1})", "missing field `t` at line 1 column 11"},
      {R"({"t":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 6"},
      {R"([null])", "invalid type: null, expected variant identifier at line 1 column 5"},
      {R"("typing")",
       "invalid type: string \"typing\", expected internally tagged enum Live at line 1 column 8"},
      {"12", "invalid type: integer `12`, expected internally tagged enum Live at line 1 column 2"},
      {"null", "invalid type: null, expected internally tagged enum Live at line 1 column 4"},
      {R"({"t":"seen","t":"seen"})", "duplicate field `t` at line 1 column 15"},
      {R"({"t":"seen","t":"pinned"})", "duplicate field `t` at line 1 column 15"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"}", "expected value at line 1 column 1"},
      {R"({"t":"spaces-changed"} x)", "trailing characters at line 1 column 24"},
      {R"({"t":"spaces-changed"}{})", "trailing characters at line 1 column 23"},
      {R"({"t":"spaces-changed",})", "trailing comma at line 1 column 23"},
      {R"({"t":"spaces-changed")", "EOF while parsing an object at line 1 column 21"},
      {R"({"t" "seen"})", "expected `:` at line 1 column 6"},
      {R"({t:1})", "key must be a string at line 1 column 2"},
      {R"({"t":"seen" "who":1})", "expected `,` or `}` at line 1 column 13"},
      // Field readers: the first failure of the kind, without a position.
      {R"({"t":"tabs-changed"})", "missing field `space`"},
      {R"(["tabs-changed"])", "invalid length 0, expected struct variant Live::TabsChanged with 1 element"},
      {R"(["tabs-changed",12,13])", "invalid length 2, expected 1 element in sequence"},
      {R"(["spaces-changed",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["message",7,8,[1,"Ema"]])",
       "invalid length 4, expected struct variant Live::Message with 13 elements"},
      {R"(["message-deleted"])",
       "invalid length 0, expected struct variant Live::MessageDeleted with 1 element"},
      {R"(["message-deleted",42,43])", "invalid length 2, expected 1 element in sequence"},
      {R"(["pinned",9])", "invalid length 1, expected struct variant Live::Pinned with 2 elements"},
      {R"(["meeting-invited",1,"T",60,[1,"E"],"nothing",0])",
       "invalid length 6, expected 5 elements in sequence"},
      {R"(["status-changed",[1,"E"]])",
       "invalid length 1, expected struct variant Live::StatusChanged with 4 elements"},
      {R"({"t":"reacted","message":1,"emoji":"x","who":[1,"E"]})", "missing field `on`"},
      {R"({"t":"call-ringing","thread":1,"call":5,"from":[1,"E"],"kind":"audio"})", "missing field `url`"},
      {R"({"t":"meeting-invited"})", "missing field `meeting`"},
      {R"({"t":"poll-changed"})", "missing field `thread`"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"screen":{"root":["pending","r"]}})",
       "missing field `facts`"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"mentions":null})",
       "invalid type: null, expected a sequence"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"files":null})",
       "invalid type: null, expected a sequence"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"event":null})",
       "invalid type: null, expected a string"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"machine":null})",
       "invalid type: null, expected a boolean"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"notify":null})",
       "invalid type: null, expected string or map"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"mentions":["2"]})",
       "invalid type: string \"2\", expected i64"},
      {R"({"t":"message","thread":1,"id":2,"author":{"id":1},"body":"b","at":3})", "missing field `name`"},
      {R"({"t":"message","thread":1,"id":2,"author":[1],"body":"b","at":3})",
       "invalid length 1, expected struct Who with 2 elements"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E",3],"body":"b","at":3})",
       "invalid length 3, expected 2 elements in sequence"},
      {R"({"t":"message","thread":1,"id":2,"author":"Ema","body":"b","at":3})",
       "invalid type: string \"Ema\", expected struct Who"},
      {R"({"t":"message","thread":1,"id":2,"author":[1,"E"],"body":"b","at":3,"files":[{"id":1,"name":"f"}]})",
       "missing field `bytes`"},
      {R"({"t":"view-changed","id":1,"screen":null})", "invalid type: null, expected struct Screen"},
      {R"({"t":"view-changed","id":1})", "missing field `screen`"},
      {R"({"t":"chat-last","space":1,"last":{"id":1,"author":[1,"E"],"text":"x"}})", "missing field `at`"},
      {R"({"t":"chat-last","space":1,"last":"x"})", "invalid type: string \"x\", expected struct Last"},
      {R"({"t":"seen","space":1,"who":[1,"E"],"space":1})", "duplicate field `space`"},
      {R"({"t":"status-changed","who":[1,"E"],"status":"a","status":"a"})", "duplicate field `status`"},
      {R"({"t":"status-changed","who":[1,"E"],"status":"a","ooo":null,"ooo":"x"})", "duplicate field `ooo`"},
      {R"({"t":"status-changed","who":[1,"E"],"status":"a","note":null})",
       "invalid type: null, expected a string"},
      {R"({"t":"call-changed","thread":1,"tile":null,"tile":null})", "duplicate field `tile`"},
      {R"({"t":"call-changed","thread":1,"tile":[1,"audio","live",[1,"E"]]})",
       "invalid length 4, expected struct CallTile with 9 elements"},
      {R"({"t":"presence","who":[1,"E"],"online":1})", "invalid type: integer `1`, expected a boolean"},
      {R"({"t":"presence","who":[1,"E"],"online":"true"})",
       "invalid type: string \"true\", expected a boolean"},
      {R"({"t":"meeting-invited","meeting":1,"title":"T","start":1,"from":[1,"E"],"notify":null})",
       "invalid type: null, expected string or map"},
      {R"({"t":"nudge","thread":1,"author":[1,"E"],"body":"b","notify":"INTERRUPT"})",
       "unknown variant `INTERRUPT`, expected one of `interrupt`, `quietly`, `nothing`"},
      {R"({"t":"nudge","thread":1,"author":[1,"E"],"body":"b","notify":{}})",
       "invalid value: map, expected map with a single key"},
      {R"({"t":"nudge","thread":1,"author":[1,"E"],"body":"b","notify":{"interrupt":null,"quietly":null}})",
       "invalid value: map, expected map with a single key"},
      {R"({"t":"nudge","thread":1,"author":[1,"E"],"body":"b","notify":{"interrupt":1}})",
       "invalid type: integer `1`, expected unit"},
      {R"({"t":"nudge","thread":1,"author":[1,"E"],"body":"b","notify":3})",
       "invalid type: integer `3`, expected string or map"},
      // Integers: exact, signed 64-bit.
      {R"({"t":"tabs-changed","space":12.0})", "invalid type: floating point `12.0`, expected i64"},
      {R"({"t":"tabs-changed","space":"12"})", "invalid type: string \"12\", expected i64"},
      {R"({"t":"tabs-changed","space":-0})", "invalid type: floating point `-0.0`, expected i64"},
      {R"({"t":"tabs-changed","space":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"t":"tabs-changed","space":-9223372036854775809})",
       "invalid type: floating point `-9223372036854776000.0`, expected i64"},
      {R"({"t":"tabs-changed","space":18446744073709551616})",
       "invalid type: floating point `18446744073709552000.0`, expected i64"},
      {R"({"t":"tabs-changed","space":5e3})", "invalid type: floating point `5000.0`, expected i64"},
      {R"({"t":"tabs-changed","space":null})", "invalid type: null, expected i64"},
      {R"({"t":"tabs-changed","space":[12]})", "invalid type: sequence, expected i64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(failure_of(c.frame), c.message);
  }
}

std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

// Frames a broken or hostile peer might send. None may throw, crash or read.
TEST(ReadLiveFrame, RefusesHostileFrames) {
  struct Case {
    std::string frame;
    std::string message;
  };
  const Case cases[] = {
      {fmt::format(R"({{"t":"seen","x":{}}})", nested(126)), "missing field `space`"},
      {fmt::format(R"({{"t":"seen","x":{}}})", nested(127)), "recursion limit exceeded at line 1 column 143"},
      {fmt::format(R"(["seen",{}])", nested(200)), "recursion limit exceeded at line 1 column 135"},
      {fmt::format(R"({{"x":{}}})", nested(100000)), "recursion limit exceeded at line 1 column 132"},
      {nested(100000), "invalid type: sequence, expected variant identifier at line 1 column 1"},
      {std::string(100000, '{'), "key must be a string at line 1 column 2"},
      {R"({"t":"tabs-changed","space":1e400})", "number out of range at line 1 column 33"},
      {R"({"t":"tabs-changed","space":-1e400})", "number out of range at line 1 column 34"},
      {fmt::format(R"({{"t":"tabs-changed","space":{}}})", std::string(5000, '9')),
       "number out of range at line 1 column 5028"},
      {fmt::format(R"({{"t":"tabs-changed","space":{}}})", std::string(30, '9')),
       "invalid type: floating point `1000000000000000000000000000000.0`, expected i64"},
      {R"({"t":"tabs-changed","space":01})", "invalid number at line 1 column 30"},
      {R"({"t":"tabs-changed","space":1.})", "invalid number at line 1 column 31"},
      {R"({"t":"tabs-changed","space":+1})", "expected value at line 1 column 29"},
      {R"({"t":"tabs-changed","space":NaN})", "expected value at line 1 column 29"},
      {R"({"t":"tabs-changed","space":tru})", "expected ident at line 1 column 32"},
      {"{\"t\":\"seen\xff\"}", "invalid unicode code point at line 1 column 12"},
      {"{\"t\":\"se\x01en\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 9"},
      {R"({"t":"s\ud800"})", "unexpected end of hex escape at line 1 column 14"},
      {R"({"t":"s\ud800\u0041"})", "lone leading surrogate in hex escape at line 1 column 19"},
      {R"({"t":"s\u12"})", "invalid escape at line 1 column 12"},
      {R"({"t":"s\q"})", "invalid escape at line 1 column 9"},
      {R"({"t":"seen)", "EOF while parsing a string at line 1 column 10"},
      {R"(["seen",1,)", "EOF while parsing a value at line 1 column 10"},
      {R"(["seen",1)", "EOF while parsing a list at line 1 column 9"},
      {std::string("{\"t\":\"seen\"\0}", 13), "expected `,` or `}` at line 1 column 12"},
      {R"({"t":"seen","space":1,"who":[1,"E"],"space":2,"t":"seen"})",
       "duplicate field `t` at line 1 column 49"},
      {R"({"t":["seen"]})", "invalid type: sequence, expected variant identifier at line 1 column 5"},
      {R"({"t":{"seen":null}})", "invalid type: map, expected variant identifier at line 1 column 5"},
      {R"({"t":"tabs-changed","space":true})", "invalid type: boolean `true`, expected i64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.substr(0, 80));
    EXPECT_EQ(failure_of(c.frame), c.message);
  }
}

// A screen nests through the children of its shown nodes, two levels a generation; the nesting
// limit of the frame bounds it, so a very deep tree is refused rather than read.
std::string screen_chain(std::size_t generations) {
  std::string shown = R"({"shown":"pending","id":"leaf"})";
  for (std::size_t i = 0; i < generations; ++i) {
    shown = fmt::format(R"({{"shown":"node","id":"n{}","node":["Text","t"],"children":[{}]}})", i, shown);
  }
  return fmt::format(R"({{"t":"view-changed","id":1,"screen":{{"root":{},"facts":{{}}}}}})", shown);
}

TEST(ReadLiveFrame, ReadsScreensUpToTheNestingLimit) {
  auto deep = Live::deserialize(screen_chain(62));
  ASSERT_TRUE(deep) << deep.error().text();
  const Shown* shown = &std::get<Live::ViewChanged>(*deep).screen.root;
  std::size_t generations = 0;
  while (const auto* node = std::get_if<Shown::Node>(shown)) {
    shown = &node->children.at(0);
    ++generations;
  }
  EXPECT_EQ(generations, 62u);
  EXPECT_TRUE(std::holds_alternative<Shown::Pending>(*shown));

  auto too_deep = Live::deserialize(screen_chain(63));
  ASSERT_FALSE(too_deep);
  EXPECT_TRUE(too_deep.error().message() == "recursion limit exceeded") << too_deep.error().text();
}

// Every cut and every single-byte change of valid frames is read or refused, never more.
TEST(ReadLiveFrame, SurvivesCutAndMangledFrames) {
  const std::string frames[] = {
      R"({"t":"message","thread":7,"id":8,"author":[1,"Ema"],"mentions":[2],"body":"h\u00e9","at":1,"files":[[4,"a",1]],)"
      R"("screen":{"root":{"shown":"node","id":"a","node":["Kv",[["k",{"@":"metric:cpu/15m"}]]],)"
      R"("prose":[["item","1.",true,[["x","link","u"]]]],"plot":{"xs":["a"],"ys":[[1.5,null]]}},)"
      R"("facts":{"metric:cpu/15m":{"value":[1,-2],"read_at":"t","tone":{"busy":null}}}},"notify":"interrupt"})",
      R"(["call-changed",2,[5,"audio","live",{"id":1,"name":"E"},9,null,[[2,"J"]],[],"https://r"]])",
  };
  const char replacements[] = {'"', '{', '}', '[', ']', ',',  ':',    '\\',
                               '0', '-', 'e', '.', 'n', '\0', '\xff', ' '};
  std::size_t refused = 0;
  for (const auto& frame : frames) {
    ASSERT_TRUE(Live::deserialize(frame)) << failure_of(frame);
    for (std::size_t cut = 0; cut < frame.size(); ++cut) {
      auto live = Live::deserialize(std::string_view(frame).substr(0, cut));
      ASSERT_FALSE(live);
      EXPECT_FALSE(live.error().message().empty());
    }
    for (std::size_t at = 0; at < frame.size(); ++at) {
      for (char c : replacements) {
        std::string mangled = frame;
        mangled[at] = c;
        auto live = Live::deserialize(mangled);
        if (!live) {
          ++refused;
          EXPECT_FALSE(live.error().message().empty());
        }
      }
    }
  }
  EXPECT_GT(refused, 0u);
}

}  // namespace
