// Section properties with their header and footer references, and the parts that hold stories or
// definitions: headers, footers, notes, comments, styles and numbering.

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "scrivlane/docx/comment_ids.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kRelsBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string comment_para_id(std::uint32_t id) {
  return fmt::format("{:08X}", (id % 0x7FFFFFFEu) + 1);
}

void write_references(StoryWriterContext& ctx,
                      XmlWriter& out,
                      const doc::HeaderSet& set,
                      bool header,
                      Relationships& rels) {
  const std::pair<std::string_view, const std::optional<std::uint32_t>*> kinds[] = {
      {"default", &set.default_}, {"first", &set.first}, {"even", &set.even}};
  for (const auto& [type, story] : kinds) {
    if (!*story)
      continue;
    // The watermark header is no story of the document: it is written from the watermark alone.
    const bool watermark = header && **story == ctx.watermark_header;
    if (!watermark && ctx.doc.parts->find(**story) == ctx.doc.parts->end())
      continue;
    auto [it, fresh] = ctx.story_part_names.emplace(**story, std::string());
    if (fresh) {
      const auto count = std::count_if(ctx.story_parts.begin(), ctx.story_parts.end(),
                                       [&](const auto& p) { return p.header == header; });
      it->second = fmt::format("{}{}.xml", header ? "header" : "footer", count + 1);
      ctx.story_parts.push_back({**story, header, it->second});
    }
    const std::string id =
        rels.add(std::string(kRelsBase) + (header ? "header" : "footer"), it->second, false);
    out.empty(header ? "w:headerReference" : "w:footerReference",
              {{"w:type", std::string(type)}, {"r:id", id}});
  }
}

void write_note_story(StoryWriterContext& ctx,
                      XmlWriter& out,
                      doc::NoteKind kind,
                      std::uint32_t story,
                      std::uint32_t number,
                      Relationships& rels) {
  const bool foot = kind == doc::NoteKind::Footnote;
  out.start(foot ? "w:footnote" : "w:endnote", {{"w:id", std::to_string(number)}});
  ctx.note = std::pair{kind, story};
  ctx.pending_note_mark = foot ? "w:footnoteRef" : "w:endnoteRef";
  write_blocks(ctx, out, ctx.doc.parts->at(story).blocks, rels, false, 0);
  ctx.note.reset();
  ctx.pending_note_mark.reset();
  out.end(foot ? "w:footnote" : "w:endnote");
}

std::optional<std::string> write_notes(StoryWriterContext& ctx, doc::NoteKind kind, Relationships& rels) {
  const bool foot = kind == doc::NoteKind::Footnote;
  const auto& numbers = foot ? ctx.footnote_numbers : ctx.endnote_numbers;
  const doc::NoteSeparators& seps = foot ? *ctx.doc.footnoteSeparators : *ctx.doc.endnoteSeparators;
  if (numbers.empty() && !seps.separator && !seps.continuationSeparator && !seps.continuationNotice)
    return std::nullopt;
  XmlWriter out;
  out.push_str(xml_declaration());
  const std::string_view root = foot ? "w:footnotes" : "w:endnotes";
  const std::string_view element = foot ? "w:footnote" : "w:endnote";
  out.start(root, root_namespaces());
  // The separator notes take the ids the settings part names: -1, 0 and 1.
  const std::tuple<std::string_view, const std::optional<doc::BlockList>*, int> separators[] = {
      {"separator", &seps.separator, -1},
      {"continuationSeparator", &seps.continuationSeparator, 0},
      {"continuationNotice", &seps.continuationNotice, 1}};
  for (const auto& [type, blocks, id] : separators) {
    if (!*blocks)
      continue;
    out.start(element, {{"w:type", std::string(type)}, {"w:id", std::to_string(id)}});
    write_blocks(ctx, out, **blocks, rels, false, 0);
    out.end(element);
  }
  for (const auto& [story, number] : numbers)
    write_note_story(ctx, out, kind, story, number, rels);
  out.end(root);
  return std::move(out).take();
}

