#pragma once
// The editing session: one document, its selection and everything commands share while they edit
// it. Commands run by name with JSON arguments through one dispatcher, which keeps the document
// unchanged when a command fails and records an undo step when it succeeds. Undo steps are
// document snapshots: a copy of a document shares every block it did not change.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/base/channel.h"
#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"
#include "scrivlane/engine/keymap.h"
#include "scrivlane/engine/registry.h"
#include "scrivlane/engine/ribbon.h"
#include "scrivlane/engine/speech.h"

namespace scrivlane_engine {

class RecoveryWriter;

// What the session tells its host; sent over a channel because recovery results come from the
// recovery thread.
struct SessionEvent {
  enum class Kind : std::uint8_t {
    DocumentChanged,   // a command, undo or redo changed the document
    SelectionChanged,  // only the selection moved
    CommandFailed,     // `text` holds the failure
    RecoverySaved,     // `text` holds the path of the copy
    RecoveryFailed,    // `text` holds the failure
  };
  Kind kind = Kind::DocumentChanged;
  std::string command;
  std::string text;
  bool operator==(const SessionEvent&) const = default;
};
using EventSender = base::Channel<SessionEvent>::Sender;

struct Selection {
  scrivlane_doc::Pos anchor, focus;
  bool collapsed() const { return anchor == focus; }
  bool operator==(const Selection&) const = default;
};

// Text cut while changes are tracked; a later paste turns it into a move.
struct PendingTrackedCut {
  std::uint32_t revision = 0;
  bool operator==(const PendingTrackedCut&) const = default;
};

// A rectangular selection of table cells, remembered while anchor and focus still match it.
struct CellBlock {
  scrivlane_doc::Pos anchor, focus;
  std::vector<std::pair<scrivlane_doc::Pos, scrivlane_doc::Pos>> ranges;
};

struct Locale {
  std::string language = "en", region = "US";
};

struct UndoStep {
  std::string command, label;
  scrivlane_doc::Document before, after;
  Selection selection_before, selection_after;
};

class EditSession {
 public:
  static constexpr std::size_t kUndoLimit = 1000;

  // A session over a document with the commands it may run; the selection starts at the
  // beginning of the body.
  EditSession(scrivlane_doc::Document document, std::shared_ptr<const CommandRegistry> registry);
  ~EditSession();
  EditSession(const EditSession&) = delete;
  EditSession& operator=(const EditSession&) = delete;

  // Runs a command by name. A failure leaves document and selection as they were.
  CmdOutput run(std::string_view name, const json::Value& args);
  // The same with the arguments as JSON text (empty text: no arguments).
  CmdOutput run_json(std::string_view name, std::string_view args);

  CmdResult<> undo();
  CmdResult<> redo();
  bool can_undo() const { return !undo_.empty(); }
  bool can_redo() const { return !redo_.empty(); }
  const std::deque<UndoStep>& undo_steps() const { return undo_; }
  const std::vector<UndoStep>& redo_steps() const { return redo_; }
  // Replaces the document outside any command (opening a file): undo history is dropped.
  void reset_document(scrivlane_doc::Document document);

  void set_event_sink(EventSender sender);

  // Recovery copies: written whole by a worker thread; `request_recovery_copy` hands the current
  // document over when it changed since the last copy.
  using Encoder = std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&)>;
  void enable_recovery(std::string path, Encoder encoder);
  bool request_recovery_copy();
  // Blocks until every copy handed over so far is written (or failed).
  void flush_recovery();

  // Typing at the selection start takes these: the run at the caret's, else the paragraph mark's;
  // a note reference style is not carried on.
  scrivlane_doc::CharProps caret_char_props() const;
  // The remembered block of table cells while it still matches anchor and focus.
  const CellBlock* cell_block() const;
  std::vector<std::pair<scrivlane_doc::Pos, scrivlane_doc::Pos>> column_ranges() const;
  // Anchor and focus in document order.
  std::pair<scrivlane_doc::Pos, scrivlane_doc::Pos> ordered_selection() const;
  void collapse_to(const scrivlane_doc::Pos& pos) { selection = {pos, pos}; }
  // The index of a revision record of this author, now, of the kind: the newest matching record
  // or a new one.
  std::uint32_t revision_index(scrivlane_doc::RevisionKind kind);

  const CommandRegistry& registry() const { return *registry_; }

  scrivlane_doc::Document doc;
  Selection selection;
  std::string author = "ScrivLane";
  std::optional<PendingTrackedCut> pending_tracked_cut;
  std::optional<scrivlane_doc::Pos> object_selection;
  std::optional<CellBlock> remembered_cells;
  Locale locale;
  RibbonLayout ribbon;
  KeyMap keymap;
  std::unique_ptr<speech::ReadAloud> read_aloud;

 private:
  void emit(SessionEvent event) const;

  std::shared_ptr<const CommandRegistry> registry_;
  std::deque<UndoStep> undo_;
  std::vector<UndoStep> redo_;
  EventSender events_;
  std::unique_ptr<RecoveryWriter> recovery_;
  std::optional<scrivlane_doc::Document> last_recovered_;
  std::size_t running_ = 0;
};

// Compares two positions and returns them as start and end.
std::pair<scrivlane_doc::Pos, scrivlane_doc::Pos> compare_pos(const scrivlane_doc::Pos& a,
                                                              const scrivlane_doc::Pos& b);

}  // namespace scrivlane_engine
