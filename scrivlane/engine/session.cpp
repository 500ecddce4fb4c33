#include "scrivlane/engine/session.h"

#include <fmt/format.h>

#include "lib/json/json.h"
#include "scrivlane/engine/recovery.h"
#include "scrivlane/engine/timestamp.h"

namespace scrivlane_engine {

using scrivlane_doc::CharProps;
using scrivlane_doc::Document;
using scrivlane_doc::Pos;

std::pair<Pos, Pos> compare_pos(const Pos& a, const Pos& b) {
  return Pos::ordered(a, b);
}

EditSession::EditSession(Document document, std::shared_ptr<const CommandRegistry> registry)
    : doc(std::move(document)), read_aloud(speech::new_read_aloud()), registry_(std::move(registry)) {
  const Pos start = doc.story_start(scrivlane_doc::StoryRef::body());
  selection = {start, start};
  if (!registry_)
    registry_ = std::make_shared<CommandRegistry>();
}

EditSession::~EditSession() = default;

void EditSession::emit(SessionEvent event) const {
  events_.send(std::move(event));
}

void EditSession::set_event_sink(EventSender sender) {
  events_ = std::move(sender);
}

CmdOutput EditSession::run_json(std::string_view name, std::string_view args) {
  json::Value value = json::Value::object();
  if (!args.empty()) {
    auto parsed = json::parse(args);
    if (!parsed) {
      CmdError error = CmdError::bad_arguments(fmt::format("bad arguments: {}", parsed.error().text()));
      emit({SessionEvent::Kind::CommandFailed, std::string(name), error.text});
      return std::unexpected(std::move(error));
    }
    value = std::move(*parsed);
  }
  return run(name, value);
}

CmdOutput EditSession::run(std::string_view name, const json::Value& given) {
  const CommandDescriptor* command = registry_->find(name);
  auto failed = [&](CmdError error) -> CmdOutput {
    emit({SessionEvent::Kind::CommandFailed, std::string(name), error.text});
    return std::unexpected(std::move(error));
  };
  if (!command)
    return failed({CmdError::Kind::UnknownCommand, fmt::format("unknown command `{}`", name)});
  // Arguments that are no object count as none, so every member reads as missing.
  static const json::Value kNoArgs = json::Value::object();
  const json::Value& args = given.is_object() ? given : kNoArgs;
  if (auto ok = check_args(*command, args); !ok)
    return failed(ok.error());

  // A command run by another command belongs to the outer command's undo step.
  const bool outermost = running_ == 0;
  const Document before = doc;
  const Selection selection_before = selection;
  const auto cut_before = pending_tracked_cut;
  const auto object_before = object_selection;
  ++running_;
  CmdOutput result = command->run(*this, args);
  --running_;
  if (!result) {
    doc = before;
    selection = selection_before;
    pending_tracked_cut = cut_before;
    object_selection = object_before;
    return outermost ? failed(result.error()) : result;
  }
  if (!outermost)
    return result;
  const bool changed = !(doc == before);
  if (changed && command->undo == UndoMode::Record) {
    undo_.push_back(UndoStep{command->name, command->label, before, doc, selection_before, selection});
    if (undo_.size() > kUndoLimit)
      undo_.pop_front();
    redo_.clear();
  }
  if (changed)
    emit({SessionEvent::Kind::DocumentChanged, command->name, {}});
  else if (!(selection == selection_before))
    emit({SessionEvent::Kind::SelectionChanged, command->name, {}});
  return result;
}

CmdResult<> EditSession::undo() {
  if (undo_.empty())
    return std::unexpected(CmdError::message("there's nothing to undo"));
  UndoStep step = std::move(undo_.back());
  undo_.pop_back();
  // The document as it is now becomes the redo state, so redo brings back exactly this.
  step.after = doc;
  step.selection_after = selection;
  doc = step.before;
  selection = step.selection_before;
  object_selection.reset();
  emit({SessionEvent::Kind::DocumentChanged, "edit.undo", {}});
  redo_.push_back(std::move(step));
  return {};
}

CmdResult<> EditSession::redo() {
  if (redo_.empty())
    return std::unexpected(CmdError::message("there's nothing to redo"));
  UndoStep step = std::move(redo_.back());
  redo_.pop_back();
  doc = step.after;
  selection = step.selection_after;
  object_selection.reset();
  emit({SessionEvent::Kind::DocumentChanged, "edit.redo", {}});
  undo_.push_back(std::move(step));
  return {};
}

void EditSession::reset_document(Document document) {
  doc = std::move(document);
  const Pos start = doc.story_start(scrivlane_doc::StoryRef::body());
  selection = {start, start};
  undo_.clear();
  redo_.clear();
  pending_tracked_cut.reset();
  object_selection.reset();
  remembered_cells.reset();
  emit({SessionEvent::Kind::DocumentChanged, {}, {}});
}

void EditSession::enable_recovery(std::string path, Encoder encoder) {
  recovery_.reset();
  last_recovered_.reset();
  recovery_ = std::make_unique<RecoveryWriter>(
      std::move(path), std::move(encoder),
      [events = events_](std::expected<std::string, std::string> result) {
        if (result)
          events.send({SessionEvent::Kind::RecoverySaved, {}, *result});
        else
          events.send({SessionEvent::Kind::RecoveryFailed, {}, result.error()});
      });
}

bool EditSession::request_recovery_copy() {
  if (!recovery_)
    return false;
  if (last_recovered_ && *last_recovered_ == doc)
    return false;
  last_recovered_ = doc;
  recovery_->submit(doc);
  return true;
}

void EditSession::flush_recovery() {
  if (recovery_)
    recovery_->flush();
}

std::pair<Pos, Pos> EditSession::ordered_selection() const {
  return compare_pos(selection.anchor, selection.focus);
}

CharProps EditSession::caret_char_props() const {
  const Pos start = ordered_selection().first;
  const scrivlane_doc::Paragraph* p = doc.paragraph_at(start.story, start.path);
  if (!p)
    return {};
  CharProps props = p->props_at(start.off);
  if (props.style && (*props.style == "FootnoteReference" || *props.style == "EndnoteReference"))
    props.style.reset();
  return props;
}

const CellBlock* EditSession::cell_block() const {
  if (!remembered_cells)
    return nullptr;
  if (remembered_cells->anchor != selection.anchor || remembered_cells->focus != selection.focus)
    return nullptr;
  return &*remembered_cells;
}

std::vector<std::pair<Pos, Pos>> EditSession::column_ranges() const {
  const CellBlock* block = cell_block();
  return block ? block->ranges : std::vector<std::pair<Pos, Pos>>{};
}

std::uint32_t EditSession::revision_index(scrivlane_doc::RevisionKind kind) {
  const std::string date = now_utc_timestamp();
  const auto& list = *doc.revisions;
  for (std::size_t i = list.size(); i-- > 0;) {
    const scrivlane_doc::Revision& r = list[i];
    if (pending_tracked_cut && pending_tracked_cut->revision == i)
      continue;
    if (r.kind == kind && r.author == author && r.date == date && !r.move_name)
      return static_cast<std::uint32_t>(i);
  }
  doc.revisions.mut().push_back(scrivlane_doc::Revision{kind, author, date, std::nullopt});
  return static_cast<std::uint32_t>(doc.revisions->size() - 1);
}

}  // namespace scrivlane_engine
