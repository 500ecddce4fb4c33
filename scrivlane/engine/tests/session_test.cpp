#include <gtest/gtest.h>

#include <memory>

#include "lib/json/json.h"
#include "scrivlane/engine/cmd_json.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::CharProps;
using scrivlane_doc::Document;
using scrivlane_doc::Pos;

// A small command table: inserting text at a position, a command that edits and then fails,
// a query, and undo and redo.
std::shared_ptr<CommandRegistry> test_registry() {
  auto registry = std::make_shared<CommandRegistry>();
  registry->add_all({
      {.name = "test.insert",
       .label = "Insert",
       .args = {{"text", ArgKind::String, true}, {"at", ArgKind::Position, false}},
       .run = [](EditSession& s, const json::Value& args) -> CmdOutput {
         Pos at = s.selection.focus;
         if (const json::Value* v = args.find("at"))
           if (auto p = pos_from_value(*v))
             at = *p;
         auto end = s.doc.insert_text(at, *args.find("text")->as_string(), CharProps{});
         if (!end)
           return std::unexpected(CmdError::from_edit_error(end.error()));
         s.collapse_to(*end);
         return cmd::selection_json(s);
       }},
      {.name = "test.halfway",
       .label = "Half a change",
       .run = [](EditSession& s, const json::Value&) -> CmdOutput {
         (void)s.doc.insert_text(s.selection.focus, "partial", CharProps{});
         s.collapse_to(Pos::in_body(0, 3));
         return std::unexpected(CmdError::message("the change could not be finished"));
       }},
      {.name = "test.where",
       .label = "Where",
       .undo = UndoMode::None,
       .run = [](EditSession& s, const json::Value&) -> CmdOutput { return cmd::selection_json(s); }},
      {.name = "edit.undo",
       .label = "Undo",
       .shortcut = "Mod+Z",
       .undo = UndoMode::None,
       .run = [](EditSession& s, const json::Value&) -> CmdOutput {
         if (auto r = s.undo(); !r)
           return std::unexpected(r.error());
         return cmd::selection_json(s);
       }},
      {.name = "edit.redo",
       .label = "Redo",
       .shortcut = "Mod+Y / Mod+Shift+Z",
       .undo = UndoMode::None,
       .run = [](EditSession& s, const json::Value&) -> CmdOutput {
         if (auto r = s.redo(); !r)
           return std::unexpected(r.error());
         return cmd::selection_json(s);
       }},
  });
  return registry;
}

struct SessionFixture : ::testing::Test {
  SessionFixture() : session(Document::from_text("Hello world"), test_registry()) {
    auto [tx, rx] = base::channel<SessionEvent>();
    session.set_event_sink(std::move(tx));
    events = std::move(rx);
  }
  std::vector<SessionEvent> drain() {
    std::vector<SessionEvent> out;
    while (auto e = events.try_recv())
      out.push_back(std::move(*e));
    return out;
  }
  EditSession session;
  base::Channel<SessionEvent>::Receiver events;
};

TEST_F(SessionFixture, CommandByNameChangesTheDocumentAndUndoRestoresIt) {
  const Document original = session.doc;
  auto out = session.run_json("test.insert", R"({"text":"Big ","at":{"story":"body","path":[0],"off":6}})");
  ASSERT_TRUE(out) << out.error().text;
  EXPECT_EQ(session.doc.story_text(scrivlane_doc::StoryRef::body(), scrivlane_doc::TextMode::Plain),
            "Hello Big world");
  EXPECT_EQ(
      json::write(*out),
      R"({"anchor":{"story":"body","path":[0],"off":10},"focus":{"story":"body","path":[0],"off":10}})");
  const Document edited = session.doc;

  ASSERT_TRUE(session.run("edit.undo", json::Value::object()));
  EXPECT_EQ(session.doc, original);
  EXPECT_EQ(session.selection.focus, Pos::in_body(0, 0));

  ASSERT_TRUE(session.run("edit.redo", json::Value::object()));
  EXPECT_EQ(session.doc, edited);
  EXPECT_EQ(session.selection.focus, Pos::in_body(0, 10));
  EXPECT_TRUE(session.can_undo());
  EXPECT_FALSE(session.can_redo());
}

