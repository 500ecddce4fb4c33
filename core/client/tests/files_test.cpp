#include "core/client/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/client/json_text.h"

namespace {

namespace files = core_client::files;
using files::PolicyReply;

// Records what the files client asks for and answers from a script.
struct Recorder : files::FilesTransport {
  struct Call {
    std::string op;
    std::string url;
    std::string body;  // JSON text or the raw bytes
    std::vector<core_client::http::Header> headers;
    std::uint64_t ceiling = 0;
  };
  std::vector<Call> calls;
  std::vector<files::Result<std::string>> replies;  // in order; missing: "{}"
  std::optional<PolicyReply> policy_reply;

  files::Result<std::string> next() {
    if (calls.size() <= replies.size())
      return replies[calls.size() - 1];
    return std::string("{}");
  }
  files::Result<std::string> get(std::string_view url) override {
    calls.push_back({"GET", std::string(url), {}, {}, 0});
    return next();
  }
  files::Result<std::string> post_json(std::string_view url, const json::Value& body) override {
    calls.push_back({"POST", std::string(url), core_client::to_text(body), {}, 0});
    return next();
  }
  PolicyReply post_json_policy(std::string_view url, const json::Value& body) override {
    calls.push_back({"POST policy", std::string(url), core_client::to_text(body), {}, 0});
    return policy_reply.value_or(PolicyReply{PolicyReply::Body{"{}"}});
  }
  files::Result<std::string> post_bytes(std::string_view url,
                                        const std::vector<core_client::http::Header>& headers,
                                        std::string_view body) override {
    calls.push_back({"POST bytes", std::string(url), std::string(body), headers, 0});
    return next();
  }
  files::Result<std::string> get_bytes(std::string_view url, std::uint64_t max) override {
    calls.push_back({"GET bytes", std::string(url), {}, {}, max});
    return next();
  }
};

const std::string B = "https://s";
const std::string L = "https://s/files/libraries/lib%201";

TEST(FilesRequests, EachOperationAsksForItsAddressAndBody) {
  struct Case {
    std::string name;
    std::function<void(Recorder&)> run;
    std::string op;
    std::string url;
    std::string body;
  };
  const std::string lib = "lib 1";
  const Case cases[] = {
      {"list_folder", [&](Recorder& t) { (void)files::list_folder(t, B, lib, "me", ""); }, "GET",
       L + "?who=me&folder="},
      {"places", [&](Recorder& t) { (void)files::places(t, B, lib, "a b", "f/1"); }, "GET",
       L + "/places?who=a%20b&folder=f%2F1"},
      {"versions", [&](Recorder& t) { (void)files::versions(t, B, lib, "i", "w"); }, "GET",
       L + "/items/i/versions?who=w"},
      {"history", [&](Recorder& t) { (void)files::history(t, B, lib, "i", "w"); }, "GET",
       L + "/items/i/history?who=w"},
      {"me", [&](Recorder& t) { (void)files::me(t, B); }, "GET", B + "/files/me"},
      {"home", [&](Recorder& t) { (void)files::home(t, B); }, "GET", B + "/files/home"},
      {"search", [&](Recorder& t) { (void)files::search(t, B, "a&b"); }, "GET", B + "/files/search?q=a%26b"},
      {"item_url", [&](Recorder& t) { (void)files::item_url(t, B, lib, "i", "w", std::nullopt); },
       "GET bytes", L + "/items/i?who=w"},
      {"item_url 3", [&](Recorder& t) { (void)files::item_url(t, B, lib, "i", "w", 3); }, "GET bytes",
       L + "/items/i?who=w&version=3"},
      {"item_url -1", [&](Recorder& t) { (void)files::item_url(t, B, lib, "i", "w", -1); }, "GET bytes",
       L + "/items/i?who=w&version=-1"},
      {"edit_url", [&](Recorder& t) { (void)files::edit_url(t, B, lib, "i"); }, "POST", L + "/items/i/edit",
       "{}"},
      {"create_folder", [&](Recorder& t) { (void)files::create_folder(t, B, lib, "p", "N"); }, "POST",
       L + "/folder", R"({"parent":"p","name":"N"})"},
      {"rename", [&](Recorder& t) { (void)files::rename(t, B, lib, "a b", "x"); }, "POST",
       L + "/items/a%20b/rename", R"({"name":"x"})"},
      {"copy", [&](Recorder& t) { (void)files::move_or_copy(t, B, lib, "i", "d", true); }, "POST",
       L + "/items/i/copy", R"({"parent":"d"})"},
      {"move", [&](Recorder& t) { (void)files::move_or_copy(t, B, lib, "i", "d", false); }, "POST",
       L + "/items/i/move", R"({"parent":"d"})"},
      {"sharing", [&](Recorder& t) { (void)files::sharing(t, B, lib, "i"); }, "GET", L + "/items/i/sharing"},
      {"list_links", [&](Recorder& t) { (void)files::list_links(t, B, lib, "i", "w"); }, "GET",
       L + "/items/i/links?who=w"},
      {"policy", [&](Recorder& t) { (void)files::policy(t, B, "a b"); }, "GET",
       B + "/files/policy?who=a%20b"},
      {"grant group", [&](Recorder& t) { (void)files::grant(t, B, lib, "i", "group", "g1", true); }, "POST",
       L + "/items/i/share", R"({"group":"g1","access":"edit"})"},
      {"grant Group", [&](Recorder& t) { (void)files::grant(t, B, lib, "i", "Group", "g1", false); }, "POST",
       L + "/items/i/share", R"({"account":"g1","access":"read"})"},
      {"revoke_share", [&](Recorder& t) { (void)files::revoke_share(t, B, lib, "i j", "a/b"); }, "POST",
       L + "/items/i%20j/share/a%2Fb/revoke", "{}"},
      {"revoke_link", [&](Recorder& t) { (void)files::revoke_link(t, B, lib, "l"); }, "POST",
       L + "/links/l/revoke", "{}"},
      {"set_label", [&](Recorder& t) { (void)files::set_label(t, B, lib, "i", ""); }, "POST",
       L + "/items/i/label", R"({"label":""})"},
      {"set_confidential", [&](Recorder& t) { (void)files::set_confidential(t, B, lib, "i", false); }, "POST",
       L + "/items/i/confidential", R"({"on":false})"},
      {"create_link",
       [&](Recorder& t) {
         json::Value body = json::Value::object();
         body["gives"] = "read";
         body["days"] = nullptr;
         (void)files::create_link(t, B, lib, "i", body);
       },
       "POST policy", L + "/items/i/links", R"({"gives":"read","days":null})"},
      {"keeping", [&](Recorder& t) { (void)files::keeping(t, B, lib, "w"); }, "GET", L + "/keeping?who=w"},
      {"list_trash", [&](Recorder& t) { (void)files::list_trash(t, B, lib, "a&b"); }, "GET",
       L + "/trash?who=a%26b"},
      {"set_retention none", [&](Recorder& t) { (void)files::set_retention(t, B, lib, std::nullopt); },
       "POST", L + "/retention", R"({"days":null})"},
      {"set_retention 30", [&](Recorder& t) { (void)files::set_retention(t, B, lib, 30); }, "POST",
       L + "/retention", R"({"days":30})"},
      {"place_hold library", [&](Recorder& t) { (void)files::place_hold(t, B, lib, std::nullopt, "x"); },
       "POST", L + "/hold", R"({"item":null,"reason":"x"})"},
      {"place_hold empty", [&](Recorder& t) { (void)files::place_hold(t, B, lib, std::string(), "x"); },
       "POST", L + "/hold", R"({"item":"","reason":"x"})"},
      {"lift_hold", [&](Recorder& t) { (void)files::lift_hold(t, B, lib, "h 1"); }, "POST",
       L + "/holds/h%201/lift", "{}"},
      {"trash", [&](Recorder& t) { (void)files::trash(t, B, lib, "i"); }, "POST", L + "/items/i/trash", "{}"},
      {"restore_item", [&](Recorder& t) { (void)files::restore_item(t, B, lib, "i"); }, "POST",
       L + "/items/i/restore", "{}"},
      {"purge", [&](Recorder& t) { (void)files::purge(t, B, lib, "i"); }, "POST", L + "/items/i/purge", "{}"},
      {"resolve_alarm", [&](Recorder& t) { (void)files::resolve_alarm(t, B, lib, "a", false); }, "POST",
       L + "/alarms/a/resolve", R"({"restore":false})"},
      {"restore_library", [&](Recorder& t) { (void)files::restore_library(t, B, lib, -7); }, "POST",
       L + "/restore", R"({"at":-7})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder t;
    c.run(t);
    ASSERT_GE(t.calls.size(), 1u);
    EXPECT_EQ(t.calls[0].op, c.op);
    EXPECT_EQ(t.calls[0].url, c.url);
    EXPECT_EQ(t.calls[0].body, c.body);
    if (c.op == "GET bytes") {
      EXPECT_EQ(t.calls[0].ceiling, 67108864u);
    }
  }
}

TEST(FilesReplies, RecordsFailuresAndUnreadableBodies) {
  Recorder ok;
  ok.replies = {
      std::string(R"({"folder":"f","top":"t","path":[{"id":"1","name":"A"}],"items":[["i",false,"n"]]})")};
  auto drive = files::list_folder(ok, B, "l", "w", "f");
  ASSERT_TRUE(drive) << drive.error();
  EXPECT_EQ(drive->items.at(0), (files::DriveItem{"i", false, "n"}));

  Recorder failing;
  failing.replies = {std::unexpected(std::string("server neodpovídá"))};
  EXPECT_EQ(files::list_folder(failing, B, "l", "w", "f").error(), "server neodpovídá");

  Recorder unreadable;
  unreadable.replies = {std::string("{}")};
  EXPECT_EQ(files::list_folder(unreadable, B, "l", "w", "f").error(),
            "nečitelná odpověď: missing field `folder` at line 1 column 2");

  // The people request fails: no half result.
  Recorder people;
  people.replies = {std::string("{}"), std::unexpected(std::string("nope"))};
  EXPECT_EQ(files::sharing(people, B, "l", "i").error(), "nope");

  Recorder edit;
  edit.replies = {std::string(R"({"url":5})")};
  EXPECT_EQ(files::edit_url(edit, B, "l", "i").value(), std::optional<std::string>());
  edit.calls.clear();
  edit.replies = {std::string("<html>")};
  EXPECT_TRUE(files::edit_url(edit, B, "l", "i").error().starts_with("nečitelná odpověď: "));

  Recorder restore;
  restore.replies = {std::string("")};
  EXPECT_EQ(files::restore_library(restore, B, "l", 1).error(),
            "nečitelná odpověď: EOF while parsing a value at line 1 column 0");
}

TEST(FilesReplies, HomeAndSearchNeverFail) {
  Recorder t;
  t.replies = {std::string(
      R"({"recent":[{"id":"a","name":"A","by":"x","folder":"f","place":"p"},7,["b","B",null,"y","", null,"f","p"]]})")};
  auto list = files::home(t, B);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].id, "a");
  EXPECT_EQ(list[1].id, "b");
  for (auto reply :
       {files::Result<std::string>(std::string(R"({"recent":{}})")),
        files::Result<std::string>(std::unexpected(std::string("x"))),
        files::Result<std::string>(std::string("nope")),
        files::Result<std::string>(std::string(
            R"({"recent":[{"id":"a","name":"A","by":"x","library":null,"folder":"f","place":"p"}]})"))}) {
    Recorder r;
    r.replies = {reply};
    EXPECT_TRUE(files::home(r, B).empty());
  }
  auto ten =
      files::Recent::from_value(*core_client::parse_value(R"(["a","b",null,"c","d",null,"f","p",null,1])"));
  ASSERT_FALSE(ten);
  EXPECT_EQ(ten.error(), "invalid length 10, expected fewer elements in array");
  auto two = files::read_record<files::Recent>(R"(["a","b"])");
  EXPECT_TRUE(two.error().starts_with("invalid length 3, expected struct Recent with 9 elements"))
      << two.error();
}