std::optional<std::string> write_comments(StoryWriterContext& ctx, Relationships& rels) {
  const auto& comments = *ctx.doc.comments;
  if (comments.empty())
    return std::nullopt;
  const bool anonymous = ctx.doc.settings->removePersonalInfo;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:comments", root_namespaces());
  for (const auto& [id, c] : comments) {
    XmlWriter::Attrs attrs = {{"w:id", std::to_string(id)}, {"w:author", anonymous ? "Author" : c.author}};
    if (!c.date.empty() && !ctx.doc.settings->removeDateTime)
      attrs.emplace_back("w:date", c.date);
    if (!c.initials.empty() && !anonymous)
      attrs.emplace_back("w:initials", c.initials);
    out.start("w:comment", attrs);
    auto part = ctx.doc.parts->find(c.part);
    if (part != ctx.doc.parts->end()) {
      // The comment's last paragraph carries the id its thread and state are recorded under.
      const auto& blocks = part->second.blocks;
      ctx.para_id_target = blocks.empty() ? nullptr : blocks[blocks.size() - 1]->para();
      ctx.para_id = comment_para_id(id);
      write_blocks(ctx, out, blocks, rels, false, 0);
      ctx.para_id_target = nullptr;
    } else {
      out.empty("w:p");
    }
    out.end("w:comment");
  }
  out.end("w:comments");
  return std::move(out).take();
}

// Threads and resolved states of the comments, by the paragraph ids of their last paragraphs.
std::optional<std::string> write_comments_extended(const StoryWriterContext& ctx) {
  const auto& comments = *ctx.doc.comments;
  auto has_id = [&](const doc::Comment& c) {
    auto part = ctx.doc.parts->find(c.part);
    return part != ctx.doc.parts->end() && !part->second.blocks.empty() &&
           part->second.blocks[part->second.blocks.size() - 1]->para();
  };
  const bool needed = std::any_of(comments.begin(), comments.end(), [&](const auto& entry) {
    return has_id(entry.second) && (entry.second.resolved || entry.second.parent);
  });
  if (!needed)
    return std::nullopt;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w15:commentsEx", root_namespaces());
  for (const auto& [id, c] : comments) {
    if (!has_id(c))
      continue;
    XmlWriter::Attrs attrs = {{"w15:paraId", comment_para_id(id)}};
    if (c.parent)
      if (auto parent = comments.find(*c.parent); parent != comments.end() && has_id(parent->second))
        attrs.emplace_back("w15:paraIdParent", comment_para_id(*c.parent));
    attrs.emplace_back("w15:done", c.resolved ? "1" : "0");
    out.empty("w15:commentEx", attrs);
  }
  out.end("w15:commentsEx");
  return std::move(out).take();
}