TEST_F(SessionFixture, FailingCommandLeavesDocumentAndSelectionAsTheyWere) {
  session.collapse_to(Pos::in_body(0, 5));
  const Document original = session.doc;
  auto out = session.run("test.halfway", json::Value::object());
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), CmdError::message("the change could not be finished"));
  EXPECT_EQ(session.doc, original);
  EXPECT_EQ(session.selection.focus, Pos::in_body(0, 5));
  EXPECT_FALSE(session.can_undo());
  auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (SessionEvent{SessionEvent::Kind::CommandFailed, "test.halfway",
                                     "the change could not be finished"}));
}

TEST_F(SessionFixture, DispatcherRejectsUnknownCommandsAndBadArguments) {
  struct Case {
    std::string_view name, args;
    CmdError::Kind kind;
    std::string_view text;
  };
  const Case cases[] = {
      {"test.nope", "", CmdError::Kind::UnknownCommand, "unknown command `test.nope`"},
      {"Test.insert", "{}", CmdError::Kind::UnknownCommand, "unknown command `Test.insert`"},
      {"test.insert", "{}", CmdError::Kind::BadArguments, "`text` (string) is required"},
      {"test.insert", R"({"text":5})", CmdError::Kind::BadArguments, "`text` (string) is required"},
      {"test.insert", "[1]", CmdError::Kind::BadArguments, "`text` (string) is required"},
      {"test.insert", R"({"text":)", CmdError::Kind::BadArguments, "bad arguments: "},
      {"test.insert", R"({"text":"x","at":{"path":[9],"off":0}})", CmdError::Kind::Message, ""},
  };
  const Document original = session.doc;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::string(c.args));
    auto out = session.run_json(c.name, c.args);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().kind, c.kind);
    EXPECT_TRUE(out.error().text.starts_with(c.text)) << out.error().text;
    EXPECT_EQ(session.doc, original);
  }
}

TEST_F(SessionFixture, UndoHistoryFollowsEditsQueriesAndNewBranches) {
  ASSERT_TRUE(session.run_json("test.insert", R"({"text":"A"})"));
  ASSERT_TRUE(session.run_json("test.insert", R"({"text":"B"})"));
  ASSERT_TRUE(session.run_json("test.where", ""));
  EXPECT_EQ(session.undo_steps().size(), 2u);
  EXPECT_EQ(session.undo_steps().back().label, "Insert");

  ASSERT_TRUE(session.undo());
  EXPECT_TRUE(session.can_redo());
  // A new change after undo drops what could have been redone.
  ASSERT_TRUE(session.run_json("test.insert", R"({"text":"C"})"));
  EXPECT_FALSE(session.can_redo());
  EXPECT_EQ(session.doc.story_text(scrivlane_doc::StoryRef::body(), scrivlane_doc::TextMode::Plain),
            "ACHello world");

  ASSERT_TRUE(session.undo());
  ASSERT_TRUE(session.undo());
  auto none = session.run("edit.undo", json::Value::object());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().text, "there's nothing to undo");
  auto no_redo = session.redo();
  ASSERT_TRUE(no_redo);
}

TEST_F(SessionFixture, EventsTellTheHostWhatChanged) {
  ASSERT_TRUE(session.run_json("test.insert", R"({"text":"A"})"));
  ASSERT_TRUE(session.run_json("test.where", ""));
  ASSERT_TRUE(session.undo());
  auto events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, SessionEvent::Kind::DocumentChanged);
  EXPECT_EQ(events[0].command, "test.insert");
  EXPECT_EQ(events[1].command, "edit.undo");
}

TEST(PosJson, ReadsWhatItWrites) {
  const Pos cases[] = {Pos::in_body(3, 7), Pos{scrivlane_doc::StoryRef::part(12), {2, 0, 1, 0}, 4}};
  for (const Pos& p : cases) {
    SCOPED_TRACE(json::write(pos_to_value(p)));
    EXPECT_EQ(pos_from_value(pos_to_value(p)), p);
  }
  for (std::string_view bad :
       {R"({"path":[0]})", R"({"path":[-1],"off":0})", R"({"story":"head","path":[0],"off":0})",
        R"({"story":{"part":1,"x":2},"path":[0],"off":0})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(pos_from_value(*json::parse(bad)));
  }
}

}  // namespace
}  // namespace scrivlane_engine