TEST(PolicyReplies, AreReadByTheirShape) {
  struct Case {
    bool ok;
    std::string body;
    PolicyReply expected;
  };
  const Case cases[] = {
      {false, R"({"policy":"p","why":"w"})", {PolicyReply::Denied{"p", "w"}}},
      {false, R"({"policy":"p"})", {PolicyReply::Denied{"p", ""}}},
      {false, R"({"policy":1})", {PolicyReply::Refused{"server požadavek odmítl"}}},
      {false, "  not allowed\n", {PolicyReply::Refused{"not allowed"}}},
      {false, "", {PolicyReply::Refused{"server požadavek odmítl"}}},
      {true, " anything ", {PolicyReply::Body{" anything "}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(files::read_policy_reply(c.ok, c.body), c.expected);
  }
  Recorder t;
  for (auto [reply, expected] : std::vector<std::pair<PolicyReply, PolicyReply>>{
           {{PolicyReply::Body{R"({"url":"u"})"}}, {PolicyReply::Body{"u"}}},
           {{PolicyReply::Body{"{}"}}, {PolicyReply::Body{""}}},
           {{PolicyReply::Denied{"p", "w"}}, {PolicyReply::Denied{"p", "w"}}},
       }) {
    t.policy_reply = reply;
    EXPECT_EQ(files::create_link(t, B, "l", "i", json::Value::object()), expected);
  }
  t.policy_reply = PolicyReply{PolicyReply::Body{"oops"}};
  auto unreadable = files::create_link(t, B, "l", "i", json::Value::object());
  ASSERT_TRUE(std::holds_alternative<PolicyReply::Refused>(unreadable.value));
  EXPECT_TRUE(std::get<PolicyReply::Refused>(unreadable.value).text.starts_with("nečitelná odpověď: "));
}

TEST(Upload, ChecksTheSizeAndNamesTheFile) {
  const auto folder = std::filesystem::temp_directory_path() / ("files-upload-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  auto make = [&](const std::string& name, std::size_t size) {
    std::ofstream(folder / name, std::ios::binary) << std::string(size, 'z');
    return folder / name;
  };
  Recorder t;
  ASSERT_TRUE(files::upload(t, B, "l", "a b", "p/1", make("zpráva č. 1.txt", 3)));
  ASSERT_EQ(t.calls.size(), 1u);
  EXPECT_EQ(t.calls[0].url, "https://s/files/libraries/l/upload");
  EXPECT_EQ(t.calls[0].body, "zzz");
  EXPECT_EQ(t.calls[0].headers,
            (std::vector<core_client::http::Header>{{"x-zel-who", "a%20b"},
                                                    {"x-zel-name", "zpr%C3%A1va%20%C4%8D.%201.txt"},
                                                    {"x-zel-parent", "p%2F1"}}));
  ASSERT_TRUE(files::upload(t, B, "l", "w", "p", make("empty", 0)));
  EXPECT_EQ(t.calls[1].body, "");
  ASSERT_TRUE(files::upload(t, B, "l", "w", "p", make("limit", 33554432)));
  EXPECT_EQ(t.calls[2].body.size(), 33554432u);
  EXPECT_EQ(files::upload(t, B, "l", "w", "p", make("over", 33554433)).error(), "soubor je větší než 32 MB");
  EXPECT_TRUE(files::read_upload(folder / "missing").error().starts_with("nelze číst soubor: "));
  EXPECT_EQ(t.calls.size(), 3u);
  std::filesystem::remove_all(folder);
}

TEST(PercentEncode, UnreservedStay) {
  EXPECT_EQ(core_client::percent_encode("a b/č~"), "a%20b%2F%C4%8D~");
  EXPECT_EQ(core_client::percent_encode(""), "");
  EXPECT_EQ(core_client::percent_encode("%"), "%25");
  // An item part from someone else's address: escapes undone, then encoded as one segment.
  const std::pair<std::string_view, std::string_view> segments[] = {
      {"a%20b", "a%20b"}, {"a b", "a%20b"}, {"../x", "..%2Fx"}, {"%2E%2e", "%2E%2E"}, {".", "%2E"},
      {"%", "%25"},       {"%4", "%254"},   {"%zz", "%25zz"},   {"%2F", "%2F"},       {"", ""},
  };
  for (const auto& [given, segment] : segments)
    EXPECT_EQ(core_client::item_segment(given), segment) << given;
  EXPECT_EQ(core_client::percent_encode("-._~AZaz09"), "-._~AZaz09");
  EXPECT_EQ(core_client::percent_encode("\n"), "%0A");
  EXPECT_EQ(files::library_url("https://s", "x/y"), "https://s/files/libraries/x%2Fy");
}

TEST(DriveOwnerText, ThreeCases) {
  EXPECT_EQ((files::DriveOwner{files::DriveOwner::Me{}}).text(), "me");
  EXPECT_EQ((files::DriveOwner{files::DriveOwner::Space{42}}).text(), "42");
  EXPECT_EQ((files::DriveOwner{files::DriveOwner::Space{-5}}).text(), "-5");
  EXPECT_EQ((files::DriveOwner{files::DriveOwner::Team{7}}).text(), "team-7");
}

TEST(FilesRecords, ReadingRules) {
  struct Case {
    std::string name;
    std::function<std::string()> read;
    std::string expected;  // "" = reads
  };
  auto error_of = [](auto result) { return result ? std::string() : result.error(); };
  const Case cases[] = {
      {"Drive {}", [&] { return error_of(files::read_record<files::Drive>("{}")); },
       "missing field `folder` at line 1 column 2"},
      {"Drive null alarm",
       [&] {
         return error_of(files::read_record<files::Drive>(
             R"({"folder":"f","top":"t","path":[],"items":[],"alarm":null})"));
       },
       ""},
      {"Drive alarm twice",
       [&] {
         return error_of(files::read_record<files::Drive>(
             R"({"folder":"f","top":"t","path":[],"items":[],"alarm":null,"alarm":null})"));
       },
       "duplicate field `alarm`"},
      {"Drive positional", [&] { return error_of(files::read_record<files::Drive>(R"(["f","t",[],[]])")); },
       ""},
      {"Drive short", [&] { return error_of(files::read_record<files::Drive>(R"(["f","t",[]])")); },
       "invalid length 3, expected struct Drive with 5 elements"},
      {"Drive long", [&] { return error_of(files::read_record<files::Drive>(R"(["f","t",[],[],null,1])")); },
       "trailing characters"},
      {"Drive trailing", [&] { return error_of(files::read_record<files::Drive>(R"(["f","t",[],[]] {})")); },
       "trailing characters"},
      {"item null confidential",
       [&] {
         return error_of(files::read_record<files::DriveItem>(
             R"({"id":"i","folder":true,"name":"n","confidential":null})"));
       },
       "invalid type: null, expected a boolean"},
      {"item bytes 12.0",
       [&] {
         return error_of(
             files::read_record<files::DriveItem>(R"({"id":"i","folder":true,"name":"n","bytes":12.0})"));
       },
       "invalid type: floating point `12.0`, expected i64"},
      {"item bytes big",
       [&] {
         return error_of(files::read_record<files::DriveItem>(
             R"({"id":"i","folder":true,"name":"n","bytes":9223372036854775808})"));
       },
       "invalid value: integer `9223372036854775808`, expected i64"},
      {"item bytes 012",
       [&] {
         return error_of(
             files::read_record<files::DriveItem>(R"({"id":"i","folder":true,"name":"n","bytes":012})"));
       },
       "invalid number"},
      {"Sharing []", [&] { return error_of(files::read_record<files::Sharing>("[]")); }, ""},
      {"Sharing null named",
       [&] { return error_of(files::read_record<files::Sharing>(R"({"named":null})")); },
       "invalid type: null, expected a sequence"},
      {"Version short",
       [&] { return error_of(files::read_record<std::vector<files::DriveVersion>>(R"([[1,2]])")); },
       "invalid length 3, expected struct DriveVersion with 5 elements"},
      {"Story empty", [&] { return error_of(files::read_record<std::vector<files::Story>>("[[]]")); },
       "invalid length 1, expected struct Story with 3 elements"},
      {"Link no password",
       [&] {
         return error_of(files::read_record<std::vector<files::DriveLink>>(R"([{"id":"l","gives":"read"}])"));
       },
       "missing field `password`"},
      {"Policy []", [&] { return error_of(files::read_record<files::Policy>("[]")); },
       "invalid length 0, expected struct Policy with 1 element"},
      {"Hold id only", [&] { return error_of(files::read_record<files::Keeping>(R"({"holds":[["h"]]})")); },
       "invalid length 3, expected struct HoldRow with 6 elements"},
      {"Keeping whole null",
       [&] {
         return error_of(files::read_record<files::Keeping>(
             R"({"holds":[{"id":"h","reason":"r","by":"b","whole":null}]})"));
       },
       "invalid type: null, expected a boolean"},
      {"Keeping retention 1.5",
       [&] { return error_of(files::read_record<files::Keeping>(R"({"retention":1.5})")); },
       "invalid type: floating point `1.5`, expected i64"},
      {"Binned no folder",
       [&] { return error_of(files::read_record<std::vector<files::Binned>>(R"([{"id":"i","name":"n"}])")); },
       "missing field `folder`"},
      {"Placed twice",
       [&] { return error_of(files::read_record<files::Placed>(R"({"library":"a","library":"b"})")); },
       "duplicate field `library`"},
      {"Placed []", [&] { return error_of(files::read_record<files::Placed>("[]")); },
       "invalid length 0, expected struct Placed with 1 element"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = c.read();
    if (c.expected.empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_TRUE(error.starts_with(c.expected)) << error;
    }
  }
}

}  // namespace