// Durable ids of the comments that carry a paragraph id, and their dates in UTC: a comment keeps
// its own durable id while that is valid and not given yet; the others get new ones.
void write_durable_ids(const StoryWriterContext& ctx, StoryParts& parts) {
  const auto& comments = *ctx.doc.comments;
  struct Record {
    std::string para_id, durable_id;
    std::optional<std::string> date_utc;
  };
  std::vector<Record> records;
  std::set<std::string> given;
  std::uint32_t counter = 0x10000000;
  for (const auto& [id, c] : comments) {
    const auto part = ctx.doc.parts->find(c.part);
    if (part == ctx.doc.parts->end() || part->second.blocks.empty() ||
        !part->second.blocks[part->second.blocks.size() - 1]->para())
      continue;
    std::string durable;
    if (c.durableId && is_valid_durable_id(*c.durableId))
      if (std::string own = fmt::format("{:08X}", durable_id_value(*c.durableId)); !given.contains(own))
        durable = std::move(own);
    while (durable.empty()) {
      if (counter < 0xFFFFFFFFu)
        ++counter;
      std::string fresh = fmt::format("{:08X}", counter);
      const bool taken =
          given.contains(fresh) || std::any_of(comments.begin(), comments.end(),
                                               [&](const auto& e) { return e.second.durableId == fresh; });
      if (!taken)
        durable = std::move(fresh);
      else if (counter == 0xFFFFFFFFu)
        break;  // every id is taken: the comment goes without
    }
    if (durable.empty())
      continue;
    given.insert(durable);
    records.push_back({comment_para_id(id), std::move(durable),
                       ctx.doc.settings->removeDateTime ? std::nullopt : c.dateUtc});
  }
  if (records.empty())
    return;
  constexpr std::string_view kMc = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  XmlWriter ids;
  ids.push_str(xml_declaration());
  ids.start("w16cid:commentsIds",
            {{"xmlns:mc", std::string(kMc)},
             {"xmlns:w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
             {"mc:Ignorable", "w16cid"}});
  for (const auto& r : records)
    ids.empty("w16cid:commentId", {{"w16cid:paraId", r.para_id}, {"w16cid:durableId", r.durable_id}});
  ids.end("w16cid:commentsIds");
  XmlWriter extensible;
  extensible.push_str(xml_declaration());
  extensible.start("w16cex:commentsExtensible",
                   {{"xmlns:mc", std::string(kMc)},
                    {"xmlns:w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
                    {"mc:Ignorable", "w16cex"}});
  for (const auto& r : records) {
    XmlWriter::Attrs attrs = {{"w16cex:durableId", r.durable_id}};
    if (r.date_utc)
      attrs.emplace_back("w16cex:dateUtc", *r.date_utc);
    extensible.empty("w16cex:commentExtensible", attrs);
  }
  extensible.end("w16cex:commentsExtensible");
  parts.comments_ids = std::move(ids).take();
  parts.comments_extensible = std::move(extensible).take();
}

std::string_view style_type(doc::StyleKind k) {
  switch (k) {
    case doc::StyleKind::Character:
      return "character";
    case doc::StyleKind::Table:
      return "table";
    case doc::StyleKind::Numbering:
      return "numbering";
    case doc::StyleKind::Paragraph:
      break;
  }
  return "paragraph";
}

}  // namespace

void write_section_props(StoryWriterContext& ctx,
                         XmlWriter& out,
                         const doc::SectionProps& s,
                         Relationships& rels) {
  out.start("w:sectPr");
  // Sections inherit the header references of the section before them, so the watermark header
  // goes only to the first section that lacks a header of a kind.
  doc::HeaderSet headers = s.headers;
  if (!ctx.watermark_page)
    ctx.watermark_page = std::array<float, 2>{s.pageW, s.pageH};
  if (ctx.watermark_header) {
    if (!ctx.header_seen[0] && !headers.default_)
      headers.default_ = ctx.watermark_header;
    if (s.titlePage && !ctx.header_seen[1] && !headers.first)
      headers.first = ctx.watermark_header;
    if (ctx.doc.settings->evenOddHeaders && !ctx.header_seen[2] && !headers.even)
      headers.even = ctx.watermark_header;
  }
  ctx.header_seen[0] = ctx.header_seen[0] || headers.default_;
  ctx.header_seen[1] = ctx.header_seen[1] || headers.first;
  ctx.header_seen[2] = ctx.header_seen[2] || headers.even;
  write_references(ctx, out, headers, true, rels);
  write_references(ctx, out, s.footers, false, rels);
  write_sect_body(out, s);
  if (s.fmtChange) {
    out.start("w:sectPrChange", revision_attributes(ctx, s.fmtChange->rev));
    out.start("w:sectPr");
    write_sect_body(out, s.fmtChange->old);
    out.end("w:sectPr");
    out.end("w:sectPrChange");
  }
  out.end("w:sectPr");
}

std::string write_header_footer(StoryWriterContext& ctx,
                                const StoryWriterContext::StoryPart& part,
                                Relationships& rels) {
  XmlWriter out;
  out.push_str(xml_declaration());
  const std::string_view root = part.header ? "w:hdr" : "w:ftr";
  out.start(root, root_namespaces());
  if (part.header && part.story == ctx.watermark_header) {
    out.start("w:p");
    write_watermark_run(ctx, out);
    out.end("w:p");
  } else if (auto it = ctx.doc.parts->find(part.story); it != ctx.doc.parts->end()) {
    // A section with a header of its own shows the watermark through that header.
    ctx.pending_watermark = part.header && ctx.watermark_header;
    write_blocks(ctx, out, it->second.blocks, rels, false, 0);
    ctx.pending_watermark = false;
  } else {
    out.empty("w:p");
  }
  out.end(root);
  return std::move(out).take();
}

void number_notes(StoryWriterContext& ctx) {
  auto first = [](const doc::NoteSeparators& s) -> std::uint32_t {
    return s.separator || s.continuationSeparator || s.continuationNotice ? 2 : 1;
  };
  // References number the notes from after the separator notes, in story order.
  std::uint32_t foot = first(*ctx.doc.footnoteSeparators), end = first(*ctx.doc.endnoteSeparators);
  for (const auto& [id, part] : *ctx.doc.parts) {
    if (part.kind == doc::StoryKind::Footnote)
      ctx.footnote_numbers[id] = foot++;
    else if (part.kind == doc::StoryKind::Endnote)
      ctx.endnote_numbers[id] = end++;
  }
}

StoryParts write_note_and_comment_parts(StoryWriterContext& ctx) {
  StoryParts out;
  out.footnotes = write_notes(ctx, doc::NoteKind::Footnote, out.footnote_rels);
  out.endnotes = write_notes(ctx, doc::NoteKind::Endnote, out.endnote_rels);
  out.comments = write_comments(ctx, out.comment_rels);
  out.comments_extended = write_comments_extended(ctx);
  if (out.comments)
    write_durable_ids(ctx, out);
  return out;
}

std::optional<std::string> write_glossary(StoryWriterContext& ctx, Relationships& rels) {
  const auto& blocks = *ctx.doc.glossary;
  if (blocks.empty())
    return std::nullopt;
  ctx.part_folder = "../";
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:glossaryDocument", root_namespaces());
  out.start("w:docParts");
  for (const auto& b : blocks) {
    out.start("w:docPart");
    out.start("w:docPartPr");
    out.val_element("w:name", b.name);
    if (!b.style.empty())
      out.val_element("w:style", b.style);
    if (!b.category.empty() || !b.gallery.empty()) {
      out.start("w:category");
      out.val_element("w:name", b.category);
      out.val_element("w:gallery", b.gallery);
      out.end("w:category");
    }
    for (const auto& [element, item, list] :
         {std::tuple{"w:types", "w:type", &b.types}, std::tuple{"w:behaviors", "w:behavior", &b.behaviors}}) {
      if (list->empty())
        continue;
      out.start(element);
      for (const auto& v : *list)
        out.val_element(item, v);
      out.end(element);
    }
    if (!b.description.empty())
      out.val_element("w:description", b.description);
    if (!b.guid.empty())
      out.val_element("w:guid", b.guid);
    out.end("w:docPartPr");
    out.start("w:docPartBody");
    write_blocks(ctx, out, b.blocks, rels, false, 0);
    out.end("w:docPartBody");
    out.end("w:docPart");
  }
  out.end("w:docParts");
  out.end("w:glossaryDocument");
  ctx.part_folder.clear();
  return std::move(out).take();
}

std::string write_styles(const doc::Document& d) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:styles", root_namespaces());
  const auto& sheet = *d.styles;
  out.start("w:docDefaults");
  out.start("w:rPrDefault");
  out.start("w:rPr");
  write_run_props(out, sheet.defaultChr);
  out.end("w:rPr");
  out.end("w:rPrDefault");
  if (sheet.defaultParaPresent || !sheet.defaultPara.is_empty()) {
    out.start("w:pPrDefault");
    out.start("w:pPr");
    write_para_props(out, sheet.defaultPara, true, nullptr);
    out.end("w:pPr");
    out.end("w:pPrDefault");
  }
  out.end("w:docDefaults");
  if (sheet.latentStyles && sheet.latentStyles->starts_with("<w:latentStyles") &&
      valid_markup(*sheet.latentStyles))
    out.push_str(*sheet.latentStyles);
  for (const auto& style : sheet.styles) {
    XmlWriter::Attrs attrs = {{"w:type", std::string(style_type(style.kind))}};
    if (style.default_)
      attrs.emplace_back("w:default", "1");
    attrs.emplace_back("w:styleId", style.id);
    out.start("w:style", attrs);
    out.val_element("w:name", style.name);
    if (style.basedOn)
      out.val_element("w:basedOn", *style.basedOn);
    if (style.next)
      out.val_element("w:next", *style.next);
    if (style.linked)
      out.val_element("w:link", *style.linked);
    if (style.priority)
      out.val_element("w:uiPriority", std::to_string(std::min<std::uint32_t>(*style.priority, 99)));
    if (style.hidden)
      out.empty("w:semiHidden");
    if (style.quick)
      out.empty("w:qFormat");
    if (style.locked)
      out.empty("w:locked");
    if (!style.para.is_empty()) {
      out.start("w:pPr");
      write_para_props(out, style.para, true, nullptr);
      out.end("w:pPr");
    }
    write_run_props_if_any(out, style.chr);
    write_table_style_props(out, style);
    out.end("w:style");
  }
  out.end("w:styles");
  return std::move(out).take();
}

