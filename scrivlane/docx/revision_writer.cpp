// Tracked changes as markup: wrappers around runs, property changes and move ranges. Revision ids
// are counted once for the whole package, so no two revision elements share one.

#include <algorithm>

#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

const doc::Revision* revision(const doc::Document& d, doc::RevId rev) {
  return rev < d.revisions->size() ? &(*d.revisions)[rev] : nullptr;
}

// The wrapper a reference calls for, or empty for a formatting revision.
std::string_view wrapper_name(const doc::Document& d, doc::RevId rev, bool insert) {
  const doc::Revision* r = revision(d, rev);
  if (r && r->kind == doc::RevisionKind::Format)
    return {};
  if (r && r->move_name)
    return insert ? "w:moveTo" : "w:moveFrom";
  return insert ? "w:ins" : "w:del";
}

struct RevisionParts {
  std::string id, author, date;
};

RevisionParts revision_parts(StoryWriterContext& ctx, doc::RevId rev) {
  RevisionParts out;
  out.id = std::to_string(++ctx.revision_ids);
  const auto& settings = *ctx.doc.settings;
  const doc::Revision* r = revision(ctx.doc, rev);
  if (settings.removePersonalInfo)
    out.author = "Author";
  else if (r && !r->author.empty())
    out.author = r->author;
  else
    out.author = "Unknown";
  if (!settings.removeDateTime && r)
    out.date = r->date;
  return out;
}

}  // namespace

XmlWriter::Attrs revision_attributes(StoryWriterContext& ctx, doc::RevId rev) {
  RevisionParts parts = revision_parts(ctx, rev);
  XmlWriter::Attrs attrs = {{"w:id", std::move(parts.id)}, {"w:author", std::move(parts.author)}};
  if (!parts.date.empty())
    attrs.emplace_back("w:date", std::move(parts.date));
  return attrs;
}

void open_revision_wrappers(StoryWriterContext& ctx, XmlWriter& out, const doc::CharProps& props) {
  if (props.ins)
    if (auto name = wrapper_name(ctx.doc, *props.ins, true); !name.empty())
      out.start(name, revision_attributes(ctx, *props.ins));
  if (props.del)
    if (auto name = wrapper_name(ctx.doc, *props.del, false); !name.empty())
      out.start(name, revision_attributes(ctx, *props.del));
}

void close_revision_wrappers(const doc::Document& d, XmlWriter& out, const doc::CharProps& props) {
  if (props.del)
    if (auto name = wrapper_name(d, *props.del, false); !name.empty())
      out.end(name);
  if (props.ins)
    if (auto name = wrapper_name(d, *props.ins, true); !name.empty())
      out.end(name);
}

bool writes_deleted_text(const doc::Document& d, const doc::CharProps& props) {
  if (!props.del)
    return false;
  const doc::Revision* r = revision(d, *props.del);
  return !r || (r->kind != doc::RevisionKind::Format && !r->move_name);
}

void write_rpr_change(StoryWriterContext& ctx,
                      XmlWriter& out,
                      const doc::PropChange<doc::CharProps>& change) {
  out.start("w:rPrChange", revision_attributes(ctx, change.rev));
  out.start("w:rPr");
  write_run_props(out, change.old);
  out.end("w:rPr");
  out.end("w:rPrChange");
}

void write_run_props_with_change(StoryWriterContext& ctx, XmlWriter& out, const doc::CharProps& props) {
  if (!props.fmtChange) {
    write_run_props_if_any(out, props);
    return;
  }
  out.start("w:rPr");
  write_run_props(out, props);
  write_rpr_change(ctx, out, *props.fmtChange);
  out.end("w:rPr");
}

std::vector<std::pair<doc::RevId, bool>> active_moves(const doc::Document& d, const doc::CharProps& props) {
  std::vector<std::pair<doc::RevId, bool>> out;
  auto take = [&](const std::optional<doc::RevId>& rev, bool from) {
    if (!rev)
      return;
    const doc::Revision* r = revision(d, *rev);
    if (r && r->move_name)
      out.emplace_back(*rev, from);
  };
  take(props.del, true);
  take(props.ins, false);
  return out;
}

void move_ranges_to(StoryWriterContext& ctx,
                    XmlWriter& out,
                    const std::vector<std::pair<doc::RevId, bool>>& moves) {
  auto& open = ctx.open_moves;
  for (auto it = open.begin(); it != open.end();) {
    if (std::find(moves.begin(), moves.end(), std::pair{it->rev, it->from}) != moves.end()) {
      ++it;
      continue;
    }
    out.empty(it->from ? "w:moveFromRangeEnd" : "w:moveToRangeEnd", {{"w:id", it->id}});
    it = open.erase(it);
  }
  for (const auto& [rev, from] : moves) {
    if (std::any_of(open.begin(), open.end(), [&](const auto& o) { return o.rev == rev && o.from == from; }))
      continue;
    RevisionParts parts = revision_parts(ctx, rev);
    const doc::Revision* r = revision(ctx.doc, rev);
    XmlWriter::Attrs attrs = {{"w:id", parts.id},
                              {"w:name", r && r->move_name ? *r->move_name : std::string()},
                              {"w:author", parts.author}};
    if (!parts.date.empty())
      attrs.emplace_back("w:date", parts.date);
    out.empty(from ? "w:moveFromRangeStart" : "w:moveToRangeStart", attrs);
    open.push_back({parts.id, rev, from});
  }
}

}  // namespace scrivlane_docx