std::optional<std::string> write_numbering(const doc::Document& d) {
  const auto& n = *d.numbering;
  if (n.abstracts.empty() && n.nums.empty())
    return std::nullopt;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:numbering", root_namespaces());
  for (const auto& a : n.abstracts) {
    out.start("w:abstractNum", {{"w:abstractNumId", std::to_string(a.id)}});
    if (a.nsid)
      out.val_element("w:nsid", *a.nsid);
    if (a.multi_level_type)
      out.val_element("w:multiLevelType", *a.multi_level_type);
    if (a.tmpl)
      out.val_element("w:tmpl", *a.tmpl);
    if (a.name)
      out.val_element("w:name", *a.name);
    for (std::size_t i = 0; i < a.levels.size() && i < 9; ++i)
      write_level(out, i, a.levels[i]);
    out.end("w:abstractNum");
  }
  for (const auto& num : n.nums) {
    out.start("w:num", {{"w:numId", std::to_string(num.id)}});
    out.val_element("w:abstractNumId", std::to_string(num.abstractId));
    for (std::uint8_t level = 0; level < 9; ++level) {
      const auto start = std::find_if(num.startOverrides.begin(), num.startOverrides.end(),
                                      [&](const auto& s) { return s.first == level; });
      const auto lvl = std::find_if(num.levelOverrides.begin(), num.levelOverrides.end(),
                                    [&](const auto& s) { return s.first == level; });
      if (start == num.startOverrides.end() && lvl == num.levelOverrides.end())
        continue;
      out.start("w:lvlOverride", {{"w:ilvl", std::to_string(level)}});
      if (start != num.startOverrides.end())
        out.val_element("w:startOverride", std::to_string(std::min<std::uint32_t>(start->second, 32767)));
      if (lvl != num.levelOverrides.end())
        write_level(out, level, lvl->second);
      out.end("w:lvlOverride");
    }
    out.end("w:num");
  }
  out.end("w:numbering");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
